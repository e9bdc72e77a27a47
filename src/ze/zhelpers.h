// Helper threads of the run: work that changes nothing a report shows, done
// beside the run's own thread, as many as the run policy gives (none on the
// plain path).
//
// zrun_spread spreads a set of tasks over the calling thread and a few
// helpers; ZAheadThread runs one piece of work ahead of the step that needs
// it. Work on a helper that could report runs as a dry run (zvrn_dry_run), so
// that the step redoes it, reports and all, in its turn.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

#include "ze/zpolicy.h"

// Helpers the run policy gives a phase beside the run's own thread.
inline unsigned zhelper_threads() {
  return static_cast<unsigned>(std::max(zpolicy().helpers(), 0));
}

// Runs task(0), task(1), ... task(count - 1), each once, spread over the
// calling thread and up to helpers threads (fewer when no more can be had).
template <class Task>
void zrun_spread(size_t count, unsigned helpers, Task task) {
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < count; i = next++) task(i);
  };
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < helpers && t + 1 < count; ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::exception&) {
      break;  // fewer helpers: no thread, or no memory for one
    }
  }
  work();
  for (std::thread& t : threads) t.join();
}

// One helper that makes something ahead of the step that needs it; that step
// waits for it, and so does the run before the tables it reads go away. Keep
// it in storage that is never destroyed: a thread still joinable at exit
// would end the process.
class ZAheadThread {
 public:
  bool running() const { return thread_.joinable(); }
  // Starts f; false, with nothing started, while the helper runs or when no
  // thread can be had or the policy gives none (the step then does the work
  // itself).
  template <class F>
  bool start(F&& f) {
    if (running() || zhelper_threads() == 0) return false;
    try {
      thread_ = std::thread(std::forward<F>(f));
      return true;
    } catch (const std::exception&) {  // no thread, or no memory for one
      return false;
    }
  }
  void await() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};
