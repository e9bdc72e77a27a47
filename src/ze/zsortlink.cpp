// Sorted record chains: the load-time sorts of the period and on-hand chains,
// and the chain sorts the node computations call before they walk a chain in
// date order.
//
// Every sort collects the owner's chain into g.sortw, sorts it by keys that end
// in the record index (whole-number keys packed into one value, else zQsort with
// a comparator), and rebuilds the chain in that order: the owner's head (and tail), every record's
// next (and prev). While collecting, each index is range-checked; an index outside its table, or a
// chain longer than its table (a chain that runs in a loop), ends the collection and the records
// collected so far are rebuilt. The node chain sorts also check every record against the
// plan-record invariants (owner, lot number, quantity, day, links) and report each violation as a
// CHK.
#include "ze/zsortlink.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"
#include "ze/zsortdt.h"

namespace {

// ------------------------------------------------------------ field checks

// A link is -1 or a valid index of the table it names.
template <class T>
void check_link(int32_t link, const Vrnvect<T>& table) {
  if (link != -1 && !table.valid(link)) CHK(0, -1, link, table.n);
}

void check_owner(int32_t owner, int expected) {
  if (owner != expected) CHK(1, expected, owner, expected);
}

void check_lot(const G& g, int32_t lot) {
  if (!g.odm.valid(lot)) CHK(0, 0, lot, g.odm.n);
}

void check_qty(double q) {
  if (!(q > 0)) CHKF(0, 0.0001, q, 1e300);
}

void check_day(const G& g, int32_t day) {
  if (day < 0 || day > g.endtd) CHK(1, 0, day, g.endtd);
}

void check_day_or_none(const G& g, int32_t day) {
  if (day != -1) check_day(g, day);
}

void check_trp1(G& g, int owner, int k) {
  const Trp1& r = g.trp1[k];
  check_owner(r.tsh, owner);
  check_lot(g, r.lot);
  check_qty(r.gross);
  check_day(g, r.due);
  check_link(r.bom, g.bom);
  check_link(r.ubm, g.ubm);
  check_link(r.pfrp2, g.frp2);
  check_link(r.ptrp1, g.trp1);
  check_link(r.lsz, g.lsz);
  check_link(r.ctrp1, g.trp1);
  check_link(r.zhi, g.zhi);
  check_link(r.fsib, g.trp1);
  check_link(r.tsib, g.trp1);
}

void check_trp2(G& g, int owner, int k) {
  const Trp2& r = g.trp2[k];
  check_owner(r.tsh, owner);
  check_lot(g, r.lot);
  check_qty(r.size);
  check_day(g, r.due);
  check_link(r.lsz, g.lsz);
  check_link(r.cdrp1, g.drp1);
}

// A DRP1 may carry no lot number.
void check_drp1(G& g, int owner, int k, int32_t day) {
  const Drp1& r = g.drp1[k];
  check_owner(r.dlm, owner);
  if (r.lot != -1) check_lot(g, r.lot);
  check_qty(r.size);
  check_day(g, day);
  check_link(r.ptrp2, g.trp2);
  check_link(r.lsz, g.lsz);
  check_link(r.sib, g.drp1);
  check_link(r.inext, g.drp1);
  check_link(r.iprev, g.drp1);
  check_link(r.dnext, g.drp1);
  check_link(r.dprev, g.drp1);
}

void check_drp2(G& g, int owner, int k) {
  const Drp2& r = g.drp2[k];
  check_owner(r.dlm, owner);
  check_lot(g, r.lot);
  check_qty(r.size);
  check_day(g, r.iday);
  check_day_or_none(g, r.oday);
  check_link(r.cfrp1, g.frp1);
  check_link(r.lsz, g.lsz);
  check_link(r.onext, g.drp2);
  check_link(r.oprev, g.drp2);
  check_link(r.inext, g.drp2);
  check_link(r.iprev, g.drp2);
}

void check_frp1(G& g, int owner, int k) {
  const Frp1& r = g.frp1[k];
  check_owner(r.fsh, owner);
  check_lot(g, r.lot);
  check_qty(r.gross);
  check_day(g, r.due);
  check_link(r.pdrp2, g.drp2);
  check_link(r.srclot, g.odm);
  check_link(r.lsz, g.lsz);
  check_link(r.zhi, g.zhi);
}

// relday of an FRP2 is -1 until the time-lag step dates it.
void check_frp2(G& g, int owner, int k, bool by_release) {
  const Frp2& r = g.frp2[k];
  check_owner(r.fsh, owner);
  check_lot(g, r.lot);
  check_qty(r.size);
  check_day(g, r.due);
  if (by_release) check_day_or_none(g, r.relday);
  check_link(r.olot, g.odm);
  check_link(r.lsz, g.lsz);
  check_link(r.ctrp1, g.trp1);
  check_link(r.next, g.frp2);
  check_link(r.prev, g.frp2);
  check_link(r.rnext, g.frp2);
  check_link(r.rprev, g.frp2);
}

void check_fto(G& g, int owner, int k) {
  const Fto& r = g.fto[k];
  check_owner(r.tsh, owner);
  check_lot(g, r.odm);
  check_qty(r.inzu);
  check_day(g, r.iday);
  check_link(r.dlm, g.dlm);
  check_link(r.frp1, g.frp1);
  check_link(r.topzhi, g.zhi);
  check_link(r.nextdlm, g.fto);
}

void check_pln(G& g, int owner, int k) {
  const Pln& r = g.pln[k];
  check_owner(r.fsh, owner);
  check_lot(g, r.odm);
  check_qty(r.inzu);
  check_day(g, r.due);
  check_link(r.frp1, g.frp1);
  check_link(r.topzhi, g.zhi);
}

void check_opo(G& g, int owner, int k) {
  const Opo& r = g.opo[k];
  check_owner(r.fsh, owner);
  check_lot(g, r.odm);
  check_qty(r.inzu);
  check_day(g, r.fday);
  check_link(r.frp2, g.frp2);
  check_link(r.topzhi, g.zhi);
}

// ---------------------------------------------------- collect and rebuild

// How a chain is held: the owner's head (and tail) fields, the records' next
// (and prev) fields; a null member means the chain has no such link.
template <class T>
struct Chain {
  int32_t* head;
  int32_t* tail;
  int32_t T::*next;
  int32_t T::*prev;
};

// Per-record check of a node chain sort, or nullptr.
using RecordCheck = void (*)(G& g, int owner, int k);

// The records a chain is expected to hold, in chain order, or none: a chain
// of records that lie far apart is walked fetching the expected ones some
// places ahead. Only the fetching follows it; the walk follows the links, and
// fetches nothing ahead once they leave the list.
struct ChainHint {
  const int32_t* rows = nullptr;
  int n = 0;
};

// Collects the chain into g.sortw in chain order. Returns 0, or -1 when
// g.sortw cannot grow.
template <class T>
int collect(G& g, const Vrnvect<T>& table, const Chain<T>& c, int owner, RecordCheck check,
            ChainHint hint = {}) {
  constexpr int kAhead = 8;
  auto fetch = [&](int i) {
    if (i < hint.n && table.valid(hint.rows[i])) __builtin_prefetch(&table.v[hint.rows[i]]);
  };
  for (int i = 0; i < kAhead; ++i) fetch(i);
  int h = 0;  // the walk's place in the hint
  g.sortw.n = 0;
  for (int k = *c.head; k != -1; k = table[k].*c.next) {
    if (!table.valid(k)) {
      CHK(0, 0, k, table.n);
      break;
    }
    if (g.sortw.n >= table.n) {  // more records than the table holds: the chain loops
      CHK(0, 0, g.sortw.n, table.n);
      break;
    }
    if (h < hint.n && hint.rows[h] == k) {
      fetch(h + kAhead);
      ++h;
    } else {
      h = hint.n;
    }
    if (g.sortw.push_back(k) < 0) return -1;
    if (check != nullptr) check(g, owner, k);
  }
  return 0;
}

// Relinks the chain in the order of g.sortw.
template <class T>
void rebuild(G& g, Vrnvect<T>& table, const Chain<T>& c) {
  *c.head = -1;
  if (c.tail != nullptr) *c.tail = -1;
  int last = -1;
  for (int i = 0; i < g.sortw.n; ++i) {
    int k = g.sortw[i];
    table[k].*c.next = -1;
    if (c.prev != nullptr) table[k].*c.prev = last;
    if (last == -1) {
      *c.head = k;
    } else {
      table[last].*c.next = k;
    }
    if (c.tail != nullptr) *c.tail = k;
    last = k;
  }
}

// Sort key of a record for the chains whose keys are whole numbers: the keys
// packed into 64 bits in the order of the comparator (the record index, the
// last key of every comparator, is kept beside it).
using PackedKey = uint64_t (*)(const G& g, int k);

// A 32-bit key as an unsigned value in the same order.
template <class V>
uint64_t ukey(V v) {
  static_assert(std::is_integral_v<V> && sizeof(V) <= sizeof(int32_t), "whole 32-bit keys only");
  return static_cast<uint32_t>(static_cast<int32_t>(v)) ^ 0x80000000u;
}
template <class V, class W>
uint64_t ukey(V v, W w) {
  return ukey(v) << 32 | ukey(w);
}

struct KeyedIndex {
  uint64_t key;
  int32_t k;
  bool operator<(const KeyedIndex& o) const { return key != o.key ? key < o.key : k < o.k; }
};

// Work arrays of the keyed sorts, reused by every sort.
Vrnvect<KeyedIndex> keyed;
Vrnvect<uint64_t> narrow_keyed;  // a key of 32 bits and the index in one value
Vrnvect<int32_t> key_counts;     // the counting sort's places per key

// Orders v[0..n) (a key of 32 bits above the index, keys lo..hi) as std::sort
// would, by counting: a chain's keys are days, a few hundred apart, so a
// count per key places each value, and the values of one key (a handful)
// are then put in index order. False, with nothing done, when the keys lie
// too far apart for counting to pay or the counts cannot be had.
bool sort_by_counting(uint64_t* v, int n, uint32_t lo, uint32_t hi) {
  constexpr int kSmallGroup = 16;
  const uint64_t range = static_cast<uint64_t>(hi) - lo + 1;
  if (range > 4ULL * static_cast<uint64_t>(n) + 64) return false;
  const int r = static_cast<int>(range);
  if (key_counts.cap < r + 1 && key_counts.resize(r + 1) < 0) return false;
  if (keyed.cap < n && keyed.resize(n) < 0) return false;
  int32_t* at = key_counts.v;
  std::fill(at, at + r + 1, 0);
  for (int i = 0; i < n; ++i) ++at[static_cast<uint32_t>(v[i] >> 32) - lo + 1];
  for (int j = 0; j < r; ++j) at[j + 1] += at[j];
  // The values go through keyed's room, as whole 64-bit values.
  auto* out = reinterpret_cast<uint64_t*>(keyed.v);
  static_assert(sizeof(KeyedIndex) >= sizeof(uint64_t));
  for (int i = 0; i < n; ++i) out[at[static_cast<uint32_t>(v[i] >> 32) - lo]++] = v[i];
  // at[j] is now the end of key j's values, the start of key j + 1's.
  for (int j = 0, start = 0; j < r; start = at[j++]) {
    const int end = at[j];
    if (end - start <= kSmallGroup) {
      for (int i = start + 1; i < end; ++i) {
        const uint64_t x = out[i];
        int p = i;
        for (; p > start && out[p - 1] > x; --p) out[p] = out[p - 1];
        out[p] = x;
      }
    } else {
      std::sort(out + start, out + end);
    }
  }
  std::copy(out, out + n, v);
  return true;
}

// Orders g.sortw by (packed key, index): the order of the chain's comparator,
// which is a total order, so the result is the one zQsort gives. A chain that
// is already in order (the common case) is found so in one pass and left as
// it is. When every key fits in 32 bits (a single whole-number key), key and
// index are sorted as one 64-bit value, the same order, by counting when the
// keys lie close together. Returns 0, or -1 when a work array cannot grow.
template <PackedKey key>
int sort_by_key(G& g) {
  const int n = g.sortw.n;
  if (n < 2) return 0;
  if (keyed.cap < n && keyed.resize(n) < 0) return -1;
  bool sorted = true;
  uint64_t wide = 0;  // the high halves of the keys, or-ed
  uint64_t lo = UINT64_MAX, hi = 0;
  for (int i = 0; i < n; ++i) {
    keyed[i] = KeyedIndex{key(g, g.sortw[i]), g.sortw[i]};
    wide |= keyed[i].key >> 32;
    lo = std::min(lo, keyed[i].key);
    hi = std::max(hi, keyed[i].key);
    if (i > 0 && !(keyed[i - 1] < keyed[i])) sorted = false;
  }
  if (sorted) return 0;
  if (wide == 0) {
    if (narrow_keyed.cap < n && narrow_keyed.resize(n) < 0) return -1;
    uint64_t* v = narrow_keyed.v;
    for (int i = 0; i < n; ++i) v[i] = keyed[i].key << 32 | static_cast<uint32_t>(keyed[i].k);
    if (!sort_by_counting(v, n, static_cast<uint32_t>(lo), static_cast<uint32_t>(hi))) {
      std::sort(v, v + n);
    }
    for (int i = 0; i < n; ++i) g.sortw[i] = static_cast<int32_t>(v[i] & 0xffffffffu);
    return 0;
  }
  std::sort(keyed.v, keyed.v + n);
  for (int i = 0; i < n; ++i) g.sortw[i] = keyed[i].k;
  return 0;
}

template <class T>
int sort_chain(G& g, Vrnvect<T>& table, const Chain<T>& c, ZCompare cmp, int owner = -1,
               RecordCheck check = nullptr) {
  if (int rc = collect(g, table, c, owner, check); rc < 0) return rc;
  zQsort(g, g.sortw.v, g.sortw.n, static_cast<int>(sizeof(int32_t)), cmp);
  rebuild(g, table, c);
  return 0;
}

// sort_chain for a chain with whole-number keys.
template <PackedKey key, class T>
int sort_chain_keyed(G& g, Vrnvect<T>& table, const Chain<T>& c, int owner = -1,
                     RecordCheck check = nullptr, ChainHint hint = {}) {
  if (int rc = collect(g, table, c, owner, check, hint); rc < 0) return rc;
  if (int rc = sort_by_key<key>(g); rc < 0) return rc;
  rebuild(g, table, c);
  return 0;
}

// An owner row outside its table: nothing to sort.
template <class T>
bool owner_ok(const Vrnvect<T>& owners, int row) {
  if (owners.valid(row)) return true;
  CHK(0, 0, row, owners.n);
  return false;
}

// ------------------------------------------------------------ comparators
// Keys in order, then the record index: equal keys keep ascending index. The
// chains with whole-number keys sort by packed keys (below) in the same order.

// Same required day: the larger quantity first.
int cmp_trp2(G& g, int a, int b) {
  if (int c = zcmp(g.trp2[a].due, g.trp2[b].due)) return c;
  if (int c = zcmp(g.trp2[b].size, g.trp2[a].size)) return c;
  return zcmp(a, b);
}

// The supplying shop's allocation value of a supply master, truncated toward
// zero (kept as a double, so no value can overflow an integer).
double dlm_alloc_key(const G& g, int idlm) {
  int ifsh = g.dlm[idlm].fsh;
  if (!g.fsh.valid(ifsh)) return 0;
  int ishm = g.fsh[ifsh].shm;
  if (!g.shm.valid(ishm)) return 0;
  return std::trunc(g.shm[ishm].dwk2);
}

int cmp_dlm(G& g, int a, int b) {
  if (int c = zcmp(dlm_alloc_key(g, a), dlm_alloc_key(g, b))) return c;
  return zcmp(a, b);
}

// Packed keys: the period rows by start day, on-hand rows by expiry, the plan
// records by their day, scheduled moves by receipt day then expiry, forecasts
// by due day then expiry, open orders by finish day then expiry.
uint64_t key_fsh2(const G& g, int k) { return ukey(g.fsh2[k].bgn); }
uint64_t key_dlm2(const G& g, int k) { return ukey(g.dlm2[k].bgn); }
uint64_t key_fls2(const G& g, int k) { return ukey(g.fls2[k].bgn); }
uint64_t key_dls2(const G& g, int k) { return ukey(g.dls2[k].bgn); }
uint64_t key_tpm2(const G& g, int k) { return ukey(g.tpm2[k].bgn); }
uint64_t key_cap(const G& g, int k) { return ukey(g.cap[k].bgn); }
uint64_t key_onh(const G& g, int k) { return ukey(g.onh[k].expiry); }
uint64_t key_trp1(const G& g, int k) { return ukey(g.trp1[k].due); }
uint64_t key_drp1_due(const G& g, int k) { return ukey(g.drp1[k].due); }
uint64_t key_drp1_iday(const G& g, int k) { return ukey(g.drp1[k].iday); }
uint64_t key_drp2_iday(const G& g, int k) { return ukey(g.drp2[k].iday); }
uint64_t key_frp1(const G& g, int k) { return ukey(g.frp1[k].due); }
uint64_t key_frp2_due(const G& g, int k) { return ukey(g.frp2[k].due); }
uint64_t key_frp2_rel(const G& g, int k) { return ukey(g.frp2[k].relday); }
uint64_t key_fto(const G& g, int k) { return ukey(g.fto[k].iday, g.fto[k].expiry); }
uint64_t key_pln(const G& g, int k) { return ukey(g.pln[k].due, g.pln[k].expiry); }
uint64_t key_opo(const G& g, int k) { return ukey(g.opo[k].fday, g.opo[k].expiry); }

// ------------------------------------------------------- record checks

void chk_drp1_due(G& g, int owner, int k) { check_drp1(g, owner, k, g.drp1[k].due); }
void chk_drp1_iday(G& g, int owner, int k) { check_drp1(g, owner, k, g.drp1[k].iday); }
void chk_frp2_due(G& g, int owner, int k) { check_frp2(g, owner, k, false); }
void chk_frp2_rel(G& g, int owner, int k) { check_frp2(g, owner, k, true); }

// Runs a load-time sort over every owner row of a table.
template <class O, class F>
int for_each_row(Vrnvect<O>& owners, F sort_one) {
  for (int i = 0; i < owners.n; ++i) {
    if (int rc = sort_one(i); rc < 0) return rc;
  }
  return 0;
}

}  // namespace

