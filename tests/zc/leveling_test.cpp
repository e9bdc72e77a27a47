// Load leveling of a capacity-leveled shop: positions on the cumulative
// capacity, the slack of the sequence, the choice of a place, the interrupt
// kinds and the frozen days, and the shop-level reports.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "zc/zfcmssla1.h"
#include "ze/zmrpvrn.h"
#include "zf/supply_world.h"
#include "zf/zfdabgn.h"

namespace {

// Shop F levels forward on 10 units per working day (weekends off); the base
// day is Monday jan 6. A plan's work time is its size (one unit per piece).
struct LevelWorld : SupplyWorld {
  int kB = -1;     // a second item made at F
  int bfsh = -1;   // B at F
  int lotno = -1;  // the lot number of the planned orders

  void SetUp() override {
    SupplyWorld::SetUp();
    Cpm c;
    c.code = "K1";
    const int icpm = g.cpm.push_back(c);
    Cap p;
    p.cpm = icpm;
    p.bgn = 0;
    p.end = g.endtd;
    p.regular = 10;
    g.cpm[icpm].topcap = g.cap.push_back(p);
    Shm& f = g.shm[kF];
    f.cpm = icpm;
    f.kuzusi = 2;
    g.fsh2[ifsh2].cycle = 1;
    Itm b;
    b.code = "B";
    kB = g.itm.push_back(b);
    bfsh = add_fsh(kB, kF);
    g.fsh2[add_fsh2(bfsh, 0, g.endtd)].cycle = 1;
    for (int i = 0; i < g.itm.n; ++i) g.itm[i].shelf = g.endtd;  // no shelf life
    ASSERT_EQ(zfukaini(g), 0);
    ASSERT_EQ(zfCapaFill(g, kF, icpm, 1), 0);
    lotno = add_order("R1");
  }
  double& capa(int td) { return g.capa[g.shm[kF].capa_row + td]; }

  // A plan at row fsh of work w, pulled forward to fwd, due on due.
  int plan(int fsh, double w, int fwd, int due, int olot = -1, int useday = -1) {
    Frp2 buf;
    const int lot = olot >= 0 ? olot : lotno;
    return zfAddFrp2(g, buf, lot, fsh, w, due, fwd, fwd, due, 0, fwd, 0, olot,
                     useday >= 0 ? useday : due);
  }
  int open_order(double w, int fwd, int due) {
    return plan(ifsh, w, fwd, due, add_open_order("O"));
  }

