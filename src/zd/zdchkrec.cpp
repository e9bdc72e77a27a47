// Self-check of the plan records.
//
// Every comparison is a report site with a budget of its own: the macros
// below each expand to a lambda with a budget in it. A check that finds an
// index out of range skips what it would have read through it. Sums of
// quantities are compared within 0.0001, the quantity that counts as zero
// (a netting that leaves less than it leaves nothing, and sums added in
// another order differ in their last digits); single quantities copied from
// one record to another are compared exactly.
#include "zd/zdchkrec.h"

#include <cstdint>
#include <vector>

#include "ze/zmrpvrn.h"

namespace {

constexpr double kMinQty = 0.00001;  // the smallest quantity of a plan record or link
constexpr double kSumTol = 0.0001;   // sums of quantities

bool in_range(ZBudget& b, int kind, long long x, long long y, long long z, int line) {
  if (zvrn_inrange(kind, x, y, z)) return true;
  if (b.take()) zchk(kind, x, y, z, __FILE__, line);
  return false;
}
bool in_rangef(ZBudget& b, double x, double y, double z, int line) {
  if (x <= y && y <= z) return true;
  if (b.take()) zchkf(1, x, y, z, __FILE__, line);
  return false;
}

#define SITE_BUDGET() \
  ([]() -> ZBudget& { \
    static ZBudget b; \
    return b;         \
  }())
// 0 <= i < n; -1 <= i < n; lo <= v <= hi; v == want.
#define VALID(i, n) in_range(SITE_BUDGET(), 0, 0, (i), (n), __LINE__)
#define VALID_OR_NONE(i, n) in_range(SITE_BUDGET(), 0, -1, (i), (n), __LINE__)
#define RANGE(lo, v, hi) in_range(SITE_BUDGET(), 1, (lo), (v), (hi), __LINE__)
#define SAME(v, want) RANGE((want), (v), (want))
#define QRANGE(lo, v, hi) in_rangef(SITE_BUDGET(), (lo), (v), (hi), __LINE__)
#define QSAME(v, want) QRANGE((want), (v), (want))
#define QSUM(v, want) QRANGE((want)-kSumTol, (v), (want) + kSumTol)
#define MIN_QTY(v) QRANGE(kMinQty, (v), 1e300)
#define DAY(d) RANGE(0, (d), g.endtd)

// Runs check(), returning 1 when it reported anything.
template <class F>
int counted(F check) {
  const int before = zvrn_chkcount();
  const int linked = check();
  return zvrn_chkcount() > before || linked != 0 ? 1 : 0;
}

// The allocations on a receipt's chain (following inext) of receipt kind
// ityp and receipt index i, holding qty: their sum lies between 0 and qty,
// and qty less the sum is what is left of the receipt. One set of sites per
// kind of receipt.
template <int kIntyp>
void check_receipt_allocs(G& g, int head, int i, double qty, double rest) {
  double sum = 0;
  int left = g.zhi.n;
  for (int z = head; z != -1 && --left >= 0; z = g.zhi[z].inext) {
    if (!VALID(z, g.zhi.n)) break;
    SAME(g.zhi[z].ityp, kIntyp);
    SAME(g.zhi[z].iidx, i);
    sum += g.zhi[z].size;
  }
  QRANGE(0, sum, qty + kSumTol);
  QSUM(rest, qty - sum);
}

// The FRP1 an order made: its lot, info, quantity and day; no parent move.
template <int kKind>
void check_order_frp1(G& g, int ifrp1, int odm, int fsh, double qty, int due) {
  if (!VALID(ifrp1, g.frp1.n)) return;
  const Frp1& f = g.frp1[ifrp1];
  SAME(f.lot, odm);
  SAME(f.fsh, fsh);
  QSAME(f.gross, qty);
  SAME(f.due, due);
  SAME(f.pdrp2, -1);
  SAME(f.srclot, odm);
}

int check_rod(G& g) {
  for (int i = 0; i < g.rod.n; ++i) {
    const Rod& r = g.rod[i];
    check_order_frp1<kOdmRod>(g, r.frp1, r.odm, r.fsh, r.inzu, r.due);
  }
  return 0;
}

int check_pln(G& g) {
  for (int i = 0; i < g.pln.n; ++i) {
    const Pln& p = g.pln[i];
    check_order_frp1<kOdmPln>(g, p.frp1, p.odm, p.fsh, p.inzu, p.due);
    check_receipt_allocs<kZhiPln>(g, p.topzhi, i, p.inzu, p.rest);
  }
  return 0;
}

int check_fto(G& g) {
  for (int i = 0; i < g.fto.n; ++i) {
    const Fto& t = g.fto[i];
    if (t.oday < 0) continue;
    if (!VALID(t.dlm, g.dlm.n)) continue;
    const int s = g.dlm[t.dlm].fsh;
    if (!VALID(s, g.fsh.n)) continue;
    check_order_frp1<kOdmFto>(g, t.frp1, t.odm, s, t.inzu, t.oday);
    check_receipt_allocs<kZhiFto>(g, t.topzhi, i, t.inzu, t.rest);
  }
  return 0;
}

int check_opo(G& g) {
  for (int i = 0; i < g.opo.n; ++i) {
    const Opo& o = g.opo[i];
    if (VALID(o.frp2, g.frp2.n)) {
      const Frp2& x = g.frp2[o.frp2];
      SAME(x.lot, o.odm);
      SAME(x.fsh, o.fsh);
      QSAME(x.size, o.inzu);
      SAME(x.due, o.due);
      if (o.relday >= 0) {
        SAME(x.relday, o.relday);
      } else {
        DAY(x.relday);
      }
      SAME(x.olot, o.odm);
    }
    check_receipt_allocs<kZhiOpo>(g, o.topzhi, i, o.inzu, o.rest);
  }
  return 0;
}

// The quantity of the receipt of an allocation, or -1 when its index is out of range.
double receipt_qty(const G& g, const Zhi& z) {
  switch (z.ityp) {
    case kZhiOnhUse:
    case kZhiOnhSup:
      return g.onh.valid(z.iidx) ? g.onh[z.iidx].qty : -1;
    case kZhiFto:
      return g.fto.valid(z.iidx) ? g.fto[z.iidx].inzu : -1;
    case kZhiPln:
      return g.pln.valid(z.iidx) ? g.pln[z.iidx].inzu : -1;
    case kZhiOpo:
      return g.opo.valid(z.iidx) ? g.opo[z.iidx].inzu : -1;
    default:
      return -1;
  }
}

int check_zhi(G& g) {
  for (int i = 0; i < g.zhi.n; ++i) {
    const Zhi& z = g.zhi[i];
    RANGE(1, z.otyp, 2);
    RANGE(1, z.ityp, 5);
    if (z.otyp == kZhiTrp1) VALID(z.oidx, g.trp1.n);
    if (z.otyp == kZhiFrp1) VALID(z.oidx, g.frp1.n);
    bool receipt = false;
    switch (z.ityp) {
      case kZhiOnhUse:
      case kZhiOnhSup:
        receipt = VALID(z.iidx, g.onh.n);
        break;
      case kZhiFto:
        receipt = VALID(z.iidx, g.fto.n);
        break;
      case kZhiPln:
        receipt = VALID(z.iidx, g.pln.n);
        break;
      case kZhiOpo:
        receipt = VALID(z.iidx, g.opo.n);
        break;
      default:
        break;
    }
    MIN_QTY(z.size);
    if (receipt) QRANGE(kMinQty, z.size, receipt_qty(g, z));
  }
  return 0;
}

// -------------------------------------------------------------- lot links

// The owner and day of a lot link's parent and child, by its kind; false
// when an index is out of range (reported).
struct LinkEnds {
  int parent_owner = -1, child_owner = -1;
  int parent_day = -1, child_day = -1;
  int parent_chain = -1, child_chain = -1;  // heads of the ends' link chains
};

bool link_ends(G& g, const Lsz& l, LinkEnds* e) {
  switch (l.kind) {
    case kLszTrp:
      if (!VALID(l.parent, g.trp1.n) || !VALID(l.child, g.trp2.n)) return false;
      *e = {g.trp1[l.parent].tsh, g.trp2[l.child].tsh,  g.trp1[l.parent].due,
            g.trp2[l.child].due,  g.trp1[l.parent].lsz, g.trp2[l.child].lsz};
      return true;
    case kLszDrp:
      if (!VALID(l.parent, g.drp1.n) || !VALID(l.child, g.drp2.n)) return false;
      *e = {g.drp1[l.parent].dlm, g.drp2[l.child].dlm,  g.drp1[l.parent].iday,
            g.drp2[l.child].iday, g.drp1[l.parent].lsz, g.drp2[l.child].lsz};
      return true;
    case kLszFrp:
      if (!VALID(l.parent, g.frp1.n) || !VALID(l.child, g.frp2.n)) return false;
      *e = {g.frp1[l.parent].fsh, g.frp2[l.child].fsh,  g.frp1[l.parent].due,
            g.frp2[l.child].due,  g.frp1[l.parent].lsz, g.frp2[l.child].lsz};
      return true;
    default:
      return false;
  }
}

// Whether link k is on the chain from head (following pnext, or cnext).
bool on_chain(G& g, int head, int k, bool by_child) {
  int left = g.lsz.n;
  for (int l = head; l != -1 && --left >= 0; l = by_child ? g.lsz[l].pnext : g.lsz[l].cnext) {
    if (!VALID(l, g.lsz.n)) return false;
    if (l == k) return true;
  }
  return false;
}

// Which links lie on their records' chains, found by one walk of every
// record's chain (a lot of many links is not walked once per link): for the
// run of zdchkrec.
struct LinkChains {
  std::vector<uint8_t> on_child_chain, on_parent_chain;

