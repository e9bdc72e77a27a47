// Table dumps: header, caption and record lines, the special layouts of the
// control values, day table and calendars, the argument checks and the rule
// that skips tables no file filled.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testutil.h"
#include "ze/zdumprec.h"
#include "ze/zmrpvrn.h"

namespace {

// A log in a temporary folder and a planning object with a 45-day horizon.
struct DumpFixture : ::testing::Test {
  TempDir dir;
  G g;
  void SetUp() override {
    zvrn_openlog(kLogName);
    // Turns on the caption line that most expected texts contain; the test for the bare header
    // sets it back to 0.
    g.msg2 = 1;
    ASSERT_GE(make_horizon(g, 2024, 3, 1, 5, 40), 0);  // serial days 0..44
  }
  // Reads the whole file on each call, so the result holds everything dumped so far in the test,
  // not just the last table.
  std::string log() { return read_file(kLogName); }
};

}  // namespace

TEST_F(DumpFixture, ControlValuesOneLineWithBaseDayAsOffsetMonthDay) {
  g.sys.indir = "in";
  g.sys.outdir = "out";
  g.sys.eattype = 1;
  g.sys.yearend = 331;
  g.sys.seasons = 2;
  // The year of the base day is printed as an offset from the first year of the horizon, counted
  // from 1: 2024-03-01 becomes 1/3/1. The 5 and 40 come from make_horizon in SetUp.
  EXPECT_EQ(zdump_sys_td(g, &g.sys, 1), 0);
  EXPECT_EQ(
      log(),
      "sys_td\t1\r\n"
      "入力フォルダ\t出力フォルダ\t過去日数\t未来日数\t基準日\t引当タイプ\t年度末日付\t期末回数\r\n"
      "in\tout\t5\t40\t1/3/1\t1\t331\t2\r\n");
}

