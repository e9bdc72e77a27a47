// Pair index: linear probing in a power of two of slots, kept at most half
// full by the row count it describes (never fewer slots than twice the rows
// plus one, and every entry is a distinct row).
#include "ze/zpairidx.h"

namespace {

constexpr int kFirstSlots = 256;

// The slot of (a, b): its own, or the free one where it goes. REQUIRES: slots.
int slot_of(const Vrnvect<PairSlot>& slot, int a, int b) {
  const uint64_t key =
      (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
  // Two multiplications mix both halves into the top bits: pairs whose two
  // values grow together (a use-shop info and the supply-shop info made with
  // it) spread as well as one value counting up.
  uint64_t h = key * 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull;
  const int bits = __builtin_ctz(static_cast<unsigned>(slot.n));
  const uint32_t mask = static_cast<uint32_t>(slot.n - 1);
  for (uint32_t s = static_cast<uint32_t>(h >> (64 - bits));; s = (s + 1) & mask) {
    const PairSlot& p = slot.v[s];
    if (p.row < 0 || (p.a == a && p.b == b)) return static_cast<int>(s);
  }
}

// x describes no table, and holds no memory.
void give_up(PairIndex& x) {
  x.slot.release();
  x.rows = -1;
}

// Room for the pairs of a table of n rows. False when the slots cannot be had
// (without a report: the lookups walk instead).
bool reserve(PairIndex& x, int n) {
  if (x.slot.n > 0 && static_cast<long long>(2) * n < x.slot.n) return true;
  long long size = kFirstSlots;
  while (size <= static_cast<long long>(2) * n) size *= 2;
  if (size > (1 << 30)) return false;
  // The room is made first, silently; the fill then needs no more.
  Vrnvect<PairSlot> fresh;
  if (fresh.reserve_cold(static_cast<int>(size) + 1) < 0) return false;
  fresh.resize_fill(static_cast<int>(size), PairSlot{});
  for (int i = 0; i < x.slot.n; ++i) {
    const PairSlot& p = x.slot.v[i];
    if (p.row >= 0) fresh.v[slot_of(fresh, p.a, p.b)] = p;
  }
  x.slot.release();
  x.slot = fresh;
  return true;
}

}  // namespace

int zpair_find(const PairIndex& x, int n, int a, int b) {
  if (x.rows != n) return kPairWalk;
  if (x.slot.n == 0) return -1;
  return x.slot.v[slot_of(x.slot, a, b)].row;
}

void zpair_add(PairIndex& x, int a, int b, int row) {
  if (x.rows < 0) return;
  if (x.rows != row || !reserve(x, row + 1)) {
    give_up(x);
    return;
  }
  PairSlot& p = x.slot.v[slot_of(x.slot, a, b)];
  if (p.row >= 0) {
    give_up(x);
    return;
  }
  p = PairSlot{a, b, row};
  x.rows = row + 1;
}

bool zpair_build_begin(PairIndex& x, int n) {
  x.slot.release();
  x.rows = -1;
  if (n == 0) return true;
  if (!reserve(x, n)) {
    give_up(x);
    return false;
  }
  return true;
}

bool zpair_build_row(PairIndex& x, int a, int b, int row) {
  PairSlot& p = x.slot.v[slot_of(x.slot, a, b)];
  if (p.row >= 0) {
    give_up(x);
    return false;
  }
  p = PairSlot{a, b, row};
  return true;
}

void zpair_build_end(PairIndex& x, int n) { x.rows = n; }

void zpair_build_fail(PairIndex& x) { give_up(x); }

void zpair_release(PairIndex& x) {
  x.slot.release();
  x.rows = 0;
}
