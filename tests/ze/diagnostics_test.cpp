// The log, the error file, flag files, CHK lines and report budgets.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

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

// Counts the lines of text that contain part.
static size_t lines_with(const std::string& text, const std::string& part) {
  size_t n = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (text.substr(at, end - at).find(part) != std::string::npos) ++n;
    at = end + 1;
  }
  return n;
}

// A site without a budget writes its first kChkSiteLines lines and counts every
// report; the summary at the end tells the lines left out, once, and only of
// the sites that were capped.
TEST(Diagnostics, ChkSiteWritesUpToItsCapThenSummarises) {
  TempDir t;
  zvrn_openlog(kLogName);
  const int before = zvrn_chkcount();
  const int over = 7;
  for (int i = 0; i < kChkSiteLines + over; ++i) zchk(0, 0, i, 0, "src/ze/zcapped.cpp", 41);
  for (int i = 0; i < 3; ++i) zchk(1, 2, i, 1, "src/ze/zfew.cpp", 9);
  // The same site named through another copy of its file name.
  const std::string other_copy = "src/ze/zcapped.cpp";
  zchkf(0, 1.0, 2.0, 0.0, other_copy.c_str(), 41);
  EXPECT_EQ(zvrn_chkcount(), before + kChkSiteLines + over + 3 + 1);
  const std::string mid = read_file(kLogName);
  EXPECT_EQ(lines_with(mid, "zcapped.cpp(41) "), static_cast<size_t>(kChkSiteLines));
  EXPECT_EQ(lines_with(mid, "zfew.cpp(9) "), 3u);
  EXPECT_NE(mid.find("y(" + std::to_string(kChkSiteLines - 1) + ") z(0)\r\n"), std::string::npos);
  EXPECT_EQ(mid.find("y(" + std::to_string(kChkSiteLines) + ") z(0)\r\n"), std::string::npos);
  EXPECT_EQ(mid.find("left out"), std::string::npos);
  zvrn_chk_summary();
  zvrn_chk_summary();
  zlog("zmrp rc(%d)\n", 0);
  const std::string log = read_file(kLogName);
  ASSERT_EQ(log.compare(0, mid.size(), mid), 0);
  EXPECT_EQ(log.substr(mid.size()), "*** CHK lines left out: zcapped.cpp(41) " +
                                        std::to_string(over + 1) + "\r\nzmrp rc(0)\r\n");
}

// Budgeted sites and sites below the cap add nothing to the summary.
TEST(Diagnostics, NoSummaryWithoutACappedSite) {
  TempDir t;
  zvrn_openlog(kLogName);
  for (int i = 0; i < 20; ++i) CHKB(0, 0, i, 0);
  zchk(0, 0, 1, 0, "zone.cpp", 5);
  const std::string mid = read_file(kLogName);
  zvrn_chk_summary();
  EXPECT_EQ(read_file(kLogName), mid);
}

// Messages for the user are never capped: the error file and the log keep
// every one of them.
TEST(Diagnostics, ErrorMessagesAreNeverCapped) {
  TempDir t;
  zvrn_clear_errfile();
  zvrn_openlog(kLogName);
  G g;
  g.msg2 = 1;
  const int n = kChkSiteLines + 5;
  for (int i = 1; i <= n; ++i) {
    ZMSG(g, "zdatard 0090 (%s) (%d) (%d)\n", "ファイル(%s)の項目数(%d)が(%d)でありません\n",
         "in/FTORDER.TXT", i, 15);
  }
  zvrn_chk_summary();
  const std::string err = read_file(kErrName);
  EXPECT_EQ(lines_with(err, "zdatard 0090 (in/FTORDER.TXT) "), static_cast<size_t>(n));
  EXPECT_EQ(lines_with(err, "の項目数("), static_cast<size_t>(n));
  EXPECT_EQ(err.rfind("zdatard 0090 (in/FTORDER.TXT) (1) (15)\r\n", 0), 0u);
  const std::string last =
      "ファイル(in/FTORDER.TXT)の項目数(" + std::to_string(n) + ")が(15)でありません\r\n";
  EXPECT_EQ(err.substr(err.size() - last.size()), last);
  const std::string log = read_file(kLogName);
  EXPECT_EQ(lines_with(log, "*** zdatard 0090 "), static_cast<size_t>(n));
  EXPECT_EQ(log.find("left out"), std::string::npos);
}