TEST_F(DumpFixture, DayTableOneLinePerSerialDay) {
  EXPECT_EQ(zdump_cal_td(g, g.cal.v, g.cal.n), 0);
  std::string s = log();
  EXPECT_EQ(s.rfind("cal_td\t45\r\n通算日\t年\t月\t日\r\n", 0), 0u) << s;
  // Base day 2024-03-01 is serial day 5; 2024 is a leap year.
  EXPECT_NE(s.find("(  0)\t1\t2\t25\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("(  4)\t1\t2\t29\r\n(  5)\t1\t3\t1\r\n"), std::string::npos) << s;
  // Serial day 44 is 39 days after the base day: 30 days lead to 31 March and nine more to 9
  // April. It is the last of the 45 days, so no line for 45 may follow.
  EXPECT_NE(s.find("( 44)\t1\t4\t9\r\n"), std::string::npos) << s;
  EXPECT_EQ(s.find("( 45)"), std::string::npos);
}

TEST_F(DumpFixture, CalendarCodeLineThenThirtyFlagsALine) {
  // 45 flags make one full line of 30 and a rest of 15. The zeros sit at the first flag, at the
  // last of the full line and at the last of all, so a wrong line break shows.
  std::vector<uint8_t> days(45, 1);
  days[0] = 0;
  days[29] = 0;
  days[44] = 0;
  Clm c;
  c.code = "CAL1";
  c.day = days.data();
  ASSERT_GE(g.clm.push_back(c), 0);
  EXPECT_EQ(zdump_clm_td(g, g.clm.v, g.clm.n), 0);
  g.clm[0].day = nullptr;  // the array belongs to the test
  // Each flag is a digit between two blanks, but the thirtieth is followed by the line end instead
  // of its second blank. The shorter last line keeps that blank, hence " 0 \r\n" there and "
  // 0\r\n" here.
  std::string line30 = " 0";
  for (int i = 1; i < 29; ++i) line30 += "  1";
  line30 += "  0\r\n";
  std::string line15;
  for (int i = 0; i < 14; ++i) line15 += " 1 ";
  line15 += " 0 \r\n";
  EXPECT_EQ(log(), "clm_td\t1\r\nKカレンダコード\t稼働日、休日\r\nCAL1\r\n" + line30 + line15);
}

TEST_F(DumpFixture, MasterRecordLinesFollowTheCaptions) {
  Itm it;
  it.code = "A001";
  it.name = "製品Ａ";
  it.rnd_digits = 2;
  it.rnd_kind = 1;
  it.order = 7;
  it.lotfc_off = 1;
  it.shelf = 44;
  it.topkobom = 3;
  // 0 is a valid record index and must be printed as 0, whereas the links this test leaves unset
  // appear as -1.
  it.topfsh = 0;
  ASSERT_GE(g.itm.push_back(it), 0);
  Fsh2 p;
  p.fsh = 0;
  p.bgn = 0;
  p.end = 44;
  p.badr = 2.5;
  p.stdlt = 3;
  p.lt_kind = 1;
  p.lt_clm = 1;
  p.unit = 1;
  p.kodate_kind = 1;
  p.next = 4;
  ASSERT_GE(g.fsh2.push_back(p), 0);
  EXPECT_EQ(zdump_itm_td(g, g.itm.v, g.itm.n), 0);
  EXPECT_EQ(zdump_fsh2_td(g, g.fsh2.v, g.fsh2.n), 0);
  std::string s = log();
  // The searches for record lines include the line ends on both sides, so a record with an extra
  // or missing column does not match.
  EXPECT_NE(s.find("itm_td\t1\r\nK品目コード\t品目名称\t数量まるめ桁数\t"), std::string::npos);
  EXPECT_NE(s.find("\r\nA001\t製品Ａ\t2\t1\t7\t1\t44\t3\t-1\t-1\t-1\t0\t-1\r\n"), std::string::npos)
      << s;
  EXPECT_NE(s.find("\r\n0\t0\t44\t0\t2.5\t3\t0\t1\t1\t0\t0\t0\t1\t1\t0\t4\r\n"), std::string::npos)
      << s;
}

TEST_F(DumpFixture, CaptionsWithTrailingBlankAndCodeColumns) {
  Fls f;
  f.fsh = 2;
  f.topfls2 = 5;
  ASSERT_GE(g.fls.push_back(f), 0);
  Cpm c;
  c.code = "CAP1";
  c.topcap = 0;
  ASSERT_GE(g.cpm.push_back(c), 0);
  zdump_fls_td(g, g.fls.v, g.fls.n);
  zdump_cpm_td(g, g.cpm.v, g.cpm.n);
  // The whole log is compared, so the blank before the line end of the first caption counts too.
  EXPECT_EQ(log(),
            "fls_td\t1\r\nK供給ショップ情報\t先頭の製造ロットまとめ情報（期間別） \r\n2\t5\r\n"
            "cpm_td\t1\r\nK能力コード\t先頭の能力\r\nCAP1\t0\r\n");
}

TEST_F(DumpFixture, EmptyPlanTableWritesHeaderAndCaptionOnly) {
  // Plan tables are dumped by first index and count, not by pointer. An empty range is valid: it
  // returns 0 and still writes the count line.
  EXPECT_EQ(zdump_frp2_td(g, 0, g.frp2.n), 0);
  EXPECT_EQ(
      log(),
      "frp2_td\t0\r\n代表製番\t供給ショップ情報\t数量\t納期日\t着可日\t前倒し日\t工完日\t工完時刻\t"
      "着手日\t着手時刻\t展開ストップ\t親ＭＲＰ情報\t子ＭＲＰ情報\t"
      "同一納期日同一供給ショップ次のFRP2\t同一納期日同一供給ショップ前のFRP2\r\n");
}

TEST_F(DumpFixture, MoveDumpPutsParentLinksBeforeChild) {
  Drp2 d;
  d.lot = 1;
  d.dlm = 2;
  d.size = 12.5;
  d.iday = 10;
  d.oday = 8;
  d.stop = 1;
  d.lsz = 6;    // 親ＭＲＰ情報
  d.cfrp1 = 7;  // 子ＭＲＰ情報
  ASSERT_GE(g.drp2.push_back(d), 0);
  EXPECT_EQ(zdump_drp2_td(g, 0, 1), 0);
  std::string s = log();
  // The expected line starts with the fields set above in column order, with 6 (lsz) and 7 (cfrp1)
  // right after the stop flag. The four links left unset follow as -1.
  EXPECT_NE(
      s.find("\t 同一供給マスタ入庫日順前のDRP2\r\n1\t2\t12.5\t10\t8\t1\t6\t7\t-1\t-1\t-1\t-1\r\n"),
      std::string::npos)
      << s;
}

TEST_F(DumpFixture, PlanRecordWithoutParentShowsMinusOne) {
  Trp1 t;
  t.lot = 0;
  t.tsh = 3;
  t.gross = 4;
  t.due = 9;
  ASSERT_GE(g.trp1.push_back(t), 0);
  EXPECT_EQ(zdump_trp1_td(g, 0, 1), 0);
  // lot 0 is a real index and stays 0; the seven columns after due were never set and show -1.
  EXPECT_NE(log().find("\r\n0\t3\t4\t0\t0\t9\t-1\t-1\t-1\t-1\t-1\t-1\t-1\r\n"), std::string::npos);
}

TEST_F(DumpFixture, BadArgumentsWriteNothing) {
  Org o;
  ASSERT_GE(g.org.push_back(o), 0);
  EXPECT_EQ(zdump_org_td(g, nullptr, 1), -1);
  EXPECT_EQ(zdump_org_td(g, g.org.v, -1), -1);
  EXPECT_EQ(zdump_zhi_td(g, -1, 0), -1);
  EXPECT_EQ(zdump_zhi_td(g, 0, -1), -1);
  EXPECT_EQ(zdump_zhi_td(g, 0, 1), -1);  // beyond the (empty) table
  ASSERT_GE(g.lsz.push_back(Lsz{}), 0);
  // The table holds one record, so first index 1 with count 1 reaches past its end. The same index
  // with count 0 ends exactly at the table size and is accepted below.
  EXPECT_EQ(zdump_lsz_td(g, 1, 1), -1);
  // An empty log proves that the arguments are checked before the header line is written.
  EXPECT_EQ(log(), "");
  EXPECT_EQ(zdump_lsz_td(g, 1, 0), 0);
  EXPECT_EQ(log().rfind("lsz_td\t0\r\n", 0), 0u);
}

TEST_F(DumpFixture, NoCaptionWithoutSecondMessageFlag) {
  g.msg2 = 0;
  EXPECT_EQ(zdump_zhi_td(g, 0, 0), 0);
  EXPECT_EQ(log(), "zhi_td\t0\r\n");
}

TEST_F(DumpFixture, TablesNoFileFilledAreSkipped) {
  Shm s;
  s.code = "S1";
  s.name = "工場";
  s.kind = 1;
  s.clm = 1;
  ASSERT_GE(g.shm.push_back(s), 0);
  // Room reserved without a record does not count as filled.
  ASSERT_GE(g.fsh.resize(0), 0);
  // With the flag cleared, fsh_td has to be missing from the log, as the loop at the end checks.
  g.fsh.used = false;
  EXPECT_EQ(zdump_tables(g), 0);
  std::string out = log();
  EXPECT_EQ(out.rfind("sys_td\t1\r\n", 0), 0u);
  // The leading line end in the search makes sure the table name starts a line.
  EXPECT_NE(out.find("\r\ncal_td\t45\r\n"), std::string::npos);
  EXPECT_NE(out.find("\r\nshm_td\t1\r\n"), std::string::npos);
  EXPECT_NE(out.find("\r\nS1\t工場\t1\t0\t0\t0\t0\t0\t1\t-1\t-1\t-1\t-1\t-1\t-1\t-1\r\n"),
            std::string::npos)
      << out;
  // The bare name is searched, so not even a header with count 0 may appear. This differs from
  // calling a single dump function, which writes a header for an empty table.
  for (const char* name : {"clm_td", "org_td", "itm_td", "fsh_td", "ubm_td", "zhi_td"}) {
    EXPECT_EQ(out.find(name), std::string::npos) << name;
  }
}

TEST_F(DumpFixture, PlanRecordDriverDumpsAllEightInOrder) {
  EXPECT_EQ(zdump_plan_records(g), 0);
  std::string out = log();
  size_t at = 0;
  for (const char* name :
       {"zhi_td\t0\r\n", "lsz_td\t0\r\n", "trp1_td\t0\r\n", "trp2_td\t0\r\n", "drp1_td\t0\r\n",
        "drp2_td\t0\r\n", "frp1_td\t0\r\n", "frp2_td\t0\r\n"}) {
    // Each search begins where the previous header was found, so a table dumped too early is not
    // found and the test stops. Empty tables must still write their header here.
    size_t pos = out.find(name, at);
    ASSERT_NE(pos, std::string::npos) << name;
    at = pos;
  }
}
