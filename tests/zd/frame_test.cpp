// Reading frame: paths, version line, comment lines, field count, the integer,
// real and date parsers with their report budgets, and the row lookups.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "testutil.h"
#include "zd/zdatard.h"
#include "zd/zdrowfeed.h"
#include "ze/zbunkatu.h"

namespace {

struct Frame : testing::Test {
  TempDir t;
  G g;
  void SetUp() override {
    zvrn_openlog(kLogName);
    g.msg2 = 1;
    g.fpath = "f.TXT";
    g.lineno = 3;
    bunkatu_setdelim('\t');
  }
  std::string err() { return read_file(kErrName); }
  int count(const std::string& needle) {
    std::string e = err();
    int n = 0;
    for (size_t at = e.find(needle); at != std::string::npos; at = e.find(needle, at + 1)) ++n;
    return n;
  }
};

struct IntCase {
  const char* name;
  const char* text;
  int minimum, maximum, def;
  int rc, out;
  const char* report;  // the coded line written, or "" for none
};

const IntCase kIntCases[] = {
    {"plain", "12", 0, 99, 0, 0, 12, ""},
    {"white space around", " 7 ", 0, 99, 0, 0, 7, ""},
    {"sign", "+3", 0, 99, 0, 0, 3, ""},
    {"empty takes the default", "", 0, 99, 5, 0, 5, ""},
    {"empty default out of range", "", 1, 99, 0, 1, 0, "zdatard 0030 (f.TXT:3) C() (1..99)\r\n"},
    {"mandatory", "", 0, 99, -1, 1, 0, "zdatard 0010 (f.TXT:3) C()\r\n"},
    {"trailing letters", "12a", 0, 99, 0, 1, 12, "zdatard 0020 (f.TXT:3) C(12a)\r\n"},
    {"sign alone", "-", 0, 99, 0, 1, 0, "zdatard 0020 (f.TXT:3) C(-)\r\n"},
    {"decimal point", "1.5", 0, 99, 0, 1, 1, "zdatard 0020 (f.TXT:3) C(1.5)\r\n"},
    {"out of range keeps the value", "200", 5, 180, 40, 1, 200,
     "zdatard 0030 (f.TXT:3) C(200) (5..180)\r\n"},
    {"too large for 32 bits", "99999999999", 0, INT_MAX, 0, 1, INT_MAX,
     "zdatard 0030 (f.TXT:3) C(99999999999) (0..2147483647)\r\n"},
    {"too small for 32 bits", "-99999999999", INT_MIN, 0, 0, 1, INT_MIN,
     "zdatard 0030 (f.TXT:3) C(-99999999999) (-2147483648..0)\r\n"},
    {"nine digits", "999999999", 0, 999999999, 0, 0, 999999999, ""},
    {"leading zeros beyond nine digits", "0000000012", 0, 99, 0, 0, 12, ""},
    {"nine digits out of range", "123456789", 0, 99, 0, 1, 123456789,
     "zdatard 0030 (f.TXT:3) C(123456789) (0..99)\r\n"},
    {"largest", "2147483647", 0, INT_MAX, 0, 0, INT_MAX, ""},
    {"smallest", "-2147483648", INT_MIN, 0, 0, 0, INT_MIN, ""},
    {"one above the largest", "2147483648", 0, INT_MAX, 0, 1, INT_MAX,
     "zdatard 0030 (f.TXT:3) C(2147483648) (0..2147483647)\r\n"},
};

struct RealCase {
  const char* name;
  std::string text;
  double minimum, def;
  int rc;
  double out;
  std::string report;
};

const RealCase kRealCases[] = {
    {"plain", "1.5", 0, 0, 0, 1.5, ""},
    {"points in any order", "1.2.3", 0, 0, 0, 1.2, ""},
    {"point first", ".5 ", 0, 0, 0, 0.5, ""},
    {"empty takes the default", "", 0, 2.5, 0, 2.5, ""},
    {"mandatory", "", 0, -1, 1, 0, "zdatard 0040 (f.TXT:3) C()\r\n"},
    {"empty default below the minimum", "", 1, 0, 1, 0, "zdatard 0060 (f.TXT:3) C() (1)\r\n"},
    {"sign and point alone", "-.", 0, 0, 1, 0, "zdatard 0050 (f.TXT:3) C(-.)\r\n"},
    {"fifteen digits", "123456789.012345", 0, 0, 0, 123456789.012345, ""},
    {"exponent is not accepted", "1e5", 0, 0, 1, 1e5, "zdatard 0050 (f.TXT:3) C(1e5)\r\n"},
    {"not a number", "nan", 0, 0, 1, 0, "zdatard 0050 (f.TXT:3) C(nan)\r\n"},
    {"too large for a double", std::string(400, '9'), 0, 0, 1, 0,
     "zdatard 0050 (f.TXT:3) C(" + std::string(400, '9') + ")\r\n"},
    {"below the minimum", "-1", 0, 0, 1, -1, "zdatard 0060 (f.TXT:3) C(-1) (0)\r\n"},
};

}  // namespace

