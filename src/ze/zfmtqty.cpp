// Quantity text of the result files.
#include "ze/zfmtqty.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace {

// The "%.*g" text of v (the conversions of <charconv> write exactly what
// printf writes in the C locale, without its format parsing or locale).
size_t general_text(char* buf, double v, int digits) {
  const std::to_chars_result r =
      std::to_chars(buf, buf + kQtyTextSize - 1, v, std::chars_format::general, digits);
  *r.ptr = '\0';
  return static_cast<size_t>(r.ptr - buf);
}

// The value the text reads back as (what strtod gives for these texts).
double read_back(const char* buf, size_t len) {
  double x = 0;
  std::from_chars(buf, buf + len, x);
  return x;
}

}  // namespace

size_t zfmtqty_len(char* buf, double v) {
  // A whole quantity below a million (nearly every quantity) has the same
  // text under "%g" as its integer digits; negative zero keeps its "-0".
  if (std::fabs(v) < 1e6 && v == std::trunc(v) && !(v == 0 && std::signbit(v))) {
    char* end = std::to_chars(buf, buf + kQtyTextSize - 1, static_cast<long long>(v)).ptr;
    *end = '\0';
    return static_cast<size_t>(end - buf);
  }
  if (!std::isfinite(v)) return general_text(buf, v, 6);
  size_t len = general_text(buf, v, 6);
  if (std::fabs(read_back(buf, len) - v) <= 0.0001) return len;
  for (int digits = 7; digits < 17; ++digits) {
    len = general_text(buf, v, digits);
    if (read_back(buf, len) == v) return len;
  }
  return general_text(buf, v, 17);
}

const char* zfmtqty(char* buf, double v) {
  zfmtqty_len(buf, v);
  return buf;
}
