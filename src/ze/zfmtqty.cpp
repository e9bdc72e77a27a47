// Quantity text of the result files.
#include "ze/zfmtqty.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

const char* zfmtqty(char* buf, double v) {
  std::snprintf(buf, kQtyTextSize, "%g", v);
  if (std::fabs(std::strtod(buf, nullptr) - v) <= 0.0001) return buf;
  for (int digits = 7; digits < 17; ++digits) {
    std::snprintf(buf, kQtyTextSize, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) return buf;
  }
  std::snprintf(buf, kQtyTextSize, "%.17g", v);
  return buf;
}
