// Malformed input that the reading frame must neither hang on nor lose
// silently: line ends of every kind, paths that are no regular file, date
// texts that are not eight digits, codes too long for the hash index.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testutil.h"
#include "zd/zdatard.h"
#include "zd/zdrdfiles.h"
#include "zd/zdrdsub.h"
#include "zd/zdrowfeed.h"
#include "zdworld.h"

namespace {

namespace fs = std::filesystem;

// --------------------------------------------------------------- line ends

struct LineCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;  // each with its line end
};

const std::string kBlockEdge(65535, 'x');  // a CR at the last byte of the first read

const LineCase kLineCases[] = {
    {"LF", "a\nb\n", {"a\n", "b\n"}},
    {"CR LF is one line end", "a\r\nb\r\n", {"a\r\n", "b\r\n"}},
    {"CR alone", "a\rb\rc", {"a\r", "b\r", "c"}},
    {"CR alone at the end", "a\r", {"a\r"}},
    {"mixed", "a\r\nb\rc\nd", {"a\r\n", "b\r", "c\n", "d"}},
    {"CR CR LF", "a\r\r\nb", {"a\r", "\r\n", "b"}},
    {"LF CR", "a\n\rb\n", {"a\n", "\r", "b\n"}},
    {"empty lines", "\n\r\r\n\n", {"\n", "\r", "\r\n", "\n"}},
    {"no line end", "abc", {"abc"}},
    {"empty file", "", {}},
    {"NUL kept", std::string("a\0b\rc", 5), {std::string("a\0b\r", 4), "c"}},
    {"CR LF across two reads", kBlockEdge + "\r\ny\r", {kBlockEdge + "\r\n", "y\r"}},
    {"CR alone across two reads", kBlockEdge + "\ry\n", {kBlockEdge + "\r", "y\n"}},
    {"CR ends the file at a read's end", kBlockEdge + "\r", {kBlockEdge + "\r"}},
};

struct Lines : testing::Test {
  TempDir t;
};

TEST_F(Lines, EveryLineEnd) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.name);
    write_file("L.TXT", c.text);
    ZdLines in("L.TXT");
    ASSERT_TRUE(in.ok());
    std::vector<std::string> got;
    std::string line;
    while (in.next(line)) got.push_back(line);
    EXPECT_EQ(got, c.lines);
    EXPECT_FALSE(in.next(line));
  }
}

// The rows of a file of CR-only line ends reach the record function, on the
// frame's own thread and read ahead alike.
std::vector<std::string> first_fields;
int record_first(G& g, char** f) {
  first_fields.push_back(std::string(f[0]) + "@" + std::to_string(g.lineno));
  return 1;
}

TEST_F(Lines, RowsOfCrOnlyFileOnEveryPath) {
  G g;
  zvrn_openlog(kLogName);
  bunkatu_setdelim('\t');
  g.sys.indir = "in";
  std::string text = "!V01\r!caption\r";
  std::vector<std::string> want;
  for (int i = 0; i < 30; ++i) {
    std::string code = "r";
    code += std::to_string(i);
    text.append(code).append(",b\r");
    want.push_back(code);
    want.back().append("@").append(std::to_string(i + 3));
  }
  text += "last,b\r\nend,b";
  want.push_back("last@33");
  want.push_back("end@34");
  write_file("in/C.TXT", text);
  const ZdFeedSizes defaults = zdFeedSizes();
  for (bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "read ahead" : "plain");
    PolicyScope policy(ahead ? fast_policy() : plain_policy());
    zdFeedSizes() = ahead ? ZdFeedSizes{0, 32, 3} : defaults;
    first_fields.clear();
    ZdOpen how = ZdOpen::kMissing;
    EXPECT_EQ(zdReadFile(g, "C.TXT", 2, record_first, nullptr, &how), 0);
    EXPECT_EQ(how, ZdOpen::kRead);
    EXPECT_EQ(first_fields, want);
  }
  zdFeedSizes() = defaults;
  EXPECT_EQ(g.nerr, 0);
}

// -------------------------------------------------- paths that are no file

struct Paths : testing::Test {
  TempDir t;
  G g;
  void SetUp() override {
    zvrn_openlog(kLogName);
    g.msg2 = 1;
    g.sys.indir = "in";
    fs::create_directories("in");
  }
  std::string err() { return read_file(kErrName); }
};

