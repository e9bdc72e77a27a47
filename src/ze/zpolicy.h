// The run policy: which speed devices a run uses, decided once at start-up.
//
// The plain path runs every phase on the run's own thread with the standard
// library's memory: no row-feed, file-emptying or page-warming threads,
// no tables in rooms of their own and nothing reserved or made ready ahead.
// It is the reference: the fast path writes the same files, error file and
// log. The policy follows the CPUs the process may use (its affinity mask)
// and the environment variable ZMRP_THREADS: "1" runs the plain path, a
// number above 1 caps the threads; one usable CPU means the plain path.
// Every device asks the policy; none decides for itself.
#pragma once

#include <algorithm>
#include <string>

// The speed devices one by one: ZMRP_DEVICES_OFF, a comma-separated list of
// their names, switches single devices off (the others as the policy has
// them), so that the benchmark can measure what each one gains on the whole
// plan. The plain path has none of them whatever the list.
enum class ZDevice : unsigned {
  kReadAhead,    // "read-ahead": a large file read and split on the feed's threads
  kEmptyFiles,   // "empty-files": the result files emptied on a thread of their own
  kMemoryAhead,  // "memory-ahead": tables in rooms of their own, pages made present ahead
  kCount
};
// The device's name in ZMRP_DEVICES_OFF.
const char* zdevice_name(ZDevice d);

struct ZRunPolicy {
  int threads = 1;  // threads the run may keep busy, its own included; 1: plain
  // Large tables in address room of their own on huge pages, their fresh
  // pages made present ahead by warming threads; address space, rooms, network
  // chunks and walk tables made ready ahead; the heap grown in large steps on
  // huge pages. Never under an address-space limit (ulimit -v): there the
  // standard allocator's arrays take the least address space.
  bool memory_ahead = false;
  unsigned off = 0;  // devices switched off one by one (bit per ZDevice)

  bool plain() const { return threads <= 1; }
  // Whether a device is to run: not on the plain path, and not switched off.
  bool on(ZDevice d) const { return !plain() && (off & (1u << static_cast<unsigned>(d))) == 0; }
  // Threads that make the fresh pages of growing tables present ahead (at most three).
  int warmers() const { return memory_ahead ? std::min(3, threads - 1) : 0; }
  // A large input file is read by one thread and split by others (at most
  // four) when two can be had beside the run's own.
  bool read_ahead() const { return threads >= 3; }
  int splitters() const { return std::clamp(threads - 2, 1, 4); }
};

// The policy of this run, decided on first use from the process's CPUs,
// ZMRP_THREADS and its address-space limit.
const ZRunPolicy& zpolicy();

// The policy for cpus usable CPUs, the text of ZMRP_THREADS (null: not set)
// and whether the address space is limited (ulimit -v). *bad_env is set when
// the text is not a number of threads (it is then ignored).
ZRunPolicy zpolicy_decide(int cpus, const char* env, bool as_limited, bool* bad_env);
// The devices a ZMRP_DEVICES_OFF text names, as bits; *unknown gets the first
// name that is no device's (empty when all are known).
unsigned zpolicy_devices_off(const char* text, std::string* unknown);

// CPUs the process may run on (its affinity mask), at least 1.
int zpolicy_usable_cpus();

// Decides the policy now; the program calls it first. A ZMRP_THREADS that is
// not a number of threads, and a ZMRP_DEVICES_OFF name that is no device's,
// are noted on the console and ignored.
void zpolicy_start();

// Replaces the policy; for tests that run one computation both ways.
void zpolicy_set_for_test(const ZRunPolicy& p);
