// The index sort and the sorted chains: tie rules, rebuilt links, keys that
// would overflow a subtraction, and damaged chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <random>
#include <vector>

#include "plan_world.h"
#include "testutil.h"
#include "ze/zf1sub.h"
#include "ze/zmrpvrn.h"
#include "ze/zsortdt.h"
#include "ze/zsortlink.h"

namespace {

using world::walk;

using V = std::vector<int>;

// ------------------------------------------------------------------ zQsort

std::vector<int> g_keys;  // key per index for the comparators below

int by_key(G&, int a, int b) {
  if (int c = zcmp(g_keys[a], g_keys[b])) return c;
  return zcmp(a, b);
}

TEST(IndexSort, MatchesAStableSortByKeyForManyShapes) {
  G g;
  std::mt19937 rng(7);
  for (int n : {0, 1, 2, 3, 10, 1000, 20000}) {
    for (int range : {1, 3, 1000000}) {
      SCOPED_TRACE(testing::Message() << "n " << n << " range " << range);
      g_keys.assign(static_cast<size_t>(n), 0);
      for (int& k : g_keys) k = static_cast<int>(rng() % static_cast<unsigned>(range));
      V a(static_cast<size_t>(n));
      std::iota(a.begin(), a.end(), 0);
      std::shuffle(a.begin(), a.end(), rng);
      V want(static_cast<size_t>(n));
      std::iota(want.begin(), want.end(), 0);
      std::stable_sort(want.begin(), want.end(),
                       [](int x, int y) { return g_keys[x] < g_keys[y]; });
      zQsort(g, a.data(), n, 4, by_key);
      EXPECT_EQ(a, want);
    }
  }
  // Already sorted and reversed inputs.
  g_keys.assign(5000, 0);
  std::iota(g_keys.begin(), g_keys.end(), 0);
  V a(5000);
  std::iota(a.rbegin(), a.rend(), 0);
  zQsort(g, a.data(), 5000, 4, by_key);
  EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
}

// A comparator that is no order at all may scramble, but never leaves the array.
int chaotic(G&, int a, int b) { return ((a * 7 + b * 13) % 5) - 2; }

TEST(IndexSort, InconsistentComparatorStaysInsideTheArray) {
  G g;
  V a(4096);
  std::iota(a.begin(), a.end(), 0);
  zQsort(g, a.data(), 4096, 4, chaotic);
  std::sort(a.begin(), a.end());
  V want(4096);
  std::iota(want.begin(), want.end(), 0);
  EXPECT_EQ(a, want);  // still a permutation of the input
}

// ---------------------------------------------------------- load-time sorts

// Three period rows of one owner, chained in descending start order.
template <class T>
void three_periods_descending(Vrnvect<T>& rows, int32_t& head) {
  for (int bgn : {30, 20, 10}) {
    T r;
    r.bgn = bgn;
    r.next = rows.n + 1;
    rows.push_back(r);
  }
  rows[2].next = -1;
  head = 0;
}

TEST(LoadTimeSorts, DescendingPeriodRowsComeOutAscending) {
  TempDir dir;
  G g;
  int itm = world::item(g);
  int shm = world::shop(g);
  int f = world::fsh(g, itm, shm);
  three_periods_descending(g.fsh2, g.fsh[f].topfsh2);
  g.dlm.push_back(Dlm{});
  three_periods_descending(g.dlm2, g.dlm[0].topdlm2);
  g.fls.push_back(Fls{});
  three_periods_descending(g.fls2, g.fls[0].topfls2);
  g.dls.push_back(Dls{});
  three_periods_descending(g.dls2, g.dls[0].topdls2);
  g.tpm.push_back(Tpm{});
  three_periods_descending(g.tpm2, g.tpm[0].toptpm2);
  g.cpm.push_back(Cpm{});
  three_periods_descending(g.cap, g.cpm[0].topcap);

  ASSERT_EQ(zSortTables(g), 0);
  EXPECT_EQ(walk(g.fsh2, g.fsh[f].topfsh2, &Fsh2::next, &Fsh2::prev), (V{2, 1, 0}));
  EXPECT_EQ(walk(g.dlm2, g.dlm[0].topdlm2, &Dlm2::next, &Dlm2::prev), (V{2, 1, 0}));
  EXPECT_EQ(walk(g.fls2, g.fls[0].topfls2, &LotRule::next, &LotRule::prev), (V{2, 1, 0}));
  EXPECT_EQ(walk(g.dls2, g.dls[0].topdls2, &LotRule::next, &LotRule::prev), (V{2, 1, 0}));
  EXPECT_EQ(walk(g.tpm2, g.tpm[0].toptpm2, &Tpm2::next, &Tpm2::prev), (V{2, 1, 0}));
  EXPECT_EQ(walk(g.cap, g.cpm[0].topcap, &Cap::next, &Cap::prev), (V{2, 1, 0}));
  EXPECT_EQ(zvrn_chkcount(), 0);
}

TEST(LoadTimeSorts, StockByExpiryKeepsFileOrderOnTiesOnBothSides) {
  TempDir dir;
  G g;
  int itm = world::item(g);
  int shm = world::shop(g);
  int t = world::tsh(g, itm, shm);
  int f = world::fsh(g, itm, shm);
  // Use-shop stock: expiries 40, 10, 40, INT_MIN + 1 (a key that would
  // overflow a 32-bit subtraction against the others).
  for (int e : {40, 10, 40, INT_MIN + 1}) world::onh(g, t, -1, e);
  for (int e : {INT_MAX, 5, 5}) world::onh(g, -1, f, e);
  ASSERT_EQ(zSortTables(g), 0);
  EXPECT_EQ(walk(g.onh, g.tsh[t].toponh, &Onh::next), (V{3, 1, 0, 2}));
  EXPECT_EQ(walk(g.onh, g.fsh[f].toponh, &Onh::next), (V{5, 6, 4}));
}

TEST(LoadTimeSorts, EmptyAndSingleChainsStayAsTheyAre) {
  TempDir dir;
  G g;
  int itm = world::item(g);
  int shm = world::shop(g);
  int t = world::tsh(g, itm, shm);
  int f = world::fsh(g, itm, shm);
  world::onh(g, t, -1, 3);
  ASSERT_EQ(zSortTables(g), 0);
  EXPECT_EQ(g.fsh[f].toponh, -1);
  EXPECT_EQ(walk(g.onh, g.tsh[t].toponh, &Onh::next), (V{0}));
  EXPECT_EQ(zSortTrp1(g, t), 0);
  EXPECT_EQ(g.tsh[t].trp1, -1);
  EXPECT_EQ(g.tsh[t].trp1t, -1);
}

TEST(LoadTimeSorts, ALinkOutsideTheTableEndsTheChainThere) {
  TempDir dir;
  G g;
  int itm = world::item(g);
  int shm = world::shop(g);
  int t = world::tsh(g, itm, shm);
  world::onh(g, t, -1, 9);
  world::onh(g, t, -1, 7);
  world::onh(g, t, -1, 8);
  g.onh[0].next = 55;  // the chain 2, 1, 0 runs off the table after 0
  ASSERT_EQ(zSortTshOnh(g, t), 0);
  EXPECT_EQ(walk(g.onh, g.tsh[t].toponh, &Onh::next), (V{1, 2, 0}));
  EXPECT_EQ(zvrn_chkcount(), 1);
  // A chain that runs in a loop is cut after as many records as the table holds.
  g.onh[0].next = 1;
  ASSERT_EQ(zSortTshOnh(g, t), 0);
  EXPECT_EQ(zvrn_chkcount(), 2);
  EXPECT_EQ(walk(g.onh, g.tsh[t].toponh, &Onh::next), (V{1, 2, 0}));
}

// ---------------------------------------------------------- node chain sorts

struct Trp2Row {
  int due;
  double size;
};
struct Trp2Case {
  const char* name;
  std::vector<Trp2Row> rows;  // created in this order: index 0, 1, ...
  V want;                     // chain after the sort
};

TEST(NodeChainSorts, Trp2ByDueThenLargerSizeThenIndex) {
  const Trp2Case cases[] = {
      {"same due: larger size first", {{5, 1}, {5, 3}, {5, 2}}, {1, 2, 0}},
      {"same due and size: lower index first", {{5, 2}, {5, 2}, {5, 2}}, {0, 1, 2}},
      {"due decides before size", {{7, 9}, {5, 1}, {6, 5}}, {1, 2, 0}},
      {"mixed", {{6, 1}, {5, 1}, {6, 4}, {5, 1}}, {1, 3, 2, 0}},
  };
  for (const Trp2Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    G g;
    g.endtd = 99;
    int itm = world::item(g);
    int t = world::tsh(g, itm, world::shop(g));
    int lot = world::odm(g);
    for (const Trp2Row& r : c.rows) {
      Trp2 b;
      ASSERT_GE(zfAddTrp2(g, b, lot, t, r.size, r.due, r.due), 0);
    }
    ASSERT_EQ(zSortTrp2(g, t), 0);
    EXPECT_EQ(walk(g.trp2, g.tsh[t].trp2, &Trp2::next, &Trp2::prev), c.want);
    EXPECT_EQ(g.tsh[t].trp2t, c.want.back());
    // Sorting a sorted chain changes nothing.
    ASSERT_EQ(zSortTrp2(g, t), 0);
    EXPECT_EQ(walk(g.trp2, g.tsh[t].trp2, &Trp2::next, &Trp2::prev), c.want);
    EXPECT_EQ(zvrn_chkcount(), 0);
  }
}

// Every plan-record chain sort orders by its own key and rebuilds its own links.
TEST(NodeChainSorts, EachPlanChainByItsOwnDay) {
  TempDir dir;
  G g;
  g.endtd = 99;
  int itm = world::item(g);
  int shm = world::shop(g);
  int f = world::fsh(g, itm, shm);
  int t = world::tsh(g, itm, shm);
  Dlm dm;
  dm.fsh = f;
  dm.tsh = t;
  int d = g.dlm.push_back(dm);
  int lot = world::odm(g);
  Trp2 tb;
  int r2 = zfAddTrp2(g, tb, lot, t, 9, 50, 50);
  // Days per record (creation order); the second key of each kind runs the other way.
  const int due[] = {30, 10, 20};
  for (int i = 0; i < 3; ++i) {
    Drp1 b1;
    int k = zfAddDrp1(g, b1, lot, d, 3, due[i], r2, due[i]);
    g.drp1[k].iday = 40 - due[i];
    Drp2 b2;
    zfAddDrp2(g, b2, lot, d, due[i], -1, 3, due[i]);
    Frp1 b3;
    zfAddFrp1(g, b3, lot, f, 3, due[i], -1, lot, due[i]);
    Frp2 b4;
    zfAddFrp2(g, b4, lot, f, 3, due[i], due[i] - 5, -1, due[i], 0, -1, 0, -1, due[i]);
    Trp1 b5;
    zfAddFrp2(g, b4, lot, f, 1, 60, -1, -1, 60, 0, -1, 0, -1, 60);
    zfAddTrp1(g, b5, lot, t, 3, due[i], -1, -1, g.frp2.n - 1, -1, due[i]);
  }
  ASSERT_EQ(zSortDrp1Due(g, d), 0);
  ASSERT_EQ(zSortDrp1Iday(g, d), 0);
  ASSERT_EQ(zSortDrp2Iday(g, d), 0);
  ASSERT_EQ(zSortFrp1(g, f), 0);
  ASSERT_EQ(zSortTrp1(g, t), 0);
  ASSERT_EQ(zSortFrp2Due(g, f), 0);
  ASSERT_EQ(zSortFrp2Rel(g, f), 0);
  const Dlm& m = g.dlm[d];
  EXPECT_EQ(walk(g.drp1, m.ddrp1, &Drp1::dnext, &Drp1::dprev), (V{1, 2, 0}));
  EXPECT_EQ(m.ddrp1t, 0);
  EXPECT_EQ(walk(g.drp1, m.idrp1, &Drp1::inext, &Drp1::iprev), (V{0, 2, 1}));
  EXPECT_EQ(m.idrp1t, 1);
  EXPECT_EQ(walk(g.drp2, m.idrp2, &Drp2::inext, &Drp2::iprev), (V{1, 2, 0}));
  // The issue-day chain is not touched by the receipt-day sort.
  EXPECT_EQ(walk(g.drp2, m.odrp2, &Drp2::onext, &Drp2::oprev), (V{2, 1, 0}));
  EXPECT_EQ(walk(g.frp1, g.fsh[f].frp1, &Frp1::next, &Frp1::prev), (V{1, 2, 0}));
  EXPECT_EQ(walk(g.trp1, g.tsh[t].trp1, &Trp1::next, &Trp1::prev), (V{1, 2, 0}));
  // FRP2: plans 0, 2, 4 due 30, 10, 20 (released 25, 5, 15); 1, 3, 5 due 60,
  // not yet released (-1), which come first in release order.
  EXPECT_EQ(walk(g.frp2, g.fsh[f].frp2, &Frp2::next, &Frp2::prev), (V{2, 4, 0, 1, 3, 5}));
  EXPECT_EQ(walk(g.frp2, g.fsh[f].rfrp2, &Frp2::rnext, &Frp2::rprev), (V{1, 3, 5, 2, 4, 0}));
  EXPECT_EQ(g.fsh[f].rfrp2t, 0);
  EXPECT_EQ(zvrn_chkcount(), 0);
}

TEST(NodeChainSorts, OrderChainsBySecondKeyOnEqualDays) {
  TempDir dir;
  G g;
  g.endtd = 99;
  int itm = world::item(g);
  int shm = world::shop(g);
  int f = world::fsh(g, itm, shm);
  int t = world::tsh(g, itm, shm);
  // Scheduled moves (receipt day, expiry), read in front of the use-shop chain.
  world::fto(g, t, 8, 30);
  world::fto(g, t, 8, 20);
  world::fto(g, t, 4, 90);
  world::fto(g, t, 8, 20);
  ASSERT_EQ(zSortFto(g, t), 0);
  EXPECT_EQ(walk(g.fto, g.tsh[t].topfto, &Fto::next, &Fto::prev), (V{2, 1, 3, 0}));
  EXPECT_EQ(g.tsh[t].lastfto, 0);
  // Forecasts (due, expiry) and open orders (planned finish, expiry).
  struct Row {
    int day, expiry;
  };
  for (Row r : {Row{5, 9}, {5, 7}, {3, 9}}) {
    Pln p;
    p.fsh = f;
    p.odm = world::odm(g);
    p.inzu = 1;
    p.due = r.day;
    p.expiry = r.expiry;
    p.next = g.fsh[f].toppln;
    g.fsh[f].toppln = g.pln.push_back(p);
    Opo o;
    o.fsh = f;
    o.odm = world::odm(g);
    o.inzu = 1;
    o.fday = r.day;
    o.expiry = r.expiry;
    o.next = g.fsh[f].topopo;
    g.fsh[f].topopo = g.opo.push_back(o);
  }
  ASSERT_EQ(zSortPln(g, f), 0);
  ASSERT_EQ(zSortOpo(g, f), 0);
  EXPECT_EQ(walk(g.pln, g.fsh[f].toppln, &Pln::next, &Pln::prev), (V{2, 1, 0}));
  EXPECT_EQ(walk(g.opo, g.fsh[f].topopo, &Opo::next, &Opo::prev), (V{2, 1, 0}));
  EXPECT_EQ(zvrn_chkcount(), 0);
}

TEST(NodeChainSorts, SupplyMastersByTruncatedShopValueBeyondIntRange) {
  TempDir dir;
  G g;
  int itm = world::item(g);
  int use = world::shop(g);
  int t = world::tsh(g, itm, use);
  // Masters 0..4 with supplying shops whose dwk2 is given below.
  const double dwk2[] = {2.9, 5e10, -0.7, 2.1, 0.2};
  for (double v : dwk2) {
    int s = world::shop(g);
    g.shm[s].dwk2 = v;
    Dlm d;
    d.fsh = world::fsh(g, itm, s);
    d.tsh = t;
    d.nexttsh = g.tsh[t].topdlm;
    g.tsh[t].topdlm = g.dlm.push_back(d);
  }
  ASSERT_EQ(zSortTshDlm(g, t), 0);
  // Truncated: 2, 5e10, 0, 2, 0. Equal truncated values keep master order;
  // 5e10 does not wrap round to a negative int.
  EXPECT_EQ(walk(g.dlm, g.tsh[t].topdlm, &Dlm::nexttsh), (V{2, 4, 0, 3, 1}));
}

TEST(NodeChainSorts, RecordOfAnotherOwnerIsReportedAndStillSorted) {
  TempDir dir;
  G g;
  g.endtd = 99;
  int itm = world::item(g);
  int t0 = world::tsh(g, itm, world::shop(g));
  int t1 = world::tsh(g, itm, world::shop(g));
  int lot = world::odm(g);
  Trp2 b;
  zfAddTrp2(g, b, lot, t0, 1, 9, 9);
  zfAddTrp2(g, b, lot, t0, 1, 3, 3);
  g.trp2[1].tsh = t1;  // damaged: the record names another use-shop info
  g.trp2[0].size = 0;  // and a quantity that is not positive
  ASSERT_EQ(zSortTrp2(g, t0), 0);
  EXPECT_EQ(zvrn_chkcount(), 2);
  EXPECT_EQ(walk(g.trp2, g.tsh[t0].trp2, &Trp2::next, &Trp2::prev), (V{1, 0}));
}

TEST(OpenOrderStart, ByStartDayTimeThenFinishDayTime) {
  G g;
  struct Row {
    int sday, stime, fday, ftime;
  };
  for (Row r : {Row{5, 60, 9, 0},
                {5, 30, 9, 0},
                {4, 600, 9, 0},
                {5, 30, 8, 10},
                {5, 30, 8, 5},
                {5, 30, 8, 5}}) {
    Opo o;
    o.sday = r.sday;
    o.stime = r.stime;
    o.fday = r.fday;
    o.ftime = r.ftime;
    g.opo.push_back(o);
  }
  V a = {0, 1, 2, 3, 4, 5};
  zQsort(g, a.data(), 6, 4, zcmpOpoStart);
  EXPECT_EQ(a, (V{2, 4, 5, 3, 1, 0}));
}

}  // namespace

