// The figures of the planner's report on small hand-made plans: the load a
// plan lays per day, the load of a shop from its plans, the plans leveling
// moved, the lateness of plans and of the demands pegged to them, the
// coverage of demands and their order in the list, and the time-phased view.
#include <gtest/gtest.h>

#include <vector>

#include "planworld.h"
#include "ze/zf1sub.h"
#include "zf/zfdabgn.h"
#include "zf/zfpegging1.h"
#include "zr/zrfigures.h"

namespace {

// ------------------------------------------------------------ laying work

struct LayCase {
  const char* name;
  std::vector<double> capa;
  int sday, fday;
  double offset, work;
  std::vector<double> want;
};

const LayCase kLayCases[] = {
    {"fits in its start day", {480, 480}, 0, 1, 0, 310, {310, 0}},
    {"from its start time into the next day", {480, 480}, 0, 1, 311, 248, {169, 79}},
    {"a day without capacity is passed over", {8, 0, 8}, 0, 2, 0, 14, {8, 0, 6}},
    {"the finish day takes the rest beyond its capacity", {8, 8}, 0, 1, 0, 20, {8, 12}},
    {"one day plan takes all its work", {8, 8}, 1, 1, 0, 20, {0, 20}},
    {"a finish before the start is the start", {8, 8, 8}, 2, 0, 0, 5, {0, 0, 5}},
    {"days beyond the table are clamped", {8, 8}, -3, 99, 0, 12, {8, 4}},
    {"a start time past the capacity leaves the day", {8, 8, 8}, 0, 2, 9, 10, {0, 8, 2}},
    {"no work lays nothing", {8, 8}, 0, 1, 0, 0, {0, 0}},
};

TEST(ReportLoad, LayWorkCases) {
  for (const LayCase& c : kLayCases) {
    SCOPED_TRACE(c.name);
    std::vector<double> load(c.capa.size(), 0.0);
    zrLayWork(c.capa.data(), static_cast<int>(c.capa.size()), c.sday, c.fday, c.offset, c.work,
              load.data());
    ASSERT_EQ(load.size(), c.want.size());
    for (size_t d = 0; d < load.size(); ++d) EXPECT_NEAR(load[d], c.want[d], 1e-9) << "day " << d;
  }
}

// A shop with a capacity row of 480 on working days and a calendar-day
// period row for its item; plans are added as the nodes would leave them.
struct LoadWorld : ::testing::Test {
  TempDir dir;
  PlanWorld w;
  G& g = w.g;
  int a = -1, b = -1, f1 = -1, fa = -1, fb = -1;