TEST_F(Frame, IntegerField) {
  for (const IntCase& c : kIntCases) {
    SCOPED_TRACE(c.name);
    zvrn_reset_budgets();
    write_file(kErrName, "");
    g.nerr = 0;
    int out = -7;
    EXPECT_EQ(zdGetInt(g, c.text, &out, c.minimum, c.maximum, c.def, "C"), c.rc);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(g.nerr, c.rc);
    if (c.report[0] != '\0') {
      EXPECT_EQ(err().rfind(c.report, 0), 0u) << err();
    }
  }
}

TEST_F(Frame, RealField) {
  for (const RealCase& c : kRealCases) {
    SCOPED_TRACE(c.name);
    zvrn_reset_budgets();
    write_file(kErrName, "");
    g.nerr = 0;
    double out = -7;
    EXPECT_EQ(zdGetReal(g, c.text.c_str(), &out, c.minimum, c.def, "C"), c.rc);
    EXPECT_DOUBLE_EQ(out, c.out);
    EXPECT_EQ(g.nerr, c.rc);
    if (!c.report.empty()) {
      EXPECT_EQ(err().rfind(c.report, 0), 0u) << err();
    }
  }
}

TEST_F(Frame, MandatoryMessageInJapanese) {
  int out = 9;
  EXPECT_EQ(zdGetInt(g, "", &out, 1, 3, -1, "ショップ区分"), 1);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(err(),
            "zdatard 0010 (f.TXT:3) ショップ区分()\r\n"
            "ファイル(f.TXT:3)のショップ区分()は省略できません\r\n");
}

TEST_F(Frame, EachParserWritesItsFirstTenErrors) {
  int iv = 0;
  double rv = 0;
  for (int i = 0; i < 11; ++i) zdGetInt(g, "x", &iv, 0, 9, 0, "I");
  for (int i = 0; i < 12; ++i) zdGetReal(g, "x", &rv, 0, 0, "R");
  EXPECT_EQ(g.nerr, 23);
  EXPECT_EQ(count("zdatard 0020"), 10);
  EXPECT_EQ(count("zdatard 0050"), 10);
}

