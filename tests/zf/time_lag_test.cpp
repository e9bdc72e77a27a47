// Production time lag and transport time lag on hand-made supply-shop rows.
#include <gtest/gtest.h>

#include <vector>

#include "supply_world.h"
#include "zf/zfsmstla1.h"
#include "zf/zfsmstoa1.h"

namespace {}  // namespace

// ------------------------------------------------------------ lead time

struct LeadTimeCase {
  const char* name;
  // The lead time in days is stdlt plus varlt times the quantity: 1 + 0.5 * 3 = 2.5, which rounds
  // down to 2.
  double stdlt, varlt;
  // 0 rounds up, 1 rounds half up and 2 rounds down; another value truncates and is reported.
  int8_t rnd;
  double q;
  int want;
  // True when the call must raise the check count.
  bool chk = false;
};
// Rounding up ignores a tiny excess, so 2.00004 stays 2 instead of becoming 3. In the last case
// the product overflows a double to infinity, so it has to be limited before it becomes an int;
// the limit of 130 is applied without a report.
constexpr LeadTimeCase kLeadTimeCases[] = {
    {.name = "1.2 rounded up", .stdlt = 1.2, .varlt = 0, .rnd = 0, .q = 10, .want = 2},
    {.name = "1.2 rounded half up", .stdlt = 1.2, .varlt = 0, .rnd = 1, .q = 10, .want = 1},
    {.name = "1.2 rounded down", .stdlt = 1.2, .varlt = 0, .rnd = 2, .q = 10, .want = 1},
    {.name = "2.0004 up stays", .stdlt = 2.00004, .varlt = 0, .rnd = 0, .q = 1, .want = 2},
    {.name = "per unit, half up", .stdlt = 0, .varlt = 0.5, .rnd = 1, .q = 3, .want = 2},
    {.name = "per unit, down", .stdlt = 1, .varlt = 0.5, .rnd = 2, .q = 3, .want = 2},
    {.name = "unknown kind truncates",
     .stdlt = 1.7,
     .varlt = 0,
     .rnd = 3,
     .q = 1,
     .want = 1,
     .chk = true},
    {.name = "huge quantity is held at the horizon",
     .stdlt = 0,
     .varlt = 1e300,
     .rnd = 0,
     .q = 1e300,
     .want = 130},
};

TEST_F(SupplyWorld, LeadTimeCases) {
  for (const LeadTimeCase& c : kLeadTimeCases) {
    SCOPED_TRACE(c.name);
    // All cases share one period row, so each sets all three fields and inherits nothing from the
    // case before.
    g.fsh2[ifsh2].stdlt = c.stdlt;
    g.fsh2[ifsh2].varlt = c.varlt;
    g.fsh2[ifsh2].lt_rnd = c.rnd;
    // The count only accumulates, so it is compared with its value just before the call.
    const int before = zvrn_chkcount();
    EXPECT_EQ(zfProdLeadTime(g, ifsh2, c.q), c.want);
    EXPECT_EQ(zvrn_chkcount() > before, c.chk);
  }
}

// ----------------------------------------------------- production dating

struct DatingCase {
  const char* name;
  double stdlt;
  // Working days from relday back to fwdday, counted on the shop's calendar even when lt_clm names
  // another one.
  int fwddays = 0;
  // Calendar for the lead time: 1 has weekends off, 0 counts each day.
  int lt_clm = 1;
  int due = 0;
  int relday = 0, fwdday = 0;
  // Set when the release day lies before the base day, January 6; a release on that very day
  // leaves it 0.
  uint8_t stop = 0;
};
// Weekends explain most of the dates. From Monday the 20th, 1.2 days round up to two working days,
// Friday 17 and Thursday 16. Pulling forward three days from the 20th gives the 15th. From Tuesday
// the 21st one day leads to Monday the 20th, and one pull-forward day then crosses the weekend to
// Friday the 17th.
constexpr DatingCase kDatingCases[] = {
    {.name = "due today, two working days",
     .stdlt = 2,
     .due = jan(6),
     .relday = jan(2),
     .fwdday = jan(2),
     .stop = 1},
    {.name = "due before today",
     .stdlt = 0,
     .due = jan(3),
     .relday = jan(3),
     .fwdday = jan(3),
     .stop = 1},
    {.name = "no lead time, pulled forward",
     .stdlt = 0,
     .fwddays = 3,
     .due = jan(20),
     .relday = jan(20),
     .fwdday = jan(15)},
    {.name = "1.2 days over the weekend",
     .stdlt = 1.2,
     .due = jan(20),
     .relday = jan(16),
     .fwdday = jan(16)},
    {.name = "pull-forward on the shop's calendar",
     .stdlt = 1,
     .fwddays = 1,
     .due = jan(21),
     .relday = jan(20),
     .fwdday = jan(17)},
    {.name = "calendar days",
     .stdlt = 3,
     .lt_clm = 0,
     .due = jan(20),
     .relday = jan(17),
     .fwdday = jan(17)},
    {.name = "released today is not stopped",
     .stdlt = 1,
     .due = jan(7),
     .relday = jan(6),
     .fwdday = jan(6)},
    {.name = "first day of the horizon is not dated",
     .stdlt = 5,
     .due = 0,
     .relday = 0,
     .fwdday = 0,
     .stop = 1},
};

