// Shapes of the planning network: item frames, use-shop, warehouse and supply
// chains, BOM and use-up joins, leveling nodes, and the build failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "ze/zmrpvrn.h"
#include "zg/zgdmaccess.h"
#include "zg/zgtestutil.h"

namespace {

// Appends "TYPE:where" for the node types first..last.
void append_types(std::vector<std::string>* out, int first, int last, const char* where) {
  // Both ends are included, so append_types(&want, 20, 31, "A@S") adds twelve entries. The order
  // of the type numbers is the order of the steps in a warehouse chain, which lets the tests below
  // write a chain as a range.
  for (int t = first; t <= last; ++t) out->push_back(std::string(zgtype_name(t)) + ":" + where);
}

}  // namespace

TEST_F(NetworkTest, ItemWithoutShopsIsItsFrameAlone) {
  w.item("A");
  // No record refers to F. It is here because zgmake returns -1 when the world has no shop at all.
  w.shop("F");
  ASSERT_EQ(zgmake(w.g), 0);
  std::set<std::string> want = {
      "DABGN -> DPBGN:A",    "DPBGN:A -> DUEND:A",  "DUEND:A -> DWABGN:A",  "DWABGN:A -> DWAEND:A",
      "DWAEND:A -> DSBGN:A", "DSBGN:A -> DPEND1:A", "DPEND1:A -> DPEND2:A", "DPEND2:A -> DAEND"};
  EXPECT_EQ(edge_set(w.g), want);
  // Seven frame nodes for A plus the global DABGN and DAEND make 9. Joined in one line they need 8
  // edges: 6 inside the frame, numbered 0 to 5, and 2 to the global nodes.
  EXPECT_EQ(zg.snod.n, 9);
  EXPECT_EQ(zg.nsnod_regen, 9);
  EXPECT_EQ(zg.nsedg_regen, 8);
  EXPECT_EQ(zg.ebomlinktop, 6);  // the two edges to and from the global nodes come last
}

// A use shop splits the step from DPBGN to DUEND into two parallel ways, one through DWOEND and
// one through the shop's own chain. A supply shop puts its chain in place of the direct edge from
// DSBGN to DPEND1. The frame's direct edges must be gone in both places.
TEST_F(NetworkTest, UseAndSupplyShopChains) {
  int a = w.item("A");
  int f = w.shop("F");
  int u = w.shop("U");
  w.fsh(a, f);
  w.tsh(a, u);
  ASSERT_EQ(zg.snod.n, 0);
  ASSERT_EQ(zgmake(w.g), 0);
  EXPECT_TRUE(has_edge(w.g, "DPBGN:A", "DWOEND:A"));
  EXPECT_TRUE(has_edge(w.g, "DWOEND:A", "DUEND:A"));
  EXPECT_FALSE(has_edge(w.g, "DPBGN:A", "DUEND:A"));
  std::vector<std::string> use = {"DPBGN:A",     "SMUBMA1:A@U", "SMUNEA1:A@U", "SMULSA1:A@U",
                                  "SMUASA1:A@U", "SMUTLA1:A@U", "DUEND:A"};
  // The walk starts one step after DPBGN:A because that node now has two children, DWOEND:A and
  // SMUBMA1:A@U, and so is not part of a straight chain. The edge into the chain is checked on its
  // own below.
  EXPECT_EQ(chain_from(w.g, "SMUBMA1:A@U", "DUEND:A"),
            std::vector<std::string>(use.begin() + 1, use.end()));
  EXPECT_TRUE(has_edge(w.g, "DPBGN:A", "SMUBMA1:A@U"));
  std::vector<std::string> supply = {"SMSLOA1:A@F", "SMSTOA1:A@F", "SMSDMA1:A@F", "SMSGRA1:A@F",
                                     "SMSGOA1:A@F", "SMSGMA1:A@F", "SMSNMA1:A@F", "SMSGPA1:A@F",
                                     "SMSNEA1:A@F", "SMSLSA1:A@F", "SMSLAA1:A@F", "SMSTLA1:A@F",
                                     "DPEND1:A"};
  EXPECT_EQ(chain_from(w.g, "SMSLOA1:A@F", "DPEND1:A"), supply);
  EXPECT_TRUE(has_edge(w.g, "DSBGN:A", "SMSLOA1:A@F"));
  EXPECT_FALSE(has_edge(w.g, "DSBGN:A", "DPEND1:A"));
}