  struct Placed {
    int sday, stime, fday, ftime;
    bool operator==(const Placed&) const = default;
  };
  Placed placed(int f) const {
    const Frp2& p = g.frp2[f];
    return {p.sday, p.stime, p.fday, p.ftime};
  }
  std::string errors() { return read_file("ZMRPERR.TXT"); }
};

void PrintTo(const LevelWorld::Placed& p, std::ostream* os) {
  *os << "{" << p.sday << ":" << p.stime << " - " << p.fday << ":" << p.ftime << "}";
}

// Capacity from Monday jan 6: Mon 8, Tue 0 (a working day without capacity),
// Wed 8, Thu 8, Fri 8, the weekend off, Mon 8. Cumulative: 8 8 16 24 32 32 32 40.
struct PositionWorld : LevelWorld {
  void SetUp() override {
    LevelWorld::SetUp();
    for (int d = 0; d <= g.endtd; ++d) capa(d) = zmd_isworkday(g, 1, d) ? 8 : 0;
    capa(jan(7)) = 0;
    double sum = 0;
    ASSERT_GE(g.capasum.resize_fill(g.endtd + 1, 0.0), 0);
    for (int d = g.today; d <= g.endtd; ++d) g.capasum[d] = sum += capa(d);
  }
};

TEST_F(PositionWorld, DayOfAPositionOnDayBoundaries) {
  struct Case {
    double p;
    bool end;
    int day;
    double time;
  };
  const Case cases[] = {
      {0, false, jan(6), 0},      {0, true, jan(6), 0},
      {4, false, jan(6), 4},      {8, false, jan(8), 0},  // the day without capacity is passed over
      {8, true, jan(7), 0},  // the end steps back onto it: a working day
      {16, true, jan(8), 8},      {32, false, jan(13), 0},
      {32, true, jan(10), 8},  // back over the weekend to Friday's end
      {33.5, true, jan(13), 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "p " << c.p << " end " << c.end);
    double t = -1;
    EXPECT_EQ(zPosDay(g, kF, g.today, c.p, &t, c.end), c.day);
    EXPECT_DOUBLE_EQ(t, c.time);
  }
  double t = 0;
  const int chks = zvrn_chkcount();
  // Past the horizon's capacity: the last day, the time running on.
  const double total = g.capasum[g.endtd];
  EXPECT_EQ(zPosDay(g, kF, jan(13), total + 5, &t, false), g.endtd);
  EXPECT_DOUBLE_EQ(t, total + 5 - g.capasum[g.endtd - 1]);
  EXPECT_EQ(zvrn_chkcount(), chks);
  // A hint after the position's day is reported.
  zPosDay(g, kF, jan(9), 4, &t, false);
  EXPECT_EQ(zvrn_chkcount(), chks + 1);
}

TEST_F(PositionWorld, PositionOfADayAndTime) {
  const int chks = zvrn_chkcount();
  EXPECT_DOUBLE_EQ(zDayPos(g, jan(6), 3), 3);
  EXPECT_DOUBLE_EQ(zDayPos(g, jan(7), 0), 8);
  EXPECT_DOUBLE_EQ(zDayPos(g, jan(8), 2), 10);
  EXPECT_DOUBLE_EQ(zDayPos(g, jan(11), 0), 32);  // Saturday
  EXPECT_DOUBLE_EQ(zDayPos(g, jan(13), 1), 33);
  EXPECT_EQ(zvrn_chkcount(), chks);
  EXPECT_DOUBLE_EQ(zDayPos(g, jan(5), 7), 7);  // before the base day: reported
  EXPECT_EQ(zvrn_chkcount(), chks + 1);
}

// A sequence laid by hand on 10 units per day: records 1 to 3 of plans due on
// jan 6, 7 and 8 (ends of their due days 10, 20 and 30).
struct SequenceWorld : LevelWorld {
  void SetUp() override {
    LevelWorld::SetUp();
    ASSERT_GE(g.capasum.resize_fill(g.endtd + 1, 0.0), 0);
    for (int d = g.today; d <= g.endtd; ++d) g.capasum[d] = 10.0 * (d - g.today + 1);
    const double at[][2] = {{0, 5}, {6, 12}, {13, 20}};
    g.wmrp.n = 0;
    g.wmrp.push_back(Wmrp{});
    for (int i = 0; i < 3; ++i) {
      Wmrp r;
      r.frp2 = plan(ifsh, at[i][1] - at[i][0], g.today, g.today + i);
      r.bgntm = at[i][0];
      r.duetm = at[i][1];
      r.st = at[i][1] - at[i][0];
      r.prev = i;
      g.wmrp[i].next = g.wmrp.push_back(r);
    }
    for (int x = 3; x > 0; --x) g.wmrp[x].yoyu = zYoyu(g, x);
  }
  struct Rec {
    double bgn, end, slack;
    bool operator==(const Rec&) const = default;
  };
  std::vector<Rec> seq() const {
    std::vector<Rec> out;
    for (int x = 1; x <= 3; ++x) out.push_back({g.wmrp[x].bgntm, g.wmrp[x].duetm, g.wmrp[x].yoyu});
    return out;
  }
};

void PrintTo(const SequenceWorld::Rec& r, std::ostream* os) {
  *os << "[" << r.bgn << "," << r.end << " slack " << r.slack << "]";
}

TEST_F(SequenceWorld, SlackAndPushes) {
  // Own room 5, 8, 10; each also bounded by the gap to the next plus its slack.
  EXPECT_EQ(seq(), (std::vector<Rec>{{0, 5, 5}, {6, 12, 8}, {13, 20, 10}}));
  // An end before the record's start pushes nothing.
  ASSERT_EQ(zyoyu_chg(g, 2, 3), 0);
  EXPECT_EQ(seq(), (std::vector<Rec>{{0, 5, 5}, {6, 12, 8}, {13, 20, 10}}));
  // An end at 9 pushes record 2 to 10 and record 3 behind it; the slack is
  // renewed from the last pushed back.
  ASSERT_EQ(zyoyu_chg(g, 2, 9), 0);
  EXPECT_EQ(seq(), (std::vector<Rec>{{0, 5, 5}, {10, 16, 4}, {17, 24, 6}}));
}

// Pushing a long sequence needs no deep stack.
TEST_F(SequenceWorld, PushThroughALongSequence) {
  const int n = 300000;
  for (int d = g.today; d <= g.endtd; ++d) g.capasum[d] = 1e9;
  int last = 3;
  for (int i = 0; i < n; ++i) {
    Wmrp r = g.wmrp[last];
    r.bgntm = r.duetm + 1;
    r.duetm = r.bgntm + 1;
    r.st = 1;
    r.prev = last;
    r.next = -1;
    const int k = g.wmrp.push_back(r);
    ASSERT_GE(k, 0);
    g.wmrp[last].next = k;
    last = k;
  }
  ASSERT_EQ(zyoyu_chg(g, 1, 100), 0);
  EXPECT_DOUBLE_EQ(g.wmrp[1].bgntm, 101);
  EXPECT_DOUBLE_EQ(g.wmrp[last].duetm, g.wmrp[last].bgntm + 1);
  EXPECT_DOUBLE_EQ(g.wmrp[last].bgntm, 122 + 2.0 * (n - 1));
  // The first one's slack: the due end less its own end and the work after it
  // (6, 7 and n times 1); the gaps between them give way.
  EXPECT_DOUBLE_EQ(g.wmrp[1].yoyu, 1e9 - 106 - (6 + 7 + n));
}

// zGetBest on the sequence: the place at the end, a place between two
// records with slack, and none.
TEST_F(SequenceWorld, PlaceAtTheEndBetweenOrNone) {
  double w = 0;
  // Due on jan 8 (end 30), work 4: behind record 3 it ends at 25; the places
  // before are candidates too, but behind the same item the latest one wins.
  const int f = plan(ifsh, 4, g.today, g.today + 2);
  EXPECT_EQ(zGetBest(g, kF, f, 3, g.today, 0, &w, 1e9), 3);
  EXPECT_DOUBLE_EQ(w, 4);
  // Due on jan 7 (end 20), work 6: behind record 3 it would end at 27, too
  // late; behind record 2 it ends at 19 and pushes record 3 to end at 27,
  // within its due day's end 30.
  const int f2 = plan(ifsh, 6, g.today, g.today + 1);
  EXPECT_EQ(zGetBest(g, kF, f2, 3, g.today, 0, &w, 1e9), 2);
  EXPECT_EQ(errors(), "");
  // Due on jan 6 (end 10), work 6: only before record 1, whose 5 of slack
  // cannot give way: no place (0010).
  const int f3 = plan(ifsh, 6, g.today, g.today);
  EXPECT_EQ(zGetBest(g, kF, f3, 3, g.today, 0, &w, 1e9), -1);
  EXPECT_NE(errors().find("zfcmssla1 0010"), std::string::npos);
  EXPECT_EQ(errors().find("zfcmssla1 0020"), std::string::npos);
  // More work than its days hold: 0020 before any walk.
  const int f4 = plan(ifsh, 11, g.today, g.today);
  EXPECT_EQ(zGetBest(g, kF, f4, 3, g.today, 0, &w, 1e9), -1);
  EXPECT_NE(errors().find("zfcmssla1 0020"), std::string::npos);
  EXPECT_DOUBLE_EQ(w, 11);
}

// The better of two places, x (record 1) earlier than y (record 2), for a
// plan of A: behind the same item, then behind the same priority; else behind
// a lower priority than the plan's, and of two on the same side the one
// behind the priority nearer to the plan's.
TEST_F(SequenceWorld, BetterOfTwoPlaces) {
  Itm c;
  c.code = "C";
  const int kC = g.itm.push_back(c);
  const int cfsh = add_fsh(kC, kF);
  const int f = plan(ifsh, 1, g.today + 1, g.today + 2);
  struct Case {
    int px, py;           // priorities of x's and y's items (B and C); A has 5
    bool a_at_x, a_at_y;  // x's or y's plan is of A itself
    int y_fwd;            // days after f's pull-forward day of y's plan
    int want;             // 1: x, 2: y
  };
  const Case cases[] = {
      {3, 7, false, false, 0, 1}, {7, 3, false, false, 0, 2}, {7, 9, false, false, 0, 2},
      {9, 7, false, false, 0, 1}, {1, 3, false, false, 0, 2}, {3, 1, false, false, 0, 1},
      {5, 7, false, false, 0, 1}, {7, 5, false, false, 0, 2}, {5, 5, false, false, 0, 2},
      {5, 5, false, false, 1, 1}, {3, 3, true, false, 0, 1},  {3, 3, false, true, 0, 2},
      {3, 3, true, true, 0, 2},   {3, 3, true, true, 1, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "x " << k.px << (k.a_at_x ? "A" : "") << " y " << k.py
                                    << (k.a_at_y ? "A" : "") << " y_fwd " << k.y_fwd);
    g.itm[kA].order = 5;
    g.itm[kB].order = k.px;
    g.itm[kC].order = k.py;
    Frp2& x = g.frp2[g.wmrp[1].frp2];
    Frp2& y = g.frp2[g.wmrp[2].frp2];
    x.fsh = k.a_at_x ? ifsh : bfsh;
    y.fsh = k.a_at_y ? ifsh : cfsh;
    y.fwdday = g.frp2[f].fwdday + k.y_fwd;
    EXPECT_EQ(zSelBest(g, f, 2, 1), k.want);
  }
  // The head stands for the first record after it.
  g.itm[kB].order = 3;
  g.itm[kC].order = 7;
  EXPECT_EQ(zSelBest(g, f, 2, 0), 0);
  EXPECT_EQ(zSelBest(g, f, -1, 2), 2);
}

// One open order O (due on Friday jan 10) and one planned order P of A, both
// from Monday jan 6, on 10 units per working day; P by the interrupt kind and
// the frozen days. The first plan of the sequence starts 1.0 after the head.
TEST_F(LevelWorld, InterruptKindsAndFrozenDays) {
  struct Case {
    const char* name;
    int kind, frozen;
    double o_work;  // 0: no open order
    double p_work;
    int p_due;
    Placed want_p, want_o;
    const char* report = "";
  };
  const int last = g.endtd;
  const Case cases[] = {
      {"0: P before O, which gives way within its due day",
       0,
       0,
       8,
       8,
       jan(6),
       {jan(6), 1, jan(6), 9},
       {jan(7), 0, jan(7), 8}},
      {"1: P not before O: after its due day",
       1,
       0,
       8,
       8,
       jan(6),
       {jan(7), 0, jan(7), 8},
       {jan(6), 1, jan(6), 9},
       "zfcmssla1 0010"},
      {"0: P right behind O of the same item",
       0,
       0,
       4,
       8,
       jan(8),
       {jan(6), 6, jan(7), 4},
       {jan(6), 1, jan(6), 5}},
      {"1: P from the working day after O's last day",
       1,
       0,
       4,
       8,
       jan(8),
       {jan(7), 0, jan(7), 8},
       {jan(6), 1, jan(6), 5}},
      {"2: P from O's end", 2, 0, 4, 8, jan(8), {jan(6), 6, jan(7), 4}, {jan(6), 1, jan(6), 5}},
      {"1 without open orders: from the day after the base day",
       1,
       0,
       0,
       8,
       jan(8),
       {jan(7), 0, jan(7), 8},
       {}},
      {"2 without open orders: from the base day", 2, 0, 0, 8, jan(8), {jan(6), 1, jan(6), 9}, {}},
      {"frozen to Thursday", 0, 3, 0, 8, jan(13), {jan(9), 0, jan(9), 8}, {}},
      {"frozen to Saturday: Monday", 0, 5, 0, 8, jan(17), {jan(13), 0, jan(13), 8}, {}},
      {"frozen beyond the horizon: its last day",
       0,
       1 << 30,
       0,
       8,
       jan(17),
       {last, 0, last, 8},
       {},
       "zfcmssla1 0010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.frp2.n = 0;
    g.fsh[ifsh].frp2 = g.fsh[ifsh].frp2t = g.fsh[ifsh].rfrp2 = g.fsh[ifsh].rfrp2t = -1;
    zvrn_close_files();
    std::remove("ZMRPERR.TXT");
    g.shm[kF].interrupt = static_cast<int8_t>(c.kind);
    g.shm[kF].nofwd = c.frozen;
    const int o = c.o_work > 0 ? open_order(c.o_work, jan(6), jan(10)) : -1;
    const int p = plan(ifsh, c.p_work, jan(6), c.p_due);
    ASSERT_EQ(zfCMSSLA1(g, 63, kF, -1, -1), 0);
    EXPECT_EQ(placed(p), c.want_p);
    if (o >= 0) {
      EXPECT_EQ(placed(o), c.want_o);
    }
    EXPECT_DOUBLE_EQ(g.frp2[p].wtime, c.p_work);
    const std::string err = errors();
    if (*c.report) {
      EXPECT_NE(err.find(c.report), std::string::npos) << err;
    } else {
      EXPECT_EQ(err, "");
    }
    // The last open order's finish day, for the use-side capacity check.
    EXPECT_EQ(g.shm[kF].opo_fday, jan(6));
  }
}

// The day of use less the shelf life holds a plan back; a shelf life a
// reader kept after a range error cannot overflow the day.
TEST_F(LevelWorld, ShelfLifeHoldsPlansBack) {
  g.itm[kA].shelf = 3;
  const int p = plan(ifsh, 8, jan(6), jan(20), -1, jan(18));  // used on Saturday
  g.itm[kB].shelf = INT32_MIN;
  const int q = plan(bfsh, 8, jan(6), jan(20), -1, jan(18));
  ASSERT_EQ(zfCMSSLA1(g, 63, kF, -1, -1), 0);
  EXPECT_EQ(g.frp2[p].wday, jan(15));
  EXPECT_EQ(placed(p), (Placed{jan(15), 0, jan(15), 8}));
  EXPECT_EQ(g.frp2[q].wday, g.endtd);
  EXPECT_EQ(g.frp2[q].sday, g.endtd);
  EXPECT_NE(errors().find("zfcmssla1 0010"), std::string::npos);
}

TEST_F(LevelWorld, ShopReports) {
  const int p = plan(ifsh, 8, jan(6), jan(8));
  // Backward leveling is reported and done forward.
  g.shm[kF].kuzusi = 1;
  g.shm[kF].interrupt = 2;
  ASSERT_EQ(zfCMSSLA1(g, 63, kF, -1, -1), 0);
  EXPECT_EQ(errors(),
            "zfcmssla1 0030 (1:)\r\n"
            "\x8e\x52\x95\xf6\x82\xb5\x8e\xed\x95\xca(1:\x8c\xe3\x8b\x6c\x82\xdf)"
            "\x82\xcd\x96\xa2\x83\x54\x83\x7c\x81\x5b\x83\x67\x82\xc5\x82\xb7\x81\x42"
            "\x91\x4f\x8b\x6c\x82\xdf\x82\xf0\x8d\x73\x82\xa2\x82\xdc\x82\xb7\x81\x42\r\n");
  EXPECT_EQ(placed(p), (Placed{jan(6), 1, jan(6), 9}));
  // No capacity in the whole horizon: reported, the plan kept as it was.
  zvrn_close_files();
  std::remove("ZMRPERR.TXT");
  g.shm[kF].kuzusi = 2;
  const int q = plan(ifsh, 8, jan(6), jan(8));
  const Placed before = placed(q);
  for (int d = 0; d <= g.endtd; ++d) capa(d) = 0;
  ASSERT_EQ(zfCMSSLA1(g, 63, kF, -1, -1), 0);
  EXPECT_NE(errors().find("zfcmssla1 0040 (F)"), std::string::npos);
  EXPECT_EQ(placed(q), before);
}

// Plans without work follow one another 1.0 apart; nothing but whole numbers
// reaches the plans.
TEST_F(LevelWorld, PlansWithoutWork) {
  g.fsh2[ifsh2].cycle = 0;
  const int p = plan(ifsh, 5, jan(6), jan(6));
  const int q = plan(ifsh, 5, jan(6), jan(6));
  ASSERT_EQ(zfCMSSLA1(g, 63, kF, -1, -1), 0);
  EXPECT_EQ(placed(p), (Placed{jan(6), 1, jan(6), 1}));  // equal keys: by index
  EXPECT_EQ(placed(q), (Placed{jan(6), 2, jan(6), 2}));
  EXPECT_EQ(g.frp2[p].wtime, 0);
  EXPECT_EQ(errors(), "");
}

// A shop without plans: nothing written, the open orders' finish day is the
// base day.
TEST_F(LevelWorld, ShopWithoutPlans) {
  g.shm[kF].opo_fday = jan(20);
  ASSERT_EQ(zfCMSSLA1(g, 63, kF, -1, -1), 0);
  EXPECT_EQ(g.wmrp.n, 1);
  EXPECT_EQ(g.shm[kF].opo_fday, g.today);
  EXPECT_EQ(errors(), "");
}

}  // namespace
