// Tables, hash index, heap, index queue, string pools and quantity rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#endif

#include "testutil.h"
#include "ze/chash3g.h"
#include "ze/cxheap.h"
#include "ze/lbuf.h"
#include "ze/vrnvect.h"
#include "ze/zidxq.h"
#include "ze/zmrpround.h"

// Drives the basic containers through growth, reuse and rejected input, and checks their
// capacities as well as their contents. The main rule behind the table and hash tests is that
// growing must not lose or change a stored record or key. Containers are released by hand at the
// end of a test. A hash must be opened before keys are added, and after its destruction a lookup
// reports it as closed.
TEST(Table, GrowsFromSixteenByDoubling) {
  Vrnvect<int32_t> t;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(t.push_back(i), i);
  EXPECT_EQ(t.cap, 16);
  EXPECT_EQ(t.push_back(16), 16);
  EXPECT_EQ(t.cap, 32);
  EXPECT_EQ(t[16], 16);
  t.release();
  EXPECT_EQ(t.cap, 0);
  EXPECT_EQ(t.v, nullptr);
}

TEST(Table, ResizeValueInitialisesNewRecords) {
  struct Rec {
    int32_t link = -1;
    double qty = 0;
  };
  Vrnvect<Rec> t;
  // The return value is 16, the room made, while n is the 10 records asked for.
  EXPECT_EQ(t.resize(10), 16);
  EXPECT_EQ(t.n, 10);
  EXPECT_EQ(t[9].link, -1);
  Vrnvect<double> d;
  d.resize_fill(5, 2.5);
  EXPECT_DOUBLE_EQ(d[4], 2.5);
  t.release();
  d.release();
}

// Large tables live in address room of their own and grow in place; small
// ones live on the heap. Across both kinds and the step between them, every
// record keeps its value and the capacity still doubles. A mapped table has
// the pages just ahead of its last record warmed, and no more than that.
TEST(Table, LargeTablesKeepTheirRecordsAcrossGrowth) {
  PolicyScope fast(fast_policy());
  Vrnvect<int64_t> t;
  const int count = 1'200'000;  // 9.6 MB: heap, then several mapped sizes
  int cap = 0;
  const int64_t* mapped_at = nullptr;  // where the table went when first mapped
  int moves = 0;
  size_t most_ahead = 0;  // bytes warmed beyond the last record
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(t.push_back(int64_t{i} * 7 + 3), i);
    const size_t used = size_t(t.n) * sizeof(int64_t);
    if (t.warmed > used) most_ahead = std::max(most_ahead, t.warmed - used);
    if (t.cap != cap) {
      if (cap > 0) {
        EXPECT_EQ(t.cap, 2 * cap);
      }
      cap = t.cap;
      if (size_t(cap) * sizeof(int64_t) >= (size_t{2} << 20)) {
        if (mapped_at != nullptr && t.v != mapped_at) ++moves;
        if (mapped_at == nullptr) mapped_at = t.v;
      }
    }
  }
#if defined(__linux__)
  EXPECT_EQ(moves, 0);  // 16 MB of records never leave the room they were given
  EXPECT_GT(t.warmed, size_t(count) * sizeof(int64_t));
  EXPECT_LE(most_ahead, size_t{8} << 20);
#endif
  EXPECT_EQ(t.cap, 2'097'152);
  bool same = true;
  for (int i = 0; i < count; ++i) same = same && t[i] == int64_t{i} * 7 + 3;
  EXPECT_TRUE(same);
  t.release();
  EXPECT_EQ(t.cap, 0);

  struct Rec {
    int32_t link = -1;
    double qty = 0.5;
  };
  Vrnvect<Rec> r;
  r.push_back(Rec{7, 1.0});
  ASSERT_EQ(r.resize(400'000), 400'001);  // straight from the heap to a mapping
  EXPECT_EQ(r[0].link, 7);
  bool fresh = true;
  for (int i = 1; i < r.n; ++i) fresh = fresh && r[i].link == -1 && r[i].qty == 0.5;
  EXPECT_TRUE(fresh);
  r.release();
}

