// Execution of the network: parent counts, the order of the walk, straight
// chains, loops, duplicate edges, failures and the dispatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "zg/zgexec.h"
#include "zg/zgtestutil.h"

namespace {

// Records the nodes in the order they run; fails at node fail_at with code -7.
struct Recorder {
  const G* g = nullptr;
  std::vector<std::string> names;
  std::vector<int> nodes;
  int fail_at = -1;
};

int record(G& g, int inod, int, int, void* ctx) {
  auto* r = static_cast<Recorder*>(ctx);
  r->nodes.push_back(inod);
  r->names.push_back(node_name(g, inod));
  return inod == r->fail_at ? -7 : 0;
}

int position(const Recorder& r, const std::string& name) {
  auto it = std::find(r.names.begin(), r.names.end(), name);
  return it == r.names.end() ? -1 : static_cast<int>(it - r.names.begin());
}

// Every node runs exactly once.
void expect_each_node_once(const Recorder& r) {
  std::map<int, int> runs;
  for (int n : r.nodes) ++runs[n];
  EXPECT_EQ(static_cast<int>(runs.size()), zg.snod.n);
  for (auto [n, k] : runs) EXPECT_EQ(k, 1) << "node " << n;
}

// Every node runs after each parent whose edge was counted.
void expect_parents_first(const Recorder& r) {
  std::map<int, int> at;
  for (size_t i = 0; i < r.nodes.size(); ++i) at[r.nodes[i]] = static_cast<int>(i);
  for (int e = 0; e < zg.sedg.n; ++e) {
    if (zg.sedg[e].loop) continue;
    EXPECT_LT(at[zg.sedg[e].nodoya], at[zg.sedg[e].nodko]) << "edge " << e;
  }
}

}  // namespace

TEST_F(NetworkTest, UseShopChainsRunInAscendingShopIndex) {
  int a = w.item("A");
  std::vector<int> shops;
  static const char* codes[] = {"S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7"};
  for (const char* c : codes) shops.push_back(w.shop(c));
  w.tsh(a, shops[7]);
  w.tsh(a, shops[3]);
  ASSERT_EQ(zgmake(w.g), 0);
  Recorder r;
  ASSERT_EQ(zgexec_regen_with(w.g, 0, 9999, record, &r), 0);
  expect_each_node_once(r);
  expect_parents_first(r);
  int at3 = position(r, "SMUBMA1:A@S3");
  int at7 = position(r, "SMUBMA1:A@S7");
  ASSERT_GE(at3, 0);
  // The chain at S3 runs as a unit, then the chain at S7, then DUEND.
  const char* steps[] = {"SMUBMA1", "SMUNEA1", "SMULSA1", "SMUASA1", "SMUTLA1"};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(r.names[at3 + k], std::string(steps[k]) + ":A@S3");
    EXPECT_EQ(r.names[at7 + k], std::string(steps[k]) + ":A@S7");
  }
  EXPECT_EQ(at7, at3 + 5);
  EXPECT_GT(position(r, "DUEND:A"), at7 + 4);
  EXPECT_EQ(r.names.front(), "DABGN");
  EXPECT_EQ(r.names.back(), "DAEND");
  EXPECT_EQ(zg.zgheap.a.n, 0);
  for (int n = 0; n < zg.snod.n; ++n) EXPECT_EQ(zg.wnod[n].oynum, 0);
}

TEST_F(NetworkTest, ItemOfSmallerPriorityRunsFirst) {
  int p5 = w.item("P5", 5);
  int p2 = w.item("P2", 2);
  int f = w.shop("F");
  w.fsh(p5, f);
  w.fsh(p2, f);
  ASSERT_EQ(zgmake(w.g), 0);
  Recorder r;
  ASSERT_EQ(zgexec_regen_with(w.g, 0, 9999, record, &r), 0);
  expect_each_node_once(r);
  int last_p2 = -1, first_p5 = static_cast<int>(r.nodes.size());
  for (size_t i = 0; i < r.nodes.size(); ++i) {
    int item = zg.snod[r.nodes[i]].ptm;
    if (item == p2) last_p2 = static_cast<int>(i);
    if (item == p5) first_p5 = std::min(first_p5, static_cast<int>(i));
  }
  EXPECT_LT(last_p2, first_p5);
  EXPECT_EQ(r.names.back(), "DAEND");
}