int count_rows(G& /*g*/, char** /*f*/) { return 1; }

// What stands at in/X.TXT instead of a file.
struct NotAFile {
  const char* name;
  void (*make)(const char* path);
};
const NotAFile kNotAFile[] = {
    {"FIFO", [](const char* path) { ASSERT_EQ(::mkfifo(path, 0644), 0); }},
    {"folder", [](const char* path) { fs::create_directory(path); }},
    {"folder named like a file, with files in it",
     [](const char* path) { write_file(std::string(path) + "/PTM.TXT", "!V01\na\n"); }},
};

TEST_F(Paths, OptionalFileThatIsNoFileIsReportedAndSkipped) {
  for (const NotAFile& c : kNotAFile) {
    SCOPED_TRACE(c.name);
    fs::remove_all("in/X.TXT");
    zvrn_clear_errfile();
    g.nerr = 0;
    c.make("in/X.TXT");
    {
      ZdLines in("in/X.TXT");
      EXPECT_FALSE(in.ok());
      EXPECT_TRUE(in.unreadable());
    }
    ZdOpen how = ZdOpen::kRead;
    EXPECT_EQ(zdReadFile(g, "X.TXT", 1, count_rows, nullptr, &how), 0);
    EXPECT_EQ(how, ZdOpen::kUnreadable);
    EXPECT_EQ(g.nerr, 1);
    EXPECT_EQ(err(),
              "zdatard 0160 (in/X.TXT)\r\n"
              "入力ファイル(in/X.TXT)は存在しますが読めません\r\n");
  }
}

TEST_F(Paths, MissingFileIsNoError) {
  ZdLines in("in/NONE.TXT");
  EXPECT_FALSE(in.ok());
  EXPECT_FALSE(in.unreadable());
  ZdOpen how = ZdOpen::kRead;
  EXPECT_EQ(zdReadFile(g, "NONE.TXT", 1, count_rows, nullptr, &how), 0);
  EXPECT_EQ(how, ZdOpen::kMissing);
  EXPECT_EQ(g.nerr, 0);
  EXPECT_EQ(err(), "");
}

TEST_F(Paths, FileWithoutReadPermission) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  write_file("in/X.TXT", "!V01\na\n");
  fs::permissions("in/X.TXT", fs::perms::none);
  ZdOpen how = ZdOpen::kRead;
  EXPECT_EQ(zdReadFile(g, "X.TXT", 1, count_rows, nullptr, &how), 0);
  EXPECT_EQ(how, ZdOpen::kUnreadable);
  EXPECT_EQ(g.nerr, 1);
  fs::permissions("in/X.TXT", fs::perms::owner_all);
}

// A mandatory file that is no file gets its reader's own message, and only that.
TEST_F(Paths, MandatoryFileThatIsNoFileGetsItsOwnMessage) {
  for (const NotAFile& c : kNotAFile) {
    SCOPED_TRACE(c.name);
    fs::remove_all("in/BOM.TXT");
    zvrn_clear_errfile();
    g.nerr = 0;
    c.make("in/BOM.TXT");
    EXPECT_EQ(zrdBOM01(g, "BOM.TXT"), 0);
    EXPECT_EQ(g.nerr, 1);
    EXPECT_EQ(err(),
              "zdatardbom 0090 (in/BOM.TXT)\r\n"
              "必須の部品表ファイル(in/BOM.TXT)が開けません\r\n");
  }
}

// ---------------------------------------------------------------- dates

struct DateTextCase {
  const char* text;
  ZdDateText want;
  const char* digits;
};
const DateTextCase kDateTexts[] = {
    {"20250127", ZdDateText::kDigits, "20250127"},
    {" 20250127 ", ZdDateText::kDigits, "20250127"},
    {"\t20250127\t", ZdDateText::kDigits, "20250127"},
    {"", ZdDateText::kEmpty, ""},
    {"   ", ZdDateText::kEmpty, ""},
    {"2025012", ZdDateText::kMalformed, ""},
    {"202501271", ZdDateText::kMalformed, ""},
    {"2025-01-2", ZdDateText::kMalformed, ""},
    {"2025 0127", ZdDateText::kMalformed, ""},
    {"+2025012", ZdDateText::kMalformed, ""},
    {"20250127x", ZdDateText::kMalformed, ""},
    {"2025012\xef", ZdDateText::kMalformed, ""},
};

