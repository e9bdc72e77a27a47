// The run policy: threads from the usable CPUs and ZMRP_THREADS, the memory
// devices only without an address-space limit, and what each device gets.
#include <gtest/gtest.h>

#include <string>

#include "ze/zpolicy.h"

namespace {

struct PolicyCase {
  const char* name;
  int cpus;
  const char* env;
  bool limited;
  int threads;
  bool memory_ahead;
  bool bad_env = false;
};
constexpr PolicyCase kPolicyCases[] = {
    {"all the CPUs by default", 8, nullptr, false, 8, true},
    {"an empty variable is no variable", 8, "", false, 8, true},
    {"one CPU is the plain path", 1, nullptr, false, 1, false},
    {"no CPU told counts as one", 0, nullptr, false, 1, false},
    {"1 is the plain path", 8, "1", false, 1, false},
    {"a number caps the threads", 8, "3", false, 3, true},
    {"a number above the CPUs leaves them", 2, "16", false, 2, true},
    {"a huge number leaves them", 4, "99999999999999999999", false, 4, true},
    {"an address-space limit keeps the threads only", 8, nullptr, true, 8, false},
    {"0 is not a number of threads", 8, "0", false, 8, true, true},
    {"a sign is not a number of threads", 8, "-2", false, 8, true, true},
    {"text after the digits", 8, "2x", false, 8, true, true},
    {"a word", 4, "plain", false, 4, true, true},
};

TEST(RunPolicy, Decisions) {
  for (const PolicyCase& c : kPolicyCases) {
    SCOPED_TRACE(c.name);
    bool bad = !c.bad_env;
    const ZRunPolicy p = zpolicy_decide(c.cpus, c.env, c.limited, &bad);
    EXPECT_EQ(p.threads, c.threads);
    EXPECT_EQ(p.plain(), c.threads == 1);
    EXPECT_EQ(p.memory_ahead, c.memory_ahead);
    EXPECT_EQ(bad, c.bad_env);
  }
}

// What each device gets of the threads: none on the plain path; the row feed
// reads ahead only with a reader and a splitter beside the run's thread.
TEST(RunPolicy, DevicesShareTheThreads) {
  struct Want {
    int threads, warmers;
    bool read_ahead;
    int splitters;
  };
  constexpr Want kWant[] = {
      {1, 0, false, 1}, {2, 1, false, 1}, {3, 2, true, 1}, {4, 3, true, 2}, {15, 3, true, 4},
  };
  for (const Want& w : kWant) {
    SCOPED_TRACE(w.threads);
    bool bad = false;
    const ZRunPolicy p = zpolicy_decide(w.threads, nullptr, false, &bad);
    EXPECT_EQ(p.warmers(), w.warmers);
    EXPECT_EQ(p.read_ahead(), w.read_ahead);
    if (p.read_ahead()) {
      EXPECT_EQ(p.splitters(), w.splitters);
    }
  }
  bool bad = false;
  EXPECT_EQ(zpolicy_decide(8, nullptr, true, &bad).warmers(), 0);  // nothing to warm
  EXPECT_GE(zpolicy_usable_cpus(), 1);
}

// Single devices switched off by name, for the benchmark; an unknown name is
// told, and the plain path has no device whatever the list.
TEST(RunPolicy, DevicesSwitchedOffByName) {
  std::string unknown;
  const unsigned off = zpolicy_devices_off("read-ahead,,empty-files,bogus,memory-ahead", &unknown);
  EXPECT_EQ(unknown, "bogus");
  bool bad = false;
  ZRunPolicy p = zpolicy_decide(8, nullptr, false, &bad);
  p.off = off;
  EXPECT_FALSE(p.on(ZDevice::kReadAhead));
  EXPECT_FALSE(p.on(ZDevice::kEmptyFiles));
  EXPECT_FALSE(p.on(ZDevice::kMemoryAhead));
  EXPECT_TRUE(zpolicy_decide(8, nullptr, false, &bad).on(ZDevice::kEmptyFiles));
  EXPECT_EQ(zpolicy_devices_off(nullptr, &unknown), 0u);
  EXPECT_EQ(unknown, "");
  for (unsigned d = 0; d < static_cast<unsigned>(ZDevice::kCount); ++d) {
    const ZDevice dev = static_cast<ZDevice>(d);
    EXPECT_EQ(zpolicy_devices_off(zdevice_name(dev), &unknown), 1u << d) << zdevice_name(dev);
  }
  ZRunPolicy plain = zpolicy_decide(1, nullptr, false, &bad);
  EXPECT_FALSE(plain.on(ZDevice::kReadAhead));
}

}  // namespace