// Room reserved ahead adds no record and keeps those there; a mapped table
// has the reserved room warmed, whole huge pages of it.
TEST(Table, ReserveMakesRoomWithoutRecords) {
  PolicyScope fast(fast_policy());
  Vrnvect<int32_t> t;
  t.push_back(7);
  ASSERT_GE(t.reserve(3'000'000), 3'000'000);  // 12 MB: mapped
  EXPECT_EQ(t.n, 1);
  EXPECT_EQ(t[0], 7);
#if defined(__linux__)
  EXPECT_EQ(t.warmed, size_t{12'000'000} & ~((size_t{1} << 21) - 1));
#endif
  const int32_t* at = t.v;
  ASSERT_EQ(t.resize(3'000'000), t.cap);  // fits: no move
  EXPECT_EQ(t.v, at);
  EXPECT_EQ(t[2'999'999], 0);
  EXPECT_GE(t.reserve(10), t.n);  // never shrinks
  t.release();
}

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
// Under an address-space limit (ulimit -v) that holds the tables many times
// over, every table still grows with the helper threads on: the policy keeps
// the tables in the standard allocator's arrays instead of rooms of 1 GB and
// more. Run in a child process of its own (the limit is the process's).
TEST(Table, TablesGrowUnderAnAddressSpaceLimit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto grow_tables_under_limit = [] {
    bool bad = false;
    zpolicy_set_for_test(zpolicy_decide(8, nullptr, true, &bad));
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
      std::fclose(f);
    }
    // Room for three rooms of 1 GB and a little: a table apiece would not fit.
    const rlim_t limit = static_cast<rlim_t>(pages) * 4096 + (rlim_t{3} << 30) + (200 << 20);
    const rlimit r{limit, limit};
    if (pages == 0 || setrlimit(RLIMIT_AS, &r) != 0) std::exit(2);
    constexpr int kTables = 12;
    constexpr int kRecords = 3'000'000;  // 24 MB each, 288 MB in all
    static Vrnvect<int64_t> t[kTables];
    for (int i = 0; i < kRecords; ++i) {
      for (Vrnvect<int64_t>& table : t) {
        if (table.push_back(int64_t{i} * 3) != i) std::exit(1);
      }
    }
    for (Vrnvect<int64_t>& table : t) {
      if (table[kRecords - 1] != int64_t{kRecords - 1} * 3) std::exit(1);
    }
    std::exit(0);
  };
  EXPECT_EXIT(grow_tables_under_limit(), testing::ExitedWithCode(0), "");
}

#if !defined(__SANITIZE_THREAD__)  // the sanitizers keep blocks of their own, not on the heap
// The heap that small tables grow into is marked for huge pages, and its
// pages just beyond the highest table are made present ahead of the next
// blocks. Run in a child process of its own (the heap is the process's).
TEST(Table, HeapGrownForTablesIsOnHugePagesAndWarmedAhead) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto grow_heap_tables = [] {
    zpolicy_set_for_test(fast_policy());
    vrnvect_prepare_heap();
    const uintptr_t heap_end_before = reinterpret_cast<uintptr_t>(sbrk(0));
    constexpr int kTables = 48;  // 1 MB each on the heap: the heap has to grow
    static Vrnvect<int64_t> t[kTables];
    uintptr_t top = 0;
    for (Vrnvect<int64_t>& table : t) {
      for (int i = 0; i < 100'000; ++i) {
        if (table.push_back(i) != i) std::exit(1);
      }
      top = std::max(top, reinterpret_cast<uintptr_t>(table.v + table.cap));
    }
    if (reinterpret_cast<uintptr_t>(sbrk(0)) <= heap_end_before) std::exit(2);
    // /proc/self/smaps: a mapping above the old heap end carries "hg".
    std::ifstream smaps("/proc/self/smaps");
    bool marked = false;
    uintptr_t from = 0;
    uintptr_t to = 0;
    for (std::string line; std::getline(smaps, line);) {
      uintptr_t a = 0;
      uintptr_t b = 0;
      if (std::sscanf(line.c_str(), "%lx-%lx ", &a, &b) == 2 && line.find(' ') > line.find('-')) {
        from = a;  // a mapping's first line: its address range
        to = b;
        continue;
      }
      if (line.rfind("VmFlags:", 0) == 0 && to > heap_end_before && from < top &&
          line.find(" hg") != std::string::npos) {
        marked = true;
      }
    }
    if (!marked) std::exit(3);
    // The first whole huge page beyond the highest table becomes present.
    constexpr uintptr_t kHuge = uintptr_t{1} << 21;
    const uintptr_t ahead = (top + kHuge - 1) & ~(kHuge - 1);
    if (ahead + kHuge > reinterpret_cast<uintptr_t>(sbrk(0))) std::exit(0);  // heap ends there
    unsigned char present = 0;
    for (int tries = 0; tries < 500; ++tries) {
      if (mincore(reinterpret_cast<void*>(ahead), 4096, &present) == 0 && (present & 1) != 0) {
        std::exit(0);
      }
      usleep(10'000);
    }
    std::exit(4);
  };
  EXPECT_EXIT(grow_heap_tables(), testing::ExitedWithCode(0), "");
}
#endif
#endif

