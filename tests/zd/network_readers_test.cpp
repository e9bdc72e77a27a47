// Supply network readers: supply-shop info and periods (FRSHOP.TXT), use-shop
// info, supply masters, periods and order-number entries (FROMTOM.TXT), and
// transport masters (YUSOM.TXT).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "zd/zdrdsub.h"
#include "zdworld.h"

namespace {

// Feeds the FRSHOP, FROMTOM and YUSOM row readers one row at a time, against two items and a
// factory, a warehouse and a vendor. An accepted row returns the index of the period or entry it
// stored. A rejected row returns 0, which is also the first index, so a test that expects 0 also
// needs a table count, a link or an error report to tell the two apart.
class Network : public World {
 protected:
  int a = -1, b = -1, fac = -1, whs = -1, ven = -1;
  // World::SetUp() has to run first, because the masters are added to the world it prepares. V
  // gets calendar 0 where F has kWk, so a test can tell from which shop a lead-time calendar was
  // taken.
  void SetUp() override {
    World::SetUp();
    a = add_item("A");
    b = add_item("B");
    fac = add_shop("F", 1);
    whs = add_shop("W", 2);
    ven = add_shop("V", 3, 0);
  }
  // Text rows list the columns from 1 on, separated by |, and may stop early. In
  // "A||F|20250201|20250505" column 3 is the shop, 4 the start day and 5 the end day.
  int frshop(const std::string& text) {
    Row r(23, text);
    return zadFRSHOP01(g, r.f());
  }
  // Takes 1-based column numbers instead, which keeps a row readable when the columns of interest
  // lie far to the right, such as 17 to 19.
  int frshop(std::initializer_list<std::pair<int, const char*>> cols) {
    Row r(23, cols);
    return zadFRSHOP01(g, r.f());
  }
  // Column 1 chooses what the row adds: 1 a period in g.dlm2, 2 an order-number entry in g.dlm3.
  // Column 4 is the use shop and column 5 the supply shop.
  int fromtom(const std::string& text) {
    Row r(23, text);
    return zadFROMTOM01(g, r.f());
  }
  // Column 1 is the destination shop and column 2 the source shop.
  int yusom(const std::string& text) {
    Row r(13, text);
    return zadYUSOM01(g, r.f());
  }
};

// Two rows for the same item and shop share one g.fsh record and add two g.fsh2 periods, so three
// rows leave g.fsh.n at 2. New records go to the head of their chain: the shop's chain starts at 1
// and leads to 0, and so does the period chain of A at F.
TEST_F(Network, SupplyShopInfoGathersItsPeriodsAndHangsFromItemAndShop) {
  EXPECT_EQ(frshop("A||F|20241201|20250131|0|2|3|0.5|1|2|1|4|5|10|3|0|7|1"), 0);
  EXPECT_EQ(frshop("A||F|20250201|20250505"), 1);
  EXPECT_EQ(frshop("B||F"), 2);
  EXPECT_EQ(g.nerr, 0);
  ASSERT_EQ(g.fsh.n, 2);
  EXPECT_EQ(g.itm[a].topfsh, 0);
  EXPECT_EQ(g.shm[fac].topfsh, 1);
  EXPECT_EQ(g.fsh[1].nextshm, 0);
  EXPECT_EQ(g.fsh[0].topfsh2, 1);
  EXPECT_EQ(g.fsh2[1].next, 0);
  const Fsh2& p = g.fsh2[0];
  EXPECT_EQ(p.bgn, 0);  // before the horizon: the plan's first day
  EXPECT_EQ(p.end, day(2025, 1, 31));
  EXPECT_DOUBLE_EQ(p.badr, 2);
  EXPECT_DOUBLE_EQ(p.stdlt, 3);
  EXPECT_EQ(p.lt_kind, 1);
  // Lead-time kind 1 counts on the shop's own calendar, here F's kWk; kind 0 would give calendar
  // 0.
  EXPECT_EQ(p.lt_clm, kWk);
  EXPECT_EQ(p.kodate_kind, 2);
  EXPECT_EQ(p.lt_rnd, 1);
  EXPECT_DOUBLE_EQ(p.unit, 10);
  EXPECT_EQ(p.fwddays, 3);
  EXPECT_EQ(g.fsh2[1].lt_kind, 1);  // defaults
  EXPECT_DOUBLE_EQ(g.fsh2[1].unit, 1);
  EXPECT_EQ(g.fsh2[1].kodate_kind, 1);
  EXPECT_EQ(g.fsh2[1].end, kEnd);
}

// The period that holds the base day is given in the middle row, so neither "first row wins" nor
// "last row wins" could produce priority 9 and split flag 1.
TEST_F(Network, PriorityComesFromThePeriodHoldingTheBaseDayInAnyOrder) {
  frshop({{1, "A"}, {3, "F"}, {4, "20250110"}, {5, "20250505"}, {17, "0"}, {18, "5"}});
  frshop({{1, "A"}, {3, "F"}, {4, "20250101"}, {5, "20250109"}, {17, "1"}, {18, "9"}});
  frshop({{1, "A"}, {3, "F"}, {4, "20241201"}, {5, "20241231"}, {17, "0"}, {18, "3"}});
  EXPECT_EQ(g.fsh[0].prio, 9);
  EXPECT_EQ(g.fsh[0].daysplit, 1);
}

// Both codes are looked up before the row is rejected, so one pass over the input shows the user
// both errors.
TEST_F(Network, UnknownCodesAreAllReportedAndTheRowRejected) {
  EXPECT_EQ(frshop("X||Y"), 0);
  EXPECT_EQ(g.nerr, 2);
  EXPECT_EQ(g.fsh.n, 0);
  EXPECT_TRUE(reported("zdatardfrs 0010 (in/T.TXT:2) (X)\r\n"));
  EXPECT_TRUE(reported("zdatardfrs 0020 (in/T.TXT:2) (Y)\r\n"));
}

TEST_F(Network, PeriodsOutsideTheHorizonOrInvertedAreStillStored) {
  frshop("A||F|20250601|20250701");
  EXPECT_EQ(g.nerr, 0);  // a warning only
  EXPECT_TRUE(reported("zdatardfrs 0030 (in/T.TXT:2) (20250601) (20250701)\r\n"));
  // A start after the horizon is stored as the day just past the plan, so the period covers no
  // plan day although it stays in the table.
  EXPECT_EQ(g.fsh2[0].bgn, kEnd + 1);
  frshop("A||F|20250201|20250101");
  EXPECT_EQ(g.nerr, 1);
  EXPECT_TRUE(reported("zdatardfrs 0040 (in/T.TXT:2) (20250201) (20250101)\r\n"));
  // Unlike the supply master reader, this one keeps an inverted period too, in addition to
  // counting the error.
  EXPECT_EQ(g.fsh2.n, 2);
}

TEST_F(Network, OldPeriodEndIsBeforeTheHorizonNotTheWholePlan) {
  // 2023 lies before the years of the day table; the period must not turn
  // into one that lasts to the end of the plan.
  frshop("A||F|20230101|20231231");
  EXPECT_TRUE(reported("zdatardfrs 0030 (in/T.TXT:2) (20230101) (20231231)\r\n"));
  // The sign is what matters here: a negative end means that the period was over before day 0.
  EXPECT_LT(g.fsh2[0].end, 0);
}

TEST_F(Network, DefectRateOfHundredIsCountedAndKept) {
  frshop("A||F|||0|100");
  EXPECT_EQ(g.nerr, 1);
  EXPECT_TRUE(reported("zdatardfrs 0050 (in/T.TXT:2) (100)\r\n"));
  EXPECT_EQ(g.fsh2.n, 1);
}

// Column 19 is 1 in both rows; the shop kind alone decides whether it survives, so F (kind 1) ends
// with 0 and W (kind 2) with 1.
TEST_F(Network, InOutOnlyKindIsKeptOnlyAtWarehouses) {
  frshop({{1, "A"}, {3, "F"}, {19, "1"}});
  frshop({{1, "A"}, {3, "W"}, {19, "1"}});
  EXPECT_EQ(g.fsh2[0].inout, 0);
  EXPECT_EQ(g.fsh2[1].inout, 1);
}

TEST_F(Network, CalendarDaysLeadTimeAndZeroUnitQuantity) {
  frshop("A||F|||||||0|||||0");
  EXPECT_EQ(g.fsh2[0].lt_clm, 0);
  EXPECT_DOUBLE_EQ(g.fsh2[0].unit, 0);  // reported by the parser, kept
  EXPECT_EQ(g.nerr, 1);
  EXPECT_TRUE(reported("zdatard 0060 (in/T.TXT:2) 単位個数(0) (1e-05)\r\n"));
}

// One row creates the use-shop info, the supply master and its first period. The supply master
// links both ways: it holds the indexes of its supply-shop and use-shop info, and each of those
// has it at the head of its chain.
TEST_F(Network, SupplyMasterPeriodBuildsUseShopInfoAndChains) {
  frshop("A||V");
  EXPECT_EQ(fromtom("1|A||F|V||||3|0|2|20250101|20250331"), 0);
  EXPECT_EQ(g.nerr, 0);
  ASSERT_EQ(g.tsh.n, 1);
  ASSERT_EQ(g.dlm.n, 1);
  EXPECT_EQ(g.itm[a].toptsh, 0);
  EXPECT_EQ(g.shm[fac].toptsh, 0);
  EXPECT_EQ(g.fsh[0].topdlm, 0);
  EXPECT_EQ(g.tsh[0].topdlm, 0);
  EXPECT_EQ(g.dlm[0].fsh, 0);
  EXPECT_EQ(g.dlm[0].tsh, 0);
  EXPECT_EQ(g.dlm[0].topdlm2, 0);
  const Dlm2& p = g.dlm2[0];
  EXPECT_DOUBLE_EQ(p.t.ratio, 100);  // empty ratio
  EXPECT_EQ(p.t.rcvlt, 3);
  EXPECT_EQ(p.t.rcvlt_kind, 2);
  // Receiving lead-time kind 2 takes the calendar of F, where the goods arrive. V's calendar is 0,
  // so a mix-up of the two shops would show.
  EXPECT_EQ(p.t.rcvlt_clm, kWk);  // the use shop's calendar
  EXPECT_EQ(p.bgn, day(2025, 1, 1));
  EXPECT_EQ(p.end, day(2025, 3, 31));
  // A second period of the same pair joins the same supply master.
  EXPECT_EQ(fromtom("1|A||F|V|50|||||0|20250401"), 1);
  EXPECT_EQ(g.dlm.n, 1);
  EXPECT_EQ(g.dlm[0].topdlm2, 1);
  EXPECT_EQ(g.dlm2[1].next, 0);
  EXPECT_EQ(g.dlm2[1].t.rcvlt_clm, 0);
}

// The supply shop must already supply the item according to FRSHOP, so those rows have to be read
// first. The check comes before the use-shop info is created, which leaves g.tsh empty as well.
TEST_F(Network, SupplyMasterNeedsSupplyShopInfo) {
  EXPECT_EQ(fromtom("1|A||F|V"), 0);
  EXPECT_TRUE(reported("zdatardfro 0060 (in/T.TXT:2) (A) (V)\r\n"));
  EXPECT_EQ(g.tsh.n, 0);
  EXPECT_EQ(g.dlm.n, 0);
}

TEST_F(Network, VendorCannotBeTheUseShop) {
  frshop("A||F");
  EXPECT_EQ(fromtom("1|A||V|F"), 0);
  EXPECT_TRUE(reported("zdatardfro 0090 (in/T.TXT:2) (V)\r\n"));
  EXPECT_EQ(g.tsh.n, 0);
}

TEST_F(Network, UnknownCodesOfSupplyMasterAreAllReported) {
  EXPECT_EQ(fromtom("1|X||Y|Z"), 0);
  EXPECT_EQ(g.nerr, 3);
  EXPECT_TRUE(reported("zdatardfro 0010 (in/T.TXT:2) (X)\r\n"));
  EXPECT_TRUE(reported("zdatardfro 0020 (in/T.TXT:2) (Y)\r\n"));
  EXPECT_TRUE(reported("zdatardfro 0030 (in/T.TXT:2) (Z)\r\n"));
}

// Column 17 must agree across the periods of one supply master. The report gives the new value
// first and the earlier one second, and the rejected period is not linked: the chain still starts
// at 0.
TEST_F(Network, PeriodKindsMustMatchTheEarlierPeriod) {
  frshop("A||V");
  fromtom("1|A||F|V||||||||20250131||||0");
  EXPECT_EQ(fromtom("1|A||F|V|||||||20250201|||||1"), 0);
  EXPECT_EQ(g.nerr, 1);
  EXPECT_TRUE(reported("zdatardfro 0120 (in/T.TXT:2) (1) (0)\r\n"));
  EXPECT_TRUE(reported("前の期間別情報のロット分割フラグ(0)と異なります"));
  EXPECT_EQ(g.dlm2.n, 1);
  EXPECT_EQ(g.dlm[0].topdlm2, 0);
}

// The kind in column 16 is shared by the supply masters of one use-shop info, so the row for W is
// checked against the period already stored for V. The new supply master must not be registered
// until its period has passed, or later code walking the chain would meet one without periods.
TEST_F(Network, RejectedFirstPeriodLeavesNoSupplyMasterBehind) {
  frshop("A||V");
  frshop("A||W");
  fromtom("1|A||F|V||||||||||0|1");
  // A second supply shop of the same use-shop info with another 配分種別.
  EXPECT_EQ(fromtom("1|A||F|W||||||||||0|0"), 0);
  EXPECT_TRUE(reported("zdatardfro 0110 (in/T.TXT:2) (0) (1)\r\n"));
  EXPECT_TRUE(reported("同一使用ショップ情報の配分種別(1)と異なります"));
  EXPECT_EQ(g.dlm.n, 1);  // no unlinked supply master
  EXPECT_EQ(g.tsh[0].topdlm, 0);
  EXPECT_EQ(g.dlm[0].nexttsh, -1);
  // The same supply shop later with matching kinds gets its supply master.
  EXPECT_EQ(fromtom("1|A||F|W||||||||||0|1"), 1);
  EXPECT_EQ(g.dlm.n, 2);
  EXPECT_EQ(g.tsh[0].topdlm, 1);
  EXPECT_EQ(g.dlm[1].nexttsh, 0);
}

// A period outside the horizon gives a warning that leaves g.nerr alone, while an inverted one
// counts as an error. Neither is stored.
TEST_F(Network, PeriodOutsideTheHorizonIsRejectedWithAWarning) {
  frshop("A||V");
  EXPECT_EQ(fromtom("1|A||F|V|||||||20250601|20250701"), 0);
  EXPECT_EQ(g.nerr, 0);
  EXPECT_TRUE(reported("zdatardfro 0070 (in/T.TXT:2) (20250601) (20250701)\r\n"));
  EXPECT_EQ(g.dlm.n, 0);
  EXPECT_EQ(g.tsh.n, 1);  // the use-shop info stays
  EXPECT_EQ(fromtom("1|A||F|V|||||||20250201|20250101"), 0);
  EXPECT_EQ(g.nerr, 1);
  EXPECT_TRUE(reported("zdatardfro 0080 (in/T.TXT:2) (20250201) (20250101)\r\n"));
}

TEST_F(Network, ReceivingLeadTimeKindOneCountsCalendarDays) {
  frshop("A||V");
  EXPECT_EQ(fromtom("1|A||F|V||||||1"), 0);
  EXPECT_EQ(g.nerr, 1);
  EXPECT_TRUE(reported("zdatardfro 0040 (in/T.TXT:2) (1)\r\n"));
  EXPECT_EQ(g.dlm2.n, 1);
  EXPECT_EQ(g.dlm2[0].t.rcvlt_clm, 0);
}

// The entry registers its number before an order carries it: kind and pos stay -1 and nosup is 1.
// A second entry with the same number reuses the g.odm record. Entries chain from topdlm3, apart
// from the periods of topdlm2, which stays -1 here.
TEST_F(Network, OrderNumberEntryRegistersTheNumber) {
  frshop("A||V");
  EXPECT_EQ(fromtom("2|A||F|V|30|||||||20250101|N1"), 0);
  EXPECT_EQ(fromtom("2|A||F|V|70||||||||N1"), 1);  // the same number again
  EXPECT_EQ(g.nerr, 0);
  ASSERT_EQ(g.odm.n, 1);
  EXPECT_STREQ(g.odm[0].code, "N1");
  EXPECT_EQ(g.odm[0].kind, -1);
  EXPECT_EQ(g.odm[0].pos, -1);
  EXPECT_EQ(g.odm[0].prio, 9999999);
  EXPECT_EQ(g.odm[0].nosup, 1);
  EXPECT_EQ(g.dlm.n, 1);
  EXPECT_EQ(g.dlm[0].topdlm2, -1);
  EXPECT_EQ(g.dlm[0].topdlm3, 1);
  EXPECT_EQ(g.dlm3[1].next, 0);
  EXPECT_DOUBLE_EQ(g.dlm3[0].t.ratio, 30);
}

TEST_F(Network, MissingSettingKindAddsNothing) {
  frshop("A||V");
  EXPECT_EQ(fromtom("|A||F|V"), 0);
  EXPECT_EQ(g.nerr, 1);
  EXPECT_TRUE(reported("zdatard 0010 (in/T.TXT:2) 供給マスタ 設定種別()\r\n"));
  EXPECT_EQ(g.dlm.n, 0);
}

// Periods of one destination and source pair share a g.tpm record, so three rows give two records.
// Each record hangs in two chains, one per role: V is the source of both and heads a chain of 1
// then 0, while F and W each have one as destination.
TEST_F(Network, TransportMasterGathersPeriodsOfOneShopPair) {
  EXPECT_EQ(yusom("F|V|2||3|5||2|20250101|20250228"), 0);
  EXPECT_EQ(yusom("F|V|4||2|||0|20250301"), 1);
  EXPECT_EQ(yusom("W|V|1"), 2);
  EXPECT_EQ(g.nerr, 0);
  ASSERT_EQ(g.tpm.n, 2);
  EXPECT_EQ(g.shm[ven].toptpm_src, 1);
  EXPECT_EQ(g.tpm[1].nextsrc, 0);
  EXPECT_EQ(g.shm[fac].toptpm_dst, 0);
  EXPECT_EQ(g.shm[whs].toptpm_dst, 1);
  EXPECT_EQ(g.tpm[0].toptpm2, 1);
  EXPECT_EQ(g.tpm2[1].next, 0);
  EXPECT_EQ(g.tpm2[0].trlt_clm, 0);  // kind 3: the source shop's calendar (V's is 0)
  EXPECT_EQ(g.tpm2[0].purlt_clm, kWk);
  EXPECT_EQ(g.tpm2[1].trlt_clm, kWk);  // kind 2: the destination's
}

// Kind 1 in column 5 and kind 3 in column 8 each leave their calendar at -1 and add one to the CHK
// count, which makes 2; the period is still stored.
TEST_F(Network, TransportKindsWithoutCalendar) {
  EXPECT_EQ(yusom("V|F|2||1|||3"), 0);
  EXPECT_EQ(g.tpm2[0].trlt_clm, -1);
  EXPECT_EQ(g.tpm2[0].purlt_clm, -1);
  EXPECT_EQ(g.nerr, 0);  // CHK reports only
  EXPECT_EQ(zvrn_chkcount(), 2);
}

TEST_F(Network, TransportRowsRejected) {
  EXPECT_EQ(yusom("X|Y"), 0);
  EXPECT_EQ(g.nerr, 2);
  EXPECT_TRUE(reported("zdatardyus 0010 (in/T.TXT:2) (X)\r\n"));
  EXPECT_TRUE(reported("zdatardyus 0020 (in/T.TXT:2) (Y)\r\n"));
  EXPECT_EQ(yusom("F|V||||||||20241130"), 0);
  EXPECT_EQ(g.nerr, 2);
  EXPECT_TRUE(reported("zdatardyus 0030 (in/T.TXT:2) () (20241130)\r\n"));
  EXPECT_EQ(yusom("F|V|||||||20250301|20250201"), 0);
  EXPECT_EQ(g.nerr, 3);
  EXPECT_EQ(g.tpm.n, 0);
}

}  // namespace

