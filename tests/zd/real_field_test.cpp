// The real-field parser gives every quantity text exactly the value strtod
// gives it, whether it reads the text itself or leaves it to strtod.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "testutil.h"
#include "zd/zdatard.h"

namespace {

struct RealField : testing::Test {
  TempDir t;
  G g;
  void SetUp() override {
    zvrn_openlog(kLogName);
    g.fpath = "f.TXT";
  }
  // Parses text as a field with no lower bound; the value must be strtod's,
  // bit for bit (so -0 stays -0).
  void expect_strtod_value(const std::string& text) {
    SCOPED_TRACE("text \"" + text + "\"");
    double got = 7;
    EXPECT_EQ(zdGetReal(g, text.c_str(), &got, -1e300, 0, "R"), 0);
    const double want = std::strtod(text.c_str(), nullptr);
    uint64_t gb = 0, wb = 0;
    std::memcpy(&gb, &got, sizeof gb);
    std::memcpy(&wb, &want, sizeof wb);
    EXPECT_EQ(gb, wb) << got << " != " << want;
  }
};

}  // namespace

TEST_F(RealField, ValuesAreStrtods) {
  const char* const kTexts[] = {
      "0",
      "1",
      "0.7",
      "24.5",
      "1.44",
      "0.001",
      "0.1",
      "0.3",
      "2.675",
      "5.",
      ".5",
      "-0",
      "-0.0",
      "+2.5",
      "-3.25",
      "007",
      "10000000000",
      "123456789012345",
      "12345678901234.5",
      "0.000000000000001",
      "999999999999999",
      "1234567890123456",
      "0.1234567890123456789",
      "98765432109876543210.5",
      "1.5 ",
      "1.5\t",
      "1.5\r\n",
  };
  for (const char* text : kTexts) expect_strtod_value(text);
}

TEST_F(RealField, RandomDecimalsAreStrtods) {
  uint64_t x = 0x9E3779B97F4A7C15ULL;  // a fixed sequence: the test is repeatable
  for (int i = 0; i < 20000; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    const int ndigits = 1 + static_cast<int>(x % 18);
    const int point = static_cast<int>((x >> 8) % (ndigits + 1));
    std::string text = (x >> 16) % 4 == 0 ? "-" : "";
    uint64_t y = x;
    for (int k = 0; k < ndigits; ++k) {
      if (k == point) text += '.';
      text += static_cast<char>('0' + y % 10);
      y = y / 10 ^ (y << 5);
    }
    expect_strtod_value(text);
    if (HasFailure()) break;
  }
}

TEST_F(RealField, OtherTextsKeepTheirReports) {
  double out = 0;
  EXPECT_EQ(zdGetReal(g, "1e3", &out, 0, 0, "R"), 1);  // not digits and points only
  EXPECT_EQ(out, 1000);
  EXPECT_EQ(zdGetReal(g, "1.2.3", &out, 0, 0, "R"), 0);  // points in any order
  EXPECT_EQ(out, 1.2);
  EXPECT_EQ(zdGetReal(g, "-1.5", &out, 0, 0, "R"), 1);  // below the minimum
  EXPECT_EQ(out, -1.5);
  EXPECT_EQ(g.nerr, 2);
}
