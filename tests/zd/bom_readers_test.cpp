// Bill-of-material readers: BOM rows with and without shop (BOM.TXT) and the
// use-up pairs that mark the rows consuming an old item (USEUPBOM.TXT).
#include "zdworld.h"

namespace {

class Bills : public World {
 protected:
  int p = -1, c = -1, n = -1, fac = -1, whs = -1, ven = -1;
  void SetUp() override {
    World::SetUp();
    p = add_item("P");
    c = add_item("C");
    n = add_item("N");
    fac = add_shop("F", 1);
    whs = add_shop("W", 2);
    ven = add_shop("V", 3);
    // P is made at F; C and N are bought from V for F and for W.
    for (const char* row : {"P||F", "C||V", "N||V"}) {
      Row r(23, row);
      ASSERT_GE(zadFRSHOP01(g, r.f()), 0);
    }
    for (const char* row : {"1|C||F|V", "1|N||F|V", "1|C||W|V", "1|N||W|V"}) {
      Row r(23, row);
      ASSERT_GE(zadFROMTOM01(g, r.f()), 0);
    }
    ASSERT_EQ(g.nerr, 0);
  }
  int bom(std::initializer_list<std::pair<int, const char*>> cols) {
    Row r(16, cols);
    return zadBOM01(g, r.f());
  }
  int useup(std::initializer_list<std::pair<int, const char*>> cols) {
    Row r(10, cols);
    return zadUSEUPBOM01(g, r.f());
  }
  int tsh(int item, int shop) { return zdGetTsh(g, item, shop, "", 0); }
  int fsh(int item, int shop) { return zdGetFsh(g, item, shop, "", 0); }
};

TEST_F(Bills, RowWithoutShopHangsFromTheItems) {
  EXPECT_EQ(bom({{3, "P"}, {5, "C"}, {7, "2"}, {8, "5"}, {9, "1"}, {11, "-3"}}), 0);
  EXPECT_EQ(bom({{3, "P"}, {5, "N"}, {7, "1"}}), 1);
  EXPECT_EQ(g.nerr, 0);
  EXPECT_EQ(g.bom[0].shm, -1);
  EXPECT_DOUBLE_EQ(g.bom[0].inzu, 2);
  EXPECT_DOUBLE_EQ(g.bom[0].kobadr, 5);
  EXPECT_EQ(g.bom[0].mv_typ, 1);
  EXPECT_EQ(g.bom[0].mv_tim, -3);
  EXPECT_EQ(g.bom[0].bgn, 0);
  EXPECT_EQ(g.bom[0].end, kEnd);
  EXPECT_EQ(chain(g.bom, g.itm[p].topkobom, [](const Bom& r) { return r.nextchild; }),
            (std::vector<int>{1, 0}));
  EXPECT_EQ(g.itm[c].topoyabom, 0);
  EXPECT_EQ(g.itm[n].topoyabom, 1);
  EXPECT_EQ(g.shm[fac].bm, 0);
  EXPECT_EQ(g.fsh[fsh(p, fac)].topbom, -1);
}

TEST_F(Bills, RowAtShopHangsFromSupplyAndUseShopInfo) {
  EXPECT_EQ(bom({{2, "F"}, {3, "P"}, {5, "C"}, {7, "1"}}), 0);
  EXPECT_EQ(bom({{2, "F"}, {3, "P"}, {5, "C"}, {7, "1"}, {12, "20250301"}}), 1);
  EXPECT_EQ(g.nerr, 0);
  EXPECT_EQ(g.shm[fac].bm, 1);
  EXPECT_EQ(g.fsh[fsh(p, fac)].topbom, 1);
  EXPECT_EQ(g.bom[1].nextchild, 0);
  EXPECT_EQ(g.tsh[tsh(c, fac)].topoyabom, 1);
  EXPECT_EQ(g.bom[1].nextparent, 0);
  EXPECT_EQ(g.itm[p].topkobom, -1);
}

TEST_F(Bills, RowAtShopNeedsBothInfos) {
  // P has no use-shop info at W and no supply-shop info there.
  EXPECT_EQ(bom({{2, "W"}, {3, "C"}, {5, "P"}, {7, "1"}}), 0);
  EXPECT_EQ(g.nerr, 2);
  EXPECT_TRUE(reported("zdatardbom 0070 (in/T.TXT:2) (W) (P)\r\n"));
  EXPECT_TRUE(reported("zdatardbom 0080 (in/T.TXT:2) (W) (C)\r\n"));
  EXPECT_EQ(g.bom.n, 0);
  EXPECT_EQ(g.shm[whs].bm, 0);
}

TEST_F(Bills, EveryUnknownCodeIsReported) {
  EXPECT_EQ(bom({{2, "X"}, {3, "Y"}, {5, "Z"}, {7, "1"}}), 0);
  EXPECT_EQ(g.nerr, 3);
  EXPECT_TRUE(reported("zdatardbom 0010 (in/T.TXT:2) (X)\r\n"));
  EXPECT_TRUE(reported("zdatardbom 0020 (in/T.TXT:2) (Y)\r\n"));
  EXPECT_TRUE(reported("zdatardbom 0030 (in/T.TXT:2) (Z)\r\n"));
  EXPECT_EQ(bom({{2, "X"}, {3, "P"}, {5, "C"}, {7, "1"}}), 0);  // only the shop unknown
  EXPECT_EQ(g.bom.n, 0);
}

struct BomCase {
  const char* name;
  const char* inzu;
  const char* kobadr;
  const char* offset;
  const char* bgn;
  const char* end;
  bool added;
  const char* report;  // written to the error file, "" for none
  int nerr;
};

const BomCase kBomCases[] = {
    {"empty quantity", "", "", "", "", "", false, "zdatard 0040 (in/T.TXT:2) 員数()\r\n", 1},
    {"defect rate 100", "1", "100", "", "", "", false, "zdatardbom 0040 (in/T.TXT:2) (100)\r\n", 1},
    {"defect rate below 100", "1", "99.9", "", "", "", true, "", 0},
    {"offset -366", "1", "", "-366", "", "", true, "", 0},
    {"offset -367", "1", "", "-367", "", "", false,
     "zdatard 0030 (in/T.TXT:2) 手番ずらし時間(-367) (-366..366)\r\n", 1},
    {"period before the plan is a warning", "1", "", "", "20241101", "20241130", true,
     "zdatardbom 0050 (in/T.TXT:2) (20241101) (20241130)\r\n", 0},
    {"inverted period", "1", "", "", "20250301", "20250201", false,
     "zdatardbom 0060 (in/T.TXT:2) (20250301) (20250201) \r\n", 1},
};

TEST_F(Bills, FieldChecks) {
  for (const BomCase& k : kBomCases) {
    SCOPED_TRACE(k.name);
    const int before = g.bom.n, nerr = g.nerr;
    bom({{2, "F"},
         {3, "P"},
         {5, "C"},
         {7, k.inzu},
         {8, k.kobadr},
         {11, k.offset},
         {12, k.bgn},
         {13, k.end}});
    EXPECT_EQ(g.bom.n - before, k.added ? 1 : 0);
    EXPECT_EQ(g.nerr - nerr, k.nerr);
    if (k.report[0] != '\0') {
      EXPECT_TRUE(reported(k.report));
    }
  }
}

TEST_F(Bills, UseUpAtShopFlagsOnlyTheRowsAtThatShop) {
  bom({{2, "F"}, {3, "P"}, {5, "C"}, {7, "1"}});  // 0: at F
  bom({{3, "P"}, {5, "C"}, {7, "1"}});            // 1: every shop
  bom({{2, "F"}, {3, "P"}, {5, "N"}, {7, "1"}});  // 2: at F, another child
  EXPECT_EQ(useup({{1, "F"}, {2, "N"}, {4, "C"}, {6, "1"}}), 0);
  EXPECT_EQ(g.nerr, 0);
  EXPECT_EQ(g.bom[0].useup, 1);
  EXPECT_EQ(g.bom[1].useup, 0);
  EXPECT_EQ(g.bom[2].useup, 0);
  EXPECT_EQ(g.tsh[tsh(c, fac)].topnewubm, 0);  // the old item's rows
  EXPECT_EQ(g.tsh[tsh(n, fac)].topoldubm, 0);  // the new item's rows
  EXPECT_EQ(g.itm[c].topnewubm, -1);
}

TEST_F(Bills, UseUpWithoutShopFlagsOnlyRowsWithoutShop) {
  bom({{2, "F"}, {3, "P"}, {5, "C"}, {7, "1"}});
  bom({{3, "P"}, {5, "C"}, {7, "1"}});
  EXPECT_EQ(useup({{2, "N"}, {4, "C"}, {6, "1"}}), 0);
  EXPECT_EQ(useup({{2, "P"}, {4, "C"}, {6, "2"}}), 1);
  EXPECT_EQ(g.bom[0].useup, 0);
  EXPECT_EQ(g.bom[1].useup, 1);
  EXPECT_EQ(chain(g.ubm, g.itm[c].topnewubm, [](const Ubm& r) { return r.nextold; }),
            (std::vector<int>{1, 0}));
  EXPECT_EQ(g.itm[n].topoldubm, 0);
  EXPECT_EQ(g.itm[p].topoldubm, 1);
}

TEST_F(Bills, UseUpAtWarehouseIsReportedAndStillAdded) {
  EXPECT_EQ(useup({{1, "W"}, {2, "N"}, {4, "C"}, {6, "1"}}), 0);
  EXPECT_EQ(g.nerr, 1);
  EXPECT_TRUE(reported("zdatarduse 0020 (in/T.TXT:2) (W)\r\n"));
  EXPECT_EQ(g.ubm.n, 1);
}

TEST_F(Bills, UseUpRejections) {
  EXPECT_EQ(useup({{1, "X"}, {2, "Y"}, {4, "Z"}, {6, "1"}}), 0);
  EXPECT_EQ(g.nerr, 3);
  EXPECT_TRUE(reported("zdatarduse 0010 (in/T.TXT:2) (X)\r\n"));
  EXPECT_TRUE(reported("zdatarduse 0030 (in/T.TXT:2) (Y)\r\n"));
  EXPECT_TRUE(reported("zdatarduse 0040 (in/T.TXT:2) (Z)\r\n"));
  // P has no use-shop info at F: its row there is dropped.
  EXPECT_EQ(useup({{1, "F"}, {2, "P"}, {4, "C"}, {6, "1"}}), 0);
  EXPECT_TRUE(reported("zdatarduse 0050 (in/T.TXT:2) (F) (P)\r\n"));
  EXPECT_EQ(useup({{1, "F"}, {2, "N"}, {4, "P"}, {6, "1"}}), 0);
  EXPECT_TRUE(reported("zdatarduse 0060 (in/T.TXT:2) (F) (P)\r\n"));
  EXPECT_EQ(g.ubm.n, 0);
  // A field error alone does not drop a use-up row.
  EXPECT_EQ(useup({{2, "N"}, {4, "C"}}), 0);
  EXPECT_EQ(g.ubm.n, 1);
}

}  // namespace
