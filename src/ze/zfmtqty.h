// Quantity text of the result files.
//
// "%g" keeps six significant digits, which would turn 1234567 into
// 1.23457e+06 and back into 1234570. A quantity is written with "%g" whenever
// that text reads back within 0.0001 of the value (every ordinary quantity),
// otherwise with the shortest "%.Ng" text that reads back exactly.
#pragma once

#include <cstddef>

inline constexpr int kQtyTextSize = 32;  // enough for any double in "%.17g"

// Writes the text of v into buf (at least kQtyTextSize bytes) and returns buf.
const char* zfmtqty(char* buf, double v);
// As zfmtqty; returns the length of the text.
size_t zfmtqty_len(char* buf, double v);
