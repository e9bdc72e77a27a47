// BOM explosion at a use shop: quantity (yield, rounding), required day
// (child day kinds, start day, offsets), effectivity, plans that give
// nothing, the shop's own BOM rows, use-up take-over, the warehouse case.
#include <gtest/gtest.h>

#include "use_world.h"
#include "zf/zfnodes.h"

namespace {

struct ExplosionCase {
  const char* name;
  double size = 10;  // the parent plan
  int relday = jan(14);
  int due = jan(20);
  int sday = -1;  // -1: the release day
  int fday = -1;  // -1: the due day
  double inzu = 1;
  double kobadr = 0;
  int mv_typ = 0, mv_tim = 0;
  int bom_bgn = 0, bom_end = -1;
  int digits = 0, kind = 0;  // B's rounding
  int kodate_kind = 0;       // of A's period row at F
  int kodate_sel = 0;        // of shop F
  std::vector<UseWorld::Req> want;
  int chks = 0;  // CHK reports expected
};

const std::vector<ExplosionCase>& explosion_cases() {
  static const std::vector<ExplosionCase> cases = {
      {.name = "yield of the defect rate: 10 x 2 x 100/80",
       .inzu = 2,
       .kobadr = 20,
       .want = {{25, jan(13)}}},
      {.name = "rounded up to the item's digits",
       .inzu = 0.333,
       .digits = 1,
       .want = {{3.4, jan(13)}}},
      {.name = "rounded down", .inzu = 0.333, .digits = 1, .kind = 2, .want = {{3.3, jan(13)}}},
      {.name = "digits the rounding refuses leave the quantity as it is (its CHK)",
       .inzu = 0.333,
       .digits = 10,
       .want = {{3.33, jan(13)}},
       .chks = 1},
      {.name = "kind 0: the calendar day before the release day",
       .relday = jan(13),
       .want = {{10, jan(12)}}},
      {.name = "kind 0 from day 0 stays on day 0", .relday = 0, .want = {{10, 0}}},
      {.name = "kind 1: the working day before, Monday -> Friday",
       .relday = jan(13),
       .kodate_kind = 1,
       .want = {{10, jan(10)}}},
      {.name = "kind 2: the release day itself",
       .relday = jan(13),
       .kodate_kind = 2,
       .want = {{10, jan(13)}}},
      {.name = "the start day when the shop selects it and the plan ends in time",
       .sday = jan(16),
       .kodate_kind = 2,
       .kodate_sel = 1,
       .want = {{10, jan(16)}}},
      {.name = "the release day when the plan ends after its due day",
       .sday = jan(16),
       .fday = jan(21),
       .kodate_kind = 2,
       .kodate_sel = 1,
       .want = {{10, jan(14)}}},
      {.name = "offset 3 in calendar days",
       .relday = jan(16),
       .mv_tim = 3,
       .kodate_kind = 2,
       .want = {{10, jan(19)}}},
      {.name = "offset 3 in working days of the shop: Thursday -> Tuesday",
       .relday = jan(16),
       .mv_typ = 1,
       .mv_tim = 3,
       .kodate_kind = 2,
       .want = {{10, jan(21)}}},
      {.name = "a negative offset moves the day back",
       .relday = jan(16),
       .mv_tim = -2,
       .kodate_kind = 2,
       .want = {{10, jan(14)}}},
      {.name = "released before the BOM row's start", .bom_bgn = jan(15), .want = {}},
      {.name = "released after the BOM row's end", .bom_end = jan(13), .want = {}},
      {.name = "a quantity rounded to nothing",
       .inzu = 0.00001,
       .digits = 4,
       .kind = 2,
       .want = {}},
  };
  return cases;
}

TEST_F(UseWorld, ExplosionCases) {
  for (const ExplosionCase& c : explosion_cases()) {
    SCOPED_TRACE(c.name);
    g.frp2.n = g.trp1.n = 0;
    g.fsh[ifsh].frp2 = g.fsh[ifsh].frp2t = g.fsh[ifsh].rfrp2 = g.fsh[ifsh].rfrp2t = -1;
    g.tsh[itsh].trp1 = g.tsh[itsh].trp1t = -1;
    const int p = add_plan(c.size, c.relday, c.due);
    g.frp2[p].sday = c.sday < 0 ? c.relday : c.sday;
    g.frp2[p].fday = c.fday < 0 ? c.due : c.fday;
    Bom& b = g.bom[ibom];
    b.inzu = c.inzu;
    b.kobadr = c.kobadr;
    b.mv_typ = static_cast<int8_t>(c.mv_typ);
    b.mv_tim = c.mv_tim;
    b.bgn = c.bom_bgn;
    b.end = c.bom_end < 0 ? g.endtd : c.bom_end;
    g.itm[kB].rnd_digits = c.digits;
    g.itm[kB].rnd_kind = static_cast<int8_t>(c.kind);
    g.fsh2[ifsh2].kodate_kind = static_cast<int8_t>(c.kodate_kind);
    g.shm[kF].kodate_sel = static_cast<int8_t>(c.kodate_sel);
    const int chk = zvrn_chkcount();
    ASSERT_EQ(zfSMUBMA1(g, 4, kF, kB, -1), 0);
    EXPECT_EQ(zvrn_chkcount(), chk + c.chks);
    EXPECT_EQ(reqs(), c.want);
    for (int i = 0; i < g.trp1.n; ++i) {
      EXPECT_EQ(g.trp1[i].bom, ibom);
      EXPECT_EQ(g.trp1[i].pfrp2, p);
      EXPECT_EQ(g.frp2[p].ctrp1, i);
      EXPECT_EQ(g.trp1[i].lot, lot);
    }
  }
}

// Only the plans released within the BOM row's validity are exploded, in
// release-day order; a stopped plan and one of no size give nothing.
TEST_F(UseWorld, PlansWithinTheValidityInReleaseOrder) {
  g.bom[ibom].bgn = jan(10);
  g.bom[ibom].end = jan(20);
  add_plan(3, jan(25), feb(1));
  add_plan(2, jan(12), jan(18));
  add_plan(1, jan(5), jan(8));
  add_plan(4, jan(15), jan(18));
  const int stopped = add_plan(5, jan(16), jan(18));
  g.frp2[stopped].stop = 1;
  add_plan(0, jan(17), jan(18));  // a CHK of the sort and one of the explosion
  const int chk = zvrn_chkcount();
  ASSERT_EQ(zfSMUBMA1(g, 4, kF, kB, -1), 0);
  EXPECT_EQ(zvrn_chkcount(), chk + 2);
  EXPECT_EQ(reqs(), (std::vector<Req>{{2, jan(11)}, {4, jan(14)}}));
}

// The day of use: the parent plan's, or the base day for an item with a
// shelf life.
TEST_F(UseWorld, DayOfUseFollowsTheShelfLife) {
  add_plan(10, jan(14), jan(20), feb(3));
  ASSERT_EQ(zfSMUBMA1(g, 4, kF, kB, -1), 0);
  g.itm[kB].shelf = 30;
  ASSERT_EQ(zfSMUBMA1(g, 4, kF, kB, -1), 0);
  ASSERT_EQ(g.trp1.n, 2);
  EXPECT_EQ(g.trp1[0].useday, feb(3));
  EXPECT_EQ(g.trp1[1].useday, jan(14));
}

// A parent not made at the shop gives no requirement there; with BOM rows of
// its own the shop explodes those only.
TEST_F(UseWorld, WhichBomRowsAShopExplodes) {
  Itm c;
  c.code = "C";
  const int kC = g.itm.push_back(c);
  add_bom(-1, kC, kB, 5);  // C has no supply-shop info at F
  add_plan(10, jan(14), jan(20));
  ASSERT_EQ(zfSMUBMA1(g, 4, kF, kB, -1), 0);
  EXPECT_EQ(reqs(), (std::vector<Req>{{10, jan(13)}}));
  g.trp1.n = 0;
  g.tsh[itsh].trp1 = g.tsh[itsh].trp1t = -1;
  g.frp2[0].ctrp1 = -1;
  g.shm[kF].bm = 1;
  add_bom(kF, kA, kB, 3);
  const int chk = zvrn_chkcount();
  ASSERT_EQ(zfSMUBMA1(g, 4, kF, kB, -1), 0);
  EXPECT_EQ(zvrn_chkcount(), chk);
  EXPECT_EQ(reqs(), (std::vector<Req>{{30, jan(13)}}));
}

// A lead time shorter than the offset is reported, and the plan still exploded.
TEST_F(UseWorld, OffsetBeyondTheParentsLeadTimeIsReported) {
  g.bom[ibom].mv_tim = 3;
  add_plan(10, jan(14), jan(16));
  ASSERT_EQ(zfSMUBMA1(g, 4, kF, kB, -1), 0);
  EXPECT_EQ(g.trp1.n, 1);
  const std::string err = read_file("ZMRPERR.TXT");
  EXPECT_NE(err.find("zfsmubma1 0010 (F) (B) (3) (A) (2) \r\n"), std::string::npos) << err;
}

// The new item of a use-up bill takes over what the old item's netting left
// as use-up at the shop, each requirement a child of the old one.
TEST_F(UseWorld, NewItemTakesOverTheUseUp) {
  Itm c;
  c.code = "C";
  const int kC = g.itm.push_back(c);
  const int old_tsh = add_tsh(kC, kF);
  Ubm u;
  u.shm = -1;
  u.olditm = kC;
  u.newitm = kB;
  u.inzu = 1;
  const int iubm = g.ubm.push_back(u);
  g.itm[kB].topoldubm = iubm;
  g.itm[kC].topnewubm = iubm;
  const int parent = add_plan(10, jan(14), jan(20));
  Trp1 buf;
  const int used = zfAddTrp1(g, buf, lot, old_tsh, 9, jan(8), -1, -1, parent, -1, jan(8));
  const int left = zfAddTrp1(g, buf, lot, old_tsh, 5, jan(9), -1, -1, parent, -1, jan(9));
  g.trp1[left].useup = 4;
  g.bom[ibom].end = 0;  // no explosion of A here
  ASSERT_EQ(zfSMUBMA1(g, 4, kF, kB, -1), 0);
  ASSERT_EQ(g.trp1.n, 3);
  const Trp1& t = g.trp1[2];
  EXPECT_EQ(t.tsh, itsh);
  EXPECT_DOUBLE_EQ(t.gross, 4);
  EXPECT_EQ(t.due, jan(9));
  EXPECT_EQ(t.ubm, iubm);
  EXPECT_EQ(t.bom, -1);
  EXPECT_EQ(t.ptrp1, left);
  EXPECT_EQ(t.pfrp2, -1);
  EXPECT_EQ(g.trp1[left].ctrp1, 2);
  EXPECT_EQ(g.trp1[used].ctrp1, -1);
}

// A warehouse that makes and uses B: one requirement per plan, on the plan's
// release day, or its start day when the shop selects it.
TEST_F(UseWorld, WarehouseRequirementsFromItsOwnPlans) {
  const int kW = add_shop("W", 2, 1);
  const int wfsh = add_fsh(kB, kW);
  const int wtsh = add_tsh(kB, kW);
  Frp2 buf;
  zfAddFrp2(g, buf, lot, wfsh, 7, jan(20), jan(14), -1, jan(20), 0, jan(15), 0, -1, jan(21));
  zfAddFrp2(g, buf, lot, wfsh, 3, jan(22), jan(16), -1, jan(23), 0, jan(17), 0, -1, jan(22));
  ASSERT_EQ(zfSWUBMA1(g, 33, kW, kB, -1), 0);
  g.shm[kW].kodate_sel = 1;
  ASSERT_EQ(zfSWUBMA1(g, 33, kW, kB, -1), 0);
  ASSERT_EQ(g.trp1.n, 4);
  // The due chain holds the plans newest first.
  EXPECT_EQ(reqs(), (std::vector<Req>{{3, jan(16)}, {7, jan(14)}, {3, jan(16)}, {7, jan(15)}}));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g.trp1[i].tsh, wtsh);
    EXPECT_EQ(g.trp1[i].bom, -1);
  }
  EXPECT_EQ(g.trp1[1].useday, jan(21));
}

}  // namespace