TEST_F(Frame, DateField) {
  struct {
    const char* text;
    int rc, y, m, d;
  } cases[] = {
      {"20250106", 3, 2025, 1, 6},   {"20240229", 3, 2024, 2, 29},   {"20250229", -1, 2025, 2, 29},
      {"20251301", -1, 2025, 13, 1}, {"19991231", -1, 1999, 12, 31}, {"abc", -1, 0, 0, 0},
      {"2025", -1, 2025, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int chk = zvrn_chkcount();
    int y, m, d;
    EXPECT_EQ(zdGetDate(g, c.text, &y, &m, &d), c.rc);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(d, c.d);
    EXPECT_EQ(zvrn_chkcount() > chk, c.rc < 0);
  }
  EXPECT_EQ(g.nerr, 0);  // date errors are consistency reports, not input errors
}

TEST_F(Frame, FieldCount) {
  std::vector<char*> f(3);
  std::string line = "a,b\n";
  EXPECT_EQ(zdSplit(g, line.data(), f.data(), 3, 3), 0);
  EXPECT_STREQ(f[2], "");
  line = "a\n";
  EXPECT_EQ(zdSplit(g, line.data(), f.data(), 2, 3), 0);
  line = "a,b\x07\n";
  EXPECT_EQ(zdSplit(g, line.data(), f.data(), 2, 3), 2);
  EXPECT_STREQ(f[1], "b");
  EXPECT_EQ(g.nerr, 3);
  EXPECT_EQ(err(),
            "zdatard 0090 (f.TXT) (2) (3)\r\n"
            "ファイル(f.TXT)の項目数(2)が(3)でありません\r\n"
            "zdatard 0100 (f.TXT) (1) (2)\r\n"
            "ファイル(f.TXT)の項目数(1)が(2)未満です\r\n"
            "zdatard 0080 (f.TXT) (3)\r\n"
            "ファイル(f.TXT)中の行番号(3)に不当コードが見つかりました\r\n");
}

TEST_F(Frame, VersionLine) {
  std::string ok = "!V01\tcaption\n", bad = "!V02\r\n", shortline = "!V\n";
  EXPECT_EQ(zdChkVer(g, ok.data(), "!V01"), 1);
  EXPECT_EQ(zdChkVer(g, bad.data(), "!V01"), 0);
  EXPECT_EQ(zdChkVer(g, shortline.data(), "!V01"), 0);
  EXPECT_EQ(g.nerr, 2);
  EXPECT_EQ(err(),
            "zdatard 0070 (f.TXT) (!V02) (!V01)\r\n"
            "ファイル(f.TXT)のバージョン(!V02)が(!V01)ではありません\r\n"
            "zdatard 0070 (f.TXT) (!V) (!V01)\r\n"
            "ファイル(f.TXT)のバージョン(!V)が(!V01)ではありません\r\n");
}

TEST(FramePath, EmptyFolderIsTheWorkingFolder) {
  EXPECT_EQ(zdPath("", "PTM.TXT"), "PTM.TXT");
  EXPECT_EQ(zdPath("in", "PTM.TXT"), "in/PTM.TXT");
  EXPECT_EQ(zdPath("C:\\in", "PTM.TXT"), "C:\\in/PTM.TXT");
}

namespace {

std::vector<std::vector<std::string>> rows;  // fields of the rows read
int record_rows(G& g, char** f) {
  rows.emplace_back(f, f + 3);
  if (rows.back()[0] == "STOP") return -5;
  return g.lineno;
}

}  // namespace

TEST_F(Frame, ReadsFilesThroughTheFrame) {
  g.sys.indir = "in";
  rows.clear();
  const std::string longfield(5000, 'x');
  write_file("in/A.TXT", "!V01\n!caption,row\na,b,c\r\n\n" + longfield + ",y,z\nSTOP\nnot read\n");
  bool opened = false;
  ZdOpen how = ZdOpen::kMissing;
  EXPECT_EQ(zdReadFile(g, "A.TXT", 3, record_rows, &opened, &how), -5);
  EXPECT_TRUE(opened);
  EXPECT_EQ(how, ZdOpen::kRead);
  EXPECT_EQ(g.fpath, "in/A.TXT");
  EXPECT_EQ(g.lineno, 6);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"", "", ""}));  // short row, still handed over
  EXPECT_EQ(rows[2], (std::vector<std::string>{longfield, "y", "z"}));
  EXPECT_EQ(g.nerr, 2);  // the empty line and the STOP row have too few fields
}

TEST_F(Frame, FilesWithoutRows) {
  g.sys.indir = "in";
  rows.clear();
  write_file("in/E.TXT", "");
  write_file("in/V.TXT", "!V02\na,b,c\n");
  bool opened = true;
  ZdOpen how = ZdOpen::kRead;
  EXPECT_EQ(zdReadFile(g, "M.TXT", 3, record_rows, &opened, &how), 0);
  EXPECT_FALSE(opened);
  EXPECT_EQ(how, ZdOpen::kMissing);
  EXPECT_EQ(g.fpath, "in/M.TXT");
  EXPECT_EQ(zdReadFile(g, "E.TXT", 3, record_rows, &opened, &how), 0);
  EXPECT_TRUE(opened);
  EXPECT_EQ(how, ZdOpen::kEmpty);
  EXPECT_EQ(zdReadFile(g, "V.TXT", 3, record_rows, &opened, &how), 0);
  EXPECT_EQ(how, ZdOpen::kBadVersion);
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(g.nerr, 1);
}

// What one read of a file through the frame gave: the rows handed over, the
// error count, the error file and the log.
struct FrameRead {
  std::vector<std::vector<std::string>> rows;
  int rc = 0, nerr = 0, lineno = 0;
  std::string err, log;
  bool operator==(const FrameRead&) const = default;
};

