// Plan records: creation links, allocations, lot links, owner lookups and the
// marking of what no order reaches.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "plan_world.h"
#include "testutil.h"
#include "ze/zf1sub.h"
#include "ze/zmrpvrn.h"
#include "ze/zsortlink.h"

namespace {

using world::walk;

using V = std::vector<int>;

// A world with one item at one shop, as use shop and as supply shop, and one
// supply master between them; the horizon is days 0 to 99.
struct PlanWorld {
  G g;
  int itm, shm, fsh, tsh, dlm, lot;
  PlanWorld() {
    g.endtd = 99;
    itm = world::item(g);
    shm = world::shop(g);
    fsh = world::fsh(g, itm, shm);
    tsh = world::tsh(g, itm, shm);
    Dlm d;
    d.itm = itm;
    d.fsh = fsh;
    d.tsh = tsh;
    dlm = g.dlm.push_back(d);
    lot = world::odm(g);
  }
};

TEST(PlanRecords, Trp1ChainsNewestFirstUntilSortedThenCreationOrder) {
  TempDir dir;
  PlanWorld w;
  G& g = w.g;
  Frp2 fb;
  int parent = zfAddFrp2(g, fb, w.lot, w.fsh, 6, 20, 10, 10, 20, 0, 10, 0, -1, 20);
  ASSERT_EQ(parent, 0);
  for (int i = 0; i < 3; ++i) {
    Trp1 b;
    ASSERT_EQ(zfAddTrp1(g, b, w.lot, w.tsh, 2, 5, -1, -1, parent, -1, 5), i);
  }
  EXPECT_EQ(walk(g.trp1, g.tsh[w.tsh].trp1, &Trp1::next, &Trp1::prev), (V{2, 1, 0}));
  EXPECT_EQ(g.tsh[w.tsh].trp1t, 0);
  // The parent's children, newest first.
  EXPECT_EQ(walk(g.trp1, g.frp2[parent].ctrp1, &Trp1::fsib), (V{2, 1, 0}));
  // A TRP1 made from another TRP1 hangs under it, not under the plan.
  Trp1 b;
  int child = zfAddTrp1(g, b, w.lot, w.tsh, 1, 5, -1, -1, -1, 1, 5);
  EXPECT_EQ(g.trp1[1].ctrp1, child);
  EXPECT_EQ(g.trp1[child].tsib, -1);
  EXPECT_EQ(g.frp2[parent].ctrp1, 2);

  EXPECT_EQ(zSortTrp1(g, w.tsh), 0);
  EXPECT_EQ(walk(g.trp1, g.tsh[w.tsh].trp1, &Trp1::next, &Trp1::prev), (V{0, 1, 2, 3}));
  EXPECT_EQ(g.tsh[w.tsh].trp1t, 3);
  EXPECT_EQ(zvrn_chkcount(), 0);
}

TEST(PlanRecords, TwoChainRecordsEnterBothChainsAndTheirParent) {
  TempDir dir;
  PlanWorld w;
  G& g = w.g;
  Trp2 tb;
  int r = zfAddTrp2(g, tb, w.lot, w.tsh, 4, 9, 9);
  EXPECT_DOUBLE_EQ(g.trp2[r].rest, 4);
  for (int i = 0; i < 2; ++i) {
    Drp1 b;
    ASSERT_EQ(zfAddDrp1(g, b, w.lot, w.dlm, 2, 9, r, 9), i);
    EXPECT_EQ(g.drp1[i].iday, -1);
  }
  const Dlm& d = g.dlm[w.dlm];
  EXPECT_EQ(walk(g.drp1, d.ddrp1, &Drp1::dnext, &Drp1::dprev), (V{1, 0}));
  EXPECT_EQ(walk(g.drp1, d.idrp1, &Drp1::inext, &Drp1::iprev), (V{1, 0}));
  EXPECT_EQ(d.ddrp1t, 0);
  EXPECT_EQ(d.idrp1t, 0);
  EXPECT_EQ(walk(g.drp1, g.trp2[r].cdrp1, &Drp1::sib), (V{1, 0}));

  for (int i = 0; i < 2; ++i) {
    Drp2 b;
    ASSERT_EQ(zfAddDrp2(g, b, w.lot, w.dlm, 9, -1, 0, 9), i);  // a lot opened empty
  }
  EXPECT_EQ(walk(g.drp2, d.idrp2, &Drp2::inext, &Drp2::iprev), (V{1, 0}));
  EXPECT_EQ(walk(g.drp2, d.odrp2, &Drp2::onext, &Drp2::oprev), (V{1, 0}));
  EXPECT_EQ(d.odrp2t, 0);

  for (int i = 0; i < 2; ++i) {
    Frp2 b;
    b.stop = 1;  // a field the function does not set keeps the caller's value
    ASSERT_EQ(zfAddFrp2(g, b, w.lot, w.fsh, 0, 30, -1, -1, 30, 0, -1, 0, -1, 30), i);
    EXPECT_EQ(g.frp2[i].stop, 1);
  }
  const Fsh& f = g.fsh[w.fsh];
  EXPECT_EQ(walk(g.frp2, f.frp2, &Frp2::next, &Frp2::prev), (V{1, 0}));
  EXPECT_EQ(walk(g.frp2, f.rfrp2, &Frp2::rnext, &Frp2::rprev), (V{1, 0}));
  EXPECT_EQ(f.rfrp2t, 0);
  EXPECT_EQ(zvrn_chkcount(), 0);
}

TEST(PlanRecords, Frp1StartsWithItsWholeGrossAsNet) {
  TempDir dir;
  PlanWorld w;
  G& g = w.g;
  Frp1 b;
  int k = zfAddFrp1(g, b, w.lot, w.fsh, 7.5, 12, -1, w.lot, 12);
  EXPECT_DOUBLE_EQ(g.frp1[k].net, 7.5);
  EXPECT_EQ(g.fsh[w.fsh].frp1, k);
  EXPECT_EQ(g.fsh[w.fsh].frp1t, k);
  EXPECT_EQ(zvrn_chkcount(), 0);
}

// Each faulty call is reported and still creates its record.
TEST(PlanRecords, ArgumentChecksReportAndCarryOn) {
  TempDir dir;
  PlanWorld w;
  G& g = w.g;
  struct Case {
    const char* name;
    int chks;
    int (*add)(PlanWorld& w);
  };
  const Case cases[] = {
      {"TRP1 without a parent", 1,
       [](PlanWorld& x) {
         Trp1 b;
         return zfAddTrp1(x.g, b, x.lot, x.tsh, 1, 5, -1, -1, -1, -1, 5);
       }},
      {"TRP1 with a zero quantity and a day past the horizon", 2,
       [](PlanWorld& x) {
         Trp1 b;
         Frp2 fb;
         int p = zfAddFrp2(x.g, fb, x.lot, x.fsh, 1, 5, -1, -1, 5, 0, -1, 0, -1, 5);
         return zfAddTrp1(x.g, b, x.lot, x.tsh, 0, 100, -1, -1, p, -1, 5);
       }},
      {"FRP1 from a move that also names an order", 1,
       [](PlanWorld& x) {
         Drp2 db;
         int m = zfAddDrp2(x.g, db, x.lot, x.dlm, 5, 4, 1, 5);
         Frp1 b;
         return zfAddFrp1(x.g, b, x.lot, x.fsh, 1, 4, m, x.lot, 5);
       }},
      {"FRP1 with neither a move nor an order", 1,
       [](PlanWorld& x) {
         Frp1 b;
         return zfAddFrp1(x.g, b, x.lot, x.fsh, 1, 4, -1, -1, 5);
       }},
      {"DRP2 leaving after it arrives", 1,
       [](PlanWorld& x) {
         Drp2 b;
         return zfAddDrp2(x.g, b, x.lot, x.dlm, 5, 6, 1, 5);
       }},
      {"FRP2 released after its due day", 1,
       [](PlanWorld& x) {
         Frp2 b;
         return zfAddFrp2(x.g, b, x.lot, x.fsh, 1, 5, 6, -1, 5, 0, -1, 0, -1, 5);
       }},
      {"TRP2 on a use-shop row outside the table", 1,
       [](PlanWorld& x) {
         Trp2 b;
         return zfAddTrp2(x.g, b, x.lot, 7, 1, 5, 5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int before = zvrn_chkcount();
    EXPECT_GE(c.add(w), 0);
    EXPECT_EQ(zvrn_chkcount() - before, c.chks);
  }
  // The row outside the table was left alone; the real row's chain is intact.
  EXPECT_EQ(g.tsh[w.tsh].trp2, -1);
}

TEST(PlanRecords, ZeroAllocationCreatesNothingAndIsReportedOnce) {
  TempDir dir;
  zvrn_openlog(kLogName);
  PlanWorld w;
  G& g = w.g;
  int stock = world::onh(g, w.tsh, -1, 50);
  Frp2 fb;
  int p = zfAddFrp2(g, fb, w.lot, w.fsh, 1, 5, -1, -1, 5, 0, -1, 0, -1, 5);
  Trp1 b;
  int r = zfAddTrp1(g, b, w.lot, w.tsh, 3, 5, -1, -1, p, -1, 5);

  int before = zvrn_chkcount();
  EXPECT_EQ(zfAddZhi(g, kZhiOnhUse, kZhiTrp1, stock, r, 0.0001), 0);
  EXPECT_EQ(zvrn_chkcount() - before, 1);
  EXPECT_EQ(g.zhi.n, 0);
  EXPECT_EQ(g.onh[stock].topzhi, -1);
  EXPECT_EQ(g.trp1[r].zhi, -1);

  DBGFLAG[101] = 1;
  EXPECT_EQ(zfAddZhi(g, kZhiOnhUse, kZhiTrp1, stock, r, 1), 0);
  EXPECT_EQ(zfAddZhi(g, kZhiOnhUse, kZhiTrp1, stock, r, 2), 1);
  EXPECT_EQ(g.onh[stock].topzhi, 1);
  EXPECT_EQ(g.zhi[1].inext, 0);
  EXPECT_EQ(g.trp1[r].zhi, 1);
  EXPECT_EQ(g.zhi[1].onext, 0);
  EXPECT_EQ(g.zhi[0].inext, -1);
  EXPECT_EQ(zvrn_chkcount() - before, 1);
  std::string log = read_file(kLogName);
  EXPECT_NE(log.find("zfAddZhi ityp(1) otyp(1) iidx(0) oidx(0) size(2)\r\n"), std::string::npos);
  EXPECT_NE(log.find("zfAddZhi rc(1) \r\n"), std::string::npos);
}

TEST(PlanRecords, AllocationFromStockOfTheWrongSideIsReported) {
  TempDir dir;
  PlanWorld w;
  G& g = w.g;
  int supply_stock = world::onh(g, -1, w.fsh, 50);
  Frp1 fb;
  int f = zfAddFrp1(g, fb, w.lot, w.fsh, 3, 5, -1, w.lot, 5);
  int before = zvrn_chkcount();
  EXPECT_EQ(zfAddZhi(g, kZhiOnhSup, kZhiFrp1, supply_stock, f, 1), 0);
  EXPECT_EQ(zvrn_chkcount(), before);
  EXPECT_EQ(zfAddZhi(g, kZhiOnhUse, kZhiFrp1, supply_stock, f, 1), 1);
  EXPECT_EQ(zvrn_chkcount(), before + 1);
  EXPECT_EQ(g.frp1[f].zhi, 1);
}

TEST(PlanRecords, LotLinksHangFromBothEndsByKind) {
  TempDir dir;
  PlanWorld w;
  G& g = w.g;
  Frp1 b1;
  int f0 = zfAddFrp1(g, b1, w.lot, w.fsh, 3, 5, -1, w.lot, 5);
  int f1 = zfAddFrp1(g, b1, w.lot, w.fsh, 3, 6, -1, w.lot, 6);
  Frp2 b2;
  int p0 = zfAddFrp2(g, b2, w.lot, w.fsh, 0, 6, -1, -1, 6, 0, -1, 0, -1, 6);
  int p1 = zfAddFrp2(g, b2, w.lot, w.fsh, 0, 7, -1, -1, 7, 0, -1, 0, -1, 7);
  EXPECT_EQ(zfAddLsz(g, kLszFrp, f0, p0, 3), 0);
  EXPECT_EQ(zfAddLsz(g, kLszFrp, f1, p0, 2), 1);
  EXPECT_EQ(zfAddLsz(g, kLszFrp, f1, p1, 1), 2);
  EXPECT_EQ(walk(g.lsz, g.frp2[p0].lsz, &Lsz::pnext), (V{1, 0}));
  EXPECT_EQ(walk(g.lsz, g.frp1[f1].lsz, &Lsz::cnext), (V{2, 1}));
  EXPECT_EQ(g.lsz[2].kind, kLszFrp);
  EXPECT_EQ(zvrn_chkcount(), 0);
  // A zero quantity is reported and the link still made; a wrong kind links nothing.
  EXPECT_EQ(zfAddLsz(g, kLszFrp, f0, p1, 0), 3);
  EXPECT_EQ(g.frp2[p1].lsz, 3);
  EXPECT_EQ(zfAddLsz(g, 4, f0, p1, 1), 4);
  EXPECT_EQ(g.frp2[p1].lsz, 3);
  EXPECT_EQ(zvrn_chkcount(), 2);
}

TEST(PlanRecords, OwnerLookupsUseAGoodHintAndReportABadOne) {
  TempDir dir;
  G g;
  int a = world::item(g);
  int s0 = world::shop(g), s1 = world::shop(g);
  int t0 = world::tsh(g, a, s0);
  int t1 = world::tsh(g, a, s1);
  int f1 = world::fsh(g, a, s1);
  EXPECT_EQ(zfGetTsh(g, a, s0, -1), t0);
  EXPECT_EQ(zfGetTsh(g, a, s1, t1), t1);
  EXPECT_EQ(zvrn_chkcount(), 0);
  EXPECT_EQ(zfGetTsh(g, a, s0, t1), t0);  // hint of another shop's row
  EXPECT_EQ(zvrn_chkcount(), 1);
  EXPECT_EQ(zfGetFsh(g, a, s1, -1), f1);
  EXPECT_EQ(zfGetFsh(g, a, s0, -1), -1);
  EXPECT_EQ(zfGetFsh(g, 5, s0, -1), -1);  // item outside the table
  EXPECT_EQ(zvrn_chkcount(), 2);
}

// A world built anew in the same place, of the same shape but with its row at
// another shop, must never get the answers of the world before it.
TEST(PlanRecords, SupplyShopLookupNeverAnswersFromAnEarlierWorld) {
  TempDir dir;
  std::optional<G> g;
  for (int row_shop : {1, 0}) {
    g.emplace();
    int a = world::item(*g);
    int s0 = world::shop(*g), s1 = world::shop(*g);
    int f = world::fsh(*g, a, row_shop == 0 ? s0 : s1);
    EXPECT_EQ(zfGetFsh(*g, a, s1, -1), row_shop == 1 ? f : -1) << "row at shop " << row_shop;
    EXPECT_EQ(zfGetFsh(*g, a, s0, -1), row_shop == 0 ? f : -1) << "row at shop " << row_shop;
    EXPECT_EQ(zfGetFsh(*g, a, s1, -1), row_shop == 1 ? f : -1) << "row at shop " << row_shop;
    g.reset();
  }
}

// ---------------------------------------------------------- reached marking

TEST(MarkUnreached, OrdersReachTheirComponentsAndStockAloneDoesNot) {
  TempDir dir;
  G g;
  int fac = world::shop(g), wh = world::shop(g), far = world::shop(g);
  int a = world::item(g), b = world::item(g), c = world::item(g), d = world::item(g);
  int e = world::item(g), x = world::item(g), m = world::item(g), n = world::item(g);
  int fa = world::fsh(g, a, fac);
  world::rod(g, fa);
  int bom_ab = world::bom(g, a, b);  // item-level BOM row
  int fb = world::fsh(g, b, fac);
  int bom_bc = world::bom(g, b, c, fb);  // BOM row of B's supply-shop info
  int tc = world::tsh(g, c, wh);
  int ubm_cd = world::ubm(g, c, d, tc);  // use-up row of C's use-shop info
  // E has only stock, and a BOM row to X, at a shop nothing else uses.
  int te = world::tsh(g, e, far);
  world::onh(g, te, -1, 10);
  int bom_ex = world::bom(g, e, x);
  int ubm_ex = world::ubm(g, e, x);
  // M is reached only by a scheduled move, and N through M's item-level use-up row.
  int tm = world::tsh(g, m, wh);
  world::fto(g, tm, 3, 10);
  world::ubm(g, m, n);

  const int chk = zvrn_chkcount();
  EXPECT_EQ(zfMarkUnreached(g), 0);
  struct Want {
    int item;
    int unreached;
  };
  for (Want want : {Want{a, 0}, {b, 0}, {c, 0}, {d, 0}, {e, 1}, {x, 1}, {m, 0}, {n, 0}}) {
    SCOPED_TRACE(want.item);
    EXPECT_EQ(g.itm[want.item].unreached, want.unreached);
  }
  EXPECT_EQ(g.bom[bom_ab].unreached, 0);
  EXPECT_EQ(g.bom[bom_bc].unreached, 0);
  EXPECT_EQ(g.ubm[ubm_cd].unreached, 0);
  EXPECT_EQ(g.bom[bom_ex].unreached, 1);
  EXPECT_EQ(g.ubm[ubm_ex].unreached, 1);
  EXPECT_EQ(g.tsh[te].unreached, 1);
  EXPECT_EQ(g.tsh[tc].unreached, 0);
  EXPECT_EQ(g.fsh[fb].unreached, 0);
  EXPECT_EQ(g.shm[fac].unreached, 0);
  EXPECT_EQ(g.shm[wh].unreached, 0);
  EXPECT_EQ(g.shm[far].unreached, 1);
  EXPECT_EQ(zvrn_chkcount(), chk);
}

TEST(MarkUnreached, AReachedRowLeadingNowhereIsReported) {
  TempDir dir;
  G g;
  int s = world::shop(g);
  int a = world::item(g), b = world::item(g);
  int fa = world::fsh(g, a, s);
  world::rod(g, fa);
  // A BOM row of A that no chain holds: A is reached, its child is not.
  Bom loose;
  loose.oy = a;
  loose.ko = b;
  int k = g.bom.push_back(loose);
  const int chk = zvrn_chkcount();
  EXPECT_EQ(zfMarkUnreached(g), 0);
  EXPECT_EQ(g.bom[k].unreached, 0);
  EXPECT_EQ(g.itm[b].unreached, 1);
  EXPECT_EQ(zvrn_chkcount(), chk + 1);
}

// A chain link outside its table: the marks report it once and end that
// chain there.
TEST(MarkUnreached, ABrokenChainIsReportedOnce) {
  TempDir dir;
  G g;
  int s = world::shop(g);
  int a = world::item(g), b = world::item(g), c = world::item(g);
  world::rod(g, world::fsh(g, a, s));
  world::bom(g, a, b);
  const int bc = world::bom(g, b, c);
  g.bom[bc].nextchild = 777;
  const int chk = zvrn_chkcount();
  EXPECT_EQ(zfMarkUnreached(g), 0);
  EXPECT_EQ(g.itm[c].unreached, 0);
  EXPECT_EQ(zvrn_chkcount(), chk + 1);
}

// A bill of material as deep as the item table, and a loop back to its top:
// the marking needs no call stack of that depth and stops at reached items.
TEST(MarkUnreached, DeepBillWithALoopIsMarkedWithoutRecursion) {
  TempDir dir;
  G g;
  int s = world::shop(g);
  const int kDepth = 200000;
  for (int i = 0; i < kDepth; ++i) world::item(g);
  for (int i = 0; i + 1 < kDepth; ++i) world::bom(g, i, i + 1);
  world::bom(g, kDepth - 1, 0);
  int extra = world::item(g);
  world::rod(g, world::fsh(g, 0, s));
  const int chk = zvrn_chkcount();
  EXPECT_EQ(zfMarkUnreached(g), 0);
  int reached = 0;
  for (int i = 0; i < kDepth; ++i) reached += g.itm[i].unreached == 0;
  EXPECT_EQ(reached, kDepth);
  EXPECT_EQ(g.itm[extra].unreached, 1);
  EXPECT_EQ(zvrn_chkcount(), chk);
}

}  // namespace
