// Helper threads of the run: work that changes nothing a report shows, done
// beside the run's own thread.
//
// zrun_spread spreads a set of tasks over the calling thread and a few
// helpers; ZAheadThread runs one piece of work ahead of the step that needs
// it. Work on a helper that could report runs as a dry run (zvrn_dry_run), so
// that the step redoes it, reports and all, in its turn.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

// Helpers the machine can give a phase beside the run's own thread: up to
// three, none on a single processor.
inline unsigned zhelper_threads() {
  constexpr unsigned kMostHelpers = 3;
  const unsigned cpus = std::thread::hardware_concurrency();
  return std::min(kMostHelpers, cpus > 1 ? cpus - 1 : 0u);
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
    } catch (const std::system_error&) {
      break;  // fewer helpers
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
  // thread can be had (the step then does the work itself).
  template <class F>
  bool start(F&& f) {
    if (running()) return false;
    try {
      thread_ = std::thread(std::forward<F>(f));
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }
  void await() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};
