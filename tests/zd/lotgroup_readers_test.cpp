// Lot-grouping rules (MATOME.TXT, FTMATOME.TXT), safety stock (SAFETY.TXT)
// and the group masters (GROUPM.TXT, GRPITEM.TXT, GRPSHOP.TXT, GRPDTL.TXT).
#include "zdworld.h"

namespace {

// Feeds single rows to the add functions and checks the records and links they leave behind. Rules
// first builds a small supply network, since a production rule hangs from a supply-shop info, a
// receiving rule from a supply master, and safety stock from either kind of shop info. Groups
// needs just items and shops; its group codes come before the members that name them. Rows pile up
// in g during a test, so indexes and error counts depend on the order of calls. An add function
// returns the new record's index but also 0 for a refused row, so table sizes are checked as well.
class Rules : public World {
 protected:
  int a = -1, b = -1, fac = -1, whs = -1, ven = -1;
  void SetUp() override {
    World::SetUp();
    a = add_item("A");
    b = add_item("B");
    fac = add_shop("F", 1);
    whs = add_shop("W", 2);
    ven = add_shop("V", 3, 0);
    // A is made at F and stocked at W from F; B is bought from V for F.
    for (const char* row : {"A||F", "A||W", "B||V"}) {
      Row r(23, row);
      ASSERT_GE(zadFRSHOP01(g, r.f()), 0);
    }
    for (const char* row : {"1|A||W|F", "1|B||F|V"}) {
      // A supply master links a supply-shop info with a use-shop info, so the supply-shop rows go
      // in first.
      Row r(23, row);
      ASSERT_GE(zadFROMTOM01(g, r.f()), 0);
    }
    ASSERT_EQ(g.nerr, 0);
  }
  template <class Fn>
  int add(Fn fn, int n, std::initializer_list<std::pair<int, const char*>> cols) {
    Row r(n, cols);
    return fn(g, r.f());
  }
  int matome(std::initializer_list<std::pair<int, const char*>> c) {
    return add(zadMATOME01, 19, c);
  }
  int ftmatome(std::initializer_list<std::pair<int, const char*>> c) {
    return add(zadFTMATOME01, 20, c);
  }
  int safety(std::initializer_list<std::pair<int, const char*>> c) {
    return add(zadSAFETY01, 10, c);
  }
  // The last argument 0 makes a missing info return -1 without a report, so these lookups leave
  // g.nerr alone.
  int fsh(int item, int shop) { return zdGetFsh(g, item, shop, "", 0); }
  int tsh(int item, int shop) { return zdGetTsh(g, item, shop, "", 0); }
};

TEST_F(Rules, ProductionRulesShareOneHeadPerSupplyShopInfo) {
  EXPECT_EQ(matome({{1, "A"},
                    {3, "F"},
                    {5, "20250131"},
                    {6, "5"},
                    {8, "10"},
                    {9, "20"},
                    {10, "100"},
                    {11, "M"},
                    {12, "25"},
                    {13, "1"},
                    {16, "1"}}),
            0);
  // The 1 is the index of the rule in fls2; the head in fls belongs to the supply-shop info and is
  // shared by both rows.
  EXPECT_EQ(matome({{1, "A"}, {3, "F"}, {4, "20250201"}, {7, "0"}, {11, "W"}, {12, "3"}}), 1);
  EXPECT_EQ(g.nerr, 0);
  ASSERT_EQ(g.fls.n, 1);
  const int ifsh = fsh(a, fac);
  EXPECT_EQ(g.fsh[ifsh].fls, 0);
  EXPECT_EQ(g.fls[0].fsh, ifsh);
  EXPECT_EQ(g.fls[0].topfls2, 1);  // the later row first
  EXPECT_EQ(g.fls2[1].next, 0);
  const LotRule& r = g.fls2[0];
  EXPECT_EQ(r.head, 0);
  EXPECT_EQ(r.lotdays, 5);
  // Column 7 is missing in the first row and gives the default day kind 1 with calendar kWk; the
  // second row's 0 gives calendar 0.
  EXPECT_EQ(r.day_typ, 1);
  EXPECT_EQ(r.day_clm, kWk);
  EXPECT_DOUBLE_EQ(r.lotsize, 10);
  EXPECT_DOUBLE_EQ(r.lotmin, 20);
  EXPECT_DOUBLE_EQ(r.lotmax, 100);
  EXPECT_EQ(r.base_typ, 1);
  EXPECT_EQ(r.base_day, 25);
  EXPECT_EQ(r.tehai_typ, 1);
  EXPECT_EQ(r.eqsplit, 1);
  EXPECT_EQ(g.fls2[1].base_typ, 3);
  EXPECT_EQ(g.fls2[1].base_day, 3);
  EXPECT_EQ(g.fls2[1].day_clm, 0);
}

struct BaseCase {
  const char* name;
  const char* type;
  const char* day;
  bool added;
  int base_typ, base_day;
  const char* report;
};

// The types M, J, W and R become 1, 2, 3 and 4, and an empty type 0. With J or no type the given 9
// is dropped and day 0 stored. A bad day is reported but the rule stays, even with 8 as the
// weekday, while an unknown type drops the row.
const BaseCase kBaseCases[] = {
    {"none", "", "9", true, 0, 0, ""},
    {"J ignores the day", "J", "9", true, 2, 0, ""},
    {"R", "R", "", true, 4, 0, ""},
    {"M without day is kept with day 0", "M", "", true, 1, 0,
     "zdatard 0010 (in/T.TXT:2) ロットまとめ基準日()\r\n"},
    {"W beyond Sunday", "W", "8", true, 3, 8,
     "zdatard 0030 (in/T.TXT:2) ロットまとめ基準日(8) (1..7)\r\n"},
    {"lower case", "m", "1", false, 0, 0, "zdatardmat 0050 (in/T.TXT:2) (A) (F) (m)\r\n"},
    {"doubled", "MM", "1", false, 0, 0, "zdatardmat 0050 (in/T.TXT:2) (A) (F) (MM)\r\n"},
};

TEST_F(Rules, BaseDateTypes) {
  for (const BaseCase& k : kBaseCases) {
    SCOPED_TRACE(k.name);
    const int before = g.fls2.n;
    matome({{1, "A"}, {3, "F"}, {11, k.type}, {12, k.day}});
    ASSERT_EQ(g.fls2.n - before, k.added ? 1 : 0);
    if (k.added) {
      EXPECT_EQ(g.fls2[before].base_typ, k.base_typ);
      EXPECT_EQ(g.fls2[before].base_day, k.base_day);
    }
    if (k.report[0] != '\0') {
      EXPECT_TRUE(reported(k.report));
    }
  }
  EXPECT_EQ(g.fls.n, 1);  // the head stays after the rejected rows
}

TEST_F(Rules, ProductionRuleRejections) {
  EXPECT_EQ(matome({{1, "X"}, {3, "Y"}}), 0);
  // Item and shop are both looked up before the row is refused, so one row can report two unknown
  // codes.
  EXPECT_EQ(g.nerr, 2);
  EXPECT_TRUE(reported("zdatardmat 0010 (in/T.TXT:2) (X)\r\n"));
  EXPECT_TRUE(reported("zdatardmat 0020 (in/T.TXT:2) (Y)\r\n"));
  EXPECT_EQ(matome({{1, "B"}, {3, "F"}}), 0);  // B is not made at F
  EXPECT_TRUE(reported("zdatard 0110 製造ロットまとめ (in/T.TXT:2) (B) (F)\r\n"));
  EXPECT_EQ(matome({{1, "A"}, {3, "F"}, {4, "20250601"}}), 0);
  EXPECT_TRUE(reported("zdatardmat 0030 (in/T.TXT:2) (20250601) ()\r\n"));
  // Four reports are written by now but three are counted, so a report does not always raise
  // g.nerr.
  EXPECT_EQ(g.nerr, 3);
  EXPECT_EQ(matome({{1, "A"}, {3, "F"}, {4, "20250301"}, {5, "20250201"}}), 0);
  EXPECT_TRUE(reported("zdatardmat 0040 (in/T.TXT:2) (20250301) (20250201)\r\n"));
  // These refusals come before a head is made; an unknown base type is found after that, as the
  // remaining head in BaseDateTypes shows.
  EXPECT_EQ(g.fls.n, 0);
  EXPECT_EQ(g.nerr, 4);
}

TEST_F(Rules, ReceivingRulesHangFromTheSupplyMaster) {
  EXPECT_EQ(ftmatome({{1, "A"}, {3, "W"}, {4, "F"}, {7, "3"}, {12, "R"}}), 0);
  EXPECT_EQ(g.nerr, 0);
  // The supply master is found by the pair of infos, supply side first: A at F, then A at W.
  const int idlm = zdGetDlm(g, fsh(a, fac), tsh(a, whs), "", 0);
  ASSERT_GE(idlm, 0);
  EXPECT_EQ(g.dlm[idlm].dls, 0);
  EXPECT_EQ(g.dls[0].dlm, idlm);
  EXPECT_EQ(g.dls[0].topdls2, 0);
  EXPECT_EQ(g.dls2[0].day_typ, 2);
  EXPECT_EQ(g.dls2[0].day_clm, kWk);  // the use shop's calendar
  EXPECT_EQ(g.dls2[0].base_typ, 4);
  // Day kind 1 has no calendar in a receiving rule.
  EXPECT_EQ(ftmatome({{1, "A"}, {3, "W"}, {4, "F"}, {8, "1"}}), 1);
  EXPECT_EQ(g.dls2[1].day_clm, -1);
  // The missing calendar is a CHK and no refusal: the rule stays, with -1 as its calendar.
  EXPECT_EQ(zvrn_chkcount(), 1);
  EXPECT_EQ(g.dls.n, 1);
}

TEST_F(Rules, ReceivingRuleNeedsBothInfosAndTheSupplyMaster) {
  // B is supplied by V and used at F, so it lacks both a use-shop info at W and a supply-shop info
  // at F, and both are reported.
  EXPECT_EQ(ftmatome({{1, "B"}, {3, "W"}, {4, "F"}}), 0);
  EXPECT_EQ(g.nerr, 2);
  EXPECT_TRUE(reported("zdatardftm 0040 (in/T.TXT:2) (B) (W)\r\n"));
  EXPECT_TRUE(reported("zdatardftm 0050 (in/T.TXT:2) (B) (F)\r\n"));
  // A at W and at F both exist, but nothing supplies W from W.
  EXPECT_EQ(ftmatome({{1, "A"}, {3, "W"}, {4, "W"}}), 0);
  EXPECT_TRUE(reported("zdatard 0130 入荷ロットまとめ (in/T.TXT:2) (A) (W) (W)\r\n"));
  EXPECT_EQ(ftmatome({{1, "A"}, {3, "W"}, {4, "F"}, {12, "X"}}), 0);
  EXPECT_TRUE(reported("zdatardftm 0080 (in/T.TXT:2) (A) (W) (F) (X)\r\n"));
  // The head was made before the type X was refused, so it stays without a rule.
  EXPECT_EQ(g.dls.n, 1);
  EXPECT_EQ(g.dls2.n, 0);
}

TEST_F(Rules, SafetyStockPrefersTheUseShopInfo) {
  // A has both a use-shop and a supply-shop info at W.
  EXPECT_EQ(safety({{1, "1"}, {2, "A"}, {4, "W"}, {5, "10"}, {6, "2"}, {7, "1"}}), 0);
  EXPECT_EQ(g.saf[0].tsh, tsh(a, whs));
  EXPECT_EQ(g.saf[0].fsh, -1);
  EXPECT_EQ(g.tsh[tsh(a, whs)].saf, 0);
  EXPECT_EQ(g.fsh[fsh(a, whs)].saf, -1);
  EXPECT_EQ(g.saf[0].shift_clm, kWk);
  // At F item A has a supply-shop info and no use-shop info, so the stock hangs from that.
  EXPECT_EQ(safety({{1, "2"}, {2, "A"}, {4, "F"}, {5, "4"}}), 1);
  EXPECT_EQ(g.fsh[fsh(a, fac)].saf, 1);
  EXPECT_EQ(g.saf[1].tsh, -1);
  EXPECT_EQ(g.saf[1].shift_clm, 0);
  // The later row for the same item and shop is the one in effect.
  EXPECT_EQ(safety({{1, "1"}, {2, "A"}, {4, "W"}, {5, "20"}}), 2);
  // Record 0 stays in the table, but the info now points at record 2.
  EXPECT_EQ(g.tsh[tsh(a, whs)].saf, 2);
  EXPECT_EQ(g.nerr, 0);
}

TEST_F(Rules, SafetyStockRowsSkippedOrRejected) {
  EXPECT_EQ(safety({{1, "1"}, {2, "X"}, {4, "Y"}, {5, "0"}}), 0);  // no stock: nothing checked
  EXPECT_EQ(g.nerr, 0);
  EXPECT_EQ(safety({{1, "1"}, {2, "X"}, {4, "Y"}, {5, "1"}}), 0);
  EXPECT_EQ(g.nerr, 2);
  EXPECT_EQ(safety({{1, "1"}, {2, "B"}, {4, "W"}, {5, "1"}}), 0);
  EXPECT_TRUE(reported("zdatardsaf 0030 (in/T.TXT:2) (B)+ (W)\r\n"));
  EXPECT_EQ(safety({{2, "A"}, {4, "F"}, {5, "1"}}), 0);  // method missing: kept, reported
  EXPECT_TRUE(reported("zdatard 0010 (in/T.TXT:2) 安全在庫補充方式()\r\n"));
  EXPECT_EQ(g.saf.n, 1);
  EXPECT_EQ(g.nerr, 4);
}

// Group membership needs an item, a shop and a group code but no supply data, so this world has
// none.
class Groups : public World {
 protected:
  int a = -1, b = -1, fac = -1, whs = -1;
  void SetUp() override {
    World::SetUp();
    a = add_item("A");
    b = add_item("B");
    fac = add_shop("F", 1);
    whs = add_shop("W", 2);
  }
  template <class Fn>
  int add(Fn fn, int n, std::initializer_list<std::pair<int, const char*>> cols) {
    Row r(n, cols);
    return fn(g, r.f());
  }
};

TEST_F(Groups, GroupCodesAreUnique) {
  EXPECT_EQ(add(zadGROUPM01, 7, {{1, "G1"}, {2, "9"}, {3, "1"}, {4, "1"}}), 0);
  EXPECT_EQ(add(zadGROUPM01, 7, {{1, "G2"}}), 1);
  EXPECT_EQ(add(zadGROUPM01, 7, {{1, "G1"}, {2, "0"}}), 0);
  EXPECT_EQ(g.nerr, 1);
  EXPECT_TRUE(reported("zdatardgro 0010 (in/T.TXT:2) (G1)\r\n"));
  // The second G1 is refused as a whole: the kind stays 9 from the first row instead of becoming
  // 0.
  ASSERT_EQ(g.grm.n, 2);
  EXPECT_STREQ(g.grm[0].code, "G1");
  EXPECT_EQ(g.grm[0].kind, 9);
  EXPECT_EQ(g.grm[0].loadkind, 1);
  EXPECT_EQ(g.grm[1].loadkind, 0);
}

TEST_F(Groups, ItemAndShopMembers) {
  add(zadGROUPM01, 7, {{1, "G1"}, {3, "1"}});
  add(zadGROUPM01, 7, {{1, "G0"}, {3, "0"}});
  EXPECT_EQ(add(zadGRPITEM01, 7, {{1, "A"}, {3, "G1"}, {4, "5"}}), 0);
  EXPECT_EQ(add(zadGRPITEM01, 7, {{1, "A"}, {3, "G0"}}), 1);
  EXPECT_EQ(g.igm[1].prio, 9999999);
  EXPECT_EQ(add(zadGRPITEM01, 7, {{1, "A"}, {3, "G1"}}), 0);
  EXPECT_TRUE(reported("zdatardgri 0030 (in/T.TXT:2) (A) (G1)\r\n"));
  EXPECT_EQ(chain(g.igm, g.itm[a].topigm, [](const Igm& m) { return m.nextitm; }),
            (std::vector<int>{1, 0}));
  EXPECT_EQ(g.grm[0].topigm, 0);
  // A group with load allocation kind 0 needs each shop's priority.
  EXPECT_EQ(add(zadGRPSHOP01, 6, {{1, "F"}, {2, "G0"}}), 0);
  EXPECT_TRUE(reported("zdatard 0010 (in/T.TXT:2) 優先度()\r\n"));
  EXPECT_EQ(add(zadGRPSHOP01, 6, {{1, "F"}, {2, "G1"}}), 1);
  EXPECT_EQ(g.sgm[1].prio, 9999999);
  EXPECT_EQ(add(zadGRPSHOP01, 6, {{1, "F"}, {2, "G1"}, {3, "1"}}), 0);
  EXPECT_TRUE(reported("zdatardgrs 0030 (in/T.TXT:2) (F) (G1)\r\n"));
  EXPECT_EQ(g.shm[fac].topsgm, 1);
  // The F row in G0 was kept in spite of its missing priority, so the duplicate is the only one of
  // the three not stored.
  EXPECT_EQ(g.sgm.n, 2);
  EXPECT_EQ(g.nerr, 3);
}

TEST_F(Groups, ItemShopMembersCreateMissingMembers) {
  add(zadGROUPM01, 7, {{1, "G1"}, {3, "1"}});
  EXPECT_EQ(add(zadGRPDTL01, 8, {{1, "B"}, {3, "W"}, {4, "G1"}, {5, "3"}}), 0);
  EXPECT_EQ(g.nerr, 0);
  ASSERT_EQ(g.igm.n, 1);
  ASSERT_EQ(g.sgm.n, 1);
  // Members created on the way get 9999999, the value for a priority left out; the row's own 3
  // goes to the isg record below.
  EXPECT_EQ(g.igm[0].prio, 9999999);
  EXPECT_EQ(g.sgm[0].prio, 9999999);
  EXPECT_EQ(g.isg[0].igm, 0);
  EXPECT_EQ(g.isg[0].sgm, 0);
  EXPECT_EQ(g.isg[0].prio, 3);
  EXPECT_EQ(g.igm[0].topisg, 0);
  EXPECT_EQ(g.sgm[0].topisg, 0);
  EXPECT_EQ(add(zadGRPDTL01, 8, {{1, "B"}, {3, "F"}, {4, "G1"}, {5, "1"}}), 1);
  EXPECT_EQ(g.igm.n, 1);  // the item group is shared
  EXPECT_EQ(g.sgm.n, 2);
  EXPECT_EQ(g.isg[1].nextigm, 0);
  // The same row twice.
  EXPECT_EQ(add(zadGRPDTL01, 8, {{1, "B"}, {3, "W"}, {4, "G1"}, {5, "3"}}), 0);
  EXPECT_TRUE(reported("zdatardgrd 0040 (in/T.TXT:2) (B) (W) (G1)\r\n"));
  EXPECT_EQ(g.isg.n, 2);
  EXPECT_EQ(add(zadGRPDTL01, 8, {{1, "X"}, {3, "Y"}, {4, "Z"}, {5, "3"}}), 0);
  // One error from the repeated row and three here: item, shop and group are each looked up before
  // the row is refused.
  EXPECT_EQ(g.nerr, 4);
  EXPECT_EQ(zvrn_chkcount(), 0);
}

}  // namespace