TEST_F(NetworkTest, ChildrenRunAfterTheirParentsAndWarehousesInOrder) {
  int a = w.item("A");
  int b = w.item("B");
  int f = w.shop("F");
  int u = w.shop("U");
  int w1 = w.shop("W1", 2);
  int w2 = w.shop("W2", 2);
  w.bom(a, b, w.fsh(a, f));
  int tb = w.tsh(b, u);
  w.dlm(w.fsh(b, w1), tb);
  int t1 = w.tsh(b, w1);
  w.dlm(w.fsh(b, w2), t1);
  ASSERT_EQ(zgmake(w.g), 0);
  Recorder r;
  ASSERT_EQ(zgexec_regen_with(w.g, 0, 9999, record, &r), 0);
  expect_each_node_once(r);
  expect_parents_first(r);
  EXPECT_LT(position(r, "DPEND2:A"), position(r, "DPBGN:B"));
  EXPECT_LT(position(r, "SMUTLA1:B@U"), position(r, "SWSLOA1:B@W1"));
  EXPECT_LT(position(r, "SWUTLA1:B@W1"), position(r, "SWSLOA1:B@W2"));
}

TEST_F(NetworkTest, FailingNodeStopsTheWalk) {
  int a = w.item("A");
  int b = w.item("B");
  int f = w.shop("F");
  w.fsh(a, f);
  w.fsh(b, f);
  ASSERT_EQ(zgmake(w.g), 0);
  Recorder r;
  r.fail_at = find_node(w.g, "SMSNEA1:A@F");
  ASSERT_GE(r.fail_at, 0);
  EXPECT_EQ(zgexec_regen_with(w.g, 0, 9999, record, &r), -7);
  EXPECT_EQ(r.nodes.back(), r.fail_at);
  EXPECT_EQ(position(r, "SMSLSA1:A@F"), -1);
  EXPECT_EQ(position(r, "DAEND"), -1);
}

// A leveled shop that makes an item and an item below it: the leveling runs
// between the top item's two end steps and before the item below begins, so
// no edge closes a loop, whichever way the walk reaches the item below first
// (here also through Y, made elsewhere, and in one case through X between).
class LeveledBelowTest : public NetworkTest {
 protected:
  void check(bool through_other_shop) {
    int a = w.item("A");
    int x = w.item("X");
    int b = w.item("B");
    int y = w.item("Y");
    int lv = w.shop("LV", 1, 1, 0);
    int plain = w.shop("G");
    if (through_other_shop) {
      w.bom(a, x, w.fsh(a, lv));
      w.bom(x, b, w.fsh(x, plain));
    } else {
      w.bom(a, b, w.fsh(a, lv));
    }
    w.bom(y, b, w.fsh(y, plain));
    w.fsh(b, lv);
    ASSERT_EQ(zgmake(w.g), 0);
    const std::string cms = node_name(w.g, zg.shp[lv].nCMSSLA1);
    EXPECT_EQ(count_edges(w.g, "DPEND1:A", cms), 1);
    EXPECT_EQ(count_edges(w.g, "DPEND1:B", cms), 0);
    EXPECT_EQ(count_edges(w.g, cms, "DPEND2:B"), 0);
    Recorder r;
    ASSERT_EQ(zgexec_regen_with(w.g, 0, 9999, record, &r), 0);
    expect_each_node_once(r);
    expect_parents_first(r);
    for (int e = 0; e < zg.sedg.n; ++e) EXPECT_EQ(zg.sedg[e].loop, 0) << "edge " << e;
    EXPECT_LT(position(r, "DPEND1:A"), position(r, cms));
    EXPECT_LT(position(r, cms), position(r, "DPEND2:A"));
    EXPECT_LT(position(r, "DPEND2:A"), position(r, "DPBGN:B"));
    EXPECT_EQ(log().find("loop"), std::string::npos);
    EXPECT_EQ(r.names.back(), "DAEND");
  }
};

TEST_F(LeveledBelowTest, DirectChild) { check(false); }
TEST_F(LeveledBelowTest, ChildOfAnItemMadeElsewhere) { check(true); }