// Many ties and the "not yet dated" -1 among the days: the chain comes out by
// (day, index) whatever order it was in, and sorting it again changes nothing
// but mends a stale tail and prev links.
TEST(NodeChainSorts, ReleaseChainByDayThenIndexWithManyTies) {
  TempDir dir;
  G g;
  g.endtd = 99;
  int f = world::fsh(g, world::item(g), world::shop(g));
  int lot = world::odm(g);
  std::mt19937 rng(7);
  for (int i = 0; i < 300; ++i) {
    Frp2 b;
    int rel = static_cast<int>(rng() % 7) - 1;  // -1 .. 5
    zfAddFrp2(g, b, lot, f, 1, 50, rel, -1, 50, 0, -1, 0, -1, 50);
  }
  V expected(300);
  std::iota(expected.begin(), expected.end(), 0);
  std::sort(expected.begin(), expected.end(), [&](int a, int b) {
    return std::pair(g.frp2[a].relday, a) < std::pair(g.frp2[b].relday, b);
  });
  ASSERT_EQ(zSortFrp2Rel(g, f), 0);
  EXPECT_EQ(walk(g.frp2, g.fsh[f].rfrp2, &Frp2::rnext, &Frp2::rprev), expected);
  g.fsh[f].rfrp2t = expected[5];
  g.frp2[expected[9]].rprev = expected[2];
  ASSERT_EQ(zSortFrp2Rel(g, f), 0);
  EXPECT_EQ(walk(g.frp2, g.fsh[f].rfrp2, &Frp2::rnext, &Frp2::rprev), expected);
  EXPECT_EQ(g.fsh[f].rfrp2t, expected.back());
  EXPECT_EQ(zvrn_chkcount(), 0);
}

