// The run policy, decided once from the process's CPUs and ZMRP_THREADS.
#include "ze/zpolicy.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#endif

namespace {

// Whether the process may take only so much address space (ulimit -v).
bool address_space_limited() {
#if defined(__linux__)
  rlimit r{};
  return getrlimit(RLIMIT_AS, &r) == 0 && r.rlim_cur != RLIM_INFINITY;
#else
  return false;
#endif
}

// The number of threads text names: digits only, 1 or more (a number beyond
// an int is taken as the largest); else -1.
int threads_of(const char* text) {
  if (text == nullptr || *text == '\0') return -1;
  long long n = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return -1;
    n = std::min<long long>(n * 10 + (*p - '0'), INT_MAX);
  }
  return n >= 1 ? static_cast<int>(n) : -1;
}

struct PolicyState {
  ZRunPolicy policy;
  bool decided = false;
  bool bad_env = false;
  std::string unknown_device;
};

constexpr const char* kDeviceNames[] = {"read-ahead", "empty-files", "memory-ahead"};
static_assert(std::size(kDeviceNames) == static_cast<size_t>(ZDevice::kCount));

PolicyState& state() {
  static PolicyState s;
  return s;
}

void decide_once() {
  PolicyState& s = state();
  if (s.decided) return;
  s.policy = zpolicy_decide(zpolicy_usable_cpus(), std::getenv("ZMRP_THREADS"),
                            address_space_limited(), &s.bad_env);
  s.policy.off = zpolicy_devices_off(std::getenv("ZMRP_DEVICES_OFF"), &s.unknown_device);
  if (s.policy.off & (1u << static_cast<unsigned>(ZDevice::kMemoryAhead))) {
    s.policy.memory_ahead = false;
  }
  s.decided = true;
}

}  // namespace

ZRunPolicy zpolicy_decide(int cpus, const char* env, bool as_limited, bool* bad_env) {
  *bad_env = false;
  int threads = std::max(cpus, 1);
  if (env != nullptr && *env != '\0') {
    const int n = threads_of(env);
    if (n < 0) {
      *bad_env = true;
    } else {
      threads = std::min(threads, n);
    }
  }
  ZRunPolicy p;
  p.threads = threads;
  if (p.plain()) return p;
  p.memory_ahead = !as_limited;
  return p;
}

const char* zdevice_name(ZDevice d) {
  const auto i = static_cast<size_t>(d);
  return i < std::size(kDeviceNames) ? kDeviceNames[i] : "";
}

unsigned zpolicy_devices_off(const char* text, std::string* unknown) {
  unknown->clear();
  unsigned bits = 0;
  if (text == nullptr) return bits;
  std::string name;
  for (const char* p = text;; ++p) {
    if (*p != ',' && *p != '\0') {
      name += *p;
      continue;
    }
    if (!name.empty()) {
      size_t i = 0;
      while (i < std::size(kDeviceNames) && name != kDeviceNames[i]) ++i;
      if (i < std::size(kDeviceNames)) {
        bits |= 1u << i;
      } else if (unknown->empty()) {
        *unknown = name;
      }
      name.clear();
    }
    if (*p == '\0') break;
  }
  return bits;
}

int zpolicy_usable_cpus() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
#endif
  return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

const ZRunPolicy& zpolicy() {
  decide_once();
  return state().policy;
}

void zpolicy_start() {
  decide_once();
  if (state().bad_env) {
    std::fprintf(stderr, "zmrp: ZMRP_THREADS(%s) is not a number of threads; ignored\n",
                 std::getenv("ZMRP_THREADS"));
  }
  if (!state().unknown_device.empty()) {
    std::fprintf(stderr, "zmrp: ZMRP_DEVICES_OFF names no device %s; ignored\n",
                 state().unknown_device.c_str());
  }
}

void zpolicy_set_for_test(const ZRunPolicy& p) {
  PolicyState& s = state();
  s.policy = p;
  s.decided = true;
}
