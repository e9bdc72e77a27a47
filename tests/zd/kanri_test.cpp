// Control file: keys in both spellings, defaults, ranges, the key-value
// splitter, the derived horizon, the echo and the output file check.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "testutil.h"
#include "zd/zdatard.h"
#include "ze/zbunkatu.h"
#include "ze/zclock.h"

namespace {

struct Kanri : testing::Test {
  TempDir t;
  G g;
  void SetUp() override {
    zvrn_openlog(kLogName);
    g.msg2 = 1;
  }
  // DELIMITER also changes the splitter's own character classes, which outlive g; without this the
  // next test could cut its fields at '|' or ','.
  void TearDown() override { bunkatu_setdelim('\t'); }
  // Reads a control file with the given lines after the version line.
  void read(const std::string& body) {
    write_file("KANRI.TXT", "!V01\n" + body);
    ASSERT_EQ(zrdKANRI01(g, "KANRI.TXT"), 0);
  }
  std::string err() { return read_file(kErrName); }
};

}  // namespace

TEST_F(Kanri, DefaultsWithoutAFile) {
  ASSERT_EQ(zrdKANRI01(g, "KANRI.TXT"), 0);
  int y, m, d;
  zclock_today(&y, &m, &d);
  EXPECT_EQ(g.fpath, "./KANRI.TXT");
  EXPECT_STREQ(g.sys.indir, "");
  EXPECT_STREQ(g.sys.outdir, "");
  EXPECT_EQ(g.sys.pastdays, 40);
  EXPECT_EQ(g.sys.futuredays, 180);
  // Days count from 0, so 40 past and 180 future days end at 40 + 180 - 1 = 219.
  EXPECT_EQ(g.endtd, 219);
  // Year numbers start one year before the base day, which makes the base year 1: a base day in
  // 2019 gives 2018 in EveryKey.
  EXPECT_EQ(g.year0, y - 1);
  EXPECT_EQ(g.sys.base_y, 1);
  EXPECT_EQ(g.sys.base_m, m);
  EXPECT_EQ(g.sys.base_d, d);
  EXPECT_EQ(g.sys.eattype, 1);
  EXPECT_EQ(g.sys.yearend, 331);
  EXPECT_EQ(g.sys.seasons, 1);
  EXPECT_EQ(g.delim, '\t');
  EXPECT_EQ(g.nerr, 0);
}

TEST_F(Kanri, EveryKey) {
  read(
      "INDIR=in\nOUTDIR=out\nPASTDAYS=30\nFUTUREDAYS=100\nBASEDAY=20191202\n"
      "EATTYPE=2\nYEAREND=1231\nSEASONS=4\nDELIMITER=,\n");
  EXPECT_STREQ(g.sys.indir, "in");
  EXPECT_STREQ(g.sys.outdir, "out");
  EXPECT_EQ(g.sys.pastdays, 30);
  EXPECT_EQ(g.sys.futuredays, 100);
  EXPECT_EQ(g.year0, 2018);
  EXPECT_EQ(g.sys.base_y, 1);
  EXPECT_EQ(g.sys.base_m, 12);
  EXPECT_EQ(g.sys.base_d, 2);
  EXPECT_EQ(g.endtd, 129);
  EXPECT_EQ(g.sys.eattype, 2);
  EXPECT_EQ(g.sys.yearend, 1231);
  EXPECT_EQ(g.sys.seasons, 4);
  EXPECT_EQ(g.delim, ',');
  EXPECT_EQ(g.nerr, 0);
  EXPECT_EQ(zvrn_chkcount(), 0);
}

TEST_F(Kanri, JapaneseKeys) {
  read(
      "入力フォルダ名=入力\n出力フォルダ名=出力\n過去日数=10\n未来日数=20\n基準日=20200101\n"
      "引当タイプ=2\n年度末日付=630\n期末回数=2\n区切文字=|\n");
  EXPECT_STREQ(g.sys.indir, "入力");
  EXPECT_STREQ(g.sys.outdir, "出力");
  EXPECT_EQ(g.sys.pastdays, 10);
  EXPECT_EQ(g.sys.futuredays, 20);
  EXPECT_EQ(g.year0, 2019);
  EXPECT_EQ(g.sys.eattype, 2);
  EXPECT_EQ(g.sys.yearend, 630);
  EXPECT_EQ(g.sys.seasons, 2);
  EXPECT_EQ(g.delim, '|');
  EXPECT_EQ(bunkatu_class('|'), kBkDelim);
  EXPECT_EQ(g.nerr, 0);
}

