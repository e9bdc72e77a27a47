// Texts of the planner's report (Shift-JIS to UTF-8, JSON values) and the
// grouping of the error file's messages with the input rows they name.
#include <gtest/gtest.h>

#include <string>

#include "testutil.h"
#include "zr/zrerrors.h"
#include "zr/zrtext.h"

namespace {

struct TextCase {
  const char* name;
  std::string cp932;
  std::string utf8;
};

TEST(ReportText, ShiftJisToUtf8) {
  const TextCase cases[] = {
      {"ASCII stays", "A100-x", "A100-x"},
      {"JIS X 0208", "\x95\x69\x96\xDA", "\xE5\x93\x81\xE7\x9B\xAE"},      // 品目
      {"half-width katakana", "\xB1", "\xEF\xBD\xB1"},                     // ｱ
      {"IBM extensions", "\xFB\xFC\xFA\xB1", "\xE9\xAB\x99\xEF\xA8\x91"},  // 髙﨑
      {"NEC special characters", "\x87\x40", "\xE2\x91\xA0"},              // ①
      {"full-width tilde of CP932", "\x81\x60", "\xEF\xBD\x9E"},           // ～
      {"a byte that is no character",
       "A\xA0"
       "B",
       "A\xEF\xBF\xBD"
       "B"},
      {"a lead byte at the end", "A\x95", "A\xEF\xBF\xBD"},
  };
  ZrText text;
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text.utf8(c.cp932), c.utf8);
  }
  // A text longer than the converter's buffer converts whole.
  std::string long_text;
  std::string long_want;
  for (int i = 0; i < 500; ++i) {
    long_text += "\x82\xA0";  // あ
    long_want += "\xE3\x81\x82";
  }
  EXPECT_EQ(text.utf8(long_text), long_want);
}

TEST(ReportText, JsonValues) {
  std::string out;
  zrJsonString(out, "a\"b\\c\n</script>\x01");
  EXPECT_EQ(out, "\"a\\\"b\\\\c\\n\\u003c/script>\\u0001\"");
  struct NumCase {
    double v;
    const char* want;
  };
  const NumCase nums[] = {{0, "0"},         {480, "480"},
                          {76.54, "76.54"}, {-3.5, "-3.5"},
                          {1e-7, "0"},      {2.0 / 3.0, "0.666667"},
                          {1e20, "1e+20"},  {12345678.25, "12345678.25"}};
  for (const NumCase& c : nums) {
    out.clear();
    zrJsonQty(out, c.v);
    EXPECT_EQ(out, c.want) << c.v;
  }
}

TEST(ReportErrors, GroupsByFileAndCodeWithTheirRows) {
  TempDir dir;
  std::filesystem::create_directory("in");
  write_file("in/REVORDER.TXT",
             "!V01\t\x8E\xF3\x92\x8D\n!No\tOrder\tItem\nr1\tR1\tA\nr2\tR2\tX999\nr3\tR3\tX998\n");
  write_file("ERR.TXT",
             "zdatardrev 0020 (in/REVORDER.TXT:4) (X999)\n"
             "message one\n"
             "zdatardrev 0020 (in/REVORDER.TXT:5) (X998)\n"
             "message two\n"
             "zdatardrev 0020 (in/REVORDER.TXT:3) (A)\n"
             "message three\n"
             "zdatard 0090 (in/BOM.TXT) (3) (16)\n"
             "zfcmssla1 0010  (5) (R1) (A) (F1) (10) (20250101) (20250102) \n"
             "frp2[5] message\n"
             "**** zmrp: cannot allocate memory ***\n");
  ZrErrors e;
  zrReadErrors("ERR.TXT", 2, 10, &e);
  ASSERT_TRUE(e.read);
  EXPECT_EQ(e.messages, 5);
  ASSERT_EQ(e.groups.size(), 3u);
  EXPECT_EQ(e.groups[0].file, "REVORDER.TXT");  // most messages first
  EXPECT_EQ(e.groups[0].code, "zdatardrev 0020");
  EXPECT_EQ(e.groups[0].count, 3);
  ASSERT_EQ(e.groups[0].first.size(), 2u);  // the first two kept
  EXPECT_EQ(e.groups[0].first[0].path, "in/REVORDER.TXT");
  EXPECT_EQ(e.groups[0].first[0].line, 4);
  EXPECT_EQ(e.groups[0].first[0].message, "message one");
  EXPECT_EQ(e.groups[1].file, "");  // a message naming no file
  EXPECT_EQ(e.groups[1].code, "zfcmssla1 0010");
  EXPECT_EQ(e.groups[1].first[0].message, "frp2[5] message");
  EXPECT_EQ(e.groups[2].file, "BOM.TXT");
  EXPECT_EQ(e.groups[2].first[0].line, 0);
  EXPECT_EQ(e.groups[2].first[0].message, "");  // the next line was a coded line

  zrReadErrorRows('\t', &e);
  EXPECT_TRUE(e.groups[0].first[0].has_row);
  EXPECT_EQ(e.groups[0].first[0].fields, (std::vector<std::string>{"r2", "R2", "X999"}));
  EXPECT_EQ(e.groups[0].first[1].fields, (std::vector<std::string>{"r3", "R3", "X998"}));
  EXPECT_FALSE(e.groups[2].first[0].has_row);  // no such file, and no line
  EXPECT_EQ(e.captions["in/REVORDER.TXT"], (std::vector<std::string>{"No", "Order", "Item"}));

  ZrErrors few;
  zrReadErrors("ERR.TXT", 1, 1, &few);  // one group only: the others are counted as left out
  ASSERT_EQ(few.groups.size(), 1u);
  EXPECT_EQ(few.groups[0].count, 3);
  EXPECT_EQ(few.left_out, 2);

  ZrErrors none;
  zrReadErrors("MISSING.TXT", 1, 1, &none);
  EXPECT_FALSE(none.read);
}

}  // namespace
