// Topological ordering with loop breaking (the engine's texts) and the item
// ordering along bills of material and use-up bills.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plan_world.h"
#include "testutil.h"
#include "ze/zmrpvrn.h"
#include "ze/ztsort.h"

namespace {

using V = std::vector<int>;

struct Arc {
  int from, to;
};

struct Sorted {
  int rc;
  V order;
};

Sorted sort_arcs(G& g, int n, const std::vector<Arc>& arcs, int priority = 0) {
  V from, to;
  for (const Arc& a : arcs) {
    from.push_back(a.from);
    to.push_back(a.to);
  }
  Sorted s{0, V(static_cast<size_t>(n), -7)};
  s.rc = tsortpl(g, static_cast<int>(arcs.size()), from.data(), to.data(), n, s.order.data(),
                 priority);
  return s;
}

std::string errors() {
  return std::filesystem::exists(kErrName) ? read_file(kErrName) : std::string();
}

struct SortCase {
  const char* name;
  int n;
  std::vector<Arc> arcs;
  int rc;
  V order;
  int chks;
  const char* messages;  // the error file afterwards
};

TEST(Tsortpl, Cases) {
  const SortCase cases[] = {
      {"no arcs: ascending nodes", 4, {}, 0, {0, 1, 2, 3}, 0, ""},
      {"a chain", 3, {{2, 1}, {1, 0}}, 0, {2, 1, 0}, 0, ""},
      {"ready nodes lowest first", 4, {{3, 0}, {1, 0}}, 0, {1, 2, 3, 0}, 0, ""},
      {"a loop reachable from a root",
       3,
       {{0, 1}, {1, 2}, {2, 1}},
       -2,
       {0, 1, 2},
       0,
       "ztsort 0020 (0) node(1)1->2->1\r\n"
       "*** tsortpl : loopError[0] node(1)\r\n"
       "ztsort 0010 (2)(2,1)\r\n"
       "*** tsortpl : arc[2](2,1)はloopErrorの原因となるので読み込みません\r\n"
       "ztsort 0030 1\r\n"
       "*** tsortpl : LoopErrorあり　全1件\r\n"},
      {"a loop no root reaches: searched from its first node",
       2,
       {{0, 1}, {1, 0}},
       -2,
       {0, 1},
       0,
       "ztsort 0020 (0) node(0)0->1->0\r\n"
       "*** tsortpl : loopError[0] node(0)\r\n"
       "ztsort 0010 (1)(1,0)\r\n"
       "*** tsortpl : arc[1](1,0)はloopErrorの原因となるので読み込みません\r\n"
       "ztsort 0030 1\r\n"
       "*** tsortpl : LoopErrorあり　全1件\r\n"},
      {"two loops through one node",
       4,
       {{0, 1}, {1, 2}, {2, 1}, {1, 3}, {3, 1}},
       -2,
       {0, 1, 2, 3},
       1,
       "ztsort 0020 (0) node(1)1->2->1\r\n"
       "*** tsortpl : loopError[0] node(1)\r\n"
       "ztsort 0010 (2)(2,1)\r\n"
       "*** tsortpl : arc[2](2,1)はloopErrorの原因となるので読み込みません\r\n"
       "ztsort 0030 1\r\n"
       "*** tsortpl : LoopErrorあり　全1件\r\n"},
      {"two separate loops, numbered in turn",
       5,
       {{0, 1}, {1, 0}, {4, 2}, {2, 3}, {3, 2}, {4, 1}},
       -2,
       {4, 1, 0, 2, 3},
       0,
       "ztsort 0020 (0) node(2)2->3->2\r\n"
       "*** tsortpl : loopError[0] node(2)\r\n"
       "ztsort 0020 (1) node(1)1->0->1\r\n"
       "*** tsortpl : loopError[1] node(1)\r\n"
       "ztsort 0010 (4)(3,2)\r\n"
       "*** tsortpl : arc[4](3,2)はloopErrorの原因となるので読み込みません\r\n"
       "ztsort 0010 (0)(0,1)\r\n"
       "*** tsortpl : arc[0](0,1)はloopErrorの原因となるので読み込みません\r\n"
       "ztsort 0030 2\r\n"
       "*** tsortpl : LoopErrorあり　全2件\r\n"},
      {"a self arc is no constraint, and a loop of its own",
       4,
       {{3, 3}, {2, 0}},
       -2,
       {1, 2, 0, 3},
       0,
       "ztsort 0020 (0) node(3)3->3\r\n"
       "*** tsortpl : loopError[0] node(3)\r\n"
       "ztsort 0010 (0)(3,3)\r\n"
       "*** tsortpl : arc[0](3,3)はloopErrorの原因となるので読み込みません\r\n"
       "ztsort 0030 1\r\n"
       "*** tsortpl : LoopErrorあり　全1件\r\n"},
      {"an arc naming node n", 3, {{0, 3}}, -1, {-7, -7, -7}, 1, ""},
      {"an arc from a negative node", 3, {{-1, 0}}, -1, {-7, -7, -7}, 1, ""},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    G g;
    g.msg2 = 1;
    Sorted s = sort_arcs(g, c.n, c.arcs);
    EXPECT_EQ(s.rc, c.rc);
    EXPECT_EQ(s.order, c.order);
    EXPECT_EQ(zvrn_chkcount(), c.chks);
    EXPECT_EQ(errors(), c.messages);
  }
}

TEST(Tsortpl, PriorityTakesTheSmallestThenTheLargerItem) {
  TempDir dir;
  G g;
  for (int order : {5, 1, 5, 3, 1}) world::item(g, order);
  // No arcs: priorities 1 (items 4, 1), 3 (item 3), 5 (items 2, 0).
  EXPECT_EQ(sort_arcs(g, 5, {}, 1).order, (V{4, 1, 3, 2, 0}));
  // An arc holds item 4 back until item 0 is placed.
  Sorted s = sort_arcs(g, 5, {{0, 4}}, 1);
  EXPECT_EQ(s.rc, 0);
  EXPECT_EQ(s.order, (V{1, 3, 2, 0, 4}));
  // With priority the nodes must be items.
  EXPECT_EQ(sort_arcs(g, 6, {}, 1).rc, -1);
}

TEST(Tsortpl, BadCountsAreRejected) {
  TempDir dir;
  G g;
  int order[2];
  int from[1] = {0}, to[1] = {1};
  EXPECT_EQ(tsortpl(g, -1, from, to, 2, order, 0), -1);
  EXPECT_EQ(tsortpl(g, 1, from, to, -2, order, 0), -1);
  EXPECT_EQ(tsortpl(g, 0, nullptr, nullptr, 0, nullptr, 0), 0);
  EXPECT_EQ(zvrn_chkcount(), 2);
}

// A chain as long as the node count and a node with many out-arcs: the loop
// search needs no call stack of that depth and passes each arc once.
TEST(Tsortpl, LongChainsAndWideNodes) {
  TempDir dir;
  G g;
  const int n = 200000;
  std::vector<Arc> arcs;
  for (int i = 0; i + 1 < n; ++i) arcs.push_back({i + 1, i});
  for (int i = 1; i < n; ++i) arcs.push_back({n - 1, i - 1});
  Sorted s = sort_arcs(g, n, arcs);
  ASSERT_EQ(s.rc, 0);
  for (int p = 0; p < n; ++p) ASSERT_EQ(s.order[static_cast<size_t>(p)], n - 1 - p);
  arcs.push_back({0, n - 1});  // closes loops through the whole chain: no root is left
  s = sort_arcs(g, n, arcs);
  EXPECT_EQ(s.rc, -2);
  // Searched from the first node, the loops are reported; nodes behind a
  // looped node stay without a place.
  EXPECT_NE(errors().find("ztsort 0030 "), std::string::npos);
  EXPECT_EQ(zvrn_chkcount(), 1);
}

// ------------------------------------------------------------- item ordering

TEST(ItemOrdering, UseUpBillThenBomChild) {
  TempDir dir;
  G g;
  g.msg2 = 1;
  // Priorities would put C, B, A first; the bills must win.
  int a = world::item(g, 9), b = world::item(g, 5), c = world::item(g, 1);
  int x = world::item(g, 0);  // unconnected: first by priority
  int s = world::shop(g);
  world::ubm(g, a, b);
  world::bom(g, b, c, world::fsh(g, b, s));
  EXPECT_EQ(ztsortptm(g), 0);
  EXPECT_EQ(g.sortw.n, 4);
  EXPECT_EQ(g.itm[x].ordpos, 0);
  EXPECT_LT(g.itm[a].ordpos, g.itm[b].ordpos);
  EXPECT_LT(g.itm[b].ordpos, g.itm[c].ordpos);
  EXPECT_EQ((V{g.sortw[0], g.sortw[1], g.sortw[2], g.sortw[3]}), (V{x, a, b, c}));
  EXPECT_EQ(zvrn_chkcount(), 0);
}

TEST(ItemOrdering, UseUpBillOfAUseShopAndUnreachedItems) {
  TempDir dir;
  G g;
  int a = world::item(g, 1), b = world::item(g, 0), u = world::item(g, 2), v = world::item(g, 0);
  int s = world::shop(g);
  world::ubm(g, a, b, world::tsh(g, a, s));
  // An unreached item gives no arcs: v may come before u.
  world::bom(g, u, v);
  g.itm[u].unreached = 1;
  g.bom[0].unreached = 1;
  EXPECT_EQ(ztsortptm(g), 0);
  EXPECT_LT(g.itm[a].ordpos, g.itm[b].ordpos);
  EXPECT_LT(g.itm[v].ordpos, g.itm[u].ordpos);
  EXPECT_EQ(zvrn_chkcount(), 0);
}

TEST(ItemOrdering, ALoopOfItemsIsReturnedWithoutPositions) {
  TempDir dir;
  G g;
  g.msg2 = 1;
  int a = world::item(g), b = world::item(g), c = world::item(g);
  world::bom(g, c, a);
  world::bom(g, a, b);
  world::bom(g, b, a);
  EXPECT_EQ(ztsortptm(g), -2);
  EXPECT_EQ(g.itm[a].ordpos, -1);
  EXPECT_NE(errors().find("ztsort 0020 (0) node(0)0->1->0\r\n"), std::string::npos);
}

// Loops that no item outside them leads to, and an item that is its own
// component, are reported with their items' codes too.
TEST(ItemOrdering, LoopsNoRootReachesAndSelfComponentsNameTheirItems) {
  TempDir dir;
  G g;
  g.msg2 = 1;
  int a = world::item(g), b = world::item(g), c = world::item(g);
  g.itm[a].code = "A";
  g.itm[b].code = "B";
  g.itm[c].code = "C";
  world::bom(g, a, b);
  world::bom(g, b, a);
  world::bom(g, c, c);
  EXPECT_EQ(ztsortptm(g), -2);
  const std::string err = errors();
  EXPECT_NE(err.find("ztsort 0020 (0) node(2)2->2\r\n"), std::string::npos) << err;
  EXPECT_NE(err.find("品目がループしています(C->C)\r\n"), std::string::npos) << err;
  EXPECT_NE(err.find("ztsort 0020 (1) node(0)0->1->0\r\n"), std::string::npos) << err;
  EXPECT_NE(err.find("品目がループしています(A->B->A)\r\n"), std::string::npos) << err;
  EXPECT_NE(err.find("ztsort 0030 2\r\n"), std::string::npos) << err;
}

TEST(ItemQueries, DistinctBomChildrenInOrderOfFirstAppearance) {
  TempDir dir;
  G g;
  int p = world::item(g);
  int b = world::item(g), c = world::item(g), d = world::item(g);
  int s0 = world::shop(g), s1 = world::shop(g);
  // Chains are built in front: the item's own rows read B, C, B.
  world::bom(g, p, b);
  world::bom(g, p, c);
  world::bom(g, p, b);
  int f1 = world::fsh(g, p, s1);
  int f0 = world::fsh(g, p, s0);  // f0 heads the item's supply-shop chain
  world::bom(g, p, d, f1);
  world::bom(g, p, c, f0);
  world::bom(g, p, d, f0);
  int list[4];
  int count = -1;
  DBGFLAG[98] = 1;
  zvrn_openlog(kLogName);
  EXPECT_EQ(ztsGetPtmKo(g, p, 4, &count, list), 0);
  EXPECT_EQ((V(list, list + count)), (V{b, c, d}));
  EXPECT_NE(read_file(kLogName).find("ztsGetPtmKo iptm(0) num(3) \r\n"), std::string::npos);
  // A capacity too small is reported and the list cut.
  EXPECT_EQ(ztsGetPtmKo(g, p, 2, &count, list), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(zvrn_chkcount(), 1);
  EXPECT_EQ(ztsGetPtmKo(g, 9, 4, &count, list), -1);
  EXPECT_EQ(count, 0);
}

TEST(ItemQueries, UseUpNewItemsByShop) {
  TempDir dir;
  G g;
  int old = world::item(g), n1 = world::item(g), n2 = world::item(g), n3 = world::item(g);
  int s0 = world::shop(g), s1 = world::shop(g);
  int t0 = world::tsh(g, old, s0);
  world::ubm(g, old, n1);
  world::ubm(g, old, n2, t0);
  world::ubm(g, old, n3, t0);
  int list[4];
  int count = -1;
  EXPECT_EQ(ztsGetPtmRc(g, old, -1, 4, &count, list), 0);
  EXPECT_EQ((V(list, list + count)), (V{n1}));
  EXPECT_EQ(ztsGetPtmRc(g, old, s0, 4, &count, list), 0);
  EXPECT_EQ((V(list, list + count)), (V{n3, n2}));
  EXPECT_EQ(zvrn_chkcount(), 0);
  EXPECT_EQ(ztsGetPtmRc(g, old, s1, 4, &count, list), 0);  // no use-shop info there
  EXPECT_EQ(count, 0);
  EXPECT_EQ(zvrn_chkcount(), 1);
}

}  // namespace