TEST_F(NetworkTest, ChildJoinedByTwoEdgesRunsOnce) {
  w.item("A");
  w.shop("F");
  ASSERT_EQ(zgmake(w.g), 0);
  // A hand-made graph behind the start node: a -> b, a -> c, d -> b, a -> b again.
  int s = zg.nDABGN;
  int a = zgadd_nod(w.g, ZgType::DPBGN, 0, -1);
  int b = zgadd_nod(w.g, ZgType::DUEND, 0, -1);
  int c = zgadd_nod(w.g, ZgType::DSBGN, 0, -1);
  int d = zgadd_nod(w.g, ZgType::DWABGN, 0, -1);
  ASSERT_GE(zgadd_edg(w.g, s, a), 0);
  ASSERT_GE(zgadd_edg(w.g, s, d), 0);
  ASSERT_GT(zgadd_edg(w.g, a, b), 0);
  ASSERT_GT(zgadd_edg(w.g, a, c), 0);
  ASSERT_GT(zgadd_edg(w.g, d, b), 0);
  ASSERT_GT(zgadd_edg(w.g, a, b), 0);  // a second edge a -> b
  EXPECT_EQ(zgadd_edg(w.g, a, b), 0);  // now the newest of a's edges: not added
  EXPECT_EQ(zgadd_edg(w.g, a, a), 0);
  EXPECT_EQ(zgadd_edg(w.g, -1, a), -1);
  for (int n : {b, c}) ASSERT_GT(zgadd_edg(w.g, n, zg.nDAEND), 0);
  Recorder r;
  ASSERT_EQ(zgexec_regen_with(w.g, 0, 9999, record, &r), 0);
  expect_each_node_once(r);
  expect_parents_first(r);
}

TEST_F(NetworkTest, NodeWithoutItemWaitsBehindItemNodes) {
  w.item("A", 5);
  w.shop("F");
  ASSERT_EQ(zgmake(w.g), 0);
  // The start node releases a node without item together with A's begin node:
  // it waits until no node of A is ready any more.
  int loose = zgadd_nod(w.g, ZgType::DAEND, -1, -1);
  ASSERT_GT(zgadd_edg(w.g, zg.nDABGN, loose), 0);
  Recorder r;
  ASSERT_EQ(zgexec_regen_with(w.g, 0, 9999, record, &r), 0);
  int at = position(r, "DAEND");  // the first of the two nodes named so
  ASSERT_GE(at, 0);
  for (int k = at; k < static_cast<int>(r.nodes.size()); ++k)
    EXPECT_EQ(zg.snod[r.nodes[k]].ptm, -1);
  EXPECT_EQ(static_cast<int>(r.nodes.size()), zg.snod.n);
}

TEST_F(NetworkTest, DispatchOfUnknownTypesAndBadIndexes) {
  w.item("A");
  w.shop("F");
  ASSERT_EQ(zgmake(w.g), 0);
  int odd = zgadd_nod(w.g, static_cast<ZgType>(11), 0, 0);
  EXPECT_EQ(zgcall_func(w.g, odd, 0, 9999), 0);
  EXPECT_NE(log().find("*** zgcall_func: ノードタイプ(11)が不明\r\n"), std::string::npos);
  EXPECT_EQ(zgcall_func(w.g, zg.snod.n, 0, 9999), -1);
  EXPECT_NE(log().find("inod(" + std::to_string(zg.snod.n) + ") >= zg.n.snod("), std::string::npos);
  EXPECT_EQ(zgcall_func(w.g, zg.nDAEND, 0, 9999), 0);
}

TEST_F(NetworkTest, NodeWithoutChildrenIsReportedAndTheWalkGoesOn) {
  w.item("A");
  w.shop("F");
  ASSERT_EQ(zgmake(w.g), 0);
  int dead = zgadd_nod(w.g, ZgType::DUEND, 0, -1);
  ASSERT_GT(zgadd_edg(w.g, zg.ptm[0].DPBGN, dead), 0);
  Recorder r;
  ASSERT_EQ(zgexec_regen_with(w.g, 0, 9999, record, &r), 0);
  EXPECT_EQ(std::count(r.nodes.begin(), r.nodes.end(), dead), 1);
  EXPECT_NE(read_file(dir.path() / "ZMRPERR.TXT").find("zgexec 0010  nod(" + std::to_string(dead)),
            std::string::npos);
  EXPECT_EQ(r.names.back(), "DAEND");
}