// The files stay open between writes, yet the bytes are on disk after every
// message; emptied from outside, the next line starts the file.
TEST(Diagnostics, FilesHoldEveryMessageWhenItIsDone) {
  TempDir t;
  zvrn_clear_errfile();
  zvrn_openlog(kLogName);
  G g;
  g.msg2 = 1;
  ZMSG(g, "z1main 0010 (%s)\n", "起動時引数エラー (%s)\n", "-x");
  EXPECT_EQ(read_file(kErrName), "z1main 0010 (-x)\r\n起動時引数エラー (-x)\r\n");
  zlog("a\r\nb\n\n");
  EXPECT_EQ(read_file(kLogName),
            "*** z1main 0010 (-x)\r\n*** 起動時引数エラー (-x)\r\na\r\nb\r\n\r\n");
  write_file(kLogName, "");
  write_file(kErrName, "");
  zvrn_report("\nsecond\n");
  EXPECT_EQ(read_file(kErrName), "\r\nsecond\r\n");
  EXPECT_EQ(read_file(kLogName), "*** \r\nsecond\r\n");
  // Closed and removed: the next report makes the file again, appending.
  zvrn_close_files();
  std::remove(kErrName);
  zvrn_report("third\n");
  EXPECT_EQ(read_file(kErrName), "third\r\n");
  EXPECT_EQ(read_file(kLogName), "*** \r\nsecond\r\n*** third\r\n");
  // Opening the log again appends to it.
  EXPECT_EQ(zvrn_openlog(kLogName), 0);
  zlog("fourth\n");
  EXPECT_EQ(read_file(kLogName), "*** \r\nsecond\r\n*** third\r\nfourth\r\n");
}

// Reports from several threads at once each write their lines whole.
TEST(Diagnostics, ReportsFromThreadsStayWhole) {
  TempDir t;
  zvrn_openlog(kLogName);
  const int per = 500;
  std::vector<std::thread> threads;
  for (int k = 0; k < 4; ++k) {
    threads.emplace_back([k] {
      G g;
      g.msg2 = 1;
      for (int i = 0; i < per; ++i) {
        zrep(g, "ztest 0010 (%d) (%d) %s\n", k, i, "abcdefghijklmnopqrstuvwxyz");
        zchk(0, 0, i, 0, "zthreads.cpp", k);
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(zvrn_chkcount(), 4 * per);
  const std::string err = read_file(kErrName);
  const std::string log = read_file(kLogName);
  for (int k = 0; k < 4; ++k) {
    const std::string tag = "ztest 0010 (" + std::to_string(k) + ") ";
    EXPECT_EQ(lines_with(err, tag), static_cast<size_t>(per));
    EXPECT_EQ(lines_with(log, "*** " + tag), static_cast<size_t>(per));
    EXPECT_EQ(lines_with(log, "zthreads.cpp(" + std::to_string(k) + ")"), static_cast<size_t>(per));
  }
  // Every line is one whole message.
  size_t whole = 0;
  for (size_t at = 0; at < err.size();) {
    const size_t end = err.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = err.substr(at, end - at);
    EXPECT_EQ(line.rfind("ztest 0010 (", 0), 0u) << line;
    EXPECT_NE(line.find(") abcdefghijklmnopqrstuvwxyz"), std::string::npos) << line;
    ++whole;
    at = end + 2;
  }
  EXPECT_EQ(whole, static_cast<size_t>(4 * per));
}
