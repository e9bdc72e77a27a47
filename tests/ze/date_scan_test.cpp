// The date scanner of the input files reads every text as sscanf "%4d%2d%2d".
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ze/zcalend.h"

namespace {

// Puts each text through both std::sscanf and zmd_scan_ymd and requires the same return code and
// the same three numbers. Both wrappers return a Scanned, so the first test compares the two field
// by field. The second test uses fixed numbers instead of sscanf as its reference.
struct Scanned {
  int rc, y, m, d;
};

Scanned with_sscanf(const char* text) {
  // The fields start at -7 to show which were written: "2025" gives rc 1 and y 2025, while m and d
  // must stay -7.
  Scanned s{0, -7, -7, -7};
  s.rc = std::sscanf(text, "%4d%2d%2d", &s.y, &s.m, &s.d);
  return s;
}

Scanned with_scan_ymd(const char* text) {
  Scanned s{0, -7, -7, -7};
  s.rc = zmd_scan_ymd(text, &s.y, &s.m, &s.d);
  return s;
}

}  // namespace

TEST(DateScan, ReadsEveryTextAsScanf) {
  // Widths count signs but not leading blanks: "2025-01-06" reads as 2025, then "-0" as 0, then 1,
  // with rc 3.
  const char* const kTexts[] = {
      "20250106",  "20991231",   "00000000", "99999999",  "20250106\r\n",
      "20250106x", "202501061",  "2025010",  "2025",      "",
      " 20250106", "2025 1 6",   "+2025010", "-20250106", "2025-01-06",
      "abcdefgh",  "2025\t0106", "1x345678", "2025010a",  "20250106 0",
  };
  for (const char* text : kTexts) {
    SCOPED_TRACE(std::string("text \"") + text + "\"");
    const Scanned want = with_sscanf(text);
    const Scanned got = with_scan_ymd(text);
    EXPECT_EQ(got.rc, want.rc);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.m, want.m);
    EXPECT_EQ(got.d, want.d);
  }
}

TEST(DateScan, EightDigitsGiveYearMonthDay) {
  const Scanned got = with_scan_ymd("20240229");
  EXPECT_EQ(got.rc, 3);
  EXPECT_EQ(got.y, 2024);
  EXPECT_EQ(got.m, 2);
  EXPECT_EQ(got.d, 29);
}
