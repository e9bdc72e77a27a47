// Quantity rounding by decimal digits and kind.
#pragma once

enum : int { kRoundUp = 0, kRoundHalfUp = 1, kRoundDown = 2 };

// Rounds value at the decimal position `digits` (2 hundredths, 0 units, -2
// hundreds) by kind (0 up, 1 half up, 2 down); tol keeps a value within it of a
// step from moving to the next step. Returns 0, or -1 when digits is outside
// -9..9 (the result is then the value).
int zmrpround(double value, double* result, int digits, int kind, double tol);