// ---------------------------------------------------------- load-time sorts

int zSortTables(G& g) {
  int rc = for_each_row(g.fsh, [&](int i) {
    return sort_chain_keyed<key_fsh2>(
        g, g.fsh2, Chain<Fsh2>{&g.fsh[i].topfsh2, nullptr, &Fsh2::next, &Fsh2::prev});
  });
  if (rc < 0) return rc;
  rc = for_each_row(g.dlm, [&](int i) {
    return sort_chain_keyed<key_dlm2>(
        g, g.dlm2, Chain<Dlm2>{&g.dlm[i].topdlm2, nullptr, &Dlm2::next, &Dlm2::prev});
  });
  if (rc < 0) return rc;
  rc = for_each_row(g.fls, [&](int i) {
    return sort_chain_keyed<key_fls2>(
        g, g.fls2, Chain<LotRule>{&g.fls[i].topfls2, nullptr, &LotRule::next, &LotRule::prev});
  });
  if (rc < 0) return rc;
  rc = for_each_row(g.dls, [&](int i) {
    return sort_chain_keyed<key_dls2>(
        g, g.dls2, Chain<LotRule>{&g.dls[i].topdls2, nullptr, &LotRule::next, &LotRule::prev});
  });
  if (rc < 0) return rc;
  rc = for_each_row(g.tpm, [&](int i) {
    return sort_chain_keyed<key_tpm2>(
        g, g.tpm2, Chain<Tpm2>{&g.tpm[i].toptpm2, nullptr, &Tpm2::next, &Tpm2::prev});
  });
  if (rc < 0) return rc;
  rc = for_each_row(g.cpm, [&](int i) {
    return sort_chain_keyed<key_cap>(g, g.cap,
                                     Chain<Cap>{&g.cpm[i].topcap, nullptr, &Cap::next, &Cap::prev});
  });
  if (rc < 0) return rc;
  rc = for_each_row(g.tsh, [&](int i) { return zSortTshOnh(g, i); });
  if (rc < 0) return rc;
  return for_each_row(g.fsh, [&](int i) { return zSortFshOnh(g, i); });
}