TEST_F(Kanri, BlanksAndLineEnds) {
  // A value ends at its first blank, so a folder name containing one is cut there.
  read("  PASTDAYS = 30\r\n\tFUTUREDAYS\t=\t20 trailing\nINDIR=C:\\in put\n!comment=1\n");
  EXPECT_EQ(g.sys.pastdays, 30);
  EXPECT_EQ(g.sys.futuredays, 20);
  EXPECT_STREQ(g.sys.indir, "C:\\in");
  EXPECT_EQ(g.nerr, 0);
}

TEST_F(Kanri, OutOfRangeKeepsTheParsersOutput) {
  read("PASTDAYS=200\nSEASONS=13\n");
  // Outside 5..180, so it is reported, yet it stays in force and moves the horizon end to 200 +
  // 180 - 1 = 379.
  EXPECT_EQ(g.sys.pastdays, 200);
  EXPECT_EQ(g.sys.seasons, 13);
  EXPECT_EQ(g.endtd, 379);
  EXPECT_EQ(g.nerr, 2);
  EXPECT_EQ(err().rfind("zdatard 0030 (./KANRI.TXT:2) PASTDAYS(200) (5..180)\r\n", 0), 0u);
}

TEST_F(Kanri, ValueThatBreaksTheHorizonKeepsTheDefault) {
  // Every case is reported once, but the default comes back only where no horizon could be formed:
  // a negative past, no future day, or a sum beyond an int. PASTDAYS=0 is below the range and
  // still kept, ending at 0 + 180 - 1 = 179.
  struct {
    const char* line;
    int past, future;
  } cases[] = {
      {"PASTDAYS=-1\n", 40, 180},
      {"FUTUREDAYS=0\n", 40, 180},
      {"PASTDAYS=99999999999\n", 40, 180},
      {"FUTUREDAYS=2147483647\n", 40, 180},
      {"FUTUREDAYS=x\n", 40, 180},  // "x" reads as 0
      {"PASTDAYS=0\n", 0, 180},     // still a horizon: the base day is day 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    g.nerr = 0;
    read(c.line);
    EXPECT_EQ(g.sys.pastdays, c.past);
    EXPECT_EQ(g.sys.futuredays, c.future);
    EXPECT_EQ(g.endtd, c.past + c.future - 1);
    EXPECT_EQ(g.nerr, 1);
  }
}

TEST_F(Kanri, FormatErrors) {
  // No equals sign gives 0010; a missing value and a missing key both give 0020.
  read("PASTDAYS 30\nFUTUREDAYS=\n=5\n");
  EXPECT_EQ(g.sys.pastdays, 40);
  EXPECT_EQ(g.sys.futuredays, 180);
  EXPECT_EQ(g.nerr, 3);
  EXPECT_EQ(err(),
            "zdatardkan 0010 (./KANRI.TXT)\r\n"
            "ファイル(./KANRI.TXT)の記述形式が間違っています(項目名=値)\r\n"
            "zdatardkan 0020 (./KANRI.TXT)\r\n"
            "ファイル(./KANRI.TXT)の記述形式が間違っています(項目名=値)\r\n"
            "zdatardkan 0020 (./KANRI.TXT)\r\n"
            "ファイル(./KANRI.TXT)の記述形式が間違っています(項目名=値)\r\n");
  // Three splitter results other than 2, and the empty key is unknown.
  EXPECT_EQ(zvrn_chkcount(), 4);
}

TEST_F(Kanri, UnknownKeyBadDelimiterAndBadBaseDay) {
  // Each of the four lines is refused with a CHK alone, so g.nerr stays 0 and the delimiter stays
  // a tab.
  read("COLOUR=red\nDELIMITER=;\nDELIMITER=||\nBASEDAY=20191232\n");
  EXPECT_EQ(g.delim, '\t');
  EXPECT_EQ(g.nerr, 0);
  EXPECT_EQ(zvrn_chkcount(), 4);
  const std::string log = read_file(kLogName);
  EXPECT_NE(log.find("x(0) y(2) z(2)"), std::string::npos);    // unknown key on line 2
  EXPECT_NE(log.find("x(0) y(59) z(0)"), std::string::npos);   // ";"
  EXPECT_NE(log.find("x(0) y(124) z(0)"), std::string::npos);  // second "|"
  EXPECT_NE(log.find("x(1) y(32) z(31)"), std::string::npos);  // day 32 of December
}

TEST_F(Kanri, WrongVersionLineKeepsTheDefaults) {
  write_file("KANRI.TXT", "!V02\nPASTDAYS=30\n");
  ASSERT_EQ(zrdKANRI01(g, "KANRI.TXT"), 0);
  EXPECT_EQ(g.sys.pastdays, 40);
  EXPECT_EQ(g.nerr, 1);
}