TEST_F(NetworkTest, DeepBomChainNeedsNoDeepStack) {
  // 3,000 levels: the parent count walks about 60,000 nodes deep.
  static char codes[3000][8];
  int f = w.shop("F");
  int prev = -1;
  for (int i = 0; i < 3000; ++i) {
    std::snprintf(codes[i], sizeof codes[i], "L%d", i);
    int it = w.item(codes[i]);
    w.fsh(it, f);
    if (prev >= 0) w.bom(prev, it);
    prev = it;
  }
  ASSERT_EQ(zgmake(w.g), 0);
  Recorder r;
  ASSERT_EQ(zgexec_regen_with(w.g, 0, 9999, record, &r), 0);
  EXPECT_EQ(static_cast<int>(r.nodes.size()), zg.snod.n);
  EXPECT_EQ(r.names.back(), "DAEND");
  EXPECT_EQ(r.names[r.names.size() - 2], "DPEND2:L2999");
}

TEST_F(NetworkTest, EdgeFromANodeTheStartDoesNotReachIsNotWaitedFor) {
  w.item("A");
  w.shop("F");
  ASSERT_EQ(zgmake(w.g), 0);
  // orphan -> DUEND:A: nothing leads to orphan, so DUEND:A runs without it.
  int orphan = zgadd_nod(w.g, ZgType::DSBGN, 0, -1);
  ASSERT_GT(zgadd_edg(w.g, orphan, zg.ptm[0].DUEND), 0);
  ASSERT_GT(zgadd_edg(w.g, orphan, zg.nDAEND), 0);
  Recorder r;
  ASSERT_EQ(zgexec_regen_with(w.g, 0, 9999, record, &r), 0);
  EXPECT_EQ(std::count(r.nodes.begin(), r.nodes.end(), orphan), 0);
  EXPECT_GE(position(r, "DUEND:A"), 0);
  EXPECT_EQ(static_cast<int>(r.nodes.size()), zg.snod.n - 1);
  EXPECT_EQ(r.names.back(), "DAEND");
}

TEST_F(NetworkTest, WalkIsTheSameWithTheParentCountTraced) {
  // Traced, the parent count searches the network; untraced, the walk counts
  // every parent edge when the network has no loop. Both run the same order.
  int a = w.item("A", 3);
  int b = w.item("B", 1);
  int c = w.item("C", 2);
  int f = w.shop("F");
  int u = w.shop("U");
  int w1 = w.shop("W1", 2);
  w.bom(a, b, w.fsh(a, f));
  w.bom(a, c, w.fsh(a, u));
  int tb = w.tsh(b, u);
  w.dlm(w.fsh(b, w1), tb);
  w.fsh(c, f);
  w.tsh(c, f);
  ASSERT_EQ(zgmake(w.g), 0);
  Recorder plain;
  ASSERT_EQ(zgexec_regen_with(w.g, 0, 9999, record, &plain), 0);
  DBG[13] = 2;
  Recorder traced;
  const int rc = zgexec_regen_with(w.g, 0, 9999, record, &traced);
  DBG[13] = 0;
  ASSERT_EQ(rc, 0);
  EXPECT_NE(log().find("oyacount: nod("), std::string::npos);
  EXPECT_EQ(static_cast<int>(plain.nodes.size()), zg.snod.n);
  EXPECT_EQ(plain.nodes, traced.nodes);
}