// Read as a file, a use-shop info is found again by the file's own index of
// the infos it makes: one item to thirty use shops, each pair on three rows,
// gives thirty infos and masters, each master with its three periods, each
// info of its own shop.
TEST_F(Network, FileRowsOfOnePairShareTheirUseShopInfo) {
  frshop("A||F");
  std::vector<int> shops;
  for (int i = 0; i < 30; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "W%d", i);
    shops.push_back(add_shop(code, 2));
  }
  std::string text = "!V01\n";
  const char* days[][2] = {{"20250101", "20250131"}, {"20250201", "20250228"}, {"20250301", ""}};
  for (const auto& period : days) {
    for (int i = 0; i < 30; ++i) {
      char line[128];  // 23 fields
      std::snprintf(line, sizeof line, "1\tA\t\tW%d\tF\t\t\t\t\t\t\t%s\t%s\t\t\t\t\t\t\t\t\t\t\n",
                    i, period[0], period[1]);
      text += line;
    }
  }
  std::filesystem::create_directories("in");
  write_file("in/FROMTOM.TXT", text);
  g.sys.indir = "in";
  ASSERT_EQ(zrdFROMTOM01(g, "FROMTOM.TXT"), 30);  // the masters
  EXPECT_EQ(g.nerr, 0);
  ASSERT_EQ(g.tsh.n, 30);
  ASSERT_EQ(g.dlm.n, 30);
  for (int m = 0; m < g.dlm.n; ++m) {
    const Dlm& d = g.dlm[m];
    EXPECT_EQ(g.tsh[d.tsh].shm, shops[m]);
    EXPECT_EQ(g.tsh[d.tsh].topdlm, m);
    int periods = 0;
    for (int p = d.topdlm2; p != -1; p = g.dlm2[p].next) ++periods;
    EXPECT_EQ(periods, 3);
  }
}
