// Storage of the network tables: growth by one record, exact sizing, and the
// node and edge slots of the segmented tables.
//
// A growing table first gets max(ini, 200) records and then grows by
// max(add, 200) records, keeping its contents; an exact-size table is
// reallocated to the wanted size and zero-filled. Node and edge segments are
// allocated whole (1024 nodes, 2048 edges), zero-filled, from large chunks
// with their pages made present at once, and never move. Every failure is
// reported (coded line and message) and returns -1.
#pragma once

#include <cstddef>
#include <cstring>

#include "zg/zg.h"

struct G;

// Raw forms of the two growth rules (recbytes bytes per record).
int zgnew_com_raw(G& g, void** v, int recbytes, int32_t* n, int32_t* max, int ini, int add,
                  const char* name, bool zero);
int zgnew_exp_raw(G& g, void** v, int recbytes, int32_t* max, int want, const char* name);

// Appends one record (zero-filled when zero is set) and returns its index, or -1.
template <class T>
int zgnew_com(G& g, ZgTable<T>& t, int ini, int add, const char* name, bool zero = true) {
  if (t.n < t.max) {  // room left: no growth, nothing to report
    if (zero) std::memset(static_cast<void*>(&t.v[t.n]), 0, sizeof(T));
    return t.n++;
  }
  void* p = t.v;
  int i = zgnew_com_raw(g, &p, static_cast<int>(sizeof(T)), &t.n, &t.max, ini, add, name, zero);
  t.v = static_cast<T*>(p);
  return i;
}

// Makes the capacity at least want (exactly want when it grows), zero-fills the
// whole capacity and returns it, or -1. The count is left to the caller.
template <class T>
int zgnew_exp(G& g, ZgTable<T>& t, int want, const char* name) {
  void* p = t.v;
  int c = zgnew_exp_raw(g, &p, static_cast<int>(sizeof(T)), &t.max, want, name);
  t.v = static_cast<T*>(p);
  return c;
}

// Frees a table and sets its count and capacity to 0.
void zgnew_free_raw(void** v, int32_t* n, int32_t* max);
template <class T>
void zgnew_free(ZgTable<T>& t) {
  void* p = t.v;
  zgnew_free_raw(&p, &t.n, &t.max);
  t.v = nullptr;
}

// Maps storage for about `bytes` of node and edge segments ahead of the build
// and has its pages made present meanwhile (at most 1 GB; kept until
// zgnew_free_segments, used or not).
void zgnew_prepare(size_t bytes);

// Takes the next node (edge) slot, adding a segment when the storage is full.
// Returns the slot's index (the old count), or -1.
int zgnew2_snod_grow(G& g);
int zgnew2_sedg_grow(G& g);
inline int zgnew2_snod(G& g) { return zg.snod.n < zg.snod.max ? zg.snod.n++ : zgnew2_snod_grow(g); }
inline int zgnew2_sedg(G& g) { return zg.sedg.n < zg.sedg.max ? zg.sedg.n++ : zgnew2_sedg_grow(g); }

// Frees every node and edge segment and their pointer arrays.
void zgnew_free_segments();