int zSortTshOnh(G& g, int tsh) {
  if (!owner_ok(g.tsh, tsh)) return 0;
  return sort_chain_keyed<key_onh>(g, g.onh,
                                   Chain<Onh>{&g.tsh[tsh].toponh, nullptr, &Onh::next, nullptr});
}

int zSortFshOnh(G& g, int fsh) {
  if (!owner_ok(g.fsh, fsh)) return 0;
  return sort_chain_keyed<key_onh>(g, g.onh,
                                   Chain<Onh>{&g.fsh[fsh].toponh, nullptr, &Onh::next, nullptr});
}

// ---------------------------------------------------------- node chain sorts

int zSortTrp1(G& g, int tsh) {
  if (!owner_ok(g.tsh, tsh)) return 0;
  Tsh& t = g.tsh[tsh];
  return sort_chain_keyed<key_trp1>(
      g, g.trp1, Chain<Trp1>{&t.trp1, &t.trp1t, &Trp1::next, &Trp1::prev}, tsh, check_trp1);
}

int zSortTrp2(G& g, int tsh) {
  if (!owner_ok(g.tsh, tsh)) return 0;
  Tsh& t = g.tsh[tsh];
  return sort_chain(g, g.trp2, Chain<Trp2>{&t.trp2, &t.trp2t, &Trp2::next, &Trp2::prev}, cmp_trp2,
                    tsh, check_trp2);
}

