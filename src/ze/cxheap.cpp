// Priority heap.
#include "ze/cxheap.h"

// Sifts values through a binary heap kept in an array, moving a hole along one parent-child path
// and storing the value once where it stops.
static int heap_cmp(const Cxheap& h, int32_t a, int32_t b) {
  if (h.cmp != nullptr) return h.cmp(h.ctx, a, b);
  return a < b ? -1 : (a > b ? 1 : 0);
}

int cxheap_push(Cxheap& h, int32_t value) {
  if (h.a.push_back(value) < 0) return -1;
  int p = h.a.n - 1;
  while (p > 0) {
    int parent = (p - 1) / 2;
    // A tie stops the climb, so an equal parent stays above the new value.
    if (heap_cmp(h, h.a[parent], value) <= 0) break;
    h.a[p] = h.a[parent];
    p = parent;
  }
  h.a[p] = value;
  return 0;
}

int32_t cxheap_top(const Cxheap& h) { return h.a.n > 0 ? h.a[0] : -1; }

void cxheap_pop(Cxheap& h) {
  if (h.a.n <= 0) return;
  int32_t last = h.a[--h.a.n];
  if (h.a.n <= 1) {
    if (h.a.n == 1) h.a[0] = last;
    return;
  }
  int p = 0;
  for (;;) {
    int c = 2 * p + 1;
    if (c >= h.a.n) break;
    // With two values left, slot 1 has no right sibling, so the bound is tested before comparing.
    if (c + 1 < h.a.n && heap_cmp(h, h.a[c], h.a[c + 1]) > 0) ++c;
    if (heap_cmp(h, last, h.a[c]) <= 0) break;
    h.a[p] = h.a[c];
    p = c;
  }
  h.a[p] = last;
}
