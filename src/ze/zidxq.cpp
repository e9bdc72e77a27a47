// Index queue.
#include "ze/zidxq.h"

// Queues indexes as a linked list threaded through an array, so no node is allocated per entry.
// Adding stamps an index with the current generation, and popping leaves that stamp. Clearing
// bumps the generation, so old stamps stop matching.
void zidxq_clear(Zidxq& q) {
  if (q.generation > 999999999) {
    q.generation = 0;
    // Zeroed stamps cannot match, because the generation restarts at 1.
    for (int i = 0; i < q.stamp.n; ++i) q.stamp[i] = 0;
  }
  ++q.generation;
  q.head = q.tail = -1;
  q.count = 0;
}

int zidxq_add(Zidxq& q, int i) {
  if (i < 0) return -1;
  if (q.capacity <= i) {
    // Capacity 251 and index 251 give 502.
    long long want = 2LL * q.capacity;
    if (want < i + 1LL) want = i + 1LL;
    if (want < 100) want = 100;
    if (want > 0x7fffffff) return -1;
    if (q.next.resize(static_cast<int>(want)) < 0) return -1;
    if (q.stamp.resize(static_cast<int>(want)) < 0) return -1;
    q.capacity = static_cast<int>(want);
  }
  if (q.stamp[i] == q.generation) return 0;
  if (q.tail >= 0) {
    q.next[q.tail] = i;
  } else {
    q.head = i;
  }
  q.next[i] = -1;
  q.tail = i;
  q.stamp[i] = q.generation;
  ++q.count;
  return 1;
}

int zidxq_front(const Zidxq& q) { return q.head; }

void zidxq_pop(Zidxq& q) {
  if (q.count <= 0) return;
  --q.count;
  q.head = q.next[q.head];
  if (q.head == -1) q.tail = -1;
}

void zidxq_release(Zidxq& q) {
  q.next.release();
  q.stamp.release();
  q.capacity = 0;
  q.head = q.tail = -1;
  q.count = 0;
}