FrameRead read_through_frame(G& g, const char* fname) {
  rows.clear();
  g.nerr = 0;
  zvrn_clear_errfile();
  const size_t logged_before = read_file(kLogName).size();
  FrameRead r;
  r.rc = zdReadFile(g, fname, 3, record_rows);
  r.rows = rows;
  r.nerr = g.nerr;
  r.lineno = g.lineno;
  r.err = read_file(kErrName);
  r.log = read_file(kLogName).substr(logged_before);
  return r;
}

// A file read ahead on the feed's thread, in blocks far smaller than its
// lines, gives the rows, reports and log lines of a file read on the frame's
// own thread, including rows with code errors (split again on the frame's
// thread, which writes their log lines in order) and a stop in the middle.
TEST_F(Frame, ReadingAheadGivesTheSameRowsAndReports) {
  g.sys.indir = "in";
  const std::string longline = std::string(700, 'L') + ",m,n\n";
  std::string text = "!V01\n!caption\n";
  for (int i = 0; i < 40; ++i) {
    text += 'r';
    text += std::to_string(i);
    text += ",b,c\n";
  }
  text += "bad\x07,b,c\n" + longline + "\n!comment\nlead\x81\n" + std::string("nul\0x,b,c\n", 10);
  text += "\x80\x80\x80,y\n" + longline + "last,b,\x82";
  write_file("in/A.TXT", text);
  write_file("in/S.TXT", "!V01\na,b,c\nSTOP\n" + text.substr(5));

  const ZdFeedSizes defaults = zdFeedSizes();
  std::vector<FrameRead> reads;
  for (bool ahead : {false, true}) {
    PolicyScope policy(ahead ? fast_policy() : plain_policy());
    zdFeedSizes() = ahead ? ZdFeedSizes{0, 64, 3} : defaults;
    EXPECT_EQ(ZdRowFeed("in/A.TXT", 3).reads_ahead(), ahead);
    reads.push_back(read_through_frame(g, "A.TXT"));
    reads.push_back(read_through_frame(g, "S.TXT"));
  }
  zdFeedSizes() = defaults;
  const FrameRead& whole = reads[0];
  ASSERT_EQ(whole.rows.size(), 48u);
  EXPECT_EQ(whole.rows[40], (std::vector<std::string>{"bad", "b", "c"}));
  EXPECT_EQ(whole.rows[41][0], std::string(700, 'L'));
  EXPECT_EQ(whole.rows[45], (std::vector<std::string>{"", "y", ""}));
  EXPECT_EQ(whole.lineno, 51);
  EXPECT_NE(whole.log.find("bunkatu: char code error (07:2c)"), std::string::npos) << whole.log;
  EXPECT_NE(whole.err.find("zdatard 0080 (in/A.TXT) (49)"), std::string::npos) << whole.err;
  EXPECT_EQ(reads[1].rc, -5);
  EXPECT_EQ(reads[1].rows.size(), 2u);
  EXPECT_EQ(reads[2], reads[0]);
  EXPECT_EQ(reads[3], reads[1]);
}

