// Sorted record chains: the load-time sorts of the period and on-hand chains,
// and the chain sorts the node computations call before they walk a chain in
// date order.
//
// Every sort collects the owner's chain into g.sortw, sorts it with zQsort and
// a comparator whose keys end in the record index, and rebuilds the chain in
// that order: the owner's head (and tail), every record's next (and prev).
// While collecting, each index is range-checked; an index outside its table,
// or a chain longer than its table (a chain that runs in a loop), ends the
// collection and the records collected so far are rebuilt. The node chain
// sorts also check every record against the plan-record invariants (owner,
// lot number, quantity, day, links) and report each violation as a CHK.
#include "ze/zsortlink.h"

#include <cmath>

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

// Collects the chain into g.sortw in chain order. Returns 0, or -1 when
// g.sortw cannot grow.
template <class T>
int collect(G& g, const Vrnvect<T>& table, const Chain<T>& c, int owner, RecordCheck check) {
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

template <class T>
int sort_chain(G& g, Vrnvect<T>& table, const Chain<T>& c, ZCompare cmp, int owner = -1,
               RecordCheck check = nullptr) {
  if (int rc = collect(g, table, c, owner, check); rc < 0) return rc;
  zQsort(g, g.sortw.v, g.sortw.n, static_cast<int>(sizeof(int32_t)), cmp);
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
// Keys in order, then the record index: equal keys keep ascending index.

template <class T>
int by_bgn(const Vrnvect<T>& t, int a, int b) {
  if (int c = zcmp(t[a].bgn, t[b].bgn)) return c;
  return zcmp(a, b);
}

int cmp_fsh2(G& g, int a, int b) { return by_bgn(g.fsh2, a, b); }
int cmp_dlm2(G& g, int a, int b) { return by_bgn(g.dlm2, a, b); }
int cmp_fls2(G& g, int a, int b) { return by_bgn(g.fls2, a, b); }
int cmp_dls2(G& g, int a, int b) { return by_bgn(g.dls2, a, b); }
int cmp_tpm2(G& g, int a, int b) { return by_bgn(g.tpm2, a, b); }
int cmp_cap(G& g, int a, int b) { return by_bgn(g.cap, a, b); }

int cmp_onh(G& g, int a, int b) {
  if (int c = zcmp(g.onh[a].expiry, g.onh[b].expiry)) return c;
  return zcmp(a, b);
}

int cmp_trp1(G& g, int a, int b) {
  if (int c = zcmp(g.trp1[a].due, g.trp1[b].due)) return c;
  return zcmp(a, b);
}

// Same required day: the larger quantity first.
int cmp_trp2(G& g, int a, int b) {
  if (int c = zcmp(g.trp2[a].due, g.trp2[b].due)) return c;
  if (int c = zcmp(g.trp2[b].size, g.trp2[a].size)) return c;
  return zcmp(a, b);
}

int cmp_drp1_due(G& g, int a, int b) {
  if (int c = zcmp(g.drp1[a].due, g.drp1[b].due)) return c;
  return zcmp(a, b);
}

int cmp_drp1_iday(G& g, int a, int b) {
  if (int c = zcmp(g.drp1[a].iday, g.drp1[b].iday)) return c;
  return zcmp(a, b);
}

int cmp_drp2_iday(G& g, int a, int b) {
  if (int c = zcmp(g.drp2[a].iday, g.drp2[b].iday)) return c;
  return zcmp(a, b);
}

int cmp_frp1(G& g, int a, int b) {
  if (int c = zcmp(g.frp1[a].due, g.frp1[b].due)) return c;
  return zcmp(a, b);
}

int cmp_frp2_due(G& g, int a, int b) {
  if (int c = zcmp(g.frp2[a].due, g.frp2[b].due)) return c;
  return zcmp(a, b);
}

int cmp_frp2_rel(G& g, int a, int b) {
  if (int c = zcmp(g.frp2[a].relday, g.frp2[b].relday)) return c;
  return zcmp(a, b);
}

int cmp_fto(G& g, int a, int b) {
  if (int c = zcmp(g.fto[a].iday, g.fto[b].iday)) return c;
  if (int c = zcmp(g.fto[a].expiry, g.fto[b].expiry)) return c;
  return zcmp(a, b);
}

int cmp_pln(G& g, int a, int b) {
  if (int c = zcmp(g.pln[a].due, g.pln[b].due)) return c;
  if (int c = zcmp(g.pln[a].expiry, g.pln[b].expiry)) return c;
  return zcmp(a, b);
}

int cmp_opo(G& g, int a, int b) {
  if (int c = zcmp(g.opo[a].fday, g.opo[b].fday)) return c;
  if (int c = zcmp(g.opo[a].expiry, g.opo[b].expiry)) return c;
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
    return sort_chain(g, g.fsh2, Chain<Fsh2>{&g.fsh[i].topfsh2, nullptr, &Fsh2::next, &Fsh2::prev},
                      cmp_fsh2);
  });
  if (rc < 0) return rc;
  rc = for_each_row(g.dlm, [&](int i) {
    return sort_chain(g, g.dlm2, Chain<Dlm2>{&g.dlm[i].topdlm2, nullptr, &Dlm2::next, &Dlm2::prev},
                      cmp_dlm2);
  });
  if (rc < 0) return rc;
  rc = for_each_row(g.fls, [&](int i) {
    return sort_chain(g, g.fls2,
                      Chain<LotRule>{&g.fls[i].topfls2, nullptr, &LotRule::next, &LotRule::prev},
                      cmp_fls2);
  });
  if (rc < 0) return rc;
  rc = for_each_row(g.dls, [&](int i) {
    return sort_chain(g, g.dls2,
                      Chain<LotRule>{&g.dls[i].topdls2, nullptr, &LotRule::next, &LotRule::prev},
                      cmp_dls2);
  });
  if (rc < 0) return rc;
  rc = for_each_row(g.tpm, [&](int i) {
    return sort_chain(g, g.tpm2, Chain<Tpm2>{&g.tpm[i].toptpm2, nullptr, &Tpm2::next, &Tpm2::prev},
                      cmp_tpm2);
  });
  if (rc < 0) return rc;
  rc = for_each_row(g.cpm, [&](int i) {
    return sort_chain(g, g.cap, Chain<Cap>{&g.cpm[i].topcap, nullptr, &Cap::next, &Cap::prev},
                      cmp_cap);
  });
  if (rc < 0) return rc;
  rc = for_each_row(g.tsh, [&](int i) { return zSortTshOnh(g, i); });
  if (rc < 0) return rc;
  return for_each_row(g.fsh, [&](int i) { return zSortFshOnh(g, i); });
}

