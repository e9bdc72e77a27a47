// Field splitter: byte classes, field cutting, code errors and the delimiter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testutil.h"
#include "ze/zbunkatu.h"
#include "ze/zmrpvrn.h"

namespace {

// Both ends are inclusive. The ranges in the table below adjoin from 0x00 to 0xff; no test checks
// this, so a changed range must leave no gap.
struct ClassRange {
  int first, last;
  BunkatuClass cls;
};
// Every byte value, range by range.
constexpr ClassRange kClassRanges[] = {
    {0x00, 0x00, kBkEnd},     {0x01, 0x08, kBkInvalid}, {0x09, 0x09, kBkDelim},
    {0x0a, 0x0a, kBkEol},     {0x0b, 0x0c, kBkInvalid}, {0x0d, 0x0d, kBkEol},
    {0x0e, 0x1f, kBkInvalid}, {0x20, 0x2b, kBkChar},    {0x2c, 0x2c, kBkDelim},
    {0x2d, 0x7f, kBkChar},    {0x80, 0x80, kBkInvalid}, {0x81, 0x9f, kBkLead},
    {0xa0, 0xa0, kBkInvalid}, {0xa1, 0xdf, kBkChar},    {0xe0, 0xea, kBkLead},
    {0xeb, 0xec, kBkInvalid}, {0xed, 0xee, kBkLead},    {0xef, 0xf9, kBkInvalid},
    {0xfa, 0xfc, kBkLead},    {0xfd, 0xff, kBkInvalid},
};

// f has one entry per slot offered, so its size is maxfields even when n, the count bunkatu
// returns, is smaller.
struct Split {
  int n = 0;
  int codeerr = 0;
  std::vector<std::string> f;
};

// Splits a copy of text (which may hold NUL bytes only at its end).
Split split(std::string text, int maxfields) {
  std::vector<char*> fields(static_cast<size_t>(maxfields));
  Split s;
  s.n = bunkatu(text.data(), fields.data(), maxfields, &s.codeerr);
  // Reads the slots past n too, so bunkatu must have pointed each of them at a string; one left
  // null could not be copied.
  for (char* f : fields) s.f.emplace_back(f);
  return s;
}

// fields must list maxfields entries, with "" for the unused ones, because Splits compares the
// sizes first.
struct SplitCase {
  const char* name;
  std::string text;
  int maxfields;
  int n;
  std::vector<std::string> fields;
  int codeerr = 0;
};

// A lead byte takes whatever byte follows as its pair: in "AB\x82\n" the LF becomes field text,
// while in "AB\x82" only the closing NUL follows, which counts as a code error.
const SplitCase kSplitCases[] = {
    {"empty middle field", "A001,,3\n", 3, 3, {"A001", "", "3"}},
    {"tab and comma both delimit", "a\tb,c\r\n", 3, 3, {"a", "b", "c"}},
    {"blanks around fields removed", "  ab  ,  c d \r\n", 2, 2, {"ab", "c d"}},
    {"fewer fields than the maximum", "a\n", 3, 1, {"a", "", ""}},
    {"text after the maximum not examined", "a,b,c\x07\n", 2, 2, {"a", "b"}},
    {"delimiter before the line end opens a field", "a,\n", 3, 2, {"a", "", ""}},
    {"empty line is one empty field", "\n", 2, 1, {"", ""}},
    {"no line end", "x,y", 2, 2, {"x", "y"}},
    {"pipe is ordinary by default", "a|b\n", 2, 1, {"a|b", ""}},
    {"one-byte katakana", "\xb1\xb2,\xdf\n", 2, 2, {"\xb1\xb2", "\xdf"}},
    {"second byte is not tested", "\x82,X,Y\n", 2, 2, {"\x82,X", "Y"}},
    {"second byte blank kept", "\x82 ,Y\n", 2, 2, {"\x82 ", "Y"}},
    {"extension kanji lead bytes",
     "\xfb\xfc,\xfa\xb1,\xed\x40,\xee\xfc\n",
     4,
     4,
     {"\xfb\xfc", "\xfa\xb1", "\xed\x40", "\xee\xfc"}},
    {"invalid byte becomes a blank",
     "ab\x07"
     "cd,e\n",
     2,
     2,
     {"ab cd", "e"},
     1},
    {"invalid byte at a field end is trimmed", "ab\x80,e\n", 2, 2, {"ab", "e"}, 1},
    {"lead byte before LF takes it", "AB\x82\nC,D", 2, 2, {"AB\x82\nC", "D"}},
    {"lead byte before LF at the end", "AB\x82\n", 2, 1, {"AB\x82\n", ""}},
    {"lead byte at the very end", "AB\x82", 3, 2, {"AB", "", ""}, 1},
    {"lead byte at the very end, one field", "AB\x82", 1, 1, {"AB"}, 1},
};

}  // namespace

TEST(Bunkatu, EveryByteHasItsClass) {
  bunkatu_setdelim('\t');
  for (const ClassRange& r : kClassRanges) {
    // c is an int because an unsigned char would wrap from 0xff to 0 and never pass the last
    // range.
    for (int c = r.first; c <= r.last; ++c) {
      SCOPED_TRACE(c);
      EXPECT_EQ(bunkatu_class(static_cast<unsigned char>(c)), r.cls);
    }
  }
}

TEST(Bunkatu, Splits) {
  TempDir t;
  zvrn_openlog(kLogName);
  // The delimiter setting outlasts a call, so it is set here whatever ran before.
  bunkatu_setdelim('\t');
  for (const SplitCase& c : kSplitCases) {
    SCOPED_TRACE(c.name);
    Split s = split(c.text, c.maxfields);
    EXPECT_EQ(s.n, c.n);
    EXPECT_EQ(s.codeerr, c.codeerr);
    // Stops this test on a size mismatch, before the loop could index past the end of s.f.
    ASSERT_EQ(s.f.size(), c.fields.size());
    for (size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(s.f[i], c.fields[i]) << "field " << i;
  }
}

TEST(Bunkatu, PipeDelimiterAddsToTabAndComma) {
  bunkatu_setdelim('|');
  EXPECT_EQ(bunkatu_class('|'), kBkDelim);
  Split s = split("a|b\tc,d\n", 5);
  // Put back before the checks, so that later tests do not split at pipes.
  bunkatu_setdelim('\t');
  EXPECT_EQ(bunkatu_class('|'), kBkChar);
  EXPECT_EQ(s.n, 4);
  EXPECT_EQ(s.f[0], "a");
  EXPECT_EQ(s.f[3], "d");
}

TEST(Bunkatu, CodeErrorLogLine) {
  TempDir t;
  zvrn_openlog(kLogName);
  bunkatu_setdelim('\t');
  // The literal is cut after \x07 because a hex escape would also swallow the c that follows.
  split(
      "ab\x07"
      "c,\x80\n",
      3);
  split("AB\x82", 3);
  // In the brackets stand the bad byte and the one after it, then the rest of the line in hex: 07
  // is followed by 63 (c), leaving 2c 80 0a.
  EXPECT_EQ(read_file("ZMRPDBG.TXT"),
            "bunkatu: char code error (07:63):2c800a\r\n"
            "bunkatu: char code error (80:0a):\r\n"
            "bunkatu: char code error (82:00):\r\n");
}
