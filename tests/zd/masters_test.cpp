// Item, organisation, calendar, capacity and shop masters, read through the
// whole reading phase from a small input folder.
#include <gtest/gtest.h>

#include <string>

#include "testutil.h"
#include "zd/zdatard.h"
#include "ze/zbunkatu.h"

namespace {

// Horizon: base day 2025-01-06, PASTDAYS 30, FUTUREDAYS 60 -> day 0 is
// 2024-12-07, g.today 30, g.endtd 89 (2025-03-06).
constexpr const char* kKanri = "!V01\nINDIR=in\nBASEDAY=20250106\nPASTDAYS=30\nFUTUREDAYS=60\n";

struct Masters : testing::Test {
  TempDir t;
  G g;
  void SetUp() override {
    zvrn_openlog(kLogName);
    g.msg2 = 1;
    write_file("KANRI.TXT", kKanri);
    write_file("in/PTM.TXT", "!V01\n");
    write_file("in/SHOPM.TXT", "!V01\n");
    for (const char* name : {"FRSHOP.TXT", "FROMTOM.TXT", "BOM.TXT"}) {
      write_file(std::string("in/") + name, "!V01\n");
    }
  }
  void TearDown() override { bunkatu_setdelim('\t'); }
  void file(const std::string& name, const std::string& rows) {
    write_file("in/" + name, "!V01\n" + rows);
  }
  // Reads through the whole phase. These worlds hold no demand, so the phase
  // ends with "zdatard 0150" (-1 and one more error); run() takes that off
  // again to give what the masters alone reported.
  int run() {
    const int rc = zdatard(g);
    if (rc != -1 || read_file(kErrName).find("zdatard 0150 \r\n") == std::string::npos) return rc;
    --g.nerr;
    return g.nerr > 0 ? 1 : 0;
  }
  // The error file up to the phase's closing "no demand" lines.
  std::string err() {
    const std::string e = read_file(kErrName);
    return e.substr(0, e.find("zdatard 0150 \r\n"));
  }
  bool reported(const std::string& code) { return err().find(code) != std::string::npos; }
  int shop(const char* code) { return chash3g_find(g.h_shm, code); }
};

}  // namespace

TEST_F(Masters, Items) {
  file("PTM.TXT",
       "A,x,First,2,1,7,1,30,1,2,3,4,5,,,\n"
       "A,,Second,0,0,0,0,0,,,,,,,,\n"
       "B,,,,,,,0,,,,,,,,\n"
       "C,,,9,,,,,,,,,,,,\n");
  EXPECT_EQ(run(), 1);
  ASSERT_EQ(g.itm.n, 3);
  const Itm& a = g.itm[0];
  EXPECT_STREQ(a.code, "A");
  EXPECT_STREQ(a.name, "First");
  EXPECT_EQ(a.rnd_digits, 2);
  EXPECT_EQ(a.rnd_kind, 1);
  EXPECT_EQ(a.order, 7);
  EXPECT_EQ(a.lotfc_off, 1);
  EXPECT_EQ(a.shelf, 30);
  EXPECT_EQ(a.attr[4], 5);
  EXPECT_EQ(a.topfsh, -1);
  EXPECT_EQ(a.topkobom, -1);
  EXPECT_EQ(g.itm[1].shelf, g.endtd);  // 0 means the whole plan
  EXPECT_EQ(g.itm[2].shelf, g.endtd);  // empty too
  EXPECT_EQ(g.itm[2].rnd_digits, 9);   // reported, kept
  EXPECT_EQ(chash3g_find(g.h_itm, "C"), 2);
  EXPECT_EQ(g.nerr, 2);
  EXPECT_TRUE(reported("zdatardptm 0010 (in/PTM.TXT:3) (A)\r\n"));
  EXPECT_TRUE(reported("zdatard 0030 (in/PTM.TXT:5) 数量まるめ桁数(9) (0..8)\r\n"));
}

TEST_F(Masters, MandatoryFilesMissing) {
  std::filesystem::remove("in/PTM.TXT");
  std::filesystem::remove("in/SHOPM.TXT");
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(g.nerr, 2);
  EXPECT_EQ(err(),
            "zdatardptm 0030 (in/PTM.TXT)\r\n"
            "必須の品目マスタファイル(in/PTM.TXT)が開けません\r\n"
            "zdatardsho 0070 (in/SHOPM.TXT)\r\n"
            "必須のショップマスタファイル(in/SHOPM.TXT)が開けません\r\n");
}

