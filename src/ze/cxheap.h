// Priority heap of 32-bit values with a compare function: the value that
// compares smallest is on top. The default compare is a - b.
#pragma once

#include "ze/vrnvect.h"

struct Cxheap {
  Vrnvect<int32_t> a;                                 // the heap array
  int (*cmp)(void* ctx, int32_t, int32_t) = nullptr;  // compare; null means a - b
  void* ctx = nullptr;                                // handed to cmp
};

// 0, or -1 when the array cannot grow.
int cxheap_push(Cxheap& h, int32_t value);
// The top value, or -1 when empty.
int32_t cxheap_top(const Cxheap& h);
void cxheap_pop(Cxheap& h);
inline void cxheap_clear(Cxheap& h) { h.a.n = 0; }
inline bool cxheap_empty(const Cxheap& h) { return h.a.n == 0; }