TEST(DateText, OnlyEightDigits) {
  for (const DateTextCase& c : kDateTexts) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    char digits[9] = "........";
    EXPECT_EQ(zdDateText(c.text, digits), c.want);
    EXPECT_STREQ(digits, c.digits);
  }
  char digits[9];
  EXPECT_EQ(zdDateText(nullptr, digits), ZdDateText::kEmpty);
}

class FileDates : public World {};

struct FileDateCase {
  const char* text;
  int deftd;
  int rc;
  int td;  // -100: the day of 2025-01-27
};
constexpr int kJan27 = -100;
const FileDateCase kFileDates[] = {
    {"20250127", -1, 0, kJan27},
    {" 20250127 ", -1, 0, kJan27},
    {"2025012", -1, -1, -1},
    {"2025012", 5, -1, 5},
    {"202501271", -1, -1, -1},
    {"2025-01-2", -1, -1, -1},
    {"", -1, -1, -1},
    {"", 7, 0, 7},
    {"20250230", 0, -1, 0},
    {"19991231", 0, -2, -1},
    {"20300101", 0, -2, 150},  // the day after the horizon
};

TEST_F(FileDates, DatesThatAreNotEightDigitsCannotBeRead) {
  for (const FileDateCase& c : kFileDates) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" default " + std::to_string(c.deftd));
    for (int traced : {0, 1}) {
      DBGFLAG[101] = static_cast<char>(traced);
      int td = -50;
      EXPECT_EQ(zdFileDay(g, c.text, &td, c.deftd), c.rc);
      EXPECT_EQ(td, c.td == kJan27 ? day(2025, 1, 27) : c.td);
    }
    DBGFLAG[101] = 0;
  }
  EXPECT_EQ(g.nerr, 0);
}

TEST_F(FileDates, BaseDayOfOtherThanEightDigitsIsNoDate) {
  int y = 0, m = 0, d = 0;
  const int chks = zvrn_chkcount();
  EXPECT_EQ(zdGetDate(g, "2025012", &y, &m, &d), -1);
  EXPECT_EQ(zdGetDate(g, "202501271", &y, &m, &d), -1);
  EXPECT_EQ(zvrn_chkcount(), chks + 2);
  EXPECT_EQ(zdGetDate(g, " 20250127 ", &y, &m, &d), 3);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20250127);
  EXPECT_EQ(zvrn_chkcount(), chks + 2);
}

// ---------------------------------------------------------------- codes

const std::string kLongest(kZdMaxCode, 'C');      // the longest code
const std::string kTooLong(kZdMaxCode + 1, 'C');  // one byte more
const std::string kFarTooLong(100000, 'C');       // far beyond

TEST(CodeLimit, TheHashIndexTakesTheLongestCodeAndNoLonger) {
  EXPECT_EQ(kZdMaxCode, 254);  // 255 key bytes with the terminating NUL
  Chash3g h;
  ASSERT_EQ(chash3g_open(h), 0);
  const char* stored = nullptr;
  EXPECT_EQ(chash3g_add(h, kLongest.c_str(), 0, 7, &stored), 0);
  EXPECT_EQ(chash3g_find(h, kLongest.c_str()), 7);
  EXPECT_EQ(chash3g_add(h, kTooLong.c_str(), 0, 8, &stored), kHashClosed);
  chash3g_destroy(h);
}

class Codes : public World {};