TEST_F(Masters, Organisations) {
  write_file("KANRI.TXT", std::string(kKanri) + "YEAREND=1231\nSEASONS=2\n");
  file("SOSIKIM.TXT", "O1,本社,630,4,2,,,\nO2,,,,,,,\nO1,dup,,,,,,\n");
  EXPECT_EQ(run(), 1);
  ASSERT_EQ(g.org.n, 2);
  EXPECT_STREQ(g.org[0].name, "本社");
  EXPECT_EQ(g.org[0].yearend, 630);
  EXPECT_EQ(g.org[0].seasons, 4);
  EXPECT_EQ(g.org[0].kind, 2);
  EXPECT_EQ(g.org[1].yearend, 1231);  // the control file's values
  EXPECT_EQ(g.org[1].seasons, 2);
  EXPECT_EQ(g.org[1].kind, 1);
  EXPECT_EQ(g.org[1].topshm, -1);
  EXPECT_TRUE(reported("zdatardsos 0010 (in/SOSIKIM.TXT:4) (O1)\r\n"));
}

TEST_F(Masters, NoCalendarFile) {
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(g.clm.n, 2);
  EXPECT_STREQ(g.clm[0].code, "!REKIJITU");
  EXPECT_STREQ(g.clm[1].code, "!DEFCLM");
  EXPECT_EQ(g.defclm, 1);
  for (int td = 0; td <= g.endtd; ++td) {
    ASSERT_EQ(g.clm[0].day[td], 1);
    ASSERT_EQ(g.clm[1].day[td], 1);
  }
  EXPECT_EQ(zrdCALEND01(g, "CALEND.TXT"), 1);  // the default calendar's index
}

TEST_F(Masters, CalendarRows) {
  // 2024-12-07 is day 0, 2025-01-06 day 30.
  file("CALEND.TXT",
       ",0,20250106,,,\n"     // the default calendar: day 30 off
       "K,0,20241207,,,\n"    // a new calendar: day 0 off
       "K,0,20241208,,,\n"    // day 1 off ...
       "K,1,20241208,,,\n"    // ... and on again: later rows win
       "K,,20241209,,,\n"     // empty flag: a holiday
       "K,0,20300101,,,\n"    // after the plan: nothing
       "L,0,,,,\n"            // no date: reported, not even the calendar
       "K,0,2025010,,,\n"     // a date that is not eight digits: reported
       "K,0,202412091,,,\n"   // nor is this one (not 2024-12-09)
       "M,0,20250230,,,\n"    // no day of the calendar: reported, no calendar M
       "K,0,19991231,,,\n");  // before the plan: nothing
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(g.nerr, 4);
  EXPECT_EQ(err(),
            "zdatardcal 0030 (in/CALEND.TXT:8) ()\r\n"
            "カレンダマスタファイル(in/CALEND.TXT:8)の日付()が不正です\r\n"
            "zdatardcal 0030 (in/CALEND.TXT:9) (2025010)\r\n"
            "カレンダマスタファイル(in/CALEND.TXT:9)の日付(2025010)が不正です\r\n"
            "zdatardcal 0030 (in/CALEND.TXT:10) (202412091)\r\n"
            "カレンダマスタファイル(in/CALEND.TXT:10)の日付(202412091)が不正です\r\n"
            "zdatardcal 0030 (in/CALEND.TXT:11) (20250230)\r\n"
            "カレンダマスタファイル(in/CALEND.TXT:11)の日付(20250230)が不正です\r\n");
  EXPECT_EQ(chash3g_find(g.h_clm, "M"), -1);
  ASSERT_EQ(g.clm.n, 3);  // !REKIJITU, the default, K
  EXPECT_EQ(g.defclm, 1);
  EXPECT_EQ(g.clm[1].day[30], 0);
  EXPECT_EQ(g.clm[1].day[29], 1);
  const Clm& k = g.clm[2];
  EXPECT_STREQ(k.code, "K");
  EXPECT_EQ(k.day[0], 0);
  EXPECT_EQ(k.day[1], 1);
  EXPECT_EQ(k.day[2], 0);
  EXPECT_EQ(k.day[3], 1);
  EXPECT_EQ(chash3g_find(g.h_clm, "L"), -1);
}

