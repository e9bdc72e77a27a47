// The index sort used by every sort of the system.
#pragma once

#include <cstdint>

struct G;

// Comparator of two record indexes: negative when a must come first. Every
// comparator is a total order (equal keys: the lower index first).
using ZCompare = int (*)(G& g, int a, int b);

// Sorts count 32-bit indexes in place. Does nothing when count < 2.
void zQsort(G& g, int32_t* a, int count, int size, ZCompare cmp);

// Three-way comparison without subtraction (no overflow for any value).
template <class T>
inline int zcmp(T a, T b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}