TEST_F(Codes, TooLongCodeRejectsItsRowAndTheReadingGoesOn) {
  struct {
    const std::string& code;
    bool fits;
  } cases[] = {{kLongest, true}, {kTooLong, false}, {kFarTooLong, false}};
  int rejected = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code.size());
    EXPECT_EQ(zdCodeFits(g, c.code.c_str(), "品目コード"), c.fits);
    Row r(16, {{1, c.code.c_str()}});
    const int before = g.itm.n;
    const int rc = zadPTM01(g, r.f());
    if (c.fits) {
      EXPECT_GE(rc, 0);
      EXPECT_EQ(g.itm.n, before + 1);
      EXPECT_EQ(chash3g_find(g.h_itm, c.code.c_str()), before);
    } else {
      ++rejected;
      EXPECT_EQ(rc, 0);  // rejected, never a failure of the run
      EXPECT_EQ(g.itm.n, before);
    }
  }
  EXPECT_EQ(g.nerr, 2 * rejected);  // each parser call and each row
  EXPECT_EQ(count("zdatard 0170 (in/T.TXT:2) 品目コード(" + kTooLong + ") (254)\r\n"), 2);
  EXPECT_TRUE(reported("ファイル(in/T.TXT:2)の品目コード(" + kTooLong +
                       ")が長すぎます(254バイトまで)\r\n"));
}