  void SetUp() override {
    a = w.item("A");
    b = w.item("B");
    f1 = w.shop("F1", 1, 2, 0);
    fa = w.fsh(a, f1);
    fb = w.fsh(b, f1);
    g.shm[f1].capa_row = 0;
    for (int d = 0; d <= g.endtd; ++d) g.capa.push_back(d % 7 == 6 ? 0.0 : 480.0);
    for (int ifsh : {fa, fb}) {
      Fsh2 p{};
      p.fsh = ifsh;
      p.bgn = 0;
      p.end = g.endtd;
      p.stdwork = 10;
      p.cycle = 6;
      p.unit = 1;
      g.fsh[ifsh].topfsh2 = g.fsh2.push_back(p);
    }
  }
  int plan(int ifsh, double size, int due, int sday, int fday, int olot = -1) {
    Frp2 buf{};
    return zfAddFrp2(g, buf, -1, ifsh, size, due, sday, sday, fday, 0, sday, 0, olot, due);
  }
};

TEST_F(LoadWorld, WorkTimeIsTheCapacitySetUpsWorkTime) {
  for (const double q : {1.0, 10.0, 49.99, 50.0, 0.00005}) {
    SCOPED_TRACE(q);
    double want = 0;
    zfWorkTime(g, fa, -1, q, g.today, &want);
    EXPECT_DOUBLE_EQ(zrWorkTime(g, fa, q, g.today), want);
  }
  g.fsh2[g.fsh[fa].topfsh2].unit = 4;
  g.fsh2[g.fsh[fa].topfsh2].cycle = 3;
  g.fsh2[g.fsh[fa].topfsh2].stdwork = 5;
  EXPECT_DOUBLE_EQ(zrWorkTime(g, fa, 10, g.today), 14);  // 5 + ceil(9.9999 / 4) * 3
  g.fsh2[g.fsh[fa].topfsh2].end = g.today - 1;
  EXPECT_DOUBLE_EQ(zrWorkTime(g, fa, 10, g.today), 0);  // no period row covers the day
}

TEST_F(LoadWorld, LoadOfLeveledPlannedAndOpenPlansApart) {
  const int t = g.today;
  // Leveled: 248 from minute 311 of day t, finishing on t + 1.
  const int lev = plan(fa, 30, t + 5, t, t + 1);
  g.frp2[lev].stime = 311;
  g.frp2[lev].wtime = 248;
  // Not leveled: 10 + 50 * 6 = 310 from the start of day t, within that day.
  plan(fa, 50, t + 5, t, t + 3);
  // An open order of B: 10 + 100 * 6 = 610 from day t + 2 to t + 3.
  plan(fb, 100, t + 5, t + 2, t + 3, w.odm(kOdmOpo));

  ZrShopLoad load;
  ASSERT_TRUE(zrShopLoad(g, f1, &load));
  EXPECT_NEAR(load.plan[t], 169 + 310, 1e-9);
  EXPECT_NEAR(load.plan[t + 1], 79, 1e-9);
  EXPECT_NEAR(load.open[t + 2], 480, 1e-9);
  EXPECT_NEAR(load.open[t + 3], 130, 1e-9);
  EXPECT_NEAR(load.plan[t + 2], 0, 1e-9);
  EXPECT_FALSE(zrOverloaded(load.capa[t], load.open[t] + load.plan[t], g.tol));  // 479 of 480

  // One more planned lot on day t overloads it.
  plan(fb, 1, t + 5, t, t);
  ASSERT_TRUE(zrShopLoad(g, f1, &load));
  EXPECT_NEAR(load.plan[t], 479 + 16, 1e-9);
  EXPECT_TRUE(zrOverloaded(load.capa[t], load.open[t] + load.plan[t], g.tol));
  EXPECT_FALSE(zrOverloaded(load.capa[t + 1], load.open[t + 1] + load.plan[t + 1], g.tol));

  const int w1 = w.shop("W1", 2);
  EXPECT_FALSE(zrShopLoad(g, w1, &load));  // no capacity row
}

TEST_F(LoadWorld, MovedPlansOfALeveledShop) {
  const int t = g.today;
  const int moved = plan(fa, 10, t + 9, t + 6, t + 9);  // released t + 6, due t + 9
  g.frp2[moved].sday = g.frp2[moved].fday = t + 2;
  g.frp2[moved].wtime = 70;
  const int kept = plan(fa, 10, t + 9, t + 6, t + 9);  // placed where it was
  g.frp2[kept].wtime = 70;
  plan(fa, 10, t + 9, t + 1, t + 9);  // never leveled (no work time written)
  Opo o{};
  o.odm = w.odm(kOdmOpo);
  o.sday = t + 1;
  o.fday = t + 1;
  g.odm[o.odm].pos = g.opo.push_back(o);
  const int open = plan(fb, 5, t + 4, t + 3, t + 3, o.odm);  // pushed two days later
  g.frp2[open].wtime = 40;

  std::vector<ZrMove> out;
  zrMovedPlans(g, f1, &out);
  ASSERT_EQ(out.size(), 2u);
  // Rows of the shop newest first (fb, then fa), each row's due chain.
  EXPECT_EQ(out[0].frp2, open);
  EXPECT_EQ(out[0].before_s, t + 1);
  EXPECT_EQ(out[0].before_f, t + 1);
  EXPECT_EQ(out[0].after_s, t + 3);
  EXPECT_EQ(out[1].frp2, moved);
  EXPECT_EQ(out[1].before_s, t + 6);
  EXPECT_EQ(out[1].before_f, t + 9);
  EXPECT_EQ(out[1].after_s, t + 2);
  EXPECT_EQ(out[1].after_f, t + 2);

  g.shm[f1].kuzusi = 0;  // a shop that is not leveled moved nothing
  zrMovedPlans(g, f1, &out);
  EXPECT_TRUE(out.empty());
}

// ------------------------------------------------------------ lateness

// End item A made at F1 and moved to W1 for an order there; component B made
// at F1 for A's plan.
struct LateWorld : ::testing::Test {
  TempDir dir;
  PlanWorld w;
  G& g = w.g;
  S& s = zmrp_s();
  int a = -1, b = -1, f1 = -1, w1 = -1, fa1 = -1, faw = -1, fb1 = -1, ta = -1, tb = -1;
  int ma = -1, mb = -1;

