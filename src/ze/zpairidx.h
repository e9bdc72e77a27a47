// Lookup of table rows by a pair of 32-bit values: the row that a walk along
// the chain of owner a finds first with the value b (the item and the shop of
// a supply-shop info, the use-shop info and the supply-shop info of a supply
// master), in one probe of a flat open-addressing table instead of a walk
// through the chain.
//
// The index describes a table of `rows` rows: each row that is on a chain,
// under (owner of the chain, b of the row), and no pair held by two rows, so
// that the order of a chain never matters. It is kept up to date by the one
// place that appends rows to the table and links them in front of a chain
// (zpair_add), or built from the chains after the table was filled without it
// (zpair_build). It answers a lookup only for a table of exactly `rows` rows:
// a table that grew past it (rows appended elsewhere), a pair met twice, a
// chain that leaves the table or runs into itself, and a table of slots that
// cannot grow all leave it answering nothing, and the callers walk their
// chains as they would without it. So an answer is always the walk's.
//
// Lookups only read; the index is written on the run's own thread, while no
// other thread looks up in it.
#pragma once

#include <cstdint>

#include "ze/vrnvect.h"

inline constexpr int kPairWalk = -2;  // zpair_find: the index does not answer, walk the chain

// A slot of a pair index; row -1 is a free slot.
struct PairSlot {
  int32_t a = -1;    // owner of the chain
  int32_t b = -1;    // value of the row looked for
  int32_t row = -1;  // the row
};

struct PairIndex {
  Vrnvect<PairSlot> slot;  // a power of two of slots at most half in use; none while empty
  int32_t rows = 0;        // row count of the table it describes; -1: it describes none
};

// The row of (a, b), -1 when the table has none, or kPairWalk when x does not
// describe a table of n rows.
int zpair_find(const PairIndex& x, int n, int a, int b);

// Registers row, just appended to its table and linked in front of a's chain,
// under (a, b). Unless x described the table without it and no other row holds
// (a, b), x describes no table from now on.
void zpair_add(PairIndex& x, int a, int b, int row);

// Starts a build for a table of n rows; then each owner's chain is handed
// over with zpair_build_chain, and zpair_build_end finishes. False, with x
// describing no table, when there is no memory for the slots.
bool zpair_build_begin(PairIndex& x, int n);
// Registers row under (a, b) as the walk along a's chain meets it. False,
// with x describing no table, when another row holds (a, b).
bool zpair_build_row(PairIndex& x, int a, int b, int row);
void zpair_build_end(PairIndex& x, int n);
void zpair_build_fail(PairIndex& x);  // x describes no table

// (Re)builds x from every owner's chain of table t (from owners[o].*head along
// next), the pair of a row being (o, row.*value), unless x already describes
// the table. A chain that leaves the table, or more rows met than the table
// holds, leaves x describing no table.
template <class Owner, class Rec>
void zpair_build(PairIndex& x, const Vrnvect<Owner>& owners, int32_t Owner::*head,
                 const Vrnvect<Rec>& t, int32_t Rec::*next, int32_t Rec::*value) {
  if (x.rows == t.n || !zpair_build_begin(x, t.n)) return;
  int met = 0;
  for (int o = 0; o < owners.n; ++o) {
    for (int i = owners.v[o].*head; i != -1; i = t.v[i].*next) {
      if (!t.valid(i) || ++met > t.n) {
        zpair_build_fail(x);
        return;
      }
      if (!zpair_build_row(x, o, t.v[i].*value, i)) return;
    }
  }
  zpair_build_end(x, t.n);
}

// Frees the slots; x then describes an empty table.
void zpair_release(PairIndex& x);