TEST_F(Kanri, PathFromTheCommandLine) {
  write_file("cfg/K2.TXT", "!V01\nPASTDAYS=10\n");
  // A path already in g wins over the name passed in, which does not exist here.
  g.fpath = "cfg/K2.TXT";
  ASSERT_EQ(zrdKANRI01(g, "KANRI.TXT"), 0);
  EXPECT_EQ(g.sys.pastdays, 10);
}

TEST_F(Kanri, NamedFileThatCannotBeReadIsReportedAndTheDefaultsStand) {
  write_file("KANRI.TXT", "!V01\nPASTDAYS=10\n");  // not the one named
  g.fpath = "cfg/MISSING.TXT";
  ASSERT_EQ(zrdKANRI01(g, "KANRI.TXT"), 0);
  EXPECT_EQ(g.sys.pastdays, 40);
  EXPECT_EQ(g.nerr, 1);
  EXPECT_EQ(err(),
            "zdatardkan 0030 (cfg/MISSING.TXT)\r\n"
            "コントロールファイル(cfg/MISSING.TXT)が読めないため、既定値で処理を続けます\r\n");
}

// KANRI.TXT of the working folder that is a folder or a FIFO: reported, never
// waited on, and the defaults stand; the log's copy of it is left out.
TEST_F(Kanri, ControlFileThatIsNoFile) {
  for (bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "FIFO" : "folder");
    std::filesystem::remove_all("KANRI.TXT");
    zvrn_clear_errfile();
    g.nerr = 0;
    g.fpath.clear();
    if (fifo) {
      ASSERT_EQ(::mkfifo("KANRI.TXT", 0644), 0);
    } else {
      std::filesystem::create_directory("KANRI.TXT");
    }
    ASSERT_EQ(zrdKANRI01(g, "KANRI.TXT"), 0);
    EXPECT_EQ(g.sys.pastdays, 40);
    EXPECT_EQ(g.nerr, 1);
    EXPECT_EQ(err(),
              "zdatardkan 0030 (./KANRI.TXT)\r\n"
              "コントロールファイル(./KANRI.TXT)が読めないため、既定値で処理を続けます\r\n");
    const size_t logged = read_file(kLogName).size();
    zdEchoKanri("KANRI.TXT", "KANRI.TXT");
    EXPECT_EQ(read_file(kLogName).size(), logged);
  }
}

TEST_F(Kanri, LinesEndingInCrAlone) {
  write_file("KANRI.TXT", "!V01\rINDIR=in\rPASTDAYS=30\r\nFUTUREDAYS=100\rDELIMITER=|\r");
  ASSERT_EQ(zrdKANRI01(g, "KANRI.TXT"), 0);
  EXPECT_STREQ(g.sys.indir, "in");
  EXPECT_EQ(g.sys.pastdays, 30);
  EXPECT_EQ(g.sys.futuredays, 100);
  EXPECT_EQ(g.delim, '|');
  EXPECT_EQ(g.nerr, 0);
  EXPECT_EQ(zvrn_chkcount(), 0);
}

TEST_F(Kanri, EchoCopiesTheFileToTheLog) {
  // The three lines end in LF, CR LF and nothing; the log ends each with CR LF.
  write_file("cfg/K2.TXT", "!V01\nPASTDAYS=10\r\nX=1");
  zdEchoKanri("cfg/K2.TXT", "cfg/K2.TXT");
  zdEchoKanri("KANRI.TXT", "KANRI.TXT");  // absent: nothing
  EXPECT_EQ(read_file(kLogName), "cfg/K2.TXT\r\n!V01\r\nPASTDAYS=10\r\nX=1\r\n");
}

TEST_F(Kanri, OutputFilesAreCreatedEmpty) {
  write_file("out/PLANODER.TXT", "old");
  g.sys.outdir = "out";
  EXPECT_EQ(zdChkOutFiles(g), 0);
  zdOutFilesEmpty();
  EXPECT_EQ(read_file("out/PLANODER.TXT"), "");
  EXPECT_TRUE(std::filesystem::exists("out/PLANFTOD.TXT"));
  EXPECT_TRUE(std::filesystem::exists("out/PEGGING.TXT"));
  EXPECT_EQ(g.nerr, 0);
  g.sys.outdir = "missing";
  EXPECT_EQ(zdChkOutFiles(g), 0);
  EXPECT_EQ(g.nerr, 1);
  EXPECT_EQ(err(),
            "zdatard 0140 (missing/PLANODER.TXT)\r\n"
            "出力ファイル(missing/PLANODER.TXT)が開けません\r\n");
}
