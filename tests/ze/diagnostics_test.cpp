// The log, the error file, flag files, CHK lines and report budgets.
#include <gtest/gtest.h>

#include "testutil.h"
#include "ze/zmrpvrn.h"

// Checks the exact text of the log and error file by reading both back from a temporary folder. A
// test that looks at the log opens it before it triggers any output. Messages go in with "\n" and
// are expected in the files with "\r\n". The check counter runs on between calls, so tests compare
// it with a value taken beforehand.
TEST(Diagnostics, ChkLinesBothFormsAndCounter) {
  TempDir t;
  zvrn_openlog(kLogName);
  int before = zvrn_chkcount();
  // The folder part of the path is dropped from the line, and both forms return 1 and raise the
  // same counter.
  EXPECT_EQ(zchk(0, 0, 7, 5, "src/ze/zsample.cpp", 12), 1);
  EXPECT_EQ(zchkf(1, 1.5, 2.0, 0.0, "zsample.cpp", 13), 1);
  EXPECT_EQ(zvrn_chkcount(), before + 2);
  EXPECT_EQ(read_file(kLogName),
            "*** CHKA error <== zsample.cpp(12) x(0) y(7) z(5)\r\n"
            "*** CHKY error <== zsample.cpp(13) x(1.5000000000000000000e+00) "
            "y(2.0000000000000000000e+00) z(0.0000000000000000000e+00)\r\n");
}

TEST(Diagnostics, BudgetedSiteReportsTenTimes) {
  TempDir t;
  zvrn_openlog(kLogName);
  int before = zvrn_chkcount();
  // All eleven passes go through one CHKB site. Passes 0 to 9 are reported, so the counter rises
  // by 10 and y(10) never reaches the log.
  for (int i = 0; i < 11; ++i) CHKB(0, 0, i, 0);
  EXPECT_EQ(zvrn_chkcount(), before + 10);
  std::string log = read_file(kLogName);
  EXPECT_NE(log.find("y(9)"), std::string::npos);
  EXPECT_EQ(log.find("y(10)"), std::string::npos);
}

TEST(Diagnostics, FlagFileDigitsFillSlotsInOrder) {
  TempDir t;
  zvrn_openlog(kLogName);
  // Blank, newline and "x" take no slot, so the four digits land in slots 0 to 3.
  write_file(kFlagName, "0 1 2\n3x");
  zvrn_readflags(kFlagName);
  EXPECT_EQ(DBGFLAG[0], 0);
  EXPECT_EQ(DBGFLAG[1], 1);
  EXPECT_EQ(DBGFLAG[2], 2);
  EXPECT_EQ(DBGFLAG[3], 3);
  EXPECT_EQ(DBGFLAG[4], 0);
  std::string log = read_file(kLogName);
  // rfind with position 0 can match only at the start of the log, so nothing may precede the dump.
  EXPECT_EQ(log.rfind("\r\nDBGFLAG() = 0123000000 ", 0), 0u) << log;
  // 50 digits per line, a blank after every tenth, eight blanks on the next line.
  EXPECT_NE(log.find("0000000000\r\n        0000000000 "), std::string::npos);
}

TEST(Diagnostics, FlagFileStopsAtItsSlotCount) {
  TempDir t;
  write_file("many.flg", std::string(450, '7'));
  uint8_t levels[400];
  EXPECT_EQ(zvrn_readdigits("many.flg", levels, 400), 400);
  EXPECT_EQ(levels[399], 7);
  // The array has no initial value, so the 0 expected in none[0] must be written by
  // zvrn_readdigits even though the file is missing.
  uint8_t none[100];
  EXPECT_EQ(zvrn_readdigits("missing.flg", none, 100), 0);
  EXPECT_EQ(none[0], 0);
}

TEST(Diagnostics, NoFlagDumpWhenAllZero) {
  TempDir t;
  zvrn_openlog(kLogName);
  write_file(kFlagName, "000\n");
  zvrn_readflags(kFlagName);
  EXPECT_EQ(read_file(kLogName), "");
}

TEST(Diagnostics, ReportsReplaceThenAppendTheErrorFile) {
  TempDir t;
  // This old text must vanish with the first message, while the second message must be added
  // behind it.
  write_file(kErrName, "left from an earlier run\n");
  zvrn_openlog(kLogName);
  G g;
  g.msg2 = 1;
  ZMSG(g, "z1main 0010 (%s)\n", "起動時引数エラー (%s)\n", "-x");
  EXPECT_EQ(read_file(kErrName), "z1main 0010 (-x)\r\n起動時引数エラー (-x)\r\n");
  EXPECT_EQ(read_file(kLogName), "*** z1main 0010 (-x)\r\n*** 起動時引数エラー (-x)\r\n");
}

TEST(Diagnostics, SecondMessageOnlyWithMsg2) {
  TempDir t;
  zvrn_openlog(kLogName);
  G g;
  g.msg2 = 0;
  ZMSG(g, "zdatard 0150 \n", "受注オーダ無し\n");
  EXPECT_EQ(read_file(kErrName), "zdatard 0150 \r\n");
}

TEST(Diagnostics, TraceLinePrefix) {
  TempDir t;
  zvrn_openlog(kLogName);
  // The last argument 0 leaves the line open for zlog to finish; 1 ends it at once. Short names
  // are padded to eight columns and line numbers to three.
  ztrace(kTraceIn, "/x/y/zmrpsample.cpp", 7, 0);
  zlog("f rc(%d)\n", 0);
  ztrace(kTraceOut, "a.cpp", 123, 1);
  EXPECT_EQ(read_file(kLogName), " ==> zmrpsample.cpp(  7) f rc(0)\r\n<==  a.cpp   (123) \r\n");
}

TEST(Diagnostics, LogGoesToStdoutWhenItCannotBeCreated) {
  TempDir t;
  EXPECT_LT(zvrn_openlog("no/such/folder/log.txt"), 0);
  // Capture starts after the failed open, so only the zlog text is compared. On the console "\n"
  // stays as it is.
  testing::internal::CaptureStdout();
  zlog("to the console\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "to the console\n");
}