  void SetUp() override {
    zfPEGGING01_reset(g);
    a = w.item("A");
    b = w.item("B");
    f1 = w.shop("F1");
    w1 = w.shop("W1", 2);
    fa1 = w.fsh(a, f1);
    faw = w.fsh(a, w1);
    fb1 = w.fsh(b, f1);
    ta = w.tsh(a, w1);
    tb = w.tsh(b, f1);
    ma = w.dlm(fa1, ta);
    mb = w.dlm(fb1, tb);
  }
  void TearDown() override { zfPEGGING01_reset(g); }

  int plan(int ifsh, double size, int due, int sday, int fday, int olot = -1) {
    Frp2 buf{};
    return zfAddFrp2(g, buf, -1, ifsh, size, due, sday, sday, fday, 0, sday, 0, olot, due);
  }
  int move(int idlm, double size, int oday, int iday) {
    Drp2 buf{};
    return zfAddDrp2(g, buf, -1, idlm, iday, oday, size, iday);
  }
  void peg(int pkind, int pidx, double pqty, int ckind, int cidx, double cqty) {
    ASSERT_GE(zfPEGGING01_add(pidx, pkind, g, pqty, ckind, cidx, cqty), 0);
  }
};

TEST_F(LateWorld, OwnLatenessOfPlansAndMoves) {
  const int t = g.today;
  struct Case {
    const char* name;
    int kind;
    int idx;
    uint8_t want;
  };
  const int on_time = plan(fa1, 10, t + 5, t + 2, t + 5);
  const int early = plan(fa1, 10, t + 5, t - 1, t + 5);
  const int after_due = plan(fa1, 10, t + 5, t + 4, t + 6);
  const int stopped = plan(fa1, 10, t + 5, t + 2, t + 5);
  g.frp2[stopped].stop = 1;
  const int opo_started = plan(fa1, 10, t + 5, t - 3, t + 5, w.odm(kOdmOpo));
  g.frp2[opo_started].stop = 1;
  const int opo_late = plan(fa1, 10, t + 5, t - 3, t + 7, w.odm(kOdmOpo));
  const int mv_on_time = move(ma, 10, t + 1, t + 2);
  const int mv_early = move(ma, 10, t - 1, t + 1);
  const int mv_no_issue = move(ma, 10, -1, t - 1);
  const int mv_stopped = move(ma, 10, t + 1, t + 2);
  g.drp2[mv_stopped].stop = 1;
  const Case cases[] = {
      {"planned order in time", kKindFrp2, on_time, kZrOnTime},
      {"planned order starting before the base day", kKindFrp2, early, kZrEarlyStart},
      {"plan finishing after its due day", kKindFrp2, after_due, kZrAfterDue},
      {"stopped planned order", kKindFrp2, stopped, kZrStopped},
      {"open order in progress", kKindFrp2, opo_started, kZrOnTime},
      {"open order finishing after its due day", kKindFrp2, opo_late, kZrAfterDue},
      {"move in time", kKindDrp2, mv_on_time, kZrOnTime},
      {"move issued before the base day", kKindDrp2, mv_early, kZrEarlyStart},
      {"move received before the base day", kKindDrp2, mv_no_issue, kZrEarlyStart},
      {"stopped move", kKindDrp2, mv_stopped, kZrStopped},
      {"record out of range", kKindFrp2, g.frp2.n, kZrOnTime},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(zrOwnLate(g, c.kind, c.idx), c.want);
  }
}

TEST_F(LateWorld, LatenessComesUpThePegsAndCoverageCountsThem) {
  const int t = g.today;
  // Order 1 at W1: A's warehouse plan <- the move F1 -> W1 <- A's plan at F1 <- B's plan,
  // which starts before the base day.
  const int r1 = w.rod(faw, 10, t + 8);
  const int pw = plan(faw, 10, t + 8, t + 8, t + 8);
  const int mv = move(ma, 10, t + 5, t + 6);
  const int pa = plan(fa1, 10, t + 5, t + 3, t + 5);
  const int pb = plan(fb1, 20, t + 3, t - 2, t + 3);
  peg(kKindRod, r1, 10, kKindFrp2, pw, 10);
  peg(kKindFrp2, pw, 10, kKindDrp2, mv, 10);
  peg(kKindDrp2, mv, 10, kKindFrp2, pa, 10);
  peg(kKindFrp2, pa, 10, kKindFrp2, pb, 20);
  // Order 2 at F1 served by A's plan at F1 too (shares the late plan below),
  // order 3 by a plan in time for 6 of its 10, order 4 by nothing.
  const int r2 = w.rod(fa1, 5, t + 5);
  peg(kKindRod, r2, 5, kKindFrp2, pa, 5);
  const int r3 = w.rod(fa1, 10, t + 9);
  const int p3 = plan(fa1, 6, t + 9, t + 7, t + 9);
  peg(kKindRod, r3, 4, kKindFrp2, p3, 4);
  peg(kKindRod, r3, 2, kKindFrp2, p3, 2);  // two pegs of the same pair add up
  const int r4 = w.rod(fa1, 3, t + 1);
  // A forecast covered by stock.
  const int f = w.pln(fa1, 7, t + 9, t + 30);
  const int stock = w.onh(fa1, 7, t + 30);
  peg(kKindPln, f, 7, kKindOnh, stock, 7);

  ZrPegs pegs(g, s);
  int at = -2;
  EXPECT_EQ(pegs.late(pegs.id(kKindFrp2, pb), &at), kZrEarlyStart);
  EXPECT_EQ(at, pegs.id(kKindFrp2, pb));
  EXPECT_EQ(pegs.late(pegs.id(kKindRod, r1), &at), kZrEarlyStart);
  EXPECT_EQ(at, pegs.id(kKindFrp2, pb));  // the record that is late itself
  EXPECT_EQ(pegs.late(pegs.id(kKindDrp2, mv), &at), kZrEarlyStart);
  EXPECT_EQ(pegs.late(pegs.id(kKindFrp2, p3), &at), kZrOnTime);
  EXPECT_EQ(at, -1);

  std::vector<ZrDemand> dem = zrDemands(g, pegs);
  ASSERT_EQ(dem.size(), 5u);  // four orders, then the forecast
  struct Want {
    int kind, idx;
    double pegged;
    uint8_t late;
    bool short_of;
  };
  const Want want[] = {
      {kKindRod, r1, 10, kZrEarlyStart, false}, {kKindRod, r2, 5, kZrEarlyStart, false},
      {kKindRod, r3, 6, kZrOnTime, true},       {kKindRod, r4, 0, kZrOnTime, true},
      {kKindPln, f, 7, kZrOnTime, false},
  };
  for (size_t k = 0; k < dem.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(dem[k].kind, want[k].kind);
    EXPECT_EQ(dem[k].idx, want[k].idx);
    EXPECT_NEAR(dem[k].pegged, want[k].pegged, 1e-9);
    EXPECT_EQ(dem[k].late, want[k].late);
    EXPECT_EQ(dem[k].short_of, want[k].short_of);
  }

  // The list: late first (by due: r2 on t + 5 before r1 on t + 8), then short
  // (r4 on t + 1 before r3 on t + 9), then on time.
  zrSortDemands(dem);
  const int order[] = {r2, r1, r4, r3};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(dem[k].idx, order[k]) << k;
  EXPECT_EQ(dem[4].kind, kKindPln);
}

TEST_F(LateWorld, APegLoopEndsTheWalk) {
  const int t = g.today;
  const int p1 = plan(fa1, 10, t + 5, t + 1, t + 5);
  const int p2 = plan(fa1, 10, t + 5, t + 1, t + 5);
  peg(kKindFrp2, p1, 10, kKindFrp2, p2, 10);
  peg(kKindFrp2, p2, 10, kKindFrp2, p1, 10);
  ZrPegs pegs(g, s);
  int at = 0;
  EXPECT_EQ(pegs.late(pegs.id(kKindFrp2, p1), &at), kZrOnTime);
  EXPECT_EQ(at, -1);
}

// ----------------------------------------------------------- time-phased view

TEST_F(LateWorld, TimePhasedViewOfASupplyRowAndAUseRow) {
  const int t = g.today;
  w.onh(fa1, 12, g.endtd);
  Frp1 f1buf{};
  const int r = w.rod(fa1, 30, t + 4);
  const int k1 = zfAddFrp1(g, f1buf, -1, fa1, 30, t + 4, -1, g.rod[r].odm, t + 4);
  g.frp1[k1].net = 18;
  plan(fa1, 20, t + 4, t + 2, t + 4);                 // planned: received t + 4, started t + 2
  plan(fa1, 8, t + 4, t + 1, t + 4, w.odm(kOdmOpo));  // open order due t + 4

  ZrRowView v;
  zrRowView(g, 0, fa1, &v);
  EXPECT_DOUBLE_EQ(v.stock, 12);
  ASSERT_EQ(v.days.size(), 2u);
  EXPECT_EQ(v.days[0].day, t + 2);
  EXPECT_DOUBLE_EQ(v.days[0].release, 20);
  EXPECT_DOUBLE_EQ(v.days[0].gross, 0);
  EXPECT_EQ(v.days[1].day, t + 4);
  EXPECT_DOUBLE_EQ(v.days[1].gross, 30);
  EXPECT_DOUBLE_EQ(v.days[1].net, 18);
  EXPECT_DOUBLE_EQ(v.days[1].sched, 8);
  EXPECT_DOUBLE_EQ(v.days[1].receipt, 20);

  // B at F1: a requirement of 15 on t + 3, a scheduled move of 5 on t + 1,
  // a planned move of 10 issued t + 2 and received t + 3.
  Trp1 tbuf{};
  const int pa = plan(fa1, 15, t + 5, t + 3, t + 5);
  const int k = zfAddTrp1(g, tbuf, -1, tb, 15, t + 3, -1, -1, pa, -1, t + 3);
  g.trp1[k].net = 10;
  Fto fto{};
  fto.tsh = tb;
  fto.inzu = 5;
  fto.iday = t + 1;
  g.tsh[tb].topfto = g.fto.push_back(fto);
  move(mb, 10, t + 2, t + 3);
  zrRowView(g, 1, tb, &v);
  EXPECT_DOUBLE_EQ(v.stock, 0);
  ASSERT_EQ(v.days.size(), 3u);
  EXPECT_EQ(v.days[0].day, t + 1);
  EXPECT_DOUBLE_EQ(v.days[0].sched, 5);
  EXPECT_EQ(v.days[1].day, t + 2);
  EXPECT_DOUBLE_EQ(v.days[1].release, 10);
  EXPECT_EQ(v.days[2].day, t + 3);
  EXPECT_DOUBLE_EQ(v.days[2].gross, 15);
  EXPECT_DOUBLE_EQ(v.days[2].net, 10);
  EXPECT_DOUBLE_EQ(v.days[2].receipt, 10);

  zrRowView(g, 1, g.tsh.n, &v);  // a row out of range has nothing
  EXPECT_TRUE(v.days.empty());
}

}  // namespace