TEST_F(SupplyWorld, DatingCases) {
  const int lot = add_order("R1");
  for (const DatingCase& c : kDatingCases) {
    SCOPED_TRACE(c.name);
    g.frp2.n = 0;
    // Emptying the table is not enough: the chain heads of the item-shop row would still name
    // plans of the previous case, so they go back to -1 as well.
    g.fsh[ifsh].frp2 = g.fsh[ifsh].frp2t = g.fsh[ifsh].rfrp2 = g.fsh[ifsh].rfrp2t = -1;
    Fsh2& row = g.fsh2[ifsh2];
    row.stdlt = c.stdlt;
    row.fwddays = c.fwddays;
    row.lt_clm = c.lt_clm;
    Frp2 buf;
    // The -1 values leave release, pull-forward and start day open for the node to fill, and -1
    // for olot marks a plan that does not come from an open order.
    const int i = zfAddFrp2(g, buf, lot, ifsh, 10, c.due, -1, -1, c.due, 0, -1, 0, -1, c.due);
    const int before = zvrn_chkcount();
    ASSERT_EQ(zfSMSTLA1(g, 53, kF, kA, -1), 0);
    // Stopping a plan, or leaving one due on day 0 undated, is a normal result and is not
    // reported.
    EXPECT_EQ(zvrn_chkcount(), before);
    const Frp2& f = g.frp2[i];
    EXPECT_EQ(f.relday, c.relday);
    EXPECT_EQ(f.fwdday, c.fwdday);
    EXPECT_EQ(f.sday, c.relday);
    EXPECT_EQ(f.fday, c.due);
    EXPECT_EQ(f.stop, c.stop);
  }
}

TEST_F(SupplyWorld, OpenOrderKeepsItsDates) {
  // Five working days before January 20 would be the 13th. Both orders keep their own release
  // days, the 3rd and the 14th, which shows that the lead time is not applied to them.
  g.fsh2[ifsh2].stdlt = 5;
  const int op1 = add_open_order("OP1");
  const int op2 = add_open_order("OP2");
  Frp2 buf;
  const int early = zfAddFrp2(g, buf, op1, ifsh, 10, jan(20), jan(3), jan(2), jan(19), 600, jan(3),
                              480, op1, jan(20));
  const int later = zfAddFrp2(g, buf, op2, ifsh, 10, jan(20), jan(14), jan(13), jan(19), 600,
                              jan(14), 480, op2, jan(20));
  ASSERT_EQ(zfSWSTLA1(g, 31, kF, kA, -1), 0);
  const Frp2& e = g.frp2[early];
  EXPECT_EQ(e.relday, jan(3));
  EXPECT_EQ(e.fwdday, jan(2));
  EXPECT_EQ(e.sday, jan(3));
  EXPECT_EQ(e.ftime, 600);
  // The stop flag is still worked out for open orders: release on the 3rd is before the base day,
  // release on the 14th is not.
  EXPECT_EQ(e.stop, 1);
  EXPECT_EQ(g.frp2[later].relday, jan(14));
  EXPECT_EQ(g.frp2[later].stop, 0);
}