  explicit LinkChains(G& g)
      : on_child_chain(static_cast<size_t>(g.lsz.n), 0),
        on_parent_chain(static_cast<size_t>(g.lsz.n), 0) {
    for (int i = 0; i < g.trp1.n; ++i) mark(g, g.trp1[i].lsz, false);
    for (int i = 0; i < g.drp1.n; ++i) mark(g, g.drp1[i].lsz, false);
    for (int i = 0; i < g.frp1.n; ++i) mark(g, g.frp1[i].lsz, false);
    for (int i = 0; i < g.trp2.n; ++i) mark(g, g.trp2[i].lsz, true);
    for (int i = 0; i < g.drp2.n; ++i) mark(g, g.drp2[i].lsz, true);
    for (int i = 0; i < g.frp2.n; ++i) mark(g, g.frp2[i].lsz, true);
  }
  void mark(G& g, int head, bool by_child) {
    std::vector<uint8_t>& on = by_child ? on_child_chain : on_parent_chain;
    int left = g.lsz.n;
    for (int l = head; l != -1 && --left >= 0; l = by_child ? g.lsz[l].pnext : g.lsz[l].cnext) {
      if (!VALID(l, g.lsz.n)) return;
      if (on[l]) return;  // chains that run into each other: the rest is marked
      on[l] = 1;
    }
  }
};
const LinkChains* link_chains = nullptr;  // while zdchkrec runs

}  // namespace

