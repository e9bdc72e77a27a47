// Whole quantities take a shorter road to their text; the text stays the one
// of the general rule ("%g" when it reads back within 0.0001, else the
// shortest exact "%.Ng").
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ze/zfmtqty.h"

namespace {

std::string general_rule(double v) {
  char b[kQtyTextSize];
  std::snprintf(b, sizeof b, "%g", v);
  if (std::fabs(std::strtod(b, nullptr) - v) <= 0.0001) return b;
  for (int digits = 7; digits < 17; ++digits) {
    std::snprintf(b, sizeof b, "%.*g", digits, v);
    if (std::strtod(b, nullptr) == v) return b;
  }
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

void expect_general_rule(double v) {
  char buf[kQtyTextSize];
  EXPECT_EQ(zfmtqty(buf, v), general_rule(v)) << "value " << v;
}

}  // namespace

TEST(QtyTextWhole, BordersOfTheShortRoad) {
  const double kValues[] = {0,       -0.0, 1,        -1,        999999,
                            -999999, 1e6,  -1e6,     1e6 - 0.5, 999999.9,
                            1234567, 0.5,  -0.5,     1e-300,    4503599627370496.0,
                            1e300,   NAN,  INFINITY, -INFINITY};
  for (double v : kValues) expect_general_rule(v);
}

TEST(QtyTextWhole, EveryWholeQuantityOfARangeKeepsItsText) {
  uint64_t x = 88172645463325252ULL;  // a fixed sequence: the test is repeatable
  for (int i = 0; i < 20000; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    const double v = static_cast<double>(static_cast<int64_t>(x % 2000001) - 1000000);
    expect_general_rule(v);
    if (testing::Test::HasFailure()) break;
  }
}