TEST_F(Masters, CalendarDefaultRegisteredAfterTheRows) {
  file("CALEND.TXT", "K,0,20250106,,,\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(g.clm.n, 3);
  EXPECT_EQ(g.defclm, 2);
  EXPECT_EQ(g.clm[2].day[30], 1);
}

TEST_F(Masters, CalendarOfZeroBytesIsLikeNone) {
  write_file("in/CALEND.TXT", "");
  file("SHOPM.TXT", "S1,,1,,,,,,,,,,,,,\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(g.clm.n, 2);
  EXPECT_EQ(g.defclm, 1);
  EXPECT_EQ(g.shm.n, 1);
}

TEST_F(Masters, CalendarWithAWrongVersionLine) {
  write_file("in/CALEND.TXT", "!V00\nK,0,20250106,,,\n");
  file("SHOPM.TXT", "S1,,1,,,,,,,,,,,,,\nS2,,1,!REKIJITU,,,,,,,,,,,,\n");
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(g.clm.n, 1);
  EXPECT_EQ(g.defclm, -1);
  ASSERT_EQ(g.shm.n, 1);
  EXPECT_STREQ(g.shm[0].code, "S2");
  EXPECT_EQ(g.shm[0].clm, 0);
  EXPECT_TRUE(reported("zdatardsho 0020 (in/SHOPM.TXT:2)\r\n"));
  EXPECT_EQ(g.nerr, 2);
}

TEST_F(Masters, CapacityPeriods) {
  file("CAPACITY.TXT",
       "C1,480,60,,,,,\n"                // the whole plan
       "C1,100,,20241117,20250110,,,\n"  // starts 20 days before the plan
       "C2,1,1,20300101,20300201,,,\n"   // after the plan: a warning
       "C1,1,1,20250110,20250105,,,\n"   // start after end: an error
       "C1,1,1,20241101,20991231,,,\n"   // both ends clamped to the plan
       "C3,-5,,,,,,\n"                   // negative capacity: reported, kept
       "C1,1,1,xx,20250110,,,\n"         // unreadable start: an error, never day 0
       "C1,1,1,20250110,2025011,,,\n"    // unreadable end: never the end of the plan
       "C1,1,1,,19991231,,,\n");         // an end before the plan: a warning
  EXPECT_EQ(run(), 1);
  ASSERT_EQ(g.cpm.n, 3);
  EXPECT_STREQ(g.cpm[1].code, "C2");
  EXPECT_EQ(g.cpm[1].topcap, -1);
  ASSERT_EQ(g.cap.n, 4);
  // C1's chain: newest first.
  EXPECT_EQ(g.cpm[0].topcap, 2);
  EXPECT_EQ(g.cap[2].bgn, 0);
  EXPECT_EQ(g.cap[2].end, g.endtd);
  EXPECT_EQ(g.cap[2].next, 1);
  EXPECT_EQ(g.cap[1].bgn, 0);
  EXPECT_EQ(g.cap[1].end, 34);
  EXPECT_DOUBLE_EQ(g.cap[1].regular, 100);
  EXPECT_DOUBLE_EQ(g.cap[1].overtime, 0);
  EXPECT_EQ(g.cap[1].next, 0);
  EXPECT_EQ(g.cap[0].end, g.endtd);
  EXPECT_DOUBLE_EQ(g.cap[0].overtime, 60);
  EXPECT_EQ(g.cap[0].next, -1);
  EXPECT_DOUBLE_EQ(g.cap[3].regular, -5);
  EXPECT_EQ(g.nerr, 4);  // the inverted period, the negative capacity, the unreadable dates
  EXPECT_TRUE(reported("zdatardcap 0030 (in/CAPACITY.TXT:4) (20300101) (20300201) \r\n"));
  EXPECT_TRUE(reported("zdatardcap 0020 (in/CAPACITY.TXT:5) (20250110) (20250105)\r\n"));
  EXPECT_TRUE(reported("zdatardcap 0020 (in/CAPACITY.TXT:8) (xx) (20250110)\r\n"));
  EXPECT_TRUE(reported("zdatardcap 0020 (in/CAPACITY.TXT:9) (20250110) (2025011)\r\n"));
  EXPECT_TRUE(reported("zdatardcap 0030 (in/CAPACITY.TXT:10) () (19991231) \r\n"));
}

TEST_F(Masters, Shops) {
  file("SOSIKIM.TXT", "O1,,1231,2,2,,,\n");
  file("CAPACITY.TXT", "C1,8,,,,,,\n");
  file("CALEND.TXT", "K,0,20250106,,,\n");
  file("SHOPM.TXT",
       "F1,工場,1,K,C1,1,O1,5,2,1,7,8,9,,,\n"
       "W1,倉庫,2,,,3,O1,,,,,,,,,\n"  // leveling kind 3: reported, kept
       "V1,,3,,,,,,,,,,,,,\n"
       "X1,,,,NOCAP,,,,,,,,,,,\n"        // unknown capacity and empty kind
       "X1,,1,NOCAL,,,NOORG,,,,,,,,,\n"  // unknown calendar and organisation
       "F1,again,1,,,,,,,,,,,,,\n");     // duplicate
  EXPECT_EQ(run(), 1);
  ASSERT_EQ(g.shm.n, 3);
  const Shm& f1 = g.shm[shop("F1")];
  EXPECT_STREQ(f1.name, "工場");
  EXPECT_EQ(f1.kind, 1);
  EXPECT_EQ(f1.clm, chash3g_find(g.h_clm, "K"));
  EXPECT_EQ(f1.cpm, 0);
  EXPECT_EQ(f1.kuzusi, 1);
  EXPECT_EQ(f1.nofwd, 5);
  EXPECT_EQ(f1.interrupt, 2);
  EXPECT_EQ(f1.kodate_sel, 1);
  EXPECT_EQ(f1.attr[2], 9);
  EXPECT_EQ(f1.yearend, 1231);
  EXPECT_EQ(f1.seasons, 2);
  EXPECT_EQ(f1.orgkind, 2);
  EXPECT_EQ(f1.bm, 0);
  EXPECT_EQ(f1.wtpm2, -1);
  EXPECT_EQ(f1.topfsh, -1);
  const Shm& w1 = g.shm[shop("W1")];
  EXPECT_EQ(w1.kuzusi, 3);
  EXPECT_EQ(w1.clm, g.defclm);
  EXPECT_EQ(w1.cpm, -1);
  EXPECT_EQ(w1.interrupt, 1);
  // The organisation's chain: the later shop first.
  EXPECT_EQ(g.org[0].topshm, shop("W1"));
  EXPECT_EQ(w1.nextorg, shop("F1"));
  EXPECT_EQ(f1.nextorg, -1);
  const Shm& v1 = g.shm[shop("V1")];
  EXPECT_EQ(v1.yearend, 331);  // no organisation: the control file's values
  EXPECT_EQ(v1.seasons, 1);
  EXPECT_EQ(v1.orgkind, 1);
  EXPECT_EQ(v1.nextorg, -1);
  EXPECT_EQ(shop("X1"), -1);
  EXPECT_STREQ(f1.name, "工場");  // the first row of a code wins
  EXPECT_EQ(g.nerr, 6);
  const std::string e = err();
  EXPECT_TRUE(reported("zdatard 0030 (in/SHOPM.TXT:3) 山崩し種別(3) (0..2)\r\n"));
  EXPECT_TRUE(reported("zdatardsho 0040 (in/SHOPM.TXT:5) (NOCAP)\r\n"));
  EXPECT_TRUE(reported("zdatard 0010 (in/SHOPM.TXT:5) ショップ区分()\r\n"));
  EXPECT_TRUE(reported("zdatardsho 0030 (in/SHOPM.TXT:6) (NOCAL)\r\n"));
  EXPECT_TRUE(reported("zdatardsho 0050 (in/SHOPM.TXT:6) (NOORG)\r\n"));
  EXPECT_TRUE(reported("zdatardsho 0010 (in/SHOPM.TXT:7) (F1)\r\n"));
}

TEST_F(Masters, ExtensionKanjiInNames) {
  file("PTM.TXT", "A,,髙﨑製作所,,,,,,,,,,,,,\n");
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(g.itm.n, 1);
  EXPECT_STREQ(g.itm[0].name, "髙﨑製作所");
}

TEST_F(Masters, PipeDelimiter) {
  write_file("KANRI.TXT", std::string(kKanri) + "DELIMITER=|\n");
  file("PTM.TXT", "A||一|1|0|0|0|0|0|0|0|0|0|||\nB\t\t二,2,,,,,,,,,,,,\n");
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(g.itm.n, 2);
  EXPECT_STREQ(g.itm[0].name, "一");
  EXPECT_EQ(g.itm[0].rnd_digits, 1);
  EXPECT_STREQ(g.itm[1].name, "二");
  EXPECT_EQ(g.itm[1].rnd_digits, 2);
}