int zdchkrec_link(G& g, int k, int direction) {
  return counted([&] {
    if (!VALID(k, g.lsz.n)) return 0;
    const Lsz& l = g.lsz[k];
    RANGE(1, l.kind, 3);
    LinkEnds e;
    if (link_ends(g, l, &e)) {
      SAME(e.child_owner, e.parent_owner);
      RANGE(0, e.child_day, e.parent_day);
      if (direction == 0) {
        const bool on = link_chains != nullptr ? link_chains->on_child_chain[k] != 0
                                               : on_chain(g, e.child_chain, k, true);
        SAME(on ? 1 : 0, 1);
      } else {
        const bool on = link_chains != nullptr ? link_chains->on_parent_chain[k] != 0
                                               : on_chain(g, e.parent_chain, k, false);
        SAME(on ? 1 : 0, 1);
      }
    }
    MIN_QTY(l.size);
    return 0;
  });
}

namespace {

// The links on a record's chain of links as parent (cnext) or as child
// (pnext): each of the record and of kind, checked from this end; their sum.
template <int kTag>
double check_links(G& g, int head, int j, int kind, bool as_child, int* linked) {
  double sum = 0;
  int left = g.lsz.n;
  for (int l = head; l != -1 && --left >= 0; l = as_child ? g.lsz[l].pnext : g.lsz[l].cnext) {
    if (!VALID(l, g.lsz.n)) break;
    SAME(as_child ? g.lsz[l].child : g.lsz[l].parent, j);
    SAME(g.lsz[l].kind, kind);
    if (zdchkrec_link(g, l, as_child ? 1 : 0) != 0) *linked = 1;
    sum += g.lsz[l].size;
  }
  return sum;
}

// Of the lots of one chain that carry less than their size, only one may:
// every further one is reported, against the first when it comes later in
// the chain's order (a later day, or the same day at a higher index), else
// against itself. One set of sites per kind of lot.
template <int kTag>
class ShortLots {
 public:
  void check(int j, int day) {
    if (first_ < 0) {
      first_ = j;
      day_ = day;
      return;
    }
    if (day > day_ || (day == day_ && j > first_)) {
      SAME(j, first_);
    } else {
      SAME(first_, j);
    }
  }