// Every file that registers codes rejects a row whose code is too long.
TEST_F(Codes, EveryRegisteringFileRejectsTheRow) {
  add_shop("F", 1);
  add_shop("V", 3, 0);
  add_item("A");
  for (const char* row : {"A||F", "A||V"}) {
    Row r(23, row);
    ASSERT_GE(zadFRSHOP01(g, r.f()), 0);
  }
  {
    Row r(23, "1|A||F|V");
    ASSERT_GE(zadFROMTOM01(g, r.f()), 0);
  }
  ASSERT_EQ(g.nerr, 0);
  const char* code = kTooLong.c_str();
  struct Case {
    const char* name;
    int (*record)(G&, char**);
    int nfields;
    std::vector<std::pair<int, const char*>> cols;
    const char* caption;
  };
  const Case cases[] = {
      {"PTM", zadPTM01, 16, {{1, code}}, "品目コード"},
      {"SOSIKIM", zadSOSIKIM01, 8, {{1, code}}, "組織コード"},
      {"CAPACITY", zadCAPACITY01, 8, {{1, code}}, "能力コード"},
      {"SHOPM", zadSHOPM01, 16, {{1, code}, {3, "1"}, {4, "WK"}}, "ショップコード"},
      {"GROUPM", zadGROUPM01, 7, {{1, code}}, "グループコード"},
      {"FROMTOM",
       zadFROMTOM01,
       23,
       {{1, "2"}, {2, "A"}, {4, "F"}, {5, "V"}, {14, code}},
       "製番／受注オーダNo"},
      {"REVORDER",
       zadREVORDER01,
       14,
       {{2, code}, {3, "A"}, {5, "F"}, {6, "1"}, {8, "20250110"}},
       "受注オーダNo"},
      {"MPSPLAN",
       zadMPSPLAN01,
       14,
       {{2, code}, {3, "A"}, {5, "F"}, {6, "1"}, {8, "20250110"}},
       "製番"},
      {"OPENODER",
       zadOPENODER01,
       18,
       {{2, code}, {3, "A"}, {5, "F"}, {6, "1"}, {8, "20250110"}},
       "製造オーダNo"},
      {"FTORDER",
       zadFTORDER01,
       15,
       {{2, code}, {3, "A"}, {5, "F"}, {6, "V"}, {7, "1"}, {9, "20250110"}},
       "発注オーダNo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int nerr = g.nerr;
    std::vector<std::string> texts(static_cast<size_t>(c.nfields));
    for (const auto& [col, text] : c.cols) texts[static_cast<size_t>(col - 1)] = text;
    std::vector<char*> fields;
    for (std::string& s : texts) fields.push_back(s.data());
    EXPECT_EQ(c.record(g, fields.data()), 0);
    EXPECT_EQ(g.nerr, nerr + 1) << err();
    EXPECT_TRUE(reported(std::string("zdatard 0170 (in/T.TXT:2) ") + c.caption + "(" + kTooLong +
                         ") (254)\r\n"))
        << err();
  }
  EXPECT_EQ(g.odm.n, 0);
  EXPECT_EQ(g.rod.n + g.pln.n + g.opo.n + g.fto.n, 0);
  EXPECT_EQ(chash3g_find(g.h_shm, code), -1);
}

// ------------------------------------------------------- validity periods

// A is made at F; B is bought from V for F.
class Periods : public World {
 protected:
  void SetUp() override {
    World::SetUp();
    add_item("A");
    add_item("B");
    add_shop("F", 1);
    add_shop("V", 3, 0);
    for (const char* row : {"A||F", "B||V"}) {
      Row r(23, row);
      ASSERT_GE(zadFRSHOP01(g, r.f()), 0);
    }
    Row r(23, "1|B||F|V");
    ASSERT_GE(zadFROMTOM01(g, r.f()), 0);
    ASSERT_EQ(g.nerr, 0);
  }
};

struct PeriodReader {
  const char* name;
  int (*record)(G&, char**);
  int nfields;
  const char* row;        // with the start and end date columns as {B} and {E}
  int (*rows)(const G&);  // the rows of the table the periods go to
  const char* code;       // the coded line's beginning
};

const PeriodReader kPeriodReaders[] = {
    {"FRSHOP", zadFRSHOP01, 23, "A||F|{B}|{E}", [](const G& g) { return g.fsh2.n; },
     "zdatardfrs 0070 "},
    {"FROMTOM", zadFROMTOM01, 23, "1|B||F|V|||||||{B}|{E}", [](const G& g) { return g.dlm2.n; },
     "zdatardfro 0080 "},
    {"YUSOM", zadYUSOM01, 13, "F|V|||||||{B}|{E}", [](const G& g) { return g.tpm2.n; },
     "zdatardyus 0040 "},
    {"BOM", zadBOM01, 16, "|F|A||B||1|||||{B}|{E}", [](const G& g) { return g.bom.n; },
     "zdatardbom 0060 "},
    {"MATOME", zadMATOME01, 19, "A||F|{B}|{E}", [](const G& g) { return g.fls2.n; },
     "zdatardmat 0040 "},
    {"FTMATOME", zadFTMATOME01, 20, "B||F|V|{B}|{E}", [](const G& g) { return g.dls2.n; },
     "zdatardftm 0070 "},
};

struct PeriodDates {
  const char* bgn;
  const char* end;
  bool read;
};
const PeriodDates kPeriodDates[] = {
    {"2025012", "", false},          {"", "202501271", false}, {"2025-01-2", "20250301", false},
    {"20250110", "20250230", false}, {" 20250110 ", "", true}, {"", "", true},
    {"20241101", "20991231", true},
};

std::string with_dates(std::string row, const PeriodDates& d) {
  row.replace(row.find("{B}"), 3, d.bgn);
  row.replace(row.find("{E}"), 3, d.end);
  return row;
}

TEST_F(Periods, ValidityDateThatIsNoDateRejectsTheRow) {
  for (const PeriodReader& r : kPeriodReaders) {
    for (const PeriodDates& d : kPeriodDates) {
      const std::string text = with_dates(r.row, d);
      SCOPED_TRACE(std::string(r.name) + ": " + text);
      const int rows = r.rows(g);
      const int nerr = g.nerr;
      zvrn_clear_errfile();
      Row row(r.nfields, text);
      EXPECT_GE(r.record(g, row.f()), 0);
      if (d.read) {
        EXPECT_EQ(r.rows(g), rows + 1);
        EXPECT_EQ(g.nerr, nerr) << err();
      } else {
        EXPECT_EQ(r.rows(g), rows);  // never a period over the whole plan
        EXPECT_EQ(g.nerr, nerr + 1);
        EXPECT_EQ(
            err().rfind(std::string(r.code) + "(in/T.TXT:2) (" + d.bgn + ") (" + d.end + ")", 0),
            0u)
            << err();
      }
    }
  }
}

TEST_F(Periods, SupplyShopInfoWithoutReadableDatesIsNotMade) {
  Row r(23, "B||F|2025012|20250301");
  EXPECT_EQ(zadFRSHOP01(g, r.f()), 0);
  EXPECT_EQ(zdFindFsh(g, chash3g_find(g.h_itm, "B"), chash3g_find(g.h_shm, "F")), -1);
  EXPECT_EQ(err(),
            "zdatardfrs 0070 (in/T.TXT:2) (2025012) (20250301)\r\n"
            "供給元ショップ情報ファイル(in/T.TXT:2)の有効開始日(2025012)有効終了日(20250301)"
            "が日付として読めません\r\n");
}

}  // namespace