TEST(Hash, GrowsAtTheThirdKeyAndKeepsEveryKey) {
  Chash3g h;
  ASSERT_EQ(chash3g_open(h), 0);
  EXPECT_EQ(h.nbucket, 3u);
  const char* stored = nullptr;
  // On success stored points to the key text, which is compared here by content.
  EXPECT_EQ(chash3g_add(h, "A1", 0, 0, &stored), 0);
  EXPECT_STREQ(stored, "A1");
  EXPECT_EQ(chash3g_add(h, "A2", 0, 1, nullptr), 0);
  EXPECT_EQ(h.nbucket, 3u);
  EXPECT_EQ(chash3g_add(h, "A3", 0, 2, nullptr), 0);
  EXPECT_EQ(h.nbucket, 8179u);
  for (int i = 3; i < 5000; ++i) {
    // The values continue from the three A keys, so K4999 carries 4999 and the table ends with
    // 5,000 keys.
    std::string k = std::to_string(i);
    k.insert(0, 1, 'K');
    ASSERT_EQ(chash3g_add(h, k.c_str(), 0, static_cast<uint32_t>(i), nullptr), 0);
  }
  EXPECT_EQ(h.nbucket, 16381u);  // grew again at the 4,091st key
  EXPECT_EQ(chash3g_lookup(h, "A2", 0), 1);
  EXPECT_EQ(chash3g_lookup(h, "K4999", 0), 4999);
  EXPECT_EQ(chash3g_lookup(h, "K5000", 0), kHashAbsent);
  chash3g_destroy(h);
  EXPECT_EQ(chash3g_lookup(h, "A1", 0), kHashClosed);
}

// An index of an order file's size: its bucket arrays are mapped and grow in
// place (their pages made present ahead while the keys come in), and every
// key keeps its value through each growth.
TEST(Hash, LargeIndexGrowsThroughMappedBucketArrays) {
  PolicyScope fast(fast_policy());
  Chash3g h;
  ASSERT_EQ(chash3g_open(h), 0);
  const int count = 600'000;
  char key[16];
  for (int i = 0; i < count; ++i) {
    std::snprintf(key, sizeof key, "ODR%07d", i);
    ASSERT_EQ(chash3g_add(h, key, 0, static_cast<uint32_t>(i), nullptr), 0) << i;
  }
  EXPECT_EQ(h.nbucket, 4'000'037u);  // through 524,309 and 1,000,003 buckets
  int found = 0;
  for (int i = 0; i < count; ++i) {
    std::snprintf(key, sizeof key, "ODR%07d", i);
    found += chash3g_lookup(h, key, 0) == i;
  }
  EXPECT_EQ(found, count);
  EXPECT_EQ(chash3g_lookup(h, "ODR0600000", 0), kHashAbsent);
  chash3g_destroy(h);
}

TEST(Hash, DuplicateAndOverlongKeys) {
  Chash3g h;
  ASSERT_EQ(chash3g_open(h), 0);
  EXPECT_EQ(chash3g_add(h, "X", 0, 7, nullptr), 0);
  // Starts with a visible text to prove that a refused duplicate sets the pointer to an empty
  // string. The old value 7 is not counted twice: nentry stays 1.
  const char* stored = "unchanged";
  EXPECT_EQ(chash3g_add(h, "X", 0, 8, &stored), kHashKeyPresent);
  EXPECT_STREQ(stored, "");
  EXPECT_EQ(h.nentry, 1);
  // A key of 256 bytes is refused by add and lookup alike. Both return kHashClosed although the
  // table is open, so that code does not always mean a closed table.
  std::string big(256, 'k');
  EXPECT_EQ(chash3g_add(h, big.c_str(), 256, 1, nullptr), kHashClosed);
  EXPECT_EQ(chash3g_lookup(h, big.c_str(), 256), kHashClosed);
  // Keys with an explicit length compare by those bytes only.
  EXPECT_EQ(chash3g_add(h, "ABC", 2, 9, nullptr), 0);
  // Only "AB" was stored, and only "AB" of "ABX" is compared, so the value 9 is found.
  EXPECT_EQ(chash3g_lookup(h, "ABX", 2), 9);
  chash3g_destroy(h);
}