TEST_F(NetworkTest, UseShopsOnlyAtWarehousesGiveNoJoinNode) {
  int a = w.item("A");
  // The second argument 2 makes S a warehouse. Its use record then goes to zg.sok and not to
  // zg.usp, so the item keeps the plain edge from DPBGN to DUEND as if it had no use shop.
  int s = w.shop("S", 2);
  w.tsh(a, s);
  ASSERT_EQ(zgmake(w.g), 0);
  EXPECT_EQ(zg.ptm[a].DWOEND, -1);
  EXPECT_EQ(zg.usp.n, 0);
  EXPECT_EQ(zg.sok.n, 1);
  EXPECT_TRUE(has_edge(w.g, "DPBGN:A", "DUEND:A"));
}

struct WarehouseCase {
  const char* name;
  bool uses, supplies;
  std::vector<std::string> chain;  // from DW1BGN to DWAEND
};

TEST_F(NetworkTest, WarehouseChainFollowsWhatTheWarehouseDoes) {
  struct Case {
    const char* name;
    bool uses, supplies;
  };
  const Case cases[] = {
      {"supplies only", false, true},
      {"uses only", true, false},
      {"uses and supplies", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // zgmake fills the same global zg whichever world it is given, so the network must be shut
    // before another world is built. Without this the counts and indexes of two worlds could mix.
    zgmake_shut(w.g);
    PlanWorld v;
    int a = v.item("A");
    int s = v.shop("S", 2);
    if (c.uses) v.tsh(a, s);
    if (c.supplies) v.fsh(a, s);
    ASSERT_EQ(zgmake(v.g), 0);
    std::vector<std::string> want = {"DW1BGN:A@S"};
    // When the warehouse does both, its twelve supply steps come before its six use steps. With
    // the begin node and DWAEND:A the longest chain expected here has 20 nodes.
    if (c.supplies) append_types(&want, 20, 31, "A@S");
    if (c.uses) append_types(&want, 32, 37, "A@S");
    want.push_back("DWAEND:A");
    // usesup is a set of bits, so a warehouse that uses and supplies carries both flags at once.
    EXPECT_EQ(zg.sok[0].usesup, (c.uses ? kSokUses : 0) | (c.supplies ? kSokSupplies : 0));
    EXPECT_EQ(chain_from(v.g, "DW1BGN:A@S", "DWAEND:A"), want);
    EXPECT_TRUE(has_edge(v.g, "DWABGN:A", "DW1BGN:A@S"));
    zgmake_shut(v.g);
  }
}

TEST_F(NetworkTest, WarehouseComesBeforeTheWarehouseThatSuppliesIt) {
  int a = w.item("A");
  int w1 = w.shop("W1", 2);
  int w2 = w.shop("W2", 2);
  int f = w.shop("F");
  int t1 = w.tsh(a, w1);  // W1 uses A ...
  int f2 = w.fsh(a, w2);  // ... supplied by W2
  // This link from W2's supply record to W1's use record is what relates the two warehouses. The
  // supply at F has no link and takes no part in their order.
  w.dlm(f2, t1);
  w.fsh(a, f);
  ASSERT_EQ(zgmake(w.g), 0);
  ASSERT_EQ(zg.sok.n, 2);
  EXPECT_EQ(zg.sok[zg.ptm[a].sok].shp, w1);  // reordered: the user first
  std::vector<std::string> want = {"DW1BGN:A@W1"};
  append_types(&want, 32, 37, "A@W1");
  want.push_back("DW1BGN:A@W2");
  append_types(&want, 20, 31, "A@W2");
  want.push_back("DWAEND:A");
  // The warehouses of an item form one line: DWABGN leads to the first one, its last step leads to
  // the begin node of the next, and the last warehouse leads to DWAEND. The negative checks below
  // make sure neither one is also joined to the frame directly.
  EXPECT_EQ(chain_from(w.g, "DW1BGN:A@W1", "DWAEND:A"), want);
  EXPECT_TRUE(has_edge(w.g, "DWABGN:A", "DW1BGN:A@W1"));
  EXPECT_FALSE(has_edge(w.g, "DWABGN:A", "DW1BGN:A@W2"));
  EXPECT_FALSE(has_edge(w.g, "SWUTLA1:A@W1", "DWAEND:A"));
}

TEST_F(NetworkTest, BomJoinsParentEndToChildBegin) {
  int a = w.item("A");
  int b = w.item("B");
  int c = w.item("C");
  int f = w.shop("F");
  int fa = w.fsh(a, f);
  w.bom(a, b);
  w.bom(a, b, fa);  // the same child again at the supply shop
  w.bom(a, c, fa);
  ASSERT_EQ(zgmake(w.g), 0);
  // B is named by two bills, one at the item and one at the supply record fa, yet a single edge
  // results. Duplicate children must be dropped before edges are made.
  EXPECT_EQ(count_edges(w.g, "DPEND2:A", "DPBGN:B"), 1);
  EXPECT_TRUE(has_edge(w.g, "DPEND2:A", "DPBGN:C"));
  EXPECT_TRUE(has_edge(w.g, "DABGN", "DPBGN:A"));
  // DABGN leads to items without a BOM parent and DAEND follows items without a child. B has a
  // parent and A has children, so these two edges must be missing.
  EXPECT_FALSE(has_edge(w.g, "DABGN", "DPBGN:B"));
  EXPECT_FALSE(has_edge(w.g, "DPEND2:A", "DAEND"));
  EXPECT_TRUE(has_edge(w.g, "DPEND2:B", "DAEND"));
  EXPECT_EQ(zg.ptm[a].ko, 2);
  EXPECT_EQ(zg.ptm[b].oya, 1);
  EXPECT_EQ(zg.ptm[c].oya, 1);
  // Every BOM edge lies at or above ebomlinktop.
  for (int e = 0; e < zg.sedg.n; ++e) {
    // BOM joins start at some DPEND2 and the start edges at DABGN, while edges inside a frame
    // start at neither. Testing the parent's type therefore splits the edges exactly, and the
    // comparison fails for an edge on the wrong side of ebomlinktop.
    bool join = zg.snod[zg.sedg[e].nodoya].type == zgtype_int(ZgType::DPEND2) ||
                zg.snod[zg.sedg[e].nodoya].type == zgtype_int(ZgType::DABGN);
    EXPECT_EQ(join, e >= zg.ebomlinktop) << "edge " << e;
  }
}

// Edges in the order they were made, and the item order.
std::vector<std::string> edges_and_item_order(const G& g) {
  std::vector<std::string> out;
  for (int e = 0; e < zg.sedg.n; ++e) {
    out.push_back(node_name(g, zg.sedg[e].nodoya) + " -> " + node_name(g, zg.sedg[e].nodko));
  }
  // The limit stops the loop if the next chain ever closes on itself. It counts the edge lines
  // already in out too, so a network with 1000 edges or more would list no items.
  for (int i = zg.headptm; i != -1 && out.size() < 1000; i = zg.ptm[i].next) {
    out.push_back(g.itm[i].code);
  }
  return out;
}

// The BOM step takes the children the item order listed when that listing
// made no report; a traced build lists them again. Both build one network.
TEST_F(NetworkTest, BomStepBuildsTheSameNetworkWhetherChildrenAreListedOnceOrTwice) {
  int a = w.item("A");
  int b = w.item("B");
  int c = w.item("C");
  int d = w.item("D");
  int old_item = w.item("OLD");
  int new_item = w.item("NEW");
  int f = w.shop("F");
  int fa = w.fsh(a, f);
  w.bom(a, c);
  w.bom(a, b, fa);
  w.bom(a, c, fa);
  w.bom(c, d);
  w.bom(b, d);
  w.ubm(old_item, new_item);  // an item-level use-up bill of an item with no use shop
  ASSERT_EQ(zgmake(w.g), 0);
  // A bomeda of 0 or more means the children found while ordering the items were kept for the BOM
  // step. The traced build below must show -1, which proves that the two runs really took
  // different ways.
  EXPECT_GE(zg.bomeda, 0);
  EXPECT_EQ(zg.ptm[a].ko, 2);
  EXPECT_EQ(zg.ptm[d].oya, 2);
  std::vector<std::string> once = edges_and_item_order(w.g);
  zgmake_shut(w.g);

  DBGFLAG[98] = 1;
  int rc = zgmake(w.g);
  // The flag is cleared before the result is asserted. A failing ASSERT leaves the test at once
  // and would otherwise leave tracing on for the tests that follow.
  DBGFLAG[98] = 0;
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(zg.bomeda, -1);
  EXPECT_EQ(edges_and_item_order(w.g), once);
  EXPECT_NE(log().find("GetPtmKo iptm(0) num(2)"), std::string::npos);
  // The use-up bill still orders the old item before the new one.
  auto at = [&](const char* code) { return std::find(once.begin(), once.end(), code); };
  // Edge entries contain an arrow, so a bare item code can match only in the item order at the end
  // of the list.
  EXPECT_LT(at("OLD"), at("NEW"));
  EXPECT_LT(at("A"), at("C"));
  EXPECT_LT(at("C"), at("D"));
}

TEST_F(NetworkTest, UseUpBillJoinsOldItemToNewItem) {
  int old_item = w.item("OLD");
  int new_item = w.item("NEW");
  int other = w.item("X");
  int u = w.shop("U");
  int t = w.tsh(old_item, u);
  w.tsh(new_item, u);
  w.ubm(old_item, new_item, t);
  w.ubm(old_item, other, t);  // X has no use-shop info at U: no join
  ASSERT_EQ(zgmake(w.g), 0);
  EXPECT_EQ(zg.ptm[old_item].RC, 1);
  // The join needs a use record of the new item at the same shop as the bill. NEW has one at U and
  // gets the edge, while X has none and is left out.
  EXPECT_TRUE(has_edge(w.g, "DPEND2:OLD", "DPBGN:NEW"));
  EXPECT_FALSE(has_edge(w.g, "DPEND2:OLD", "DPBGN:X"));
  EXPECT_FALSE(has_edge(w.g, "DPEND2:OLD", "DAEND"));
  EXPECT_TRUE(has_edge(w.g, "DABGN", "DPBGN:NEW"));  // a use-up successor is no BOM child
  // The item order puts the old item first.
  EXPECT_EQ(zg.headptm, old_item);
}

TEST_F(NetworkTest, LeveledShopJoinsEveryItemItMakes) {
  int a = w.item("A");
  int b = w.item("B");
  int c = w.item("C");
  int lv = w.shop("LV", 1, 1, 0);
  int plain = w.shop("P", 1, 0, 0);
  w.fsh(a, lv);
  w.fsh(b, lv);
  w.fsh(c, lv);
  w.fsh(a, plain);
  ASSERT_EQ(zgmake(w.g), 0);
  // The shop has one leveling node, shared by its items. Each item gets an edge from its DPEND1 to
  // this node and one from the node to its DPEND2, so no item can end before A, B and C have all
  // reached DPEND1.
  int cms = zg.shp[lv].nCMSSLA1;
  ASSERT_GE(cms, 0);
  EXPECT_EQ(zg.shp[plain].nCMSSLA1, -1);
  EXPECT_EQ(node_name(w.g, cms), "CMSSLA1:C@LV");  // the shop's first record: the newest
  for (const char* item : {"A", "B", "C"}) {
    SCOPED_TRACE(item);
    EXPECT_EQ(count_edges(w.g, std::string("DPEND1:") + item, "CMSSLA1:C@LV"), 1);
    EXPECT_EQ(count_edges(w.g, "CMSSLA1:C@LV", std::string("DPEND2:") + item), 1);
  }
  int nodes_cms = 0;
  for (int n = 0; n < zg.snod.n; ++n) nodes_cms += zg.snod[n].type == 63 ? 1 : 0;
  EXPECT_EQ(nodes_cms, 1);
}

TEST_F(NetworkTest, UnreachedItemHasNoRecordsButIsOrdered) {
  int a = w.item("A");
  int z = w.item("Z");
  int f = w.shop("F");
  w.fsh(a, f);
  w.fsh(z, f);
  // The mark must be set before zgmake. The build then skips both the frame and the supply record
  // of Z, which is why zg.ssp holds 1 record although two were added.
  w.g.itm[z].unreached = 1;
  ASSERT_EQ(zgmake(w.g), 0);
  EXPECT_EQ(zg.ptm[z].DPBGN, -1);
  EXPECT_EQ(zg.ptm[z].ssp, -1);
  EXPECT_EQ(zg.ssp.n, 1);
  EXPECT_EQ(find_node(w.g, "DPBGN:Z"), -1);
  int placed = 0;
  for (int i = zg.headptm; i != -1; i = zg.ptm[i].next) ++placed;
  EXPECT_EQ(placed, 2);
}

TEST_F(NetworkTest, BomLoopEndsTheBuild) {
  int r = w.item("R");
  int a = w.item("A");
  int b = w.item("B");
  w.shop("F");
  // R stands outside the loop and gives the sort an item without a parent to start from. A and B
  // each have one.
  w.bom(r, a);
  w.bom(a, b);
  w.bom(b, a);
  EXPECT_EQ(zgmake(w.g), -2);
  std::string errors = read_file(dir.path() / "ZMRPERR.TXT");
  EXPECT_NE(errors.find("*** tsortpl : loopError(0) node(1)"), std::string::npos) << errors;
  // The arc is given by index, then parent and child. Bills count from 0, so arc 2 is the third
  // one, from B (item 2) back to A (item 1), which closes the loop.
  EXPECT_NE(errors.find("zgsortpl 0010 *** tsortpl : arc(2)(2,1)\r\n"), std::string::npos);
  EXPECT_NE(errors.find("zgsortpl 0020 *** tsortpl : LoopError 1\r\n"), std::string::npos);
  // The item order is worked out before the nodes are made, so a loop leaves the network empty
  // rather than half built.
  EXPECT_EQ(zg.snod.n, 0);
}

TEST_F(NetworkTest, ItemThatIsItsOwnChildEndsTheBuildBeforeAnyNode) {
  int a = w.item("A");
  w.shop("F");
  w.bom(a, a);
  EXPECT_EQ(zgmake(w.g), -2);
  EXPECT_EQ(zg.snod.n, 0);
  EXPECT_EQ(zg.nsnod_regen, 0);
}

TEST_F(NetworkTest, NoItemsOrNoShops) {
  w.shop("F");
  EXPECT_EQ(zgmake(w.g), -1);
  EXPECT_NE(read_file(dir.path() / "ZMRPERR.TXT").find("zginit 0010 \r\n"), std::string::npos);
  zgmake_shut(w.g);
  PlanWorld v;
  v.item("A");
  EXPECT_EQ(zgmake(v.g), -1);
  // Both failures return -1 and are looked up in the same report file, so the number 0020 is what
  // tells the missing shop from the missing item reported above.
  EXPECT_NE(read_file(dir.path() / "ZMRPERR.TXT").find("zginit 0020 \r\n"), std::string::npos);
  zgmake_shut(v.g);
}

TEST_F(NetworkTest, ManyNodesSpanSegments) {
  // 200 items with a supply shop each: 7 frame and 12 supply nodes each, several segments.
  int f = w.shop("F");
  // Static storage keeps the codes alive after the test body returns, while the fixture is still
  // being torn down. The longest code, I199, takes 5 of the 8 bytes with its end mark.
  static char codes[200][8];
  for (int i = 0; i < 200; ++i) {
    std::snprintf(codes[i], sizeof codes[i], "I%d", i);
    w.fsh(w.item(codes[i]), f);
  }
  ASSERT_EQ(zgmake(w.g), 0);
  EXPECT_EQ(zg.snod.n, 200 * 19 + 2);
  // The division rounds up: 3802 nodes give (3802 + 1023) / 1024 = 4 segments, and so room for
  // 4096 nodes.
  EXPECT_EQ(zg.snod.seg.n, (zg.snod.n + 1023) / 1024);
  EXPECT_EQ(zg.snod.max, zg.snod.seg.n * 1024);
  // Item 150's last supply step still leads to its DPEND1 across segments.
  EXPECT_TRUE(has_edge(w.g, "SMSTLA1:I150@F", "DPEND1:I150"));
}

// Storage made ready ahead of the build (a network of some 16 MB, more than a
// few chunks, and the room of its walk copy) serves the build: node for node
// and edge for edge the network is the one built without it, and both are
// released whole.
TEST_F(NetworkTest, StorageMadeReadyAheadGivesTheSameNetwork) {
  int f = w.shop("F");
  static char codes[20'000][8];
  for (int i = 0; i < 20'000; ++i) {
    std::snprintf(codes[i], sizeof codes[i], "I%d", i);
    w.fsh(w.item(codes[i]), f);
  }
  std::vector<std::array<int32_t, 3>> nodes[2];
  std::vector<std::array<int32_t, 4>> edges[2];
  for (int mode = 0; mode < 2; ++mode) {
    SCOPED_TRACE(mode == 0 ? "plain" : "storage ahead");
    PolicyScope policy(mode == 0 ? plain_policy() : fast_policy());
    const ZgWalkNod* room = nullptr;
    if (mode >= 1) {
      zgmake_prepare(w.g, 0.9);
      room = zg.wnod.v;
      EXPECT_NE(room, nullptr);
    }
    ASSERT_EQ(zgmake(w.g), 0);
    // The room reserved ahead for the execution's walk copy is the one it grows in.
    if (mode >= 1) {
      EXPECT_EQ(zg.wnod.v, room);
    }
    ASSERT_EQ(zg.snod.n, 20'000 * 19 + 2);
    for (int n = 0; n < zg.snod.n; ++n) {
      const ZgNod& nod = zg.snod[n];
      nodes[mode].push_back({nod.type, nod.ptm, nod.shp});
    }
    for (int e = 0; e < zg.sedg.n; ++e) {
      const ZgEdg& edg = zg.sedg[e];
      edges[mode].push_back({edg.nodoya, edg.nodko, edg.nextoya, edg.nextko});
    }
    zgmake_shut(w.g);
    EXPECT_EQ(zg.snod.n, 0);
    EXPECT_EQ(zg.wnod.cap, 0);
  }
  EXPECT_TRUE(nodes[0] == nodes[1]);
  EXPECT_TRUE(edges[0] == edges[1]);
}

TEST(NetworkQueries, ChildrenAreDistinctInFirstAppearanceOrder) {
  TempDir dir;
  PlanWorld w;
  int a = w.item("A");
  int b = w.item("B");
  int c = w.item("C");
  int d = w.item("D");
  int f1 = w.shop("F1");
  int f2 = w.shop("F2");
  int fa1 = w.fsh(a, f1);
  int fa2 = w.fsh(a, f2);  // the item's chain: fa2, fa1
  w.bom(a, c);
  w.bom(a, b);  // item chain: B, C
  w.bom(a, d, fa1);
  w.bom(a, b, fa2);
  w.bom(a, c, fa1);  // fa1 chain: C, D
  int list[8] = {};
  int num = 0;
  // No network is built here, as the query reads the plan records directly. The item's own chain
  // gives B and C, the chain of fa2 gives B again, and that of fa1 gives C again and then D.
  // Repeats are dropped, which leaves B, C, D.
  ASSERT_EQ(GetPtmKo(w.g, a, 8, &num, list), 0);
  ASSERT_EQ(num, 3);
  EXPECT_EQ(list[0], b);
  EXPECT_EQ(list[1], c);
  EXPECT_EQ(list[2], d);
  int before = zvrn_chkcount();
  ASSERT_EQ(GetPtmKo(w.g, a, 2, &num, list), 0);  // more than the capacity: cut, reported
  EXPECT_EQ(num, 2);
  // A cut list still returns 0, so the raised report count is the sign that children were lost.
  EXPECT_EQ(zvrn_chkcount(), before + 1);
  zgmake_shut(w.g);
}

TEST(NetworkQueries, SupplyingWarehousesAndLeveling) {
  TempDir dir;
  PlanWorld w;
  int a = w.item("A");
  int u = w.shop("U");
  int s1 = w.shop("S1", 2);
  int v = w.shop("V", 3);
  int lv = w.shop("LV", 1, 2, 0);
  int nocap = w.shop("NC", 1, 1, -1);
  int t = w.tsh(a, u);
  w.dlm(w.fsh(a, s1), t);
  w.dlm(w.fsh(a, v), t);
  int list[8] = {};
  int num = 0;
  // S1 and V both deliver to the use record at U, but V has shop type 3 and is left out. The list
  // holds only suppliers of type 2.
  GetFromSoko(w.g, a, u, 8, &num, list);
  ASSERT_EQ(num, 1);
  EXPECT_EQ(list[0], s1);
  GetFromSoko(w.g, a, v, 8, &num, list);  // no use-shop info at V
  EXPECT_EQ(num, 0);
  // A has no record at LV, so the answer rests on the shop's own settings. A third argument of 2
  // counts as leveled just as 1 does, but a fourth argument of -1 switches leveling off for NC.
  EXPECT_EQ(IsKuzusi(w.g, a, lv), 1);
  EXPECT_EQ(IsKuzusi(w.g, a, nocap), 0);
  EXPECT_EQ(IsKuzusi(w.g, a, u), 0);
  int type = 0;
  GetShpType(w.g, s1, &type);
  EXPECT_EQ(type, 2);
  zgmake_shut(w.g);
}

TEST_F(NetworkTest, DebugFlagsSwitchDumpsChecksAndMemoryReport) {
  // The flag file has to exist before zgmake runs, since nothing later in the test turns the
  // output on.
  write_file(dir.path() / "VRNLog/dbg.flg", "1 1 1\n");
  int a = w.item("A");
  int b = w.item("B");
  int c = w.item("C");
  int f = w.shop("F");
  w.bom(a, b);  // A has a child but no supply shop; B a parent but no use shop
  w.tsh(c, f);  // C uses and supplies itself at F
  w.fsh(c, f);
  ASSERT_EQ(zgmake(w.g), 0);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "VRNLog/zgout.txt"));
  std::string text = log();
  EXPECT_NE(text.find("zg.snod\t" + std::to_string(zg.snod.n) + "\r\n"), std::string::npos);
  EXPECT_NE(text.find("zg.sedg\t" + std::to_string(zg.sedg.n) + "\r\n"), std::string::npos);
  EXPECT_NE(text.find("zg.ptm order: C A B\r\n"), std::string::npos);
  EXPECT_NE(text.find("\tDPEND2\tDPBGN\r\n"), std::string::npos);  // the BOM edge, by type names
  // These findings are only logged, and zgmake has still returned 0. The numbers are indexes in
  // the order of creation: A is 0, B is 1, C is 2, and shop F is 0.
  EXPECT_NE(text.find("*** zgchk_ptm: 品目(0)に供給ショップが無い\r\n"), std::string::npos);
  EXPECT_NE(text.find("*** zgchk_ptm: 品目(1)に使用ショップが無い\r\n"), std::string::npos);
  EXPECT_NE(text.find("*** zgchk_ptm: 最終製品(2)に使用ショップがある\r\n"), std::string::npos);
  EXPECT_NE(text.find("*** zgchk_usp: 品目(2)で使用ショップと供給ショップが同じショップ(0)\r\n"),
            std::string::npos);
  EXPECT_EQ(zgchk_nod(w.g), 0);
  EXPECT_NE(text.find("zg total memory reserved("), std::string::npos);
  EXPECT_EQ(zgmake_shut(w.g), 0);
  // Shutting gives back the reserved room as well as the records, so the capacity itself must drop
  // to 0.
  EXPECT_EQ(zg.snod.max, 0);
  EXPECT_EQ(zg.ptm.max, 0);
}

TEST_F(NetworkTest, WithoutDebugFlagsNothingIsDumped) {
  w.item("A");
  w.shop("F");
  ASSERT_EQ(zgmake(w.g), 0);
  EXPECT_EQ(log().find("zg.snod"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "VRNLog/zgout.txt"));
}

// Items that share their shops, with rows of a pair held twice: each item gets
// one record per shop (a warehouse one for both what it uses and what it
// supplies), each shop's chains hold each item once, and every second row of
// a pair is reported.
TEST_F(NetworkTest, OneRecordPerItemAndShopWhateverTheRows) {
  const int a = w.item("A"), b = w.item("B");
  const int s1 = w.shop("S1"), s2 = w.shop("S2"), s3 = w.shop("S3");
  const int w1 = w.shop("W1", 2), w2 = w.shop("W2", 2);
  for (int s : {s1, s2, w1, s1}) w.tsh(a, s);
  for (int s : {s3, w1, w2, s3}) w.fsh(a, s);
  for (int s : {s1, w2}) w.tsh(b, s);
  for (int s : {s2, s3, w1}) w.fsh(b, s);
  ASSERT_EQ(zgmake(w.g), 0);
  using Set = std::multiset<int>;
  auto item_shops = [](int head, auto next, auto shop) {
    Set out;
    for (int k = head; k != -1; k = next(k)) out.insert(shop(k));
    return out;
  };
  auto usp_shops = [&](int i) {
    return item_shops(
        zg.ptm[i].usp, [](int k) { return zg.usp[k].ptmnext; },
        [](int k) { return zg.usp[k].shp; });
  };
  auto ssp_shops = [&](int i) {
    return item_shops(
        zg.ptm[i].ssp, [](int k) { return zg.ssp[k].ptmnext; },
        [](int k) { return zg.ssp[k].shp; });
  };
  auto sok_shops = [&](int i) {
    return item_shops(
        zg.ptm[i].sok, [](int k) { return zg.sok[k].ptmnext; },
        [](int k) { return zg.sok[k].shp * 10 + zg.sok[k].usesup; });
  };
  EXPECT_EQ(usp_shops(a), (Set{s1, s2}));
  EXPECT_EQ(ssp_shops(a), (Set{s3}));
  EXPECT_EQ(sok_shops(a), (Set{w1 * 10 + (kSokUses | kSokSupplies), w2 * 10 + kSokSupplies}));
  EXPECT_EQ(usp_shops(b), (Set{s1}));
  EXPECT_EQ(ssp_shops(b), (Set{s2, s3}));
  EXPECT_EQ(sok_shops(b), (Set{w1 * 10 + kSokSupplies, w2 * 10 + kSokUses}));
  auto shop_items = [](int head, auto next, auto item) {
    Set out;
    for (int k = head; k != -1; k = next(k)) out.insert(item(k));
    return out;
  };
  EXPECT_EQ(shop_items(
                zg.shp[s1].topusp, [](int k) { return zg.usp[k].shpnext; },
                [](int k) { return zg.usp[k].ptm; }),
            (Set{a, b}));
  EXPECT_EQ(shop_items(
                zg.shp[s3].topssp, [](int k) { return zg.ssp[k].shpnext; },
                [](int k) { return zg.ssp[k].ptm; }),
            (Set{a, b}));
  EXPECT_EQ(shop_items(
                zg.shp[w1].topsok, [](int k) { return zg.sok[k].shpnext; },
                [](int k) { return zg.sok[k].ptm; }),
            (Set{a, b}));
  EXPECT_EQ(zg.usp.n + zg.ssp.n + zg.sok.n, 10);
  const std::string text = log();
  int reports = 0;
  for (size_t at = text.find("zginit.cpp("); at != std::string::npos;
       at = text.find("zginit.cpp(", at + 1)) {
    ++reports;
  }
  EXPECT_EQ(reports, 2) << text;  // A at S1 used twice, A at S3 supplied twice
}
