// The index sort: an in-place quicksort over 32-bit record indexes with an
// explicit stack of pending parts. Every comparator of the system is a total
// order, so the result does not depend on the algorithm; the partition keeps
// its scans inside the part even for a comparator that is not consistent, so a
// faulty key can disorder the result but never leave the array.
#include "ze/zsortdt.h"

#include <utility>

#include "ze/zmrpvrn.h"

namespace {

// Partitions a[lo..hi] around its middle element; returns the pivot's final
// position p: every element before p comes first, every one after comes later.
int partition(G& g, int32_t* a, int lo, int hi, ZCompare cmp) {
  int mid = lo + (hi - lo + 1) / 2;
  std::swap(a[lo], a[mid]);
  const int32_t pivot = a[lo];
  int i = lo;
  int j = hi + 1;
  for (;;) {
    do ++i;
    while (i <= hi && cmp(g, a[i], pivot) < 0);
    do --j;
    while (j > lo && cmp(g, a[j], pivot) > 0);
    if (i >= j) break;
    std::swap(a[i], a[j]);
  }
  std::swap(a[lo], a[j]);
  return j;
}

}  // namespace

void zQsort(G& g, int32_t* a, int count, int size, ZCompare cmp) {
  if (count < 2) return;
  if (size != static_cast<int>(sizeof(int32_t)) || a == nullptr || cmp == nullptr) {
    CHK(1, 4, size, 4);
    return;
  }
  // The larger part waits on the stack while the smaller one is sorted, so
  // the stack never holds more than log2(count) parts.
  struct Part {
    int lo, hi;
  };
  Part stack[64];
  int depth = 0;
  int lo = 0;
  int hi = count - 1;
  for (;;) {
    int p = partition(g, a, lo, hi, cmp);
    Part left{lo, p - 1};
    Part right{p + 1, hi};
    if (left.hi - left.lo > right.hi - right.lo) std::swap(left, right);
    // left is now the smaller part.
    if (right.hi > right.lo) stack[depth++] = right;
    if (left.hi > left.lo) {
      lo = left.lo;
      hi = left.hi;
      continue;
    }
    if (depth == 0) break;
    --depth;
    lo = stack[depth].lo;
    hi = stack[depth].hi;
  }
}
