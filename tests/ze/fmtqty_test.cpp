// Quantity text of the result files.
#include <gtest/gtest.h>

#include "ze/zfmtqty.h"

// Formats each quantity of a table with zfmtqty and compares the text, naming the case on failure.
// The cases cover both outcomes: "%g" is kept where its six digits are close enough, and more
// digits are used where they are not. 1234567 would be "1.23457e+06" under "%g", so all seven
// digits are expected.
struct QtyTextCase {
  const char* name;
  double v;
  const char* want;
};
constexpr QtyTextCase kQtyTextCases[] = {
    {.name = "whole", .v = 100, .want = "100"},
    {.name = "zero", .v = 0, .want = "0"},
    {.name = "fraction", .v = 12.5, .want = "12.5"},
    {.name = "six digits", .v = 123456, .want = "123456"},
    {.name = "repeating fraction keeps %g", .v = 1.0 / 3, .want = "0.333333"},
    {.name = "sum residue keeps %g", .v = 0.1 + 0.2, .want = "0.3"},
    {.name = "seven digits", .v = 1234567, .want = "1234567"},
    {.name = "tenths beyond six digits", .v = 123456.7, .want = "123456.7"},
    {.name = "large exact power", .v = 1e20, .want = "1e+20"},
    {.name = "negative", .v = -1234567, .want = "-1234567"},
};

TEST(QtyText, Cases) {
  for (const QtyTextCase& c : kQtyTextCases) {
    SCOPED_TRACE(c.name);
    char buf[kQtyTextSize];
    EXPECT_STREQ(zfmtqty(buf, c.v), c.want);
  }
}