int zSortTshOnh(G& g, int tsh) {
  if (!owner_ok(g.tsh, tsh)) return 0;
  return sort_chain(g, g.onh, Chain<Onh>{&g.tsh[tsh].toponh, nullptr, &Onh::next, nullptr},
                    cmp_onh);
}

int zSortFshOnh(G& g, int fsh) {
  if (!owner_ok(g.fsh, fsh)) return 0;
  return sort_chain(g, g.onh, Chain<Onh>{&g.fsh[fsh].toponh, nullptr, &Onh::next, nullptr},
                    cmp_onh);
}

// ---------------------------------------------------------- node chain sorts

int zSortTrp1(G& g, int tsh) {
  if (!owner_ok(g.tsh, tsh)) return 0;
  Tsh& t = g.tsh[tsh];
  return sort_chain(g, g.trp1, Chain<Trp1>{&t.trp1, &t.trp1t, &Trp1::next, &Trp1::prev}, cmp_trp1,
                    tsh, check_trp1);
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
  return sort_chain(g, g.drp1, Chain<Drp1>{&d.ddrp1, &d.ddrp1t, &Drp1::dnext, &Drp1::dprev},
                    cmp_drp1_due, dlm, chk_drp1_due);
}

int zSortDrp1Iday(G& g, int dlm) {
  if (!owner_ok(g.dlm, dlm)) return 0;
  Dlm& d = g.dlm[dlm];
  return sort_chain(g, g.drp1, Chain<Drp1>{&d.idrp1, &d.idrp1t, &Drp1::inext, &Drp1::iprev},
                    cmp_drp1_iday, dlm, chk_drp1_iday);
}

int zSortDrp2Iday(G& g, int dlm) {
  if (!owner_ok(g.dlm, dlm)) return 0;
  Dlm& d = g.dlm[dlm];
  return sort_chain(g, g.drp2, Chain<Drp2>{&d.idrp2, &d.idrp2t, &Drp2::inext, &Drp2::iprev},
                    cmp_drp2_iday, dlm, check_drp2);
}

int zSortFrp1(G& g, int fsh) {
  if (!owner_ok(g.fsh, fsh)) return 0;
  Fsh& f = g.fsh[fsh];
  return sort_chain(g, g.frp1, Chain<Frp1>{&f.frp1, &f.frp1t, &Frp1::next, &Frp1::prev}, cmp_frp1,
                    fsh, check_frp1);
}

int zSortFrp2Due(G& g, int fsh) {
  if (!owner_ok(g.fsh, fsh)) return 0;
  Fsh& f = g.fsh[fsh];
  return sort_chain(g, g.frp2, Chain<Frp2>{&f.frp2, &f.frp2t, &Frp2::next, &Frp2::prev},
                    cmp_frp2_due, fsh, chk_frp2_due);
}

int zSortFrp2Rel(G& g, int fsh) {
  if (!owner_ok(g.fsh, fsh)) return 0;
  Fsh& f = g.fsh[fsh];
  return sort_chain(g, g.frp2, Chain<Frp2>{&f.rfrp2, &f.rfrp2t, &Frp2::rnext, &Frp2::rprev},
                    cmp_frp2_rel, fsh, chk_frp2_rel);
}

int zSortFto(G& g, int tsh) {
  if (!owner_ok(g.tsh, tsh)) return 0;
  Tsh& t = g.tsh[tsh];
  return sort_chain(g, g.fto, Chain<Fto>{&t.topfto, &t.lastfto, &Fto::next, &Fto::prev}, cmp_fto,
                    tsh, check_fto);
}

int zSortPln(G& g, int fsh) {
  if (!owner_ok(g.fsh, fsh)) return 0;
  return sort_chain(g, g.pln, Chain<Pln>{&g.fsh[fsh].toppln, nullptr, &Pln::next, &Pln::prev},
                    cmp_pln, fsh, check_pln);
}

int zSortOpo(G& g, int fsh) {
  if (!owner_ok(g.fsh, fsh)) return 0;
  return sort_chain(g, g.opo, Chain<Opo>{&g.fsh[fsh].topopo, nullptr, &Opo::next, &Opo::prev},
                    cmp_opo, fsh, check_opo);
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