TEST(Hash, ClearForgetsKeysAndReusesBlocks) {
  Chash3g h;
  ASSERT_EQ(chash3g_open(h), 0);
  for (int i = 0; i < 3000; ++i) {
    std::string k = std::to_string(i);
    k.insert(0, "code-");
    ASSERT_EQ(chash3g_add(h, k.c_str(), 0, static_cast<uint32_t>(i), nullptr), 0);
  }
  // Taken as the reference before clearing: the same 3,000 keys added again must fit into the
  // blocks already held, without raising the byte count.
  long long bytes = chash3g_stats(h).bytes;
  EXPECT_EQ(chash3g_clear(h), 0);
  EXPECT_EQ(chash3g_lookup(h, "code-1", 0), kHashAbsent);
  for (int i = 0; i < 3000; ++i) {
    std::string k = std::to_string(i);
    k.insert(0, "code-");
    ASSERT_EQ(chash3g_add(h, k.c_str(), 0, static_cast<uint32_t>(i), nullptr), 0);
  }
  EXPECT_EQ(chash3g_stats(h).bytes, bytes);
  chash3g_destroy(h);
}

// Keys of every length fill many key blocks (each block leaves a gap at its
// end); every growth, also after a clear that hands the blocks back, keeps
// every key with its value.
TEST(Hash, GrowthKeepsKeysOfEveryLength) {
  Chash3g h;
  ASSERT_EQ(chash3g_open(h), 0);
  // The padding of 0 to 239 characters varies the length. The longest key has 8 + 239 = 247
  // characters and stays below the 256 that the hash refuses. The round number keeps keys of the
  // second round apart from the cleared ones.
  auto key = [](int i, int round) {
    std::string k = std::to_string(i) + "/" + std::to_string(round) + "-";
    k.resize(k.size() + static_cast<size_t>(i % 240), static_cast<char>('a' + i % 26));
    return k;
  };
  for (int round = 0; round < 2; ++round) {
    const int count = round == 0 ? 5000 : 20000;
    for (int i = 0; i < count; ++i) {
      const std::string k = key(i, round);
      // Every third key goes in with an explicit length, without its NUL.
      const int len = i % 3 == 0 ? static_cast<int>(k.size()) : 0;
      ASSERT_EQ(chash3g_add(h, k.c_str(), len, static_cast<uint32_t>(i), nullptr), 0) << i;
    }
    EXPECT_EQ(h.nentry, count);
    EXPECT_EQ(h.nbucket, round == 0 ? 16381u : 65371u);
    for (int i = 0; i < count; ++i) {
      const std::string k = key(i, round);
      const int len = i % 3 == 0 ? static_cast<int>(k.size()) : 0;
      ASSERT_EQ(chash3g_lookup(h, k.c_str(), len), i) << i;
      // Looks the key up in the other form, which must fail: a key added with length 0 includes
      // its NUL, one with an explicit length does not, so equal characters are still two different
      // keys.
      ASSERT_EQ(chash3g_lookup(h, k.c_str(), len == 0 ? static_cast<int>(k.size()) : 0),
                kHashAbsent)
          << i;
    }
    // Cleared only after the first round, so the 20,000 keys of the second go into a used table;
    // the final destroy handles the rest.
    if (round == 0) {
      EXPECT_EQ(chash3g_clear(h), 0);
    }
  }
  chash3g_destroy(h);
}