TEST_F(Frame, RowLookups) {
  Itm itm;
  itm.code = "I1";
  g.itm.push_back(itm);
  Shm shm;
  shm.code = "S1";
  g.shm.push_back(shm);
  shm.code = "S2";
  g.shm.push_back(shm);
  // Item I1 has supply-shop info at S2 (row 1) in front of the one at S1 (row 0).
  Fsh fsh;
  fsh.itm = 0;
  fsh.shm = 0;
  g.fsh.push_back(fsh);
  fsh.shm = 1;
  fsh.nextitm = 0;
  g.fsh.push_back(fsh);
  g.itm[0].topfsh = 1;
  Tsh tsh;
  tsh.itm = 0;
  tsh.shm = 1;
  g.tsh.push_back(tsh);
  g.itm[0].toptsh = 0;
  Dlm dlm;
  dlm.itm = 0;
  dlm.fsh = 0;
  dlm.tsh = 0;
  g.dlm.push_back(dlm);
  g.fsh[0].topdlm = 0;  // in the chains of both its infos, as the reader links it
  g.tsh[0].topdlm = 0;

  EXPECT_EQ(zdGetFsh(g, 0, 0, "X", 1), 0);
  EXPECT_EQ(zdGetFsh(g, 0, 1, "X", 1), 1);
  EXPECT_EQ(zdGetTsh(g, 0, 1, "X", 1), 0);
  EXPECT_EQ(zdGetTsh(g, 0, 0, "X", 0), -1);  // not reported
  EXPECT_EQ(zdGetDlm(g, 0, 0, "X", 1), 0);
  EXPECT_EQ(zdGetDlm(g, 1, 0, "X", 0), -1);
  EXPECT_EQ(g.nerr, 0);
  EXPECT_EQ(zdGetTsh(g, 0, 0, "安全在庫", 1), -1);
  EXPECT_EQ(zdGetDlm(g, 1, 0, "入出庫予定", 1), -1);
  EXPECT_EQ(g.nerr, 2);
  EXPECT_EQ(err(),
            "zdatard 0120 安全在庫 (f.TXT:3) (I1) (S1)\r\n"
            "安全在庫ファイル(f.TXT:3)の品目コード(I1)ショップコード(S1)"
            "の使用先ショップ情報が未登録です\r\n"
            "zdatard 0130 入出庫予定 (f.TXT:3) (I1) (S2) (S2)\r\n"
            "入出庫予定ファイル(f.TXT:3)の品目コード(I1)使用先ショップ(S2)供給元ショップ(S2)"
            "の供給マスタ情報が未登録です\r\n");
  int chk = zvrn_chkcount();
  EXPECT_EQ(zdGetFsh(g, 5, 0, "X", 1), -1);
  EXPECT_EQ(zvrn_chkcount(), chk + 1);
  EXPECT_EQ(g.nerr, 2);
}

// The indexes built after FRSHOP.TXT and FROMTOM.TXT give every lookup the
// answer and the reports of the chain walk: the first info at the shop along
// the chain, -1 for a shop the item has no info at, and for an item whose
// chain is broken the walk itself with its CHK line.
TEST_F(Frame, ShopIndexesAnswerAsTheChainWalk) {
  const char* const codes[] = {"I0", "I1", "I2", "I3"};
  for (const char* code : codes) {
    Itm itm;
    itm.code = code;
    g.itm.push_back(itm);
  }
  for (const char* code : {"S0", "S1", "S2"}) {
    Shm shm;
    shm.code = code;
    g.shm.push_back(shm);
  }
  // I0 at S2, S0, S2 again (the first S2 in the chain answers); I1 at S1;
  // I2 has no info; I3's chain leaves the table after S0.
  auto add_fsh = [&](int item, int shop) {
    Fsh f;
    f.itm = item;
    f.shm = shop;
    f.nextitm = g.itm[item].topfsh;
    g.itm[item].topfsh = g.fsh.push_back(f);
    Tsh u;
    u.itm = item;
    u.shm = shop;
    u.nextitm = g.itm[item].toptsh;
    g.itm[item].toptsh = g.tsh.push_back(u);
  };
  add_fsh(0, 2);
  add_fsh(1, 1);
  add_fsh(0, 0);
  add_fsh(0, 2);
  add_fsh(3, 0);
  g.fsh[4].nextitm = 99;
  g.tsh[4].nextitm = 99;
  auto lookups = [&] {
    std::string seen;
    for (int item = 0; item < 4; ++item) {
      for (int shop = 0; shop < 3; ++shop) {
        seen += std::to_string(zdFindFsh(g, item, shop)) + ",";
        seen += std::to_string(zdGetTsh(g, item, shop, "X", 1)) + ";";
      }
    }
    return seen + "\n" + err() + "\n" + std::to_string(zvrn_chkcount());
  };
  zvrn_reset_for_test();
  zvrn_openlog(kLogName);
  zvrn_clear_errfile();
  const std::string walked = lookups();
  zvrn_reset_for_test();
  zvrn_openlog(kLogName);
  zvrn_clear_errfile();
  g.nerr = 0;
  zdIndexSupplyShopInfos(g);
  zdIndexUseShopInfos(g);
  const std::string from_runs = lookups();
  EXPECT_EQ(from_runs, walked);
  EXPECT_EQ(walked.substr(0, 24), "2,2;-1,-1;3,3;-1,-1;1,1;");
  EXPECT_NE(walked.find("zdatard 0120 X (f.TXT:3) (I2) (S0)"), std::string::npos) << walked;
  EXPECT_EQ(walked.substr(walked.rfind('\n') + 1), "4");  // I3 at S1 and S2, both lookups
}