TEST_F(SupplyWorld, PhantomRowHasNoLeadTime) {
  g.fsh2[ifsh2].stdlt = 5;
  // With fant set, the five days of stdlt are ignored, so release, pull-forward and start all stay
  // on the due day.
  g.fsh2[ifsh2].fant = 1;
  Frp2 buf;
  const int i =
      zfAddFrp2(g, buf, add_order("R1"), ifsh, 10, jan(20), -1, -1, jan(20), 0, -1, 0, -1, jan(20));
  ASSERT_EQ(zfSMSTLA1(g, 53, kF, kA, -1), 0);
  EXPECT_EQ(g.frp2[i].relday, jan(20));
  EXPECT_EQ(g.frp2[i].fwdday, jan(20));
  EXPECT_EQ(g.frp2[i].sday, jan(20));
}

TEST_F(SupplyWorld, LeadTimeReachingAnEarlierPeriodTakesTheLarger) {
  // Row 1 up to Jan 24 with five days and two pull-forward days, row 2 from
  // Jan 25 with one day.
  Fsh2& first = g.fsh2[ifsh2];
  first.end = jan(24);
  first.stdlt = 5;
  first.fwddays = 2;
  const int second = add_fsh2(ifsh, jan(25), g.endtd);
  g.fsh2[second].stdlt = 1;
  const int lot = add_order("R1");
  Frp2 buf;
  // Created before the plan with the earlier due day, so the chain check at the end can tell
  // sorting from creation order.
  const int inside =
      zfAddFrp2(g, buf, lot, ifsh, 10, jan(28), -1, -1, jan(28), 0, -1, 0, -1, jan(28));
  const int reaching =
      zfAddFrp2(g, buf, lot, ifsh, 10, jan(27), -1, -1, jan(27), 0, -1, 0, -1, jan(27));
  ASSERT_EQ(zfSMSTLA1(g, 53, kF, kA, -1), 0);
  EXPECT_EQ(g.frp2[inside].relday, jan(27));    // Tuesday - 1 stays in row 2
  // The five days count from the due day, not from the day reached in row 1: 24, 23, 22, 21, 20.
  // Counting from the 24th would give the 17th.
  EXPECT_EQ(g.frp2[reaching].relday, jan(20));  // Monday - 1 is Friday 24: row 1's 5 days
  EXPECT_EQ(g.frp2[reaching].fwdday, jan(16));  // and its 2 pull-forward days
  // The due chain is sorted by due day.
  EXPECT_EQ(g.fsh[ifsh].frp2, reaching);
  EXPECT_EQ(g.frp2[reaching].next, inside);
}

TEST_F(SupplyWorld, HugeLeadTimeReachesTheFirstDay) {
  g.fsh2[ifsh2].varlt = 1;
  // The lead time comes to 1e12 days, far beyond an int. It has to be limited before the date is
  // counted back, and the release then stops at day 0.
  Frp2 buf;
  const int i = zfAddFrp2(g, buf, add_order("R1"), ifsh, 1e12, jan(20), -1, -1, jan(20), 0, -1, 0,
                          -1, jan(20));
  ASSERT_EQ(zfSMSTLA1(g, 53, kF, kA, -1), 0);
  EXPECT_EQ(g.frp2[i].relday, 0);
  EXPECT_EQ(g.frp2[i].stop, 1);
}

// --------------------------------------------------------------- transport

namespace {

// A use shop U of item A supplied by F, with an optional transport master U <- F.
struct TransportWorld : SupplyWorld {
  // Holds because the base SetUp adds F first, so U is the second shop.
  static constexpr int kU = 1;
  int idlm = -1;
  int itpm = -1;

  void SetUp() override {
    SupplyWorld::SetUp();
    add_shop("U", 2, 1);
    idlm = add_master(kU);
  }

  // A use-shop info of A at shop and its supply master from F, in front of
  // F's chain of masters.
  int add_master(int shop) {
    Tsh t;
    t.itm = kA;
    t.shm = shop;
    const int itsh = g.tsh.push_back(t);
    Dlm d;
    d.itm = kA;
    d.fsh = ifsh;
    d.tsh = itsh;
    d.nextfsh = g.fsh[ifsh].topdlm;
    const int m = g.dlm.push_back(d);
    g.fsh[ifsh].topdlm = g.tsh[itsh].topdlm = m;
    return m;
  }