int zSortDrp1Due(G& g, int dlm) {
  if (!owner_ok(g.dlm, dlm)) return 0;
  Dlm& d = g.dlm[dlm];
  return sort_chain_keyed<key_drp1_due>(
      g, g.drp1, Chain<Drp1>{&d.ddrp1, &d.ddrp1t, &Drp1::dnext, &Drp1::dprev}, dlm, chk_drp1_due);
}

int zSortDrp1Iday(G& g, int dlm) {
  if (!owner_ok(g.dlm, dlm)) return 0;
  Dlm& d = g.dlm[dlm];
  return sort_chain_keyed<key_drp1_iday>(
      g, g.drp1, Chain<Drp1>{&d.idrp1, &d.idrp1t, &Drp1::inext, &Drp1::iprev}, dlm, chk_drp1_iday);
}

int zSortDrp2Iday(G& g, int dlm) {
  if (!owner_ok(g.dlm, dlm)) return 0;
  Dlm& d = g.dlm[dlm];
  return sort_chain_keyed<key_drp2_iday>(
      g, g.drp2, Chain<Drp2>{&d.idrp2, &d.idrp2t, &Drp2::inext, &Drp2::iprev}, dlm, check_drp2);
}

int zSortFrp1(G& g, int fsh) {
  if (!owner_ok(g.fsh, fsh)) return 0;
  Fsh& f = g.fsh[fsh];
  return sort_chain_keyed<key_frp1>(
      g, g.frp1, Chain<Frp1>{&f.frp1, &f.frp1t, &Frp1::next, &Frp1::prev}, fsh, check_frp1);
}

