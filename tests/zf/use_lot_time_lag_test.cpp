// The use-shop lot step (TRP1 -> TRP2) and the time-lag step that gives the
// move requirements (hand-made DRP1) their receipt days.
#include <gtest/gtest.h>

#include "use_world.h"
#include "zf/zfnodes.h"

namespace {

TEST_F(UseWorld, LotStepMakesOneTrp2PerNetRequirement) {
  const int covered = add_req(4, jan(13));
  const int open = add_req(5, jan(14), jan(20));
  const int tiny = add_req(3, jan(15));
  g.trp1[covered].net = 0;
  g.trp1[open].net = 5;
  g.trp1[tiny].net = -0.00005;
  ASSERT_EQ(zfSMULSA1(g, 8, kF, kB, -1), 0);
  ASSERT_EQ(g.trp2.n, 1);
  const Trp2& t = g.trp2[0];
  EXPECT_EQ(t.lot, lot);
  EXPECT_EQ(t.tsh, itsh);
  EXPECT_DOUBLE_EQ(t.size, 5);
  EXPECT_EQ(t.due, jan(14));
  EXPECT_EQ(t.useday, jan(20));
  ASSERT_EQ(g.lsz.n, 1);
  EXPECT_EQ(g.lsz[0].kind, kLszTrp);
  EXPECT_EQ(g.lsz[0].parent, open);
  EXPECT_EQ(g.lsz[0].child, 0);
  EXPECT_DOUBLE_EQ(g.lsz[0].size, 5);
  EXPECT_EQ(g.trp1[open].lsz, 0);
  EXPECT_EQ(t.lsz, 0);
  EXPECT_EQ(g.trp1[covered].lsz, -1);
  ASSERT_EQ(zfSWULSA1(g, 35, kF, kB, -1), 0);  // the twin does the same
  EXPECT_EQ(g.trp2.n, 2);
}

struct Row {
  int bgn, end, rcvlt;
};
struct LagCase {
  const char* name;
  std::vector<Row> rows;  // the supply master's period rows, in order
  std::vector<int> dues;
  std::vector<int> want;  // receipt days, in the order of dues
  int chks = 0;
};

const std::vector<LagCase>& lag_cases() {
  static const std::vector<LagCase> cases = {
      {.name = "due on day 0 keeps day 0", .rows = {{0, 200, 3}}, .dues = {0}, .want = {0}},
      {.name = "Monday less one working day is Friday",
       .rows = {{0, 200, 1}},
       .dues = {jan(13)},
       .want = {jan(10)}},
      {.name = "no lead time keeps the day",
       .rows = {{0, 200, 0}},
       .dues = {jan(13)},
       .want = {jan(13)}},
      {.name = "the longer lead time of the row before, which ends the day before",
       .rows = {{0, jan(12), 3}, {jan(13), 200, 2}},
       .dues = {jan(14)},
       .want = {jan(9)}},
      {.name = "a gap between the rows: the row before plays no part",
       .rows = {{0, jan(7), 3}, {jan(13), 200, 2}},
       .dues = {jan(14)},
       .want = {jan(10)}},
      {.name = "after the last row the required day stays, for the later ones too",
       .rows = {{0, jan(10), 2}},
       .dues = {jan(14), jan(15)},
       .want = {jan(14), jan(15)}},
      {.name = "the same day twice: the same receipt day",
       .rows = {{0, 200, 2}},
       .dues = {jan(14), jan(14), jan(16)},
       .want = {jan(10), jan(10), jan(14)}},
      {.name = "a day in a gap between rows is reported and stays",
       .rows = {{0, jan(7), 3}, {jan(13), 200, 2}},
       .dues = {jan(9)},
       .want = {jan(9)},
       .chks = 1},
  };
  return cases;
}

TEST_F(UseWorld, TimeLagCases) {
  Trp2 tbuf;
  const int parent = zfAddTrp2(g, tbuf, lot, itsh, 100, jan(20), jan(20));
  for (const LagCase& c : lag_cases()) {
    SCOPED_TRACE(c.name);
    g.dlm.n = g.dlm2.n = g.drp1.n = 0;
    g.tsh[itsh].topdlm = -1;
    g.trp2[parent].cdrp1 = -1;
    const int d = add_master(ifsh, c.rows[0].rcvlt, c.rows[0].bgn, c.rows[0].end);
    for (size_t k = 1; k < c.rows.size(); ++k) {
      add_master_row(d, c.rows[k].rcvlt, c.rows[k].bgn, c.rows[k].end);
    }
    std::vector<int> drp1;
    Drp1 buf;
    for (int due : c.dues) drp1.push_back(zfAddDrp1(g, buf, lot, d, 1, due, parent, due));
    const int chk = zvrn_chkcount();
    ASSERT_EQ(zfSMUTLA1(g, 10, kF, kB, -1), 0);
    EXPECT_EQ(zvrn_chkcount(), chk + c.chks);
    for (size_t i = 0; i < drp1.size(); ++i) EXPECT_EQ(g.drp1[drp1[i]].iday, c.want[i]) << i;
  }
}

// A lot with an order-number entry for the supply master takes that entry's
// lead time and calendar; without an entry for this master it keeps its day
// (and is reported).
TEST_F(UseWorld, OrderNumberEntryGivesTheLeadTime) {
  g.odm[lot].nosup = 1;
  const int d = add_master(ifsh, 1);
  Dlm3 e;
  e.dlm = d;
  e.odm = lot;
  e.t.rcvlt = 2;
  e.t.rcvlt_clm = 0;  // calendar days
  g.dlm[d].topdlm3 = g.dlm3.push_back(e);
  Trp2 tbuf;
  const int parent = zfAddTrp2(g, tbuf, lot, itsh, 10, jan(20), jan(20));
  Drp1 buf;
  const int x = zfAddDrp1(g, buf, lot, d, 1, jan(13), parent, jan(13));
  ASSERT_EQ(zfSMUTLA1(g, 10, kF, kB, -1), 0);
  EXPECT_EQ(g.drp1[x].iday, jan(11));
  g.drp1[x].iday = -1;
  g.dlm3[0].odm = add_order("R2");
  const int chk = zvrn_chkcount();
  ASSERT_EQ(zfSWUTLA1(g, 37, kF, kB, -1), 0);
  EXPECT_EQ(g.drp1[x].iday, jan(13));
  EXPECT_EQ(zvrn_chkcount(), chk + 1);
}

}  // namespace
