// Index queue: a first-in first-out queue of distinct record indexes with
// constant-time membership. An index added in the current generation cannot be
// added again (even after it was popped) until the next clear, which starts a
// new generation in constant time.
#pragma once

#include "ze/vrnvect.h"

struct Zidxq {
  int32_t head = -1;       // first index in the queue
  int32_t tail = -1;       // last index in the queue
  int32_t count = 0;       // indexes in the queue
  int32_t capacity = 0;    // highest index + 1 the arrays can hold
  int32_t generation = 0;  // current generation
  Vrnvect<int32_t> next;   // index after each queued index, -1 at the tail
  Vrnvect<int32_t> stamp;  // generation in which each index was last added
};

void zidxq_clear(Zidxq& q);
// 1 added, 0 already added in this generation, negative when the arrays cannot grow.
int zidxq_add(Zidxq& q, int i);
// The head index, or -1 when empty.
int zidxq_front(const Zidxq& q);
void zidxq_pop(Zidxq& q);
void zidxq_release(Zidxq& q);