 private:
  int first_ = -1;
  int day_ = -1;
};

int check_trp1(G& g) {
  int linked = 0;
  for (int t = 0; t < g.tsh.n; ++t) {
    const int shop = g.tsh[t].shm;
    const bool shop_ok = VALID(shop, g.shm.n);
    int left = g.trp1.n;
    for (int j = g.tsh[t].trp1; j != -1 && --left >= 0; j = g.trp1[j].next) {
      if (!VALID(j, g.trp1.n)) break;
      const Trp1& r = g.trp1[j];
      VALID(r.lot, g.odm.n);
      SAME(r.tsh, t);
      MIN_QTY(r.gross);
      DAY(r.due);
      VALID_OR_NONE(r.pfrp2, g.frp2.n);
      VALID_OR_NONE(r.ptrp1, g.trp1.n);
      QRANGE(0, r.net, r.gross);
      QRANGE(0, r.useup, r.gross);
      QRANGE(0, r.net + r.useup, r.gross);
      if (r.net + r.useup == 0) SAME(r.lsz, -1);
      const int kind = shop_ok ? g.shm[shop].kind : 0;
      if (r.bom == -1 && r.ubm == -1) SAME(kind, 2);
      if (r.pfrp2 == -1) {
        VALID(r.ptrp1, g.trp1.n);
        SAME(r.bom, -1);
        VALID(r.ubm, g.ubm.n);
      } else {
        SAME(r.ptrp1, -1);
        SAME(r.ubm, -1);
        if (kind == 1) VALID(r.bom, g.bom.n);
      }
      QSUM(check_links<1>(g, r.lsz, j, kLszTrp, false, &linked), r.net);
      int kids = g.trp1.n;
      for (int c = r.ctrp1; c != -1 && --kids >= 0; c = g.trp1[c].tsib) {
        if (!VALID(c, g.trp1.n)) break;
        SAME(g.trp1[c].ptrp1, j);
      }
      double taken = 0;
      int allocs = g.zhi.n;
      for (int z = r.zhi; z != -1 && --allocs >= 0; z = g.zhi[z].onext) {
        if (!VALID(z, g.zhi.n)) break;
        SAME(g.zhi[z].oidx, j);
        SAME(g.zhi[z].otyp, kZhiTrp1);
        taken += g.zhi[z].size;
      }
      QRANGE(r.gross - taken - g.tol, r.net + r.useup, r.gross - taken + g.tol);
    }
  }
  return linked;
}

int check_trp2(G& g) {
  int linked = 0;
  for (int t = 0; t < g.tsh.n; ++t) {
    int left = g.trp2.n;
    for (int j = g.tsh[t].trp2; j != -1 && --left >= 0; j = g.trp2[j].next) {
      if (!VALID(j, g.trp2.n)) break;
      const Trp2& z = g.trp2[j];
      VALID(z.lot, g.odm.n);
      SAME(z.tsh, t);
      MIN_QTY(z.size);
      DAY(z.due);
      VALID(z.lsz, g.lsz.n);
      QSUM(check_links<2>(g, z.lsz, j, kLszTrp, true, &linked), z.size);
      VALID(z.cdrp1, g.drp1.n);
      double moved = 0;
      int kids = g.drp1.n;
      for (int d = z.cdrp1; d != -1 && --kids >= 0; d = g.drp1[d].sib) {
        if (!VALID(d, g.drp1.n)) break;
        const Drp1& x = g.drp1[d];
        SAME(x.ptrp2, j);
        if (VALID(x.dlm, g.dlm.n)) SAME(g.dlm[x.dlm].tsh, t);
        SAME(x.due, z.due);
        moved += x.size;
      }
      QRANGE(z.size - g.tol, moved, 1e300);
    }
  }
  return linked;
}

int check_drp1(G& g) {
  int linked = 0;
  for (int t = 0; t < g.tsh.n; ++t) {
    int masters = g.dlm.n;
    for (int m = g.tsh[t].topdlm; m != -1 && --masters >= 0; m = g.dlm[m].nexttsh) {
      if (!VALID(m, g.dlm.n)) break;
      int left = g.drp1.n;
      for (int j = g.dlm[m].ddrp1; j != -1 && --left >= 0; j = g.drp1[j].dnext) {
        if (!VALID(j, g.drp1.n)) break;
        const Drp1& d = g.drp1[j];
        VALID(d.lot, g.odm.n);
        SAME(d.dlm, m);
        SAME(g.dlm[m].tsh, t);
        const bool parent = VALID(d.ptrp2, g.trp2.n);
        MIN_QTY(d.size);
        if (parent) SAME(d.due, g.trp2[d.ptrp2].due);
        RANGE(0, d.iday, d.due);
        VALID(d.lsz, g.lsz.n);
        QSUM(check_links<3>(g, d.lsz, j, kLszDrp, false, &linked), d.size);
      }
    }
  }
  return linked;
}

int check_drp2(G& g) {
  int linked = 0;
  for (int s = 0; s < g.fsh.n; ++s) {
    int masters = g.dlm.n;
    for (int m = g.fsh[s].topdlm; m != -1 && --masters >= 0; m = g.dlm[m].nextfsh) {
      if (!VALID(m, g.dlm.n)) break;
      ShortLots<1> short_lots;
      int left = g.drp2.n;
      for (int j = g.dlm[m].idrp2; j != -1 && --left >= 0; j = g.drp2[j].inext) {
        if (!VALID(j, g.drp2.n)) break;
        const Drp2& y = g.drp2[j];
        VALID(y.lot, g.odm.n);
        SAME(y.dlm, m);
        SAME(g.dlm[m].fsh, s);
        MIN_QTY(y.size);
        RANGE(y.oday, y.iday, g.endtd);
        RANGE(0, y.oday, y.iday);
        RANGE(0, y.stop, 1);
        if (y.stop != 0) {
          SAME(y.cfrp1, -1);
        } else {
          VALID(y.cfrp1, g.frp1.n);
        }
        VALID(y.lsz, g.lsz.n);
        const double carried = check_links<4>(g, y.lsz, j, kLszDrp, true, &linked);
        QRANGE(0, carried, y.size + kSumTol);
        if (carried < y.size - kSumTol) short_lots.check(j, y.iday);
      }
    }
  }
  return linked;
}

// The order an FRP1 without a parent move stands for.
void check_frp1_order(G& g, const Frp1& x, int j) {
  if (!VALID(x.srclot, g.odm.n)) return;  // neither a parent move nor an order
  SAME(x.lot, x.srclot);
  const Odm& odm = g.odm[x.srclot];
  switch (odm.kind) {
    case kOdmRod:
      if (VALID(odm.pos, g.rod.n)) {
        QSAME(g.rod[odm.pos].inzu, x.gross);
        SAME(g.rod[odm.pos].due, x.due);
        SAME(g.rod[odm.pos].frp1, j);
      }
      break;
    case kOdmPln:
      if (VALID(odm.pos, g.pln.n)) {
        QSAME(g.pln[odm.pos].inzu, x.gross);
        SAME(g.pln[odm.pos].due, x.due);
        SAME(g.pln[odm.pos].frp1, j);
      }
      break;
    case kOdmFto:
      if (VALID(odm.pos, g.fto.n)) {
        QSAME(g.fto[odm.pos].inzu, x.gross);
        SAME(g.fto[odm.pos].oday, x.due);
        SAME(g.fto[odm.pos].frp1, j);
      }
      break;
    default:
      RANGE(kOdmRod, odm.kind, kOdmFto);
      break;
  }
}

int check_frp1(G& g) {
  int linked = 0;
  for (int s = 0; s < g.fsh.n; ++s) {
    int left = g.frp1.n;
    for (int j = g.fsh[s].frp1; j != -1 && --left >= 0; j = g.frp1[j].next) {
      if (!VALID(j, g.frp1.n)) break;
      const Frp1& x = g.frp1[j];
      SAME(x.fsh, s);
      VALID(x.lot, g.odm.n);
      MIN_QTY(x.gross);
      QRANGE(0, x.net, x.gross);
      DAY(x.due);
      VALID_OR_NONE(x.pdrp2, g.drp2.n);
      VALID_OR_NONE(x.srclot, g.odm.n);
      if (x.pdrp2 == -1) {
        check_frp1_order(g, x, j);
      } else if (g.drp2.valid(x.pdrp2)) {
        SAME(x.srclot, -1);
        QSAME(g.drp2[x.pdrp2].size, x.gross);
        SAME(g.drp2[x.pdrp2].oday, x.due);
        SAME(g.drp2[x.pdrp2].cfrp1, j);
      }
      if (x.net > 0) {
        VALID(x.lsz, g.lsz.n);
      } else {
        SAME(x.lsz, -1);
      }
      QSUM(check_links<5>(g, x.lsz, j, kLszFrp, false, &linked), x.net);
      VALID_OR_NONE(x.zhi, g.zhi.n);
      if (x.net < x.gross) VALID(x.zhi, g.zhi.n);
      double taken = 0;
      int allocs = g.zhi.n;
      for (int z = x.zhi; z != -1 && --allocs >= 0; z = g.zhi[z].onext) {
        if (!VALID(z, g.zhi.n)) break;
        SAME(g.zhi[z].oidx, j);
        SAME(g.zhi[z].otyp, kZhiFrp1);
        taken += g.zhi[z].size;
      }
      QSUM(x.gross - taken, x.net);
    }
  }
  return linked;
}

int check_frp2(G& g) {
  int linked = 0;
  for (int s = 0; s < g.fsh.n; ++s) {
    ShortLots<2> short_lots;
    int left = g.frp2.n;
    for (int j = g.fsh[s].frp2; j != -1 && --left >= 0; j = g.frp2[j].next) {
      if (!VALID(j, g.frp2.n)) break;
      const Frp2& x = g.frp2[j];
      SAME(x.fsh, s);
      VALID(x.lot, g.odm.n);
      MIN_QTY(x.size);
      RANGE(x.relday, x.due, g.endtd);
      RANGE(0, x.relday, x.due);
      RANGE(x.sday, x.fday, g.endtd);
      RANGE(0, x.sday, x.fday);
      VALID_OR_NONE(x.olot, g.odm.n);
      if (x.olot == -1) {
        VALID(x.lsz, g.lsz.n);
        const double carried = check_links<6>(g, x.lsz, j, kLszFrp, true, &linked);
        QRANGE(0, carried, x.size + kSumTol);
        if (carried < x.size - kSumTol) short_lots.check(j, x.due);
      } else if (g.odm.valid(x.olot)) {
        SAME(x.lot, x.olot);
        const Odm& odm = g.odm[x.olot];
        SAME(odm.kind, kOdmOpo);
        if (VALID(odm.pos, g.opo.n)) {
          QSAME(g.opo[odm.pos].inzu, x.size);
          SAME(g.opo[odm.pos].due, x.due);
        }
        SAME(x.lsz, -1);
      }
      RANGE(0, x.stop, 1);
      if (x.stop != 0) SAME(x.ctrp1, -1);
      int kids = g.trp1.n;
      for (int c = x.ctrp1; c != -1 && --kids >= 0; c = g.trp1[c].fsib) {
        if (!VALID(c, g.trp1.n)) break;
        SAME(g.trp1[c].pfrp2, j);
      }
    }
    int steps = g.frp2.n;
    for (int j = g.fsh[s].rfrp2; j != -1 && --steps >= 0; j = g.frp2[j].rnext) {
      if (!VALID(j, g.frp2.n)) break;
    }
  }
  return linked;
}

}  // namespace

int zdchkrec(G& g) {
  using Check = int (*)(G&);
  constexpr Check kChecks[] = {check_rod,  check_pln,  check_fto,  check_opo,
                               check_zhi,  check_trp1, check_trp2, check_drp1,
                               check_drp2, check_frp1, check_frp2};
  const LinkChains chains(g);
  link_chains = &chains;
  int rc = 0;
  for (Check check : kChecks) rc |= counted([&] { return check(g); });
  link_chains = nullptr;
  return rc;
}