TEST(Heap, PopsInCompareOrder) {
  Cxheap h;
  // The value 3 occurs twice and must come out twice, since the heap does not merge equal entries.
  for (int v : {5, 3, 9, 1, 7, 3}) ASSERT_EQ(cxheap_push(h, v), 0);
  std::string order;
  while (!cxheap_empty(h)) {
    order += std::to_string(cxheap_top(h)) + " ";
    cxheap_pop(h);
  }
  EXPECT_EQ(order, "1 3 3 5 7 9 ");
  EXPECT_EQ(cxheap_top(h), -1);
  // The order is swapped while the heap is empty; entries already placed by the old order would
  // not be rearranged. A negative result puts a nearer the top, so b - a brings up the largest.
  h.cmp = [](void*, int32_t a, int32_t b) { return b - a; };  // largest first
  for (int v : {2, 8, 4}) cxheap_push(h, v);
  EXPECT_EQ(cxheap_top(h), 8);
  h.a.release();
}

TEST(IndexQueue, GenerationsAndGrowth) {
  Zidxq q;
  zidxq_clear(q);
  EXPECT_EQ(zidxq_add(q, 5), 1);
  EXPECT_EQ(q.capacity, 100);
  EXPECT_EQ(zidxq_add(q, 5), 0);
  // Index 250 lies beyond the capacity of 100, which grows to just what the index needs, 251.
  EXPECT_EQ(zidxq_add(q, 250), 1);
  EXPECT_EQ(q.capacity, 251);
  EXPECT_EQ(zidxq_front(q), 5);
  zidxq_pop(q);
  EXPECT_EQ(zidxq_add(q, 5), 0);  // popped, but still added in this generation
  EXPECT_EQ(zidxq_front(q), 250);
  zidxq_pop(q);
  EXPECT_EQ(zidxq_front(q), -1);
  // Starts a new generation, after which 5 counts as not yet added.
  zidxq_clear(q);
  EXPECT_EQ(zidxq_add(q, 5), 1);
  zidxq_release(q);
}

TEST(StringPool, CopiesAndRejectsBadPools) {
  TempDir t;
  const char* a = lbuf_add(0, "品目A", 0);
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a, "品目A");
  EXPECT_EQ(lbuf_add(50, "x", 0), nullptr);
  // Pool 1 is valid, so it is the length of 40,000 that is refused. lbuf_str below does take a
  // text of 100,000 characters.
  EXPECT_EQ(lbuf_add(1, "x", 40000), nullptr);
  std::string big(100000, 'n');
  const char* b = lbuf_str(3, big.c_str());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(std::strlen(b), big.size());
  EXPECT_EQ(lbuf_free(60), -1);
  EXPECT_EQ(lbuf_free_all(), 0);
}

// digits gives the decimal place: 2 rounds to hundredths, 0 to units, -2 to hundreds. kind 0
// rounds up, 1 rounds half up and 2 rounds down.
struct RoundCase {
  const char* name;
  double value;
  int digits, kind;
  double want;
  int rc = 0;
};
// The test passes a tolerance of 0.001. Rounding up, 2.0004 is only 0.0004 above 2 and stays 2,
// while 2.4 becomes 3. Rounding down, 2.9996 counts as 3.
constexpr RoundCase kRoundCases[] = {
    {.name = "up within tolerance", .value = 2.0004, .digits = 0, .kind = 0, .want = 2},
    {.name = "up", .value = 2.4, .digits = 0, .kind = 0, .want = 3},
    {.name = "down within tolerance", .value = 2.9996, .digits = 0, .kind = 2, .want = 3},
    {.name = "down", .value = 2.4, .digits = 0, .kind = 2, .want = 2},
    {.name = "half up hundreds", .value = 150, .digits = -2, .kind = 1, .want = 200},
    {.name = "half down hundreds", .value = 149, .digits = -2, .kind = 1, .want = 100},
    {.name = "up hundredths", .value = 1.231, .digits = 2, .kind = 0, .want = 1.24},
    {.name = "half up units", .value = 2.5, .digits = 0, .kind = 1, .want = 3},
    {.name = "digits out of range", .value = 1.5, .digits = 10, .kind = 0, .want = 1.5, .rc = -1},
    {.name = "unknown kind keeps value", .value = 1.5, .digits = 0, .kind = 5, .want = 1.5},
};

TEST(Rounding, Cases) {
  TempDir t;
  for (const RoundCase& c : kRoundCases) {
    SCOPED_TRACE(c.name);
    // Starts at 0 so that the case with 10 digits shows that the unrounded 1.5 is handed back even
    // when the call returns -1.
    double got = 0;
    EXPECT_EQ(zmrpround(c.value, &got, c.digits, c.kind, 0.001), c.rc);
    EXPECT_NEAR(got, c.want, 1e-9);
  }
}