// A network of some nine thousand nodes: each node runs once, after its
// counted parents, in the order the parent count's search finds too; the run
// with the first walk traced (DBG[13] = 1), the run untraced and the run on
// the plain path run the same nodes in the same order, stop at the same
// failing node and report the same; so they do in one
// whose start node also has a parent edge (a loop through the start that the
// full count never waits for), in one with a node the start does not reach
// and in one with a node without children.
TEST_F(NetworkTest, LargeWalkRunsTheSameWhateverTheTraceAndPolicy) {
  PolicyScope fast(fast_policy());
  static char codes[400][8];
  const int f = w.shop("F");
  const int u = w.shop("U");
  int prev = -1;
  for (int i = 0; i < 400; ++i) {
    std::snprintf(codes[i], sizeof codes[i], "I%d", i);
    const int it = w.item(codes[i], (i * 7) % 13);
    w.fsh(it, i % 3 == 0 ? u : f);
    if (i % 2 == 0) w.tsh(it, u);
    if (prev >= 0 && i % 5 != 0) w.bom(prev, it);
    prev = it;
  }
  ASSERT_EQ(zgmake(w.g), 0);
  struct Run {
    Recorder r;
    int rc = 0;
    int loops = 0;
    size_t reported = 0;  // bytes the run added to the error file
  };
  auto run = [&](int trace, int fail_at) {
    Run out;
    out.r.fail_at = fail_at;
    const size_t before = read_file(dir.path() / "ZMRPERR.TXT").size();
    DBG[13] = trace;
    out.rc = zgexec_regen_with(w.g, 0, 9999, record, &out.r);
    DBG[13] = 0;
    for (int e = 0; e < zg.sedg.n; ++e) out.loops += zg.sedg[e].loop;
    out.reported = read_file(dir.path() / "ZMRPERR.TXT").size() - before;
    return out;
  };
  auto expect_same = [&](const char* what, int fail_at) {
    SCOPED_TRACE(what);
    const Run alone = run(1, fail_at);
    const Run untraced = run(0, fail_at);
    zpolicy_set_for_test(plain_policy());
    const Run plain_path = run(0, fail_at);
    zpolicy_set_for_test(fast_policy());
    for (const Run* other : {&untraced, &plain_path}) {
      EXPECT_EQ(other->rc, alone.rc);
      EXPECT_EQ(other->r.nodes, alone.r.nodes);
      EXPECT_EQ(other->loops, alone.loops);
      EXPECT_EQ(other->reported, alone.reported);
    }
    return alone;
  };
  const Run plain = expect_same("plain", -1);
  ASSERT_EQ(static_cast<int>(plain.r.nodes.size()), zg.snod.n);
  ASSERT_GT(zg.snod.n, 8'000);
  EXPECT_EQ(plain.reported, 0u);
  expect_each_node_once(plain.r);
  expect_parents_first(plain.r);
  const Run searched = run(2, -1);
  EXPECT_EQ(searched.r.nodes, plain.r.nodes);
  EXPECT_EQ(searched.loops, 0);
  const size_t tenth = plain.r.nodes.size() / 10;
  const Run failing = expect_same("failing early", plain.r.nodes[tenth]);
  EXPECT_EQ(failing.rc, -7);
  EXPECT_EQ(failing.r.nodes.size(), tenth + 1);

  ASSERT_GT(zgadd_edg(w.g, zg.ptm[prev].DPEND2, zg.nDABGN), 0);
  const Run into_start = expect_same("an edge into the start", -1);
  EXPECT_EQ(into_start.loops, 0);  // the full count ran every node: no search
  EXPECT_EQ(static_cast<int>(into_start.r.nodes.size()), zg.snod.n);

  const int orphan = zgadd_nod(w.g, ZgType::DSBGN, 0, -1);
  ASSERT_GT(zgadd_edg(w.g, orphan, zg.ptm[0].DUEND), 0);
  ASSERT_GT(zgadd_edg(w.g, orphan, zg.nDAEND), 0);
  const Run unreached = expect_same("a node the start does not reach", -1);
  EXPECT_EQ(static_cast<int>(unreached.r.nodes.size()), zg.snod.n - 1);
  EXPECT_GT(unreached.loops, 0);  // the search marked the edge into the start

  const int dead = zgadd_nod(w.g, ZgType::DUEND, 0, -1);
  ASSERT_GT(zgadd_edg(w.g, zg.ptm[prev].DPBGN, dead), 0);
  const Run childless = expect_same("a node without children", -1);
  EXPECT_GT(childless.reported, 0u);  // the search reports it
  EXPECT_EQ(static_cast<int>(childless.r.nodes.size()), zg.snod.n - 1);
}
