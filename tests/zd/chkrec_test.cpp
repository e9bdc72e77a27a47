// The plan-record self-check: a plan made by the real steps passes; one
// violation planted per check is reported; a site reports its first ten.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "zd/zdchkrec.h"
#include "zf/use_world.h"
#include "zf/zfnodes.h"

namespace {

// A customer order of 10 A at F, A -> B at F, B from vendor V: the plan of
// every step from the order to V's production plan.
struct ChainWorld : UseWorld {
  int kV = -1, vfsh = -1, idlm = -1;
  double qty = 10;  // of the order

  void SetUp() override {
    UseWorld::SetUp();
    zvrn_openlog(kLogName);
    g.itm[kB].rnd_digits = 4;
    kV = add_shop("V", 3, 1);
    vfsh = add_fsh(kB, kV);
    add_fsh2(vfsh, 0, g.endtd);
    idlm = add_master(vfsh);
    g.fsh[vfsh].topdlm = idlm;
    Rod& r = g.rod[g.odm[lot].pos];
    r.inzu = r.qty = qty;
    r.due = jan(15);
    g.fsh[ifsh].toprod = g.odm[lot].pos;
    g.fsh2[ifsh2].stdlt = 1;
    g.sys.eattype = 1;
    plan();
  }

  void plan() {
    using Step = int (*)(G&, int, int, int, int);
    struct Run {
      Step step;
      int type, shop, item;
    };
    const Run runs[] = {
        {zfSMSGMA1, 46, kF, kA}, {zfSMSNEA1, 49, kF, kA}, {zfSMSLSA1, 51, kF, kA},
        {zfSMSLAA1, 52, kF, kA}, {zfSMSTLA1, 53, kF, kA}, {zfSMUBMA1, 4, kF, kB},
        {zfSMUNEA1, 5, kF, kB},  {zfSMULSA1, 8, kF, kB},  {zfSMUASA1, 9, kF, kB},
        {zfSMUTLA1, 10, kF, kB}, {zfSMSLOA1, 40, kV, kB}, {zfSMSTOA1, 41, kV, kB},
        {zfSMSGRA1, 43, kV, kB}, {zfSMSNEA1, 49, kV, kB}, {zfSMSLSA1, 51, kV, kB},
        {zfSMSTLA1, 53, kV, kB},
    };
    for (const Run& r : runs) ASSERT_EQ(r.step(g, r.type, r.shop, r.item, -1), 0) << r.type;
  }
};

TEST_F(ChainWorld, PlanOfTheStepsPasses) {
  ASSERT_EQ(g.frp2.n, 2);  // A at F, B at V
  ASSERT_EQ(g.drp2.n, 1);
  EXPECT_EQ(g.trp1.n, 1);
  const int before = zvrn_chkcount();
  EXPECT_EQ(zdchkrec(g), 0);
  EXPECT_EQ(zvrn_chkcount(), before);
}

struct Plant {
  const char* name;
  std::function<void(ChainWorld&)> plant;
};

std::vector<Plant> plants() {
  return {
      {"customer order: its FRP1 of another quantity", [](ChainWorld& w) { w.g.rod[0].inzu = 11; }},
      {"forecast plan without FRP1",
       [](ChainWorld& w) {
         Pln p;
         p.odm = w.lot;
         w.g.pln.push_back(p);
       }},
      {"scheduled move with an issue day and no FRP1",
       [](ChainWorld& w) {
         Fto f;
         f.dlm = w.idlm;
         f.oday = jan(10);
         w.g.fto.push_back(f);
       }},
      {"open order without FRP2", [](ChainWorld& w) { w.g.opo.push_back(Opo{}); }},
      {"allocation of no demand kind",
       [](ChainWorld& w) {
         Zhi z;
         z.otyp = 3;
         z.ityp = 1;
         z.oidx = z.iidx = 0;
         z.size = 1;
         w.g.zhi.push_back(z);
       }},
      {"TRP1 net above its gross", [](ChainWorld& w) { w.g.trp1[0].net = 12; }},
      {"TRP2 without DRP1", [](ChainWorld& w) { w.g.trp2[0].cdrp1 = -1; }},
      {"DRP1 received after its day",
       [](ChainWorld& w) { w.g.drp1[0].iday = w.g.drp1[0].due + 1; }},
      {"DRP2 issued after its receipt",
       [](ChainWorld& w) { w.g.drp2[0].oday = w.g.drp2[0].iday + 1; }},
      {"FRP1 net above its gross", [](ChainWorld& w) { w.g.frp1[0].net = 12; }},
      {"FRP2 released after its due day", [](ChainWorld& w) { w.g.frp2[0].relday = jan(20); }},
      {"a lot link missing from its child's chain", [](ChainWorld& w) { w.g.trp2[0].lsz = -1; }},
  };
}

TEST(SelfCheck, EachPlantedViolationIsReported) {
  for (const Plant& p : plants()) {
    SCOPED_TRACE(p.name);
    struct World : ChainWorld {
      void TestBody() override {}
    } w;
    w.SetUp();
    ASSERT_EQ(zdchkrec(w.g), 0);
    p.plant(w);
    zvrn_reset_budgets();
    const int before = zvrn_chkcount();
    const size_t logged = read_file(kLogName).size();
    EXPECT_EQ(zdchkrec(w.g), 1);
    EXPECT_GT(zvrn_chkcount(), before);
    EXPECT_NE(read_file(kLogName).substr(logged).find("zdchkrec.cpp"), std::string::npos);
  }
}

// Eleven violations of one comparison: ten reports, and the check still fails.
TEST_F(ChainWorld, ASiteReportsItsFirstTen) {
  add_stock(5, g.endtd);
  Zhi z;
  z.otyp = 3;  // only this comparison fails
  z.ityp = kZhiOnhUse;
  z.iidx = g.onh.n - 1;
  z.size = 1;
  for (int i = 0; i < 11; ++i) g.zhi.push_back(z);
  zvrn_reset_budgets();
  const int before = zvrn_chkcount();
  EXPECT_EQ(zdchkrec(g), 1);
  EXPECT_EQ(zvrn_chkcount(), before + 10);
}

// A TRP2 of 10 without DRP1 is reported for the missing chain and for the
// sum below its size; one smaller than the tolerance only for the missing chain.
TEST(SelfCheck, Trp2WithoutDrp1) {
  std::vector<int> reports;
  for (double qty : {10.0, 0.0005}) {
    SCOPED_TRACE(qty);
    struct World : ChainWorld {
      void TestBody() override {}
    } w;
    w.qty = qty;
    w.SetUp();
    ASSERT_EQ(zdchkrec(w.g), 0);
    w.g.trp2[0].cdrp1 = -1;
    zvrn_reset_budgets();
    const int before = zvrn_chkcount();
    EXPECT_EQ(zdchkrec(w.g), 1);
    reports.push_back(zvrn_chkcount() - before);
  }
  EXPECT_EQ(reports, (std::vector<int>{2, 1}));
}

}  // namespace