  // A transport master from src to dst of lt days over the whole horizon, in
  // front of both shops' chains.
  int add_transport(int src, int dst, int lt) {
    Tpm m;
    m.dst = dst;
    m.src = src;
    m.nextdst = g.shm[dst].toptpm_dst;
    m.nextsrc = g.shm[src].toptpm_src;
    const int k = g.tpm.push_back(m);
    g.shm[dst].toptpm_dst = k;
    g.shm[src].toptpm_src = k;
    Tpm2 r;
    r.tpm = k;
    r.bgn = 0;
    r.end = g.endtd;
    r.trlt = lt;
    r.trlt_clm = 1;
    g.tpm[k].toptpm2 = g.tpm2.push_back(r);
    return k;
  }

  // A transport period row from F to U, appended in start-day order.
  int add_tpm2(int bgn, int end, int lt, int clm = 1) {
    // The master is made on the first call, so a test that adds no period row has no transport
    // master at all.
    if (itpm < 0) {
      Tpm m;
      m.dst = kU;
      m.src = kF;
      itpm = g.tpm.push_back(m);
      // Both heads are simply overwritten, so masters for other pairs must be added after this
      // one.
      g.shm[kF].toptpm_src = itpm;
      g.shm[kU].toptpm_dst = itpm;
    }
    Tpm2 r;
    r.tpm = itpm;
    r.bgn = bgn;
    r.end = end;
    r.trlt = lt;
    r.trlt_clm = clm;
    const int i = g.tpm2.push_back(r);
    int last = g.tpm[itpm].toptpm2;
    if (last < 0) {
      g.tpm[itpm].toptpm2 = i;
    } else {
      while (g.tpm2[last].next >= 0) last = g.tpm2[last].next;
      g.tpm2[last].next = i;
      g.tpm2[i].prev = last;
    }
    return i;
  }

  int add_move(int iday) {
    // The order is made once and shared by all moves of a test; they differ only in their days.
    if (lot < 0) lot = add_order("R1");
    Drp2 buf;
    return zfAddDrp2(g, buf, lot, idlm, iday, -1, 10, iday);
  }
  int lot = -1;
};

}  // namespace

TEST_F(TransportWorld, WithoutTransportMasterIssuedOnReceipt) {
  const int past = add_move(jan(3));
  const int later = add_move(jan(20));
  ASSERT_EQ(zfSMSTOA1(g, 41, kF, kA, -1), 0);
  // With no master there is no transport time, so goods leave on the day they are received. A past
  // day is kept as it is and only sets the stop flag.
  EXPECT_EQ(g.drp2[past].oday, jan(3));
  EXPECT_EQ(g.drp2[past].stop, 1);
  EXPECT_EQ(g.drp2[later].oday, jan(20));
  EXPECT_EQ(g.drp2[later].stop, 0);
}

TEST_F(TransportWorld, TransportLeadTimeOnItsCalendar) {
  add_tpm2(0, g.endtd, 2);
  const int monday = add_move(jan(20));
  const int tuesday = add_move(jan(7));
  const int same = add_move(jan(20));
  const int before = zvrn_chkcount();
  ASSERT_EQ(zfSWSTOA1(g, 21, kF, kA, -1), 0);
  EXPECT_EQ(zvrn_chkcount(), before);
  // Two working days before Monday the 20th are Friday 17 and Thursday 16. For Tuesday the 7th
  // they are Monday 6 and Friday 3.
  EXPECT_EQ(g.drp2[monday].oday, jan(16));
  EXPECT_EQ(g.drp2[same].oday, jan(16));
  EXPECT_EQ(g.drp2[tuesday].oday, jan(3));
  EXPECT_EQ(g.drp2[tuesday].stop, 1);  // issued before the base day
  EXPECT_EQ(g.drp2[monday].stop, 0);
  // Receipt-day order, equal days in creation order.
  EXPECT_EQ(g.dlm[idlm].idrp2, tuesday);
  EXPECT_EQ(g.drp2[tuesday].inext, monday);
  EXPECT_EQ(g.drp2[monday].inext, same);
  // The use shop is left holding the receipt and issue day of the last move in the chain.
  EXPECT_EQ(g.shm[kU].widay, jan(20));
  EXPECT_EQ(g.shm[kU].woday, jan(16));
}

TEST_F(TransportWorld, TransportReachingAnEarlierPeriodTakesTheLarger) {
  add_tpm2(0, jan(24), 5);
  add_tpm2(jan(25), g.endtd, 1);
  const int inside = add_move(jan(28));
  const int reaching = add_move(jan(27));
  ASSERT_EQ(zfSMSTOA1(g, 41, kF, kA, -1), 0);
  EXPECT_EQ(g.drp2[inside].oday, jan(27));
  // One day back from Monday the 27th is Friday the 24th, which belongs to the first row. Its five
  // days are the larger and count from the 27th, giving the 20th.
  EXPECT_EQ(g.drp2[reaching].oday, jan(20));
}

