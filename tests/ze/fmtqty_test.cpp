// Quantity text of the result files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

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

// The text as printf and strtod make it: "%g" when it reads back within
// 0.0001, else the shortest "%.Ng" that reads back exactly.
std::string printf_text(double v) {
  char buf[64];
  if (std::fabs(v) < 1e6 && v == std::trunc(v) && !(v == 0 && std::signbit(v))) {
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%g", v);
  if (std::fabs(std::strtod(buf, nullptr) - v) <= 0.0001) return buf;
  for (int digits = 7; digits < 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) return buf;
  }
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// Quantities of every kind the plan makes: decimal fractions of every
// length, sums and products with their binary residues, halves at the
// rounding digit, every magnitude, negatives and the values that are no
// number.
TEST(QtyText, EveryKindOfQuantityIsWrittenAsPrintfWritesIt) {
  std::vector<double> values = {0.5,      2.5,     0.000125, 0.00005,  999999.5,  1e6 + 0.5,
                                123456.5, 1234565, 0.1,      1e-300,   -0.0,      1e300,
                                4.9e-324, 1.0 / 7, 2.0 / 3,  -1.0 / 3, 9.9999995, 0.3};
  values.push_back(std::numeric_limits<double>::infinity());
  values.push_back(-std::numeric_limits<double>::infinity());
  values.push_back(std::numeric_limits<double>::quiet_NaN());
  uint64_t x = 88172645463325252ULL;
  auto next = [&x] {  // xorshift64
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  for (int i = 0; i < 200000; ++i) {
    const uint64_t r = next();
    const double scale = std::pow(10.0, static_cast<int>(r % 7));    // 1 .. 1e6
    const double units = static_cast<double>((r >> 8) % 100000000);  // up to 1e8
    const double fixed = units / scale;                              // decimal fractions
    values.push_back(fixed);
    values.push_back(-fixed * 3 / 7);                                  // repeating
    values.push_back(fixed + 0.1 + 0.2);                               // sum residues
    values.push_back((static_cast<double>(r % 2000000) + 0.5) / 1e6);  // halves
    double any;                                                        // every magnitude
    const uint64_t bits = next();
    std::memcpy(&any, &bits, sizeof any);
    values.push_back(any);
  }
  int wrong = 0;
  for (double v : values) {
    char buf[kQtyTextSize];
    const std::string want = printf_text(v);
    if (zfmtqty(buf, v) != want && ++wrong <= 10) {
      ADD_FAILURE() << "value " << std::hexfloat << v << ": " << buf << " instead of " << want;
    }
  }
  EXPECT_EQ(wrong, 0);
}