int zSortFrp2Due(G& g, int fsh) {
  if (!owner_ok(g.fsh, fsh)) return 0;
  Fsh& f = g.fsh[fsh];
  return sort_chain_keyed<key_frp2_due>(
      g, g.frp2, Chain<Frp2>{&f.frp2, &f.frp2t, &Frp2::next, &Frp2::prev}, fsh, chk_frp2_due);
}

int zSortFrp2Rel(G& g, int fsh) {
  if (!owner_ok(g.fsh, fsh)) return 0;
  Fsh& f = g.fsh[fsh];
  return sort_chain_keyed<key_frp2_rel>(
      g, g.frp2, Chain<Frp2>{&f.rfrp2, &f.rfrp2t, &Frp2::rnext, &Frp2::rprev}, fsh, chk_frp2_rel);
}

int zSortFto(G& g, int tsh) {
  if (!owner_ok(g.tsh, tsh)) return 0;
  Tsh& t = g.tsh[tsh];
  return sort_chain_keyed<key_fto>(
      g, g.fto, Chain<Fto>{&t.topfto, &t.lastfto, &Fto::next, &Fto::prev}, tsh, check_fto);
}

namespace {

// The forecasts of every supply-shop info by descending index, the order in
// which the reader links them (newest first): the hint of a forecast chain's
// first sort. Made again whenever the tables it was made for changed size.
struct ForecastRuns {
  Vrnvect<int32_t> rows;
  Vrnvect<int32_t> at;  // per info (and one more): its first place in rows
  int pln_n = -1, fsh_n = -1;