TEST_F(TransportWorld, PeriodNotYetBegunTakesNoTime) {
  add_tpm2(jan(25), g.endtd, 3);
  const int before = add_move(jan(20));
  const int after = add_move(jan(28));
  ASSERT_EQ(zfSMSTOA1(g, 41, kF, kA, -1), 0);
  EXPECT_EQ(g.drp2[before].oday, jan(20));
  // Three working days back are 27, 24 and 23. The 24th lies before the period begins, where no
  // row offers a longer time, so the three days stand.
  EXPECT_EQ(g.drp2[after].oday, jan(23));
}

TEST_F(TransportWorld, NegativeTransportLeadTimeCountsAsNone) {
  add_tpm2(0, g.endtd, -3);
  const int move = add_move(jan(20));
  const int before = zvrn_chkcount();
  ASSERT_EQ(zfSMSTOA1(g, 41, kF, kA, -1), 0);
  EXPECT_EQ(g.drp2[move].oday, jan(20));
  // Unlike a stop, a negative time is reported as well as replaced by 0.
  EXPECT_GT(zvrn_chkcount(), before);
}

// Masters in front of both shops' chains, as the reader links them: F also
// ships to X, and U also receives from V. The move from F to U takes F->U's
// lead time only.
TEST_F(TransportWorld, MasterOfThePairAmongOthersOfBothShops) {
  const int x = add_shop("X", 2, 1);
  const int v = add_shop("V", 2, 1);
  add_tpm2(0, g.endtd, 2);  // F->U
  add_transport(kF, x, 7);
  add_transport(v, kU, 9);
  const int move = add_move(jan(20));
  ASSERT_EQ(zfSMSTOA1(g, 41, kF, kA, -1), 0);
  EXPECT_EQ(g.drp2[move].oday, jan(16));
}

// Of two masters of the pair F->U, the one met last along F's chain (the
// first linked, two days) dates the moves, whether the routes are built when
// the step first needs them or again after they were dropped.
TEST_F(TransportWorld, RoutesOfAPairTakeTheMasterMetLast) {
  add_tpm2(0, g.endtd, 2);
  add_transport(kF, kU, 3);
  const int move = add_move(jan(20));
  ASSERT_EQ(zfSMSTOA1(g, 41, kF, kA, -1), 0);
  ASSERT_EQ(g.dlmroute.n, g.dlm.n);
  EXPECT_EQ(g.drp2[move].oday, jan(16));
  g.dlmroute.n = 0;  // built again
  g.tpmpair_for = -1;
  ASSERT_EQ(zfSMSTOA1(g, 41, kF, kA, -1), 0);
  EXPECT_EQ(g.drp2[move].oday, jan(16));
}

// Masters to three use shops on F's chain, each move dated by the transport
// master of its own pair: the step goes through the masters from the lists
// it builds, in chain order.
TEST_F(TransportWorld, MovesToSeveralUseShopsTakeTheirOwnTransport) {
  add_tpm2(0, g.endtd, 2);  // F->U
  auto master_to = [&](const char* code, int lt) {
    const int shop = add_shop(code, 2, 1);
    add_transport(kF, shop, lt);
    return add_master(shop);
  };
  const int to_v = master_to("V", 1);
  const int to_w = master_to("W", 3);
  const int to_u = add_move(jan(20));
  Drp2 buf;
  const int to_v_move = zfAddDrp2(g, buf, lot, to_v, jan(20), -1, 10, jan(20));
  const int to_w_move = zfAddDrp2(g, buf, lot, to_w, jan(20), -1, 10, jan(20));
  ASSERT_EQ(zfSMSTOA1(g, 41, kF, kA, -1), 0);
  EXPECT_EQ(g.fshdlm_at.n, g.fsh.n + 1);  // the lists were made
  EXPECT_EQ(g.drp2[to_u].oday, jan(16));
  EXPECT_EQ(g.drp2[to_v_move].oday, jan(17));
  EXPECT_EQ(g.drp2[to_w_move].oday, jan(15));
}
