// Spots of the hash index: a key placed once serves a lookup and a later add,
// also when the index grew or was closed in between.
#include <gtest/gtest.h>

#include <string>

#include "ze/chash3g.h"

namespace {

std::string code(int i) {
  std::string k = std::to_string(i);
  k.insert(0, 1, 'K');
  return k;
}

TEST(HashSpot, SpotTakenBeforeGrowthStillFindsAndAdds) {
  Chash3g h;
  ASSERT_EQ(chash3g_open(h), 0);
  const std::string late = "LATE-1", early = code(1);
  ASSERT_EQ(chash3g_add(h, early.c_str(), 0, 1, nullptr), 0);
  const Chash3gSpot found = chash3g_spot(h, early.c_str(), 0);
  const Chash3gSpot absent = chash3g_spot(h, late.c_str(), 0);
  EXPECT_EQ(chash3g_lookup_at(h, found), 1);
  EXPECT_EQ(chash3g_lookup_at(h, absent), kHashAbsent);
  // 20,000 more keys: the bucket count goes from 3 to 65,371 under the spots.
  for (int i = 2; i <= 20000; ++i) {
    ASSERT_EQ(chash3g_add(h, code(i).c_str(), 0, static_cast<uint32_t>(i), nullptr), 0) << i;
  }
  EXPECT_EQ(h.nbucket, 65371u);
  EXPECT_EQ(chash3g_lookup_at(h, found), 1);
  EXPECT_EQ(chash3g_lookup_at(h, absent), kHashAbsent);
  const char* stored = nullptr;
  EXPECT_EQ(chash3g_add_at(h, absent, 77, &stored), 0);
  EXPECT_STREQ(stored, "LATE-1");
  EXPECT_NE(stored, late.c_str());  // the index's own copy
  EXPECT_EQ(chash3g_add_at(h, absent, 78, &stored), kHashKeyPresent);
  EXPECT_STREQ(stored, "");
  EXPECT_EQ(chash3g_add_at(h, found, 79, nullptr), kHashKeyPresent);
  EXPECT_EQ(chash3g_find(h, "LATE-1"), 77);
  EXPECT_EQ(chash3g_find_at(h, chash3g_spot(h, "K20000", 0)), 20000);
  EXPECT_EQ(h.nentry, 20001);
  chash3g_destroy(h);
}

TEST(HashSpot, SpotOfAClosedIndexOrAnOverlongKey) {
  Chash3g h;
  const Chash3gSpot before_open = chash3g_spot(h, "A", 0);
  EXPECT_EQ(chash3g_lookup_at(h, before_open), kHashClosed);
  EXPECT_EQ(chash3g_add_at(h, before_open, 1, nullptr), kHashClosed);
  ASSERT_EQ(chash3g_open(h), 0);
  // Taken while closed, measured when used.
  EXPECT_EQ(chash3g_add_at(h, before_open, 1, nullptr), 0);
  EXPECT_EQ(chash3g_lookup_at(h, before_open), 1);
  const std::string longest(254, 'x'), too_long(255, 'x');
  EXPECT_EQ(chash3g_add_at(h, chash3g_spot(h, longest.c_str(), 0), 2, nullptr), 0);
  EXPECT_EQ(chash3g_find(h, longest.c_str()), 2);
  const Chash3gSpot over = chash3g_spot(h, too_long.c_str(), 0);
  EXPECT_EQ(chash3g_lookup_at(h, over), kHashClosed);
  EXPECT_EQ(chash3g_add_at(h, over, 3, nullptr), kHashClosed);
  EXPECT_EQ(chash3g_add_at(h, chash3g_spot(h, "A", 0), 4, nullptr), kHashKeyPresent);
  EXPECT_EQ(chash3g_add_at(h, chash3g_spot(h, nullptr, 0), 5, nullptr), kHashClosed);
  EXPECT_EQ(h.nentry, 2);
  chash3g_destroy(h);
  EXPECT_EQ(chash3g_lookup_at(h, before_open), kHashClosed);
}

}  // namespace

namespace {

// 300,000 order numbers that count up: the bucket array grows past 2 MB
// (allocated as a large table is), and a clear keeps it for the next keys.
TEST(HashSpot, LargeIndexOfCountingCodes) {
  Chash3g h;
  ASSERT_EQ(chash3g_open(h), 0);
  auto number = [](int i) {
    std::string k = std::to_string(1000000000 + i);
    k[0] = 'R';
    return k;
  };
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 300000; ++i) {
      ASSERT_EQ(chash3g_add(h, number(i).c_str(), 0, static_cast<uint32_t>(i), nullptr), 0) << i;
    }
    EXPECT_EQ(h.nbucket, 1000003u);
    for (int i = 0; i < 300000; i += 7) ASSERT_EQ(chash3g_find(h, number(i).c_str()), i) << i;
    EXPECT_EQ(chash3g_find(h, number(300000).c_str()), -1);
    EXPECT_EQ(chash3g_stats(h).bytes, 4LL * 1000003 + 32772LL * h.nblock + 2080);
    EXPECT_EQ(chash3g_clear(h), 0);
    EXPECT_EQ(chash3g_find(h, number(5).c_str()), -1);
  }
  chash3g_destroy(h);
}

}  // namespace
