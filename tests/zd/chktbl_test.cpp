// Table consistency checks on small hand-made planning worlds: a consistent
// world finds nothing; each case breaks one thing and expects its message or
// CHK line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testutil.h"
#include "zd/zdchktbl.h"
#include "ze/zmrpvrn.h"

namespace {

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A planning world built the way the readers build it: records pushed in
// front of their chains, period chains in start order with previous links.
// Horizon: serial days 0 (2024-02-25) .. 44 (2024-04-09).
struct World {
  G g;
  World() {
    g.msg2 = 1;
    make_horizon(g, 2024, 3, 1, 5, 40);
    calendar("!REKIJITU");
    calendar("!DEFCLM");
  }
  ~World() {
    for (int i = 0; i < g.clm.n; ++i) g.clm[i].day = nullptr;
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  std::vector<std::vector<uint8_t>> days;

  int calendar(const char* code) {
    days.emplace_back(static_cast<size_t>(g.endtd + 1), 1);
    Clm c;
    c.code = code;
    c.day = days.back().data();
    return g.clm.push_back(c);
  }
  int item(const char* code) {
    Itm r;
    r.code = code;
    r.shelf = g.endtd;
    return g.itm.push_back(r);
  }
  int shop(const char* code, int kind) {
    Shm r;
    r.code = code;
    r.kind = static_cast<int8_t>(kind);
    r.yearend = 331;
    r.seasons = 1;
    r.orgkind = 1;
    r.interrupt = 1;
    r.clm = 1;
    return g.shm.push_back(r);
  }
  // Supply-shop info with periods given in start order.
  int fsh(int itm, int shm, std::vector<std::pair<int, int>> periods = {{0, -1}}, double lt = 0) {
    Fsh r;
    r.itm = itm;
    r.shm = shm;
    r.nextitm = g.itm[itm].topfsh;
    r.nextshm = g.shm[shm].topfsh;
    int i = g.fsh.push_back(r);
    g.itm[itm].topfsh = i;
    g.shm[shm].topfsh = i;
    int prev = -1;
    for (auto [bgn, end] : periods) {
      Fsh2 p;
      p.fsh = i;
      p.bgn = bgn;
      p.end = end < 0 ? g.endtd : end;
      p.stdlt = lt;
      p.lt_clm = 0;
      p.unit = 1;
      p.prev = prev;
      int ip = g.fsh2.push_back(p);
      if (prev < 0) {
        g.fsh[i].topfsh2 = ip;
      } else {
        g.fsh2[prev].next = ip;
      }
      prev = ip;
    }
    return i;
  }
  int tsh(int itm, int shm) {
    Tsh r;
    r.itm = itm;
    r.shm = shm;
    r.nextitm = g.itm[itm].toptsh;
    r.nextshm = g.shm[shm].toptsh;
    int i = g.tsh.push_back(r);
    g.itm[itm].toptsh = i;
    g.shm[shm].toptsh = i;
    return i;
  }
  // Supply master with one period per (bgn, end), in start order.
  int dlm(int ifsh, int itsh, std::vector<std::pair<int, int>> periods = {{0, -1}}) {
    Dlm r;
    r.itm = g.fsh[ifsh].itm;
    r.fsh = ifsh;
    r.tsh = itsh;
    r.nextfsh = g.fsh[ifsh].topdlm;
    r.nexttsh = g.tsh[itsh].topdlm;
    int i = g.dlm.push_back(r);
    g.fsh[ifsh].topdlm = i;
    g.tsh[itsh].topdlm = i;
    int prev = -1;
    for (auto [bgn, end] : periods) {
      Dlm2 p;
      p.dlm = i;
      p.bgn = bgn;
      p.end = end < 0 ? g.endtd : end;
      p.t.ratio = 100;
      p.t.rcvlt_kind = 2;
      p.t.rcvlt_clm = 1;
      p.prev = prev;
      int ip = g.dlm2.push_back(p);
      if (prev < 0) {
        g.dlm[i].topdlm2 = ip;
      } else {
        g.dlm2[prev].next = ip;
      }
      prev = ip;
    }
    return i;
  }
  // BOM row; with a shop it hangs from the infos at the shop.
  int bom(int shm, int parent, int child, int offset = 0) {
    Bom r;
    r.shm = shm;
    r.oy = parent;
    r.ko = child;
    r.inzu = 1;
    r.mv_tim = offset;
    r.bgn = 0;
    r.end = g.endtd;
    int i = g.bom.n;
    if (shm < 0) {
      r.nextchild = g.itm[parent].topkobom;
      r.nextparent = g.itm[child].topoyabom;
      g.itm[parent].topkobom = i;
      g.itm[child].topoyabom = i;
    } else {
      int f = find_fsh(parent, shm);
      int t = find_tsh(child, shm);
      r.nextchild = g.fsh[f].topbom;
      r.nextparent = g.tsh[t].topoyabom;
      g.fsh[f].topbom = i;
      g.tsh[t].topoyabom = i;
      g.shm[shm].bm = 1;
    }
    return g.bom.push_back(r);
  }
  int find_fsh(int itm, int shm) {
    for (int f = g.itm[itm].topfsh; f >= 0; f = g.fsh[f].nextitm) {
      if (g.fsh[f].shm == shm) return f;
    }
    return -1;
  }
  int find_tsh(int itm, int shm) {
    for (int t = g.itm[itm].toptsh; t >= 0; t = g.tsh[t].nextitm) {
      if (g.tsh[t].shm == shm) return t;
    }
    return -1;
  }
  // Capacity code with periods in start order.
  int capacity(const char* code, std::vector<std::pair<int, int>> periods) {
    Cpm m;
    m.code = code;
    int i = g.cpm.push_back(m);
    int prev = -1;
    for (auto [bgn, end] : periods) {
      Cap p;
      p.cpm = i;
      p.bgn = bgn;
      p.end = end;
      p.regular = 480;
      p.prev = prev;
      int ip = g.cap.push_back(p);
      if (prev < 0) {
        g.cpm[i].topcap = ip;
      } else {
        g.cap[prev].next = ip;
      }
      prev = ip;
    }
    return i;
  }
};

// The planning world of most cases: end item A made at factory F from B,
// which vendor V supplies to F; W is a warehouse.
struct ChkFixture : ::testing::Test {
  TempDir dir;
  World w;
  G& g = w.g;
  int a = -1, b = -1, f = -1, v = -1, wh = -1, fa = -1, fb = -1, tb = -1, db = -1;
  void SetUp() override {
    zvrn_openlog(kLogName);
    a = w.item("A");
    b = w.item("B");
    f = w.shop("F", 1);
    v = w.shop("V", 3);
    wh = w.shop("W", 2);
    fa = w.fsh(a, f);
    fb = w.fsh(b, v);
    tb = w.tsh(b, f);
    db = w.dlm(fb, tb);
    w.bom(-1, a, b);
  }
  std::string log() { return read_file(kLogName); }
  std::string errors() { return read_file(kErrName); }
};

}  // namespace

TEST_F(ChkFixture, ConsistentWorldFindsNothing) {
  EXPECT_EQ(zdchktbl(g), 0);
  EXPECT_EQ(log(), "");
  EXPECT_EQ(errors(), "");
}

TEST(Chk, EmptyTablesFindNothing) {
  TempDir dir;
  zvrn_openlog(kLogName);
  G g;
  EXPECT_EQ(zdchktbl(g), 0);
  EXPECT_EQ(read_file(kLogName), "");
}

TEST_F(ChkFixture, SupplyPeriodsMissingAtBothEnds) {
  int c = w.item("C");
  w.fsh(c, f, {{5, g.endtd - 3}});
  EXPECT_EQ(zdchktbl(g), 1);
  EXPECT_EQ(errors(),
            "zdchktbl 0050 (C) (F) (20240225..20240229) \r\n"
            "供給元ショップ情報の品目(C)ショップ(F)の有効期間[20240225～20240229]のデータが抜けて"
            "います。\r\n"
            "zdchktbl 0080 (C) (F) (20240407..20240409)\r\n"
            "供給元ショップ情報の品目(C)ショップ(F)の有効期間[20240407～20240409]のデータが抜けて"
            "います。\r\n");
  EXPECT_EQ(count_of(log(), "*** CHKB error <== zdchktbl.cpp("), 2) << log();
}

TEST_F(ChkFixture, SupplyPeriodsComparedWithTheirPredecessorOnly) {
  int c = w.item("C");
  w.fsh(c, f, {{0, 10}, {5, 20}, {30, -1}});
  EXPECT_EQ(zdchktbl(g), 1);
  EXPECT_EQ(errors(),
            "zdchktbl 0070 (C) (F) (20240301..20240306)\r\n"
            "供給元ショップ情報の品目(C)ショップ(F)の有効期間[20240301～20240306]のデータが重複して"
            "います。\r\n"
            "zdchktbl 0060 (C) (F) (20240317..20240325)\r\n"
            "供給元ショップ情報の品目(C)ショップ(F)の有効期間[20240317～20240325]のデータが抜けて"
            "います。\r\n");
}

TEST_F(ChkFixture, CapacityGapIsAMessageOverlapAlsoAChk) {
  w.capacity("K1", {{0, 9}, {12, g.endtd}});
  EXPECT_EQ(zdchktbl(g), 1);
  EXPECT_EQ(errors(),
            "zdchktbl 0150 (K1) (20240306..20240307)\r\n"
            "能力マスタの能力コード(K1)の有効期間[20240306～20240307]のデータが抜けています。\r\n");
  EXPECT_EQ(log().find("CHK"), std::string::npos);
}

TEST_F(ChkFixture, CapacityOverlapAndMissingEnds) {
  w.capacity("K2", {{3, 9}, {8, 40}});
  EXPECT_EQ(zdchktbl(g), 1);
  EXPECT_EQ(errors(),
            "zdchktbl 0170 (K2) (20240225..20240227)\r\n"
            "能力マスタの能力コード(K2)の有効期間[20240225～20240227]のデータが抜けています。\r\n"
            "zdchktbl 0160 (K2) (20240304..20240305)\r\n"
            "能力マスタの能力コード(K2)の有効期間[20240304～20240305]のデータが重複しています。\r\n"
            "zdchktbl 0180 (K2) (20240406..20240409)\r\n"
            "能力マスタの能力コード(K2)の有効期間[20240406～20240409]のデータが抜けています。\r\n");
  EXPECT_EQ(count_of(log(), "CHKB"), 1) << log();
}

TEST_F(ChkFixture, SupplyMasterGapIsFineOverlapIsNot) {
  int c = w.item("C");
  int fc = w.fsh(c, v);
  int tc = w.tsh(c, f);
  w.dlm(fc, tc, {{0, 9}, {15, 30}, {25, -1}});
  EXPECT_EQ(zdchktbl(g), 1);
  EXPECT_EQ(
      errors(),
      "zdchktbl 0120 (C) (F) (V) (20240321..20240326)\r\n"
      "供給マスタの品目(C)使用ショップ(F)供給ショップ(V)の有効期間[20240321～20240326]のデータ"
      "が重複しています。\r\n");
  EXPECT_EQ(count_of(log(), "CHKB"), 1);
}

TEST_F(ChkFixture, OffsetLongerThanTheLeadTimeAtOneOfTwoShops) {
  int c = w.item("C");
  int p = w.item("P");
  int f2 = w.shop("F2", 1);
  w.fsh(p, f, {{0, -1}}, 3);
  w.fsh(p, f2, {{0, -1}}, 10);
  w.tsh(c, f);
  w.tsh(c, f2);
  w.bom(-1, p, c, 5);
  EXPECT_EQ(zdchktbl(g), 1);
  EXPECT_EQ(
      errors(),
      "zdchktbl 0200 (C) (5) (P) (F) (3)\r\n"
      "部品表の子品目(C)の手番ずらし(5)は親品目(P)ショップ(F)のリードタイム(3)を超えています\r\n");
}

TEST_F(ChkFixture, OffsetEqualToTheLeadTimeOrNotPositiveIsFine) {
  int c = w.item("C");
  int p = w.item("P");
  w.fsh(p, f, {{0, -1}}, 5);
  w.tsh(c, f);
  int row = w.bom(-1, p, c, 5);
  EXPECT_EQ(zdchktbl(g), 0);
  g.fsh2[g.fsh[w.find_fsh(p, f)].topfsh2].stdlt = -1;  // also a CHK, but no message:
  g.bom[row].mv_tim = 0;
  EXPECT_EQ(zdchktbl(g), 1);
  EXPECT_EQ(errors(), "");
}

TEST_F(ChkFixture, StartDayInAGapOfTheSupplyPeriodsIsAChk) {
  int c = w.item("C");
  int p = w.item("P");
  w.fsh(p, f, {{0, 3}, {10, -1}}, 1);
  w.tsh(c, f);
  int row = w.bom(-1, p, c, 5);
  g.bom[row].bgn = 6;
  EXPECT_EQ(zdchktbl(g), 1);
  // The gap itself (message 0060 and its CHK) and the start day in it.
  EXPECT_EQ(count_of(errors(), "zdchktbl 0060"), 1);
  EXPECT_EQ(count_of(errors(), "0200"), 0);
  EXPECT_EQ(count_of(log(), "x(10) y(6) z(44)"), 1) << log();
}

TEST_F(ChkFixture, OutOnlyWarehouseWithUseShopInfo) {
  int c = w.item("C");
  int fc = w.fsh(c, wh);
  g.fsh2[g.fsh[fc].topfsh2].inout = 1;
  w.tsh(c, wh);
  EXPECT_EQ(zdchktbl(g), 1);
  EXPECT_EQ(
      errors(),
      "zdchktbl 0040 (C) (W) (2) (1: )\r\n"
      "供給元ショップ情報の品目(C)ショップ(W)ショップ区分(2)入/出オンリー種別(1:出オンリー)の同"
      "ショップの使用ショップ情報が存在します。\r\n"
      "zdchktbl 0110 (C) (W) (2) (1: )\r\n"
      "品目(C)ショップ(W)ショップ区分(2)入/出オンリー種別(1:出オンリー)の使用先ショップ情報が存"
      "在します。\r\n");
}

TEST_F(ChkFixture, WarehouseWithoutUseShopInfoUnlessOutOnly) {
  int c = w.item("C");
  int fc = w.fsh(c, wh);
  g.fsh2[g.fsh[fc].topfsh2].inout = 1;  // out only: nothing comes in, no use-shop info needed
  EXPECT_EQ(zdchktbl(g), 0);
  g.fsh2[g.fsh[fc].topfsh2].inout = 0;
  EXPECT_EQ(zdchktbl(g), 1);
  EXPECT_EQ(
      errors(),
      "zdchktbl 0030 (C) (W) (2) (0)\r\n"
      "供給元ショップ情報の品目(C)ショップ(W)ショップ区分(2)入/出オンリー種別(0)の同ショップの"
      "使用ショップ情報が存在しません。\r\n");
}

TEST_F(ChkFixture, ElevenChildrenWithoutUseShopInfoTenCodedLines) {
  const char* codes[] = {"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "CA"};
  for (const char* code : codes) {
    w.bom(-1, a, w.item(code));
  }
  EXPECT_EQ(zdchktbl(g), 1);
  std::string e = errors();
  EXPECT_EQ(count_of(e, "zdchktbl 0020 (A) (F) ("), 10) << e;
  EXPECT_EQ(count_of(e, "の同ショップの使用ショップ情報が存在しません。"), 11) << e;
  EXPECT_EQ(count_of(log(), "CHKA"), 10);
}

TEST_F(ChkFixture, ShopRowsNeedTheChildUsedAtTheShop) {
  int c = w.item("C");
  w.tsh(c, f);
  w.bom(f, a, c);  // a row of the shop: F now has ＢＭ区分 1
  EXPECT_EQ(zdchktbl(g), 0);
  // A row of the shop whose child D is not used at F (the reader would refuse it).
  int d = w.item("D");
  Bom row = g.bom[1];
  row.ko = d;
  row.nextchild = g.fsh[fa].topbom;
  row.nextparent = -1;
  g.fsh[fa].topbom = g.bom.push_back(row);
  EXPECT_EQ(zdchktbl(g), 1);
  EXPECT_EQ(
      errors(),
      "zdchktbl 0010 (A) (F) (D)\r\n"
      "供給元ショップ情報の品目(A)ショップ(F)の子品目(D)の同ショップの使用ショップ情報が存在し"
      "ません。\r\n");
}

TEST_F(ChkFixture, UseShopInfoWithoutAnyParentMadeThere) {
  int p = w.item("P");
  int c = w.item("C");
  w.fsh(p, v);
  w.tsh(c, f);
  w.bom(-1, p, c);  // P is not made at F
  EXPECT_EQ(zdchktbl(g), 1);
  EXPECT_EQ(
      errors(),
      "zdchktbl 0100 (C) (F)\r\n"
      "使用先ショップ情報の品目(C)ショップ(F)の親品目の同ショップの供給ショップ情報が１つも存在"
      "しません。\r\n");
}

TEST_F(ChkFixture, ValuesTheReadersAcceptAreReportedHere) {
  struct Case {
    const char* name;
    void (*set)(G&);
    const char* line;
  };
  const Case cases[] = {
      {"lead-time rounding kind 3", [](G& x) { x.fsh2[0].lt_rnd = 3; }, "x(0) y(3) z(2)"},
      {"group kind 5",
       [](G& x) {
         Grm m;
         m.code = "G1";
         m.kind = 5;
         x.grm.push_back(m);
       },
       "x(0) y(5) z(0)"},
      {"capacity above 1440",
       [](G& x) {
         Cpm m;
         m.code = "K";
         m.topcap = x.cap.n;
         x.cpm.push_back(m);
         Cap p;
         p.cpm = x.cpm.n - 1;
         p.bgn = 0;
         p.end = x.endtd;
         p.regular = 1500;
         x.cap.push_back(p);
       },
       "x(0.0000000000000000000e+00) y(1.5000000000000000000e+03) z(1.4400000000000000000e+03)"},
      {"BOM row at a vendor", [](G& x) { x.shm[1].bm = 1; }, "x(1) y(3) z(1)"},
      {"making shop with ＢＭ区分 1 and an info without own rows", [](G& x) { x.shm[0].bm = 1; },
       "x(0) y(-1) z(1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    zvrn_openlog(kLogName);
    World fresh;
    int ia = fresh.item("A");
    int ib = fresh.item("B");
    int sf = fresh.shop("F", 1);
    int sw = fresh.shop("V", 3);
    fresh.fsh(ia, sf);
    int fib = fresh.fsh(ib, sw);
    int tib = fresh.tsh(ib, sf);
    fresh.dlm(fib, tib);
    fresh.bom(-1, ia, ib);
    ASSERT_EQ(zdchktbl(fresh.g), 0);
    c.set(fresh.g);
    EXPECT_EQ(zdchktbl(fresh.g), 1);
    EXPECT_NE(read_file(kLogName).find(c.line), std::string::npos) << read_file(kLogName);
  }
}

TEST_F(ChkFixture, BudgetedSiteWritesTenLines) {
  for (int i = 0; i < 12; ++i) {
    Org o;
    o.yearend = 331;
    o.seasons = 13;  // 1..12
    o.kind = 1;
    g.org.push_back(o);
  }
  int before = zvrn_chkcount();
  EXPECT_EQ(zdchktbl(g), 1);
  EXPECT_EQ(zvrn_chkcount() - before, 10);
  EXPECT_EQ(count_of(log(), "x(1) y(13) z(12)"), 10);
  // The budget is spent for the run: the site stays silent, the check still finds it.
  EXPECT_EQ(zdchktbl(g), 1);
  EXPECT_EQ(count_of(log(), "x(1) y(13) z(12)"), 10);
}

TEST_F(ChkFixture, UnbudgetedSitesReportEveryFailure) {
  Fls h;
  h.fsh = fa;
  h.topfls2 = -1;
  g.fsh[fa].fls = g.fls.push_back(h);
  for (int i = 0; i < 12; ++i) {
    LotRule r;
    r.head = 0;
    r.bgn = i;
    r.end = i;
    r.day_clm = 0;
    r.base_typ = 7;  // 0..4
    r.prev = i - 1;
    r.next = i < 11 ? i + 1 : -1;
    g.fls2.push_back(r);
  }
  g.fls[0].topfls2 = 0;
  // BOM rows at a shop whose child has no use-shop info there.
  int c = w.item("C");
  g.shm[f].bm = 1;
  for (int i = 0; i < 12; ++i) {
    Bom row;
    row.shm = f;
    row.oy = a;
    row.ko = c;
    row.inzu = 1;
    row.bgn = 0;
    row.end = g.endtd;
    row.nextchild = g.fsh[fa].topbom;
    g.fsh[fa].topbom = g.bom.push_back(row);
  }
  EXPECT_EQ(zdchktbl(g), 1);
  std::string l = log();
  EXPECT_EQ(count_of(l, "x(0) y(7) z(4)"), 12) << l;
  // Each of the twelve rows reports its missing use-shop info; the making-shop
  // test of the same rows (budgeted) reports ten of them.
  EXPECT_EQ(count_of(l, "x(0) y(-1) z(" + std::to_string(g.tsh.n) + ")"), 12 + 10) << l;
}

TEST_F(ChkFixture, UnreachedRecordsArePassedOver) {
  g.itm[a].unreached = 1;
  g.itm[a].shelf = 0;  // out of range, but nobody plans A
  g.fsh[fa].unreached = 1;
  g.fsh2[g.fsh[fa].topfsh2].bgn = 3;
  g.bom[0].unreached = 1;
  g.bom[0].inzu = 0;
  EXPECT_EQ(zdchktbl(g), 0);
  g.itm[a].unreached = 2;  // the flag itself is checked
  EXPECT_EQ(zdchktbl(g), 1);
  EXPECT_EQ(count_of(log(), "x(0) y(2) z(1)"), 1);
}

TEST_F(ChkFixture, ChainsMustNameTheirHead) {
  // B's info at W in A's chain of supply-shop info.
  g.fsh[fb].nextitm = g.itm[a].topfsh;
  g.itm[a].topfsh = fb;
  EXPECT_EQ(zdchktbl(g), 1);
  EXPECT_NE(log().find(std::string("x(0) y(1) z(0)")), std::string::npos) << log();
}

TEST_F(ChkFixture, ChainRunningIntoItselfEndsTheWalk) {
  g.fsh[fa].nextitm = fa;  // A's chain of supply-shop info loops
  EXPECT_EQ(zdchktbl(g), 1);
  EXPECT_NE(log().find("CHKA"), std::string::npos);
}

TEST_F(ChkFixture, OrdersMustMatchTheirOrderNumbers) {
  Odm o;
  o.code = "R1";
  o.kind = kOdmRod;
  o.pos = 0;
  o.prio = 3;
  g.odm.push_back(o);
  Rod r;
  r.odm = 0;
  r.fsh = fa;
  r.inzu = 5;
  r.due = 10;
  r.prio = 3;
  r.next = g.fsh[fa].toprod;
  g.fsh[fa].toprod = g.rod.push_back(r);
  EXPECT_EQ(zdchktbl(g), 0);
  g.rod[0].prio = 4;  // not the number's priority
  g.rod[0].due = 45;  // beyond the plan
  EXPECT_EQ(zdchktbl(g), 1);
  EXPECT_NE(log().find("x(3) y(4) z(3)"), std::string::npos) << log();
  EXPECT_NE(log().find("x(0) y(45) z(44)"), std::string::npos) << log();
}

// The order and stock chains of the supply-shop info, broken in every way a
// walk notices, are reported as the walk finds them; a stray member that no
// walk reaches reports nothing.
struct OrderChainCase {
  const char* name;
  void (*breaks)(G& g, int fa, int fb);
  const char* line;  // x/y/z of the report, "" for none
  int times = 1;     // reports with that text (other checks may see it too)
};

const OrderChainCase kOrderChainCases[] = {
    {"a member of another owner", [](G& g, int, int fb) { g.rod[1].fsh = fb; }, "x(0) y(1) z(0)"},
    {"the last member back to the head", [](G& g, int, int) { g.rod[0].next = 2; },
     "x(0) y(4) z(0)"},
    {"a member linked to itself", [](G& g, int, int) { g.rod[1].next = 1; }, "x(0) y(4) z(0)"},
    {"a member outside the table", [](G& g, int, int) { g.rod[1].next = 7; }, "x(0) y(7) z(3)"},
    {"a head outside the table", [](G& g, int fa, int) { g.fsh[fa].toprod = 5; }, "x(0) y(5) z(3)"},
    {"stock of a use-shop info", [](G& g, int, int) { g.onh[0].tsh = 0; }, "x(-1) y(0) z(-1)", 2},
    {"a supply master of another item", [](G& g, int, int) { g.dlm[0].itm = 0; }, "x(1) y(0) z(1)",
     2},
    {"a shop's chain into another shop's", [](G& g, int fa, int fb) { g.fsh[fa].nextshm = fb; },
     "x(0) y(1) z(0)"},
    {"a stray member into a chain",
     [](G& g, int, int) {
       g.rod[1].next = -1;
       g.rod[0].next = 1;
     },
     ""},
};

TEST_F(ChkFixture, BrokenOrderChainsAreReportedAsWalked) {
  for (const OrderChainCase& c : kOrderChainCases) {
    SCOPED_TRACE(c.name);
    World world;
    G& gw = world.g;
    const int ia = world.item("A");
    const int ib = world.item("B");
    const int sf = world.shop("F", 1);
    const int sv = world.shop("V", 3);
    const int ifa = world.fsh(ia, sf);
    const int ifb = world.fsh(ib, sv);
    const int itb = world.tsh(ib, sf);
    world.dlm(ifb, itb);
    world.bom(-1, ia, ib);
    ASSERT_EQ(ifa, 0);  // the x/y/z texts above name these indexes
    ASSERT_EQ(ifb, 1);
    for (const char* code : {"R1", "R2", "R3"}) {
      Odm o;
      o.code = code;
      o.kind = kOdmRod;
      o.pos = gw.rod.n;
      gw.odm.push_back(o);
      Rod r;
      r.odm = gw.rod.n;
      r.fsh = ifa;
      r.inzu = 5;
      r.due = 10;
      r.next = gw.fsh[ifa].toprod;
      gw.fsh[ifa].toprod = gw.rod.push_back(r);
    }
    Onh stock;
    stock.fsh = ifa;
    stock.expiry = gw.endtd;
    stock.qty = 1;
    stock.rest = 1;
    gw.fsh[ifa].toponh = gw.onh.push_back(stock);
    write_file(kLogName, "");
    ASSERT_EQ(zdchktbl(gw), 0) << read_file(kLogName);
    c.breaks(gw, ifa, ifb);
    zvrn_reset_budgets();
    const int rc = zdchktbl(gw);
    const std::string l = read_file(kLogName);
    if (c.line[0] == '\0') {
      EXPECT_EQ(rc, 0) << l;
      EXPECT_EQ(l, "");
    } else {
      EXPECT_EQ(rc, 1);
      EXPECT_EQ(count_of(l, c.line), c.times) << l;
    }
  }
}

// The searches for an item's use-shop or supply-shop info at a shop find
// what walking the item's chain finds, also where the chain is broken: the
// members before the break count, a walk that reports still reports.
struct ItemChainCase {
  const char* name;
  void (*breaks)(World& w, int a, int b, int f);
  const char* error;  // a text the error file holds, "" for none of 0010..0110
  const char* line;   // a text the log holds
};

const ItemChainCase kItemChainCases[] = {
    {"the child's use-shop chain runs into itself",
     [](World& w, int, int b, int) {
       const int t = w.g.itm[b].toptsh;
       w.g.tsh[t].nextitm = t;
     },
     "", "CHKA"},
    {"the child's use-shop chain starts outside the table",
     [](World& w, int, int b, int) { w.g.itm[b].toptsh = 7; }, "zdchktbl 0020 (A) (F) (B)", "y(7)"},
    {"two items share a use-shop info",
     [](World& w, int a, int b, int) {
       const int c = w.item("C");
       w.g.itm[c].toptsh = w.g.itm[b].toptsh;
       w.bom(-1, a, c);
     },
     "", "CHKB"},
    {"the parent's supply-shop chain starts outside the table",
     [](World& w, int a, int, int) { w.g.itm[a].topfsh = 9; }, "zdchktbl 0100 (B) (F)", "y(9)"},
    {"a shop row's child with a use-shop chain outside the table",
     [](World& w, int a, int, int f) {
       const int c = w.item("C");
       w.tsh(c, f);
       w.bom(f, a, c);
       w.g.itm[c].toptsh = 8;
     },
     "zdchktbl 0010 (A) (F) (C)", "zf1sub.cpp("},
};

TEST_F(ChkFixture, ItemInfoSearchesFindWhatTheWalkFinds) {
  for (const ItemChainCase& k : kItemChainCases) {
    SCOPED_TRACE(k.name);
    World world;
    const int ia = world.item("A");
    const int ib = world.item("B");
    const int sf = world.shop("F", 1);
    const int sv = world.shop("V", 3);
    world.fsh(ia, sf);
    const int ifb = world.fsh(ib, sv);
    const int itb = world.tsh(ib, sf);
    world.dlm(ifb, itb);
    world.bom(-1, ia, ib);
    write_file(kLogName, "");
    write_file(kErrName, "");
    ASSERT_EQ(zdchktbl(world.g), 0) << read_file(kLogName);
    k.breaks(world, ia, ib, sf);
    zvrn_reset_budgets();
    EXPECT_EQ(zdchktbl(world.g), 1);
    const std::string e = read_file(kErrName);
    const std::string l = read_file(kLogName);
    if (k.error[0] == '\0') {
      EXPECT_EQ(e.find("zdchktbl 0"), std::string::npos) << e;
    } else {
      EXPECT_NE(e.find(k.error), std::string::npos) << e;
    }
    EXPECT_NE(l.find(k.line), std::string::npos) << l;
  }
}