  ChainHint of(const G& g, int fsh) {
    if (pln_n != g.pln.n || fsh_n != g.fsh.n) make(g);
    if (at.n != g.fsh.n + 1) return {};
    return ChainHint{rows.v + at[fsh], at[fsh + 1] - at[fsh]};
  }
  void make(const G& g) {
    pln_n = g.pln.n;
    fsh_n = g.fsh.n;
    rows.n = at.n = 0;
    if (rows.resize(g.pln.n) < 0 || at.resize_fill(g.fsh.n + 1, 0) < 0) {
      at.n = 0;  // no hints
      return;
    }
    for (int k = 0; k < g.pln.n; ++k) {
      if (g.fsh.valid(g.pln[k].fsh)) ++at[g.pln[k].fsh + 1];
    }
    for (int f = 0; f < g.fsh.n; ++f) at[f + 1] += at[f];
    for (int k = g.pln.n - 1; k >= 0; --k) {
      if (g.fsh.valid(g.pln[k].fsh)) rows[at[g.pln[k].fsh]++] = k;
    }
    for (int f = g.fsh.n; f > 0; --f) at[f] = at[f - 1];
    at[0] = 0;
  }
};

ForecastRuns& forecast_runs() {
  static ForecastRuns runs;
  return runs;
}

}  // namespace

