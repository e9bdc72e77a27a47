// Quantity text of the result files.
#include "ze/zfmtqty.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

size_t zfmtqty_len(char* buf, double v) {
  // A whole quantity below a million (nearly every quantity) has the same
  // text under "%g" as its integer digits; negative zero keeps its "-0".
  if (std::fabs(v) < 1e6 && v == std::trunc(v) && !(v == 0 && std::signbit(v))) {
    char* end = std::to_chars(buf, buf + kQtyTextSize - 1, static_cast<long long>(v)).ptr;
    *end = '\0';
    return static_cast<size_t>(end - buf);
  }
  std::snprintf(buf, kQtyTextSize, "%g", v);
  if (std::fabs(std::strtod(buf, nullptr) - v) <= 0.0001) return std::strlen(buf);
  for (int digits = 7; digits < 17; ++digits) {
    std::snprintf(buf, kQtyTextSize, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) return std::strlen(buf);
  }
  std::snprintf(buf, kQtyTextSize, "%.17g", v);
  return std::strlen(buf);
}

const char* zfmtqty(char* buf, double v) {
  zfmtqty_len(buf, v);
  return buf;
}
