// Quantity rounding.
#include "ze/zmrpround.h"

#include <cmath>

#include "ze/zmrpvrn.h"

int zmrpround(double value, double* result, int digits, int kind, double tol) {
  if (kind < 0 || kind > 2) CHK(1, 0, kind, 2);
  if (digits < -9 || digits > 9) CHK(1, -9, digits, 9);
  *result = value;
  if (digits < -9 || digits > 9) return -1;
  // p is a power of ten no smaller than 1 even for negative digits: -2 gives 100, and the value is
  // divided by it.
  const double p = std::pow(10.0, digits < 0 ? -digits : digits);
  switch (kind) {
    case kRoundUp:
      // tol is counted in steps after scaling. With digits 2 and tol 0.01, 1.231 becomes 123.09
      // and goes up to 1.24, while 1.2300001 stays 1.23.
      if (digits > 0) {
        *result = std::ceil(value * p - tol) / p;
      } else if (digits == 0) {
        *result = std::ceil(value - tol);
      } else {
        *result = std::ceil(value / p - tol) * p;
      }
      break;
    case kRoundDown:
      if (digits > 0) {
        *result = std::floor(value * p + tol) / p;
      } else if (digits == 0) {
        *result = std::floor(value + tol);
      } else {
        *result = std::floor(value / p + tol) * p;
      }
      break;
    case kRoundHalfUp: {
      if (digits == 0) {
        *result = std::floor(value + 0.5);
        break;
      }
      const double u = digits > 0 ? 1.0 / p : p;
      // 1250 at digits -2 leaves r = 50; 2 * 50 is not below 100, so the result is 1300.
      const double r = std::fmod(value, u);
      *result = 2 * r < u ? value - r : value + (u - r);
      break;
    }
    default:
      break;
  }
  return 0;
}