int zSortPln(G& g, int fsh) {
  if (!owner_ok(g.fsh, fsh)) return 0;
  return sort_chain_keyed<key_pln>(g, g.pln,
                                   Chain<Pln>{&g.fsh[fsh].toppln, nullptr, &Pln::next, &Pln::prev},
                                   fsh, check_pln, forecast_runs().of(g, fsh));
}

int zSortOpo(G& g, int fsh) {
  if (!owner_ok(g.fsh, fsh)) return 0;
  return sort_chain_keyed<key_opo>(
      g, g.opo, Chain<Opo>{&g.fsh[fsh].topopo, nullptr, &Opo::next, &Opo::prev}, fsh, check_opo);
}

int zSortTshDlm(G& g, int tsh) {
  if (!owner_ok(g.tsh, tsh)) return 0;
  return sort_chain(g, g.dlm, Chain<Dlm>{&g.tsh[tsh].topdlm, nullptr, &Dlm::nexttsh, nullptr},
                    cmp_dlm);
}

int zcmpOpoStart(G& g, int a, int b) {
  const Opo& x = g.opo[a];
  const Opo& y = g.opo[b];
  if (int c = zcmp(x.sday, y.sday)) return c;
  if (int c = zcmp(x.stime, y.stime)) return c;
  if (int c = zcmp(x.fday, y.fday)) return c;
  if (int c = zcmp(x.ftime, y.ftime)) return c;
  return zcmp(a, b);
}
