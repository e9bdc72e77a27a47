// Orders and stock: customer orders (REVORDER.TXT), forecast plans
// (MPSPLAN.TXT), open production orders (OPENODER.TXT), scheduled moves
// (FTORDER.TXT), on-hand stock (ONH.TXT) and their shared order numbers.
#include <climits>
#include <string>
#include <vector>

#include "zd/zdrdsub.h"
#include "zdworld.h"

namespace {

using Cols = std::initializer_list<std::pair<int, const char*>>;

// Feeds the order, stock and move readers one row at a time, on top of a small supply network
// built with the real master readers. As with those, an accepted row returns its index and a
// rejected or skipped one returns 0, so an expected 0 is backed by a count, a report or the stored
// record.
class Orders : public World {
 protected:
  int a = -1, b = -1, fac = -1, whs = -1, ven = -1;
  void SetUp() override {
    World::SetUp();
    a = add_item("A", 10);
    b = add_item("B");
    fac = add_shop("F", 1);
    whs = add_shop("W", 2);
    ven = add_shop("V", 3, 0);
    // A is made at F (前倒し可能日数 3) and stocked at W; B is bought from V for F.
    for (Cols row : {Cols{{1, "A"}, {3, "F"}, {16, "3"}}, Cols{{1, "A"}, {3, "W"}},
                     Cols{{1, "B"}, {3, "V"}}}) {
      Row r(23, row);
      ASSERT_GE(zadFRSHOP01(g, r.f()), 0);
    }
    // A is used at W and supplied from F, B is used at F and supplied from V. The last row
    // registers order number N9 as g.odm[0], which is why tests without accepted orders expect
    // g.odm.n to be 1.
    for (const char* row : {"1|A||W|F", "1|B||F|V", "2|B||F|V|||||||||N9"}) {
      Row r(23, row);
      ASSERT_GE(zadFROMTOM01(g, r.f()), 0);
    }
    // The return value cannot show a rejected row, since that gives 0 too; the error count shows
    // that no setup row was reported as an error.
    ASSERT_EQ(g.nerr, 0);
  }
  // Builds a row of n columns, leaving those not listed empty, and passes it to the reader fn. The
  // column numbers are 1-based.
  template <class Fn>
  int add(Fn fn, int n, Cols cols) {
    Row r(n, cols);
    return fn(g, r.f());
  }
  int rev(Cols c) { return add(zadREVORDER01, 14, c); }
  int mps(Cols c) { return add(zadMPSPLAN01, 14, c); }
  int ope(Cols c) { return add(zadOPENODER01, 18, c); }
  int fto(Cols c) { return add(zadFTORDER01, 15, c); }
  int onh(Cols c) { return add(zadONH01, 10, c); }
  // Finds the expected index by lookup, so the assertions do not depend on the order of the rows
  // in SetUp().
  int fsh(int item, int shop) { return zdGetFsh(g, item, shop, "", 0); }
  int tsh(int item, int shop) { return zdGetTsh(g, item, shop, "", 0); }
};

// The open quantity is ordered less done: 10 - 4 = 6. Later orders go to the head of the chain at
// the supply-shop info, so toprod is 1 and leads to 0. The number's record points back to the
// order through kind 1 and pos 0 and repeats its priority.
TEST_F(Orders, CustomerOrderHangsFromItsSupplyShopInfo) {
  EXPECT_EQ(rev({{1, "7"},
                 {2, "R1"},
                 {3, "A"},
                 {5, "F"},
                 {6, "10"},
                 {7, "4"},
                 {8, "20250110"},
                 {9, "3"},
                 {10, "1"}}),
            0);
  EXPECT_EQ(rev({{2, "R2"}, {3, "A"}, {5, "F"}, {6, "1"}, {8, "20250111"}}), 1);
  EXPECT_EQ(g.nerr, 0);
  const Rod& r = g.rod[0];
  EXPECT_EQ(r.fsh, fsh(a, fac));
  EXPECT_DOUBLE_EQ(r.qty, 10);
  EXPECT_DOUBLE_EQ(r.inzu, 6);
  EXPECT_EQ(r.due, day(2025, 1, 10));
  EXPECT_EQ(r.prio, 3);
  EXPECT_EQ(r.lotfc, 1);
  EXPECT_EQ(r.lineno, 7);
  EXPECT_EQ(g.rod[1].lineno, 1);
  EXPECT_EQ(g.fsh[r.fsh].toprod, 1);
  EXPECT_EQ(g.rod[1].next, 0);
  const Odm& o = g.odm[r.odm];
  EXPECT_STREQ(o.code, "R1");
  EXPECT_EQ(o.kind, 1);
  EXPECT_EQ(o.pos, 0);
  EXPECT_EQ(o.prio, 3);
  EXPECT_EQ(o.nosup, 0);
}

// The open quantity and the completed flag in column 11 are tested before the codes are looked up,
// so the unknown item X is not reported. In the third row the missing quantity is the one error,
// as the row is then skipped for having nothing open.
TEST_F(Orders, OrdersWithoutOpenQuantityOrCompletedAreSkippedSilently) {
  EXPECT_EQ(rev({{2, "R1"}, {3, "X"}, {5, "F"}, {6, "10"}, {7, "10"}}), 0);
  EXPECT_EQ(rev({{2, "R1"}, {3, "X"}, {5, "F"}, {6, "10"}, {11, "1"}}), 0);
  EXPECT_EQ(g.nerr, 0);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(rev({{2, "R1"}, {3, "X"}, {5, "F"}}), 0);  // 命令数 missing: reported, then skipped
  EXPECT_EQ(g.nerr, 1);
  EXPECT_EQ(g.rod.n, 0);
  EXPECT_EQ(g.odm.n, 1);  // N9 of the supply masters only
}

// A duplicate number does not stop the other checks of the row, so the second row gives two
// errors. Numbers are shared between kinds of order, which makes the forecast's R1 the third.
TEST_F(Orders, DuplicateNumberIsReportedWithTheCodeErrors) {
  rev({{2, "R1"}, {3, "A"}, {5, "F"}, {6, "1"}, {8, "20250110"}});
  EXPECT_EQ(rev({{2, "R1"}, {3, "X"}, {5, "F"}, {6, "1"}, {8, "20250110"}}), 0);
  EXPECT_TRUE(reported("zdatardrev 0010 (in/T.TXT:2) .(R1)\r\n"));
  EXPECT_TRUE(reported("zdatardrev 0020 (in/T.TXT:2) (X)\r\n"));
  // A forecast may not reuse a customer order's number either.
  EXPECT_EQ(mps({{2, "R1"}, {3, "A"}, {5, "F"}, {6, "1"}, {8, "20250110"}}), 0);
  EXPECT_TRUE(reported("zdatardmps 0010 (in/T.TXT:2) (R1)\r\n"));
  EXPECT_EQ(g.nerr, 3);
  EXPECT_EQ(g.rod.n, 1);
  EXPECT_EQ(g.pln.n, 0);
}

// N9 exists already but belongs to no order, so the customer order takes over its record instead
// of adding one. The nosup flag set by the supply master entry stays and is copied to the order.
TEST_F(Orders, NumberOfASupplyMasterEntryIsNoDuplicate) {
  EXPECT_EQ(rev({{2, "N9"}, {3, "A"}, {5, "F"}, {6, "1"}, {8, "20250110"}, {9, "4"}}), 0);
  EXPECT_EQ(g.nerr, 0);
  EXPECT_EQ(g.odm.n, 1);
  EXPECT_EQ(g.odm[0].kind, 1);
  EXPECT_EQ(g.odm[0].prio, 4);
  EXPECT_EQ(g.odm[0].nosup, 1);
  EXPECT_EQ(g.rod[0].nosup, 1);
}

// The row fits the supply master of B from V to F. A move clears nosup on the number it takes
// over, whereas a customer order keeps it.
TEST_F(Orders, MoveNumberOfASupplyMasterEntryLosesTheFlag) {
  EXPECT_EQ(fto({{2, "N9"}, {3, "B"}, {5, "F"}, {6, "V"}, {7, "5"}, {9, "20250110"}}), 0);
  EXPECT_EQ(g.odm[0].kind, 3);
  EXPECT_EQ(g.odm[0].nosup, 0);
}

// A late day, an empty one and an unreadable one give the same report, which shows the text as it
// was in the file. The number is registered after these checks, so g.odm still holds N9 alone.
TEST_F(Orders, DueDayOutsideTheHorizonOrMissing) {
  EXPECT_EQ(rev({{2, "R1"}, {3, "A"}, {5, "F"}, {6, "1"}, {8, "20250506"}}), 0);
  EXPECT_TRUE(reported("zdatardrev 0050 (in/T.TXT:2) (20250506)\r\n"));
  EXPECT_EQ(rev({{2, "R2"}, {3, "A"}, {5, "F"}, {6, "1"}}), 0);
  EXPECT_TRUE(reported("zdatardrev 0050 (in/T.TXT:2) ()\r\n"));
  EXPECT_EQ(mps({{2, "P1"}, {3, "A"}, {5, "F"}, {6, "1"}, {8, "2025"}}), 0);
  EXPECT_TRUE(reported("zdatardmps 0050 (in/T.TXT:2) (2025)\r\n"));
  EXPECT_EQ(g.nerr, 3);
  EXPECT_EQ(g.odm.n, 1);  // rejected rows register no number
}

// B has supply-shop info at V but not at F. Its being used at F is not enough, because an order
// hangs from the supply side.
TEST_F(Orders, OrderAtShopWithoutSupplyShopInfo) {
  EXPECT_EQ(rev({{2, "R1"}, {3, "B"}, {5, "F"}, {6, "1"}, {8, "20250110"}}), 0);
  EXPECT_TRUE(reported("zdatard 0110 受注オーダ情報 (in/T.TXT:2) (B) (F)\r\n"));
  EXPECT_EQ(g.nerr, 1);
}

// Expiry is the due day plus the item's shelf life: 2025-01-10 plus 10 days is 2025-01-20. The
// links that later planning fills start at -1, and rest starts at the full quantity.
TEST_F(Orders, ForecastExpiryAndDayOfUse) {
  EXPECT_EQ(mps({{2, "P1"}, {3, "A"}, {5, "F"}, {6, "5"}, {8, "20250110"}, {9, "2"}}), 0);
  const Pln& p = g.pln[0];
  EXPECT_EQ(p.due, day(2025, 1, 10));
  EXPECT_EQ(p.expiry, day(2025, 1, 20));  // shelf life 10 days
  EXPECT_EQ(p.useday, p.due);
  EXPECT_EQ(p.frp1, -1);
  EXPECT_EQ(p.topzhi, -1);
  EXPECT_DOUBLE_EQ(p.rest, 5);
  EXPECT_EQ(g.odm[p.odm].kind, 2);
  EXPECT_EQ(g.odm[p.odm].prio, 2);
  EXPECT_EQ(g.fsh[p.fsh].toppln, 0);
  // A shelf life that the item parser kept out of range saturates at the horizon.
  g.itm[a].shelf = INT_MAX;
  // Adding INT_MAX to a day number would overflow an int, so the sum has to be limited before or
  // in a wider type. The result is kEnd here and 0 for INT_MIN below.
  mps({{2, "P2"}, {3, "A"}, {5, "F"}, {6, "5"}, {8, "20250501"}});
  EXPECT_EQ(g.pln[1].expiry, kEnd);
  g.itm[a].shelf = INT_MIN;
  mps({{2, "P3"}, {3, "A"}, {5, "F"}, {6, "5"}, {8, "20250501"}});
  EXPECT_EQ(g.pln[2].expiry, 0);
}

// With no finish day given, the due day stands for it, and the expiry counts from there:
// 2025-01-15 plus 10 days is 2025-01-25. The start, earliest start and pull-forward days have
// nothing to be derived from and stay -1. The open quantity is 8 - 3 = 5.
TEST_F(Orders, OpenOrderWithOnlyTheDueDay) {
  EXPECT_EQ(ope({{2, "O1"}, {3, "A"}, {5, "F"}, {6, "8"}, {7, "3"}, {8, "20250115"}}), 0);
  EXPECT_EQ(g.nerr, 0);
  const Opo& o = g.opo[0];
  EXPECT_EQ(o.due, day(2025, 1, 15));
  EXPECT_EQ(o.relday, -1);
  EXPECT_EQ(o.sday, -1);
  EXPECT_EQ(o.fwdday, -1);
  EXPECT_EQ(o.fday, o.due);
  EXPECT_EQ(o.useday, o.due);
  EXPECT_EQ(o.expiry, day(2025, 1, 25));
  EXPECT_DOUBLE_EQ(o.inzu, 5);
  EXPECT_EQ(g.odm[o.odm].kind, 4);
  EXPECT_EQ(g.odm[o.odm].pos, 0);
  EXPECT_EQ(g.fsh[o.fsh].topopo, 0);
}

TEST_F(Orders, OpenOrderDerivesItsDays) {
  // Earliest start Tuesday 2025-01-14: 3 working days back over the weekend
  // is Thursday 2025-01-09.
  EXPECT_EQ(ope({{2, "O1"},
                 {3, "A"},
                 {5, "F"},
                 {6, "1"},
                 {8, "20250120"},
                 {9, "20250114"},
                 {11, "20250117"},
                 {12, "600"},
                 {14, "480"}}),
            0);
  // Column 13 is empty, so the planned start takes the earliest start from column 9.
  EXPECT_EQ(g.opo[0].relday, day(2025, 1, 14));
  EXPECT_EQ(g.opo[0].sday, day(2025, 1, 14));
  EXPECT_EQ(g.opo[0].fwdday, day(2025, 1, 9));
  EXPECT_EQ(g.opo[0].ftime, 600);
  EXPECT_EQ(g.opo[0].stime, 480);
  // Without an earliest start, the planned start stands for it.
  EXPECT_EQ(ope({{2, "O2"},
                 {3, "A"},
                 {5, "F"},
                 {6, "1"},
                 {8, "20250120"},
                 {10, "20250110"},
                 {13, "20250113"}}),
            1);
  EXPECT_EQ(g.opo[1].relday, day(2025, 1, 13));
  // A pull-forward day that is given is kept. Deriving it from 2025-01-13 with 3 working days
  // would have given 2025-01-08.
  EXPECT_EQ(g.opo[1].fwdday, day(2025, 1, 10));
  EXPECT_EQ(g.nerr, 0);
}

struct OpoCase {
  const char* name;
  const char* relday;
  const char* fwdday;
  const char* fday;
  const char* sday;
  const char* report;  // the coded line of the rejection
};

const OpoCase kOpoCases[] = {
    {"earliest start outside", "20250601", "", "", "",
     "zdatardope 0050 (in/T.TXT:2) (20250601)\r\n"},
    {"earliest start after the due day", "20250121", "", "", "",
     "zdatardope 0050 (in/T.TXT:2) (20250120) (20250121)\r\n"},
    {"finish outside", "", "", "20240101", "", "zdatardope 0060 (in/T.TXT:2) (20240101)\r\n"},
    {"finish before the start", "", "", "20250110", "20250113",
     "zdatardope 0060 (in/T.TXT:2) (20250110) (20250113)\r\n"},
    {"finish (the due day) before the start", "20250113", "", "", "20250121",
     "zdatardope 0060 (in/T.TXT:2) (20250120) (20250121)\r\n"},
    {"pull-forward after the earliest start", "20250113", "20250114", "", "",
     "zdatardope 0070 (in/T.TXT:2) (20250113) (20250114)\r\n"},
    {"planned start before the horizon", "", "", "", "20241201",
     "zdatardope 0080 (in/T.TXT:2) (20241201)\r\n"},
    {"unreadable start", "", "", "", "2025x", "zdatardope 0080 (in/T.TXT:2) (2025x)\r\n"},
    {"planned start of seven digits", "", "", "", "2025011",
     "zdatardope 0080 (in/T.TXT:2) (2025011)\r\n"},
    {"pull-forward day before the horizon", "", "20241130", "", "",
     "zdatardope 0090 (in/T.TXT:2) (20241130)\r\n"},
    {"unreadable pull-forward day", "", "x", "", "", "zdatardope 0090 (in/T.TXT:2) (x)\r\n"},
    {"pull-forward day of nine digits", "", "202501101", "", "",
     "zdatardope 0090 (in/T.TXT:2) (202501101)\r\n"},
};

TEST_F(Orders, OpenOrderDayChecks) {
  for (const OpoCase& k : kOpoCases) {
    SCOPED_TRACE(k.name);
    const int nerr = g.nerr;
    EXPECT_EQ(ope({{2, "O1"},
                   {3, "A"},
                   {5, "F"},
                   {6, "1"},
                   {8, "20250120"},
                   {9, k.relday},
                   {10, k.fwdday},
                   {11, k.fday},
                   {13, k.sday}}),
              0);
    EXPECT_TRUE(reported(k.report)) << err();
    EXPECT_EQ(g.nerr - nerr, 1);
  }
  EXPECT_EQ(g.opo.n, 0);
  EXPECT_EQ(g.odm.n, 1);
}

TEST_F(Orders, OpenOrderPlannedDaysOutsideTheHorizonAreNamed) {
  EXPECT_EQ(ope({{2, "O1"}, {3, "A"}, {5, "F"}, {6, "1"}, {8, "20250120"}, {13, "20241206"}}), 0);
  EXPECT_EQ(ope({{2, "O2"}, {3, "A"}, {5, "F"}, {6, "1"}, {8, "20250120"}, {10, "2025012"}}), 0);
  EXPECT_EQ(g.nerr, 2);
  EXPECT_EQ(err(),
            "zdatardope 0080 (in/T.TXT:2) (20241206)\r\n"
            "製造オーダ情報ファイル(in/T.TXT:2)の着手予定日(20241206)が期間外です\r\n"
            "zdatardope 0090 (in/T.TXT:2) (2025012)\r\n"
            "製造オーダ情報ファイル(in/T.TXT:2)の前倒し可能日(2025012)が期間外です\r\n");
  EXPECT_EQ(g.opo.n, 0);
}

// A move hangs in two chains. The one at the use-shop info runs both ways, from topfto by next and
// from lastfto by prev, and the one at the supply master runs forward by nextdlm. The days are the
// 10th, 12th and 11th, so the order 2, 1, 0 shows newest row first rather than sorting by day.
TEST_F(Orders, ScheduledMovesChainAtUseShopAndSupplyMaster) {
  EXPECT_EQ(fto({{1, "1"},
                 {2, "T1"},
                 {3, "A"},
                 {5, "W"},
                 {6, "F"},
                 {7, "9"},
                 {8, "2"},
                 {9, "20250110"},
                 {10, "20250108"},
                 {11, "20250301"}}),
            0);
  EXPECT_EQ(fto({{2, "T2"}, {3, "A"}, {5, "W"}, {6, "F"}, {7, "1"}, {9, "20250112"}}), 1);
  EXPECT_EQ(fto({{2, "T3"}, {3, "A"}, {5, "W"}, {6, "F"}, {7, "1"}, {9, "20250111"}}), 2);
  EXPECT_EQ(g.nerr, 0);
  const Fto& m = g.fto[0];
  EXPECT_DOUBLE_EQ(m.inzu, 7);
  EXPECT_DOUBLE_EQ(m.rest, 7);
  EXPECT_EQ(m.iday, day(2025, 1, 10));
  EXPECT_EQ(m.oday, day(2025, 1, 8));
  EXPECT_EQ(m.iday2, m.iday);
  EXPECT_EQ(m.useday, m.iday);
  EXPECT_EQ(m.expiry, day(2025, 3, 1));
  EXPECT_EQ(g.fto[1].oday, -1);
  // Without an expiry day the goods keep to the end of the plan. The shelf life of 10 days is not
  // applied, or this would be 2025-01-22.
  EXPECT_EQ(g.fto[1].expiry, kEnd);
  const Tsh& t = g.tsh[tsh(a, whs)];
  EXPECT_EQ(t.topfto, 2);
  EXPECT_EQ(t.lastfto, 0);
  EXPECT_EQ(chain(g.fto, t.topfto, [](const Fto& r) { return r.next; }),
            (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(chain(g.fto, t.lastfto, [](const Fto& r) { return r.prev; }),
            (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(chain(g.fto, g.dlm[m.dlm].topfto, [](const Fto& r) { return r.nextdlm; }),
            (std::vector<int>{2, 1, 0}));
}

// A move needs use-shop info at the receiving shop, supply-shop info at the sending shop and a
// supply master joining them. The first row lacks both infos and gets two reports; the second has
// them but no joining supply master.
TEST_F(Orders, ScheduledMoveRejections) {
  EXPECT_EQ(fto({{2, "T1"}, {3, "B"}, {5, "W"}, {6, "F"}, {7, "1"}, {9, "20250110"}}), 0);
  EXPECT_TRUE(reported("zdatardfto 0050 (in/T.TXT:2) (B) (W)\r\n"));
  EXPECT_TRUE(reported("zdatardfto 0060 (in/T.TXT:2) (B) (F)\r\n"));
  // A has a use-shop and a supply-shop info at W, but nothing supplies W from W.
  EXPECT_EQ(fto({{2, "T1"}, {3, "A"}, {5, "W"}, {6, "W"}, {7, "1"}, {9, "20250110"}}), 0);
  EXPECT_TRUE(reported("zdatard 0130 入出庫予定 (in/T.TXT:2) (A) (W) (W)\r\n"));
  // The goods would leave on the 11th and arrive on the 10th, so the row is rejected.
  EXPECT_EQ(
      fto({{2, "T1"}, {3, "A"}, {5, "W"}, {6, "F"}, {7, "1"}, {9, "20250110"}, {10, "20250111"}}),
      0);
  EXPECT_TRUE(reported("zdatardfto 0080 (in/T.TXT:2) (20250110) (20250111)\r\n"));
  EXPECT_EQ(fto({{2, "T1"}, {3, "A"}, {5, "W"}, {6, "F"}, {7, "1"}}), 0);
  EXPECT_TRUE(reported("zdatardfto 0100 (in/T.TXT:2) ()\r\n"));
  EXPECT_EQ(
      fto({{2, "T1"}, {3, "A"}, {5, "W"}, {6, "F"}, {7, "1"}, {9, "20250110"}, {10, "20250601"}}),
      0);
  EXPECT_TRUE(reported("zdatardfto 0110 (in/T.TXT:2) (20250601)\r\n"));
  const int nerr = g.nerr;
  EXPECT_EQ(
      fto({{2, "T1"}, {3, "A"}, {5, "W"}, {6, "F"}, {7, "1"}, {9, "20250110"}, {11, "20241101"}}),
      0);  // expired before the plan: silently dropped
  EXPECT_EQ(g.nerr, nerr);
  EXPECT_EQ(g.fto.n, 0);
}

// A has both kinds of info at W, since it is stocked there and used there. Its stock goes to the
// use-shop info and the supply-shop chain at W stays empty. F has just supply-shop info for A,
// which then takes the stock. The fields tsh and fsh exclude each other: the one not used is -1.
TEST_F(Orders, StockPrefersTheUseShopInfo) {
  EXPECT_EQ(onh({{1, "3"}, {2, "A"}, {4, "W"}, {5, "20250301"}, {6, "12"}, {7, "LOT-7"}}), 0);
  EXPECT_EQ(onh({{2, "A"}, {4, "F"}, {6, "4"}}), 1);
  EXPECT_EQ(onh({{2, "A"}, {4, "W"}, {6, "1"}}), 2);
  EXPECT_EQ(g.nerr, 0);
  const Onh& o = g.onh[0];
  EXPECT_EQ(o.tsh, tsh(a, whs));
  EXPECT_EQ(o.fsh, -1);
  EXPECT_EQ(o.expiry, day(2025, 3, 1));
  EXPECT_DOUBLE_EQ(o.rest, 12);
  EXPECT_STREQ(o.text, "LOT-7");
  EXPECT_EQ(o.lineno, 3);
  EXPECT_EQ(g.onh[1].tsh, -1);
  EXPECT_EQ(g.onh[1].fsh, fsh(a, fac));
  EXPECT_EQ(g.onh[1].expiry, kEnd);
  EXPECT_EQ(g.fsh[fsh(a, fac)].toponh, 1);
  // Row 1 lies at F, so the chain at W goes from 2 straight to 0.
  EXPECT_EQ(chain(g.onh, g.tsh[tsh(a, whs)].toponh, [](const Onh& r) { return r.next; }),
            (std::vector<int>{2, 0}));
  EXPECT_EQ(g.fsh[fsh(a, whs)].toponh, -1);
}

// Stock that expired before the plan and an expiry that cannot be read both count as errors, while
// an empty expiry column means the end of the plan.
TEST_F(Orders, StockExpiry) {
  EXPECT_EQ(onh({{2, "A"}, {4, "W"}, {5, "20241201"}, {6, "1"}}), 0);
  EXPECT_TRUE(reported("zdatardonh 0040 (in/T.TXT:2) (20241201)\r\n"));
  EXPECT_EQ(onh({{2, "A"}, {4, "W"}, {5, "x"}, {6, "1"}}), 0);
  EXPECT_TRUE(reported("zdatardonh 0040 (in/T.TXT:2) (x)\r\n"));
  EXPECT_EQ(g.nerr, 2);
  // Stock that keeps beyond the plan keeps through it.
  EXPECT_EQ(onh({{2, "A"}, {4, "W"}, {5, "20261231"}, {6, "1"}}), 0);
  EXPECT_EQ(onh({{2, "A"}, {4, "W"}, {5, "99991231"}, {6, "1"}}), 1);
  EXPECT_EQ(g.onh[0].expiry, kEnd);
  EXPECT_EQ(g.onh[1].expiry, kEnd);
  EXPECT_EQ(g.nerr, 2);
}

// Zero stock is skipped before the codes are looked up, so X and Y go unreported until the
// quantity is 1. The last row has known codes, but B has neither use-shop nor supply-shop info at
// W to hang the stock from.
TEST_F(Orders, StockRowsSkippedOrRejected) {
  EXPECT_EQ(onh({{2, "X"}, {4, "Y"}, {6, "0"}}), 0);
  EXPECT_EQ(g.nerr, 0);
  EXPECT_EQ(onh({{2, "X"}, {4, "Y"}, {6, "1"}}), 0);
  EXPECT_TRUE(reported("zdatardonh 0010 (in/T.TXT:2) (X)\r\n"));
  EXPECT_TRUE(reported("zdatardonh 0020 (in/T.TXT:2) (Y)\r\n"));
  EXPECT_EQ(onh({{2, "B"}, {4, "W"}, {6, "1"}}), 0);
  EXPECT_TRUE(reported("zdatardonh 0030 (in/T.TXT:2) (B)+ (W)\r\n"));
  EXPECT_EQ(g.nerr, 3);
  EXPECT_EQ(g.onh.n, 0);
}

// A date column is read as eight digits and nothing else: a text that a scan
// would read as another day is reported through the column's own message and
// its row rejected; blanks around the digits are no fault.
TEST_F(Orders, DatesAreEightDigits) {
  struct DateColumn {
    const char* name;
    int (*record)(G&, char**);
    int nfields;
    const char* row;   // {N} an order number of its own, {D} the date
    const char* code;  // the column's message
  };
  const DateColumn columns[] = {
      {"customer order due", zadREVORDER01, 14, "|{N}|A||F|1||{D}", "zdatardrev 0050"},
      {"forecast due", zadMPSPLAN01, 14, "|{N}|A||F|1||{D}", "zdatardmps 0050"},
      {"open order due", zadOPENODER01, 18, "|{N}|A||F|1||{D}", "zdatardope 0040"},
      {"open order earliest start", zadOPENODER01, 18, "|{N}|A||F|1||20250120|{D}",
       "zdatardope 0050"},
      {"open order pull-forward day", zadOPENODER01, 18, "|{N}|A||F|1||20250120||{D}",
       "zdatardope 0090"},
      {"open order finish", zadOPENODER01, 18, "|{N}|A||F|1||20250120|||{D}", "zdatardope 0060"},
      {"open order planned start", zadOPENODER01, 18, "|{N}|A||F|1||20250120|||||{D}",
       "zdatardope 0080"},
      {"move receipt", zadFTORDER01, 15, "|{N}|A||W|F|1||{D}", "zdatardfto 0100"},
      {"move ship day", zadFTORDER01, 15, "|{N}|A||W|F|1||20250114|{D}", "zdatardfto 0110"},
      {"move expiry", zadFTORDER01, 15, "|{N}|A||W|F|1||20250114||{D}", "zdatardfto 0120"},
      {"stock expiry", zadONH01, 10, "|A||W|{D}|1", "zdatardonh 0040"},
  };
  int number = 0;
  for (const DateColumn& c : columns) {
    for (const char* text : {"2025012", "202501271", "2025-01-2", "20250230", " 20250113 "}) {
      std::string row = c.row;
      if (const size_t at = row.find("{N}"); at != std::string::npos) {
        row.replace(at, 3, std::string("N").append(std::to_string(++number)));
      }
      row.replace(row.find("{D}"), 3, text);
      SCOPED_TRACE(std::string(c.name) + ": " + row);
      const int nerr = g.nerr;
      zvrn_clear_errfile();
      Row r(c.nfields, row);
      const int rc = c.record(g, r.f());
      if (text[0] == ' ') {
        EXPECT_EQ(g.nerr, nerr) << err();
        EXPECT_EQ(err(), "");
      } else {
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(g.nerr, nerr + 1);
        EXPECT_EQ(err().rfind(std::string(c.code) + " (in/T.TXT:2) (" + text + ")", 0), 0u)
            << err();
      }
    }
  }
  // Only the rows with readable dates were taken.
  EXPECT_EQ(g.rod.n + g.pln.n + g.opo.n + g.fto.n + g.onh.n, 11);
}

TEST_F(Orders, MoveExpiryThatIsNoDate) {
  EXPECT_EQ(fto({{2, "T1"}, {3, "A"}, {5, "W"}, {6, "F"}, {7, "1"}, {9, "20250110"}, {11, "x"}}),
            0);
  EXPECT_EQ(err(),
            "zdatardfto 0120 (in/T.TXT:2) (x)\r\n"
            "入出庫予定ファイル(in/T.TXT:2)の使用期限(x)が不正です\r\n");
  EXPECT_EQ(g.fto.n, 0);
}

// One order number too long for the index costs its row, not the run.
TEST_F(Orders, TooLongOrderNumberRejectsOnlyItsRow) {
  const std::string number(kZdMaxCode + 1, 'R');
  EXPECT_EQ(rev({{2, number.c_str()}, {3, "A"}, {5, "F"}, {6, "1"}, {8, "20250110"}}), 0);
  EXPECT_EQ(rev({{2, "R2"}, {3, "A"}, {5, "F"}, {6, "1"}, {8, "20250110"}}), 0);
  EXPECT_EQ(g.rod.n, 1);
  EXPECT_EQ(g.nerr, 1);
  EXPECT_EQ(err(), "zdatard 0170 (in/T.TXT:2) 受注オーダNo(" + number +
                       ") (254)\r\nファイル(in/T.TXT:2)の受注オーダNo(" + number +
                       ")が長すぎます(254バイトまで)\r\n");
}

}  // namespace