// Requirement chains in random order, by due day then index, whatever the
// shape: days close together (counted, a few records a day), one day for
// all (a large group), days far apart (sorted as values), negative days.
TEST(NodeChainSorts, RequirementChainsByDayThenIndexForManyShapes) {
  struct Shape {
    const char* name;
    int records;
    int first_day;
    int days;
  };
  constexpr Shape kShapes[] = {
      {"a few a day", 40, 0, 10},          {"one each of many days", 200, 0, 400},
      {"all on one day", 1000, 7, 1},      {"days far apart", 50, 0, 90000},
      {"before the horizon", 60, -30, 20},
  };
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    TempDir dir;
    G g;
    g.endtd = 99;
    int f = world::fsh(g, world::item(g), world::shop(g));
    int lot = world::odm(g);
    std::mt19937 rng(11);
    for (int i = 0; i < shape.records; ++i) {
      Frp1 b;
      const int due = shape.first_day + static_cast<int>(rng() % shape.days);
      zfAddFrp1(g, b, lot, f, 1, due, -1, lot, due);
    }
    V expected(static_cast<size_t>(shape.records));
    std::iota(expected.begin(), expected.end(), 0);
    std::sort(expected.begin(), expected.end(), [&](int a, int b) {
      return std::pair(g.frp1[a].due, a) < std::pair(g.frp1[b].due, b);
    });
    ASSERT_EQ(zSortFrp1(g, f), 0);
    EXPECT_EQ(walk(g.frp1, g.fsh[f].frp1, &Frp1::next, &Frp1::prev), expected);
  }
}
