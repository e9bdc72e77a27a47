// Pegging.
#include "zf/zfpegging1.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "ze/zdumprec.h"
#include "ze/zmrpvrn.h"
#include "ze/ztsort.h"

namespace {

constexpr double kEps = 0.0001;

int level() { return DBGFLAG[190]; }

bool is_end(int kind) { return kind >= kKindDrp2 && kind <= kKindFto; }
bool is_kind(int kind) { return kind >= kKindDrp2 && kind <= kKindFrp1; }

int count_of(const G& g, int kind) {
  switch (kind) {
    case kKindDrp2:
      return g.drp2.n;
    case kKindFrp2:
      return g.frp2.n;
    case kKindOpo:
      return g.opo.n;
    case kKindRod:
      return g.rod.n;
    case kKindPln:
      return g.pln.n;
    case kKindOnh:
      return g.onh.n;
    case kKindFto:
      return g.fto.n;
    case kKindTrp1:
      return g.trp1.n;
    case kKindTrp2:
      return g.trp2.n;
    case kKindDrp1:
      return g.drp1.n;
    case kKindFrp1:
      return g.frp1.n;
  }
  return 0;
}

bool valid(const G& g, int kind, int idx) { return idx >= 0 && idx < count_of(g, kind); }

// The work-node field of a record (kind and index valid).
int32_t& node_of(G& g, int kind, int idx) {
  switch (kind) {
    case kKindDrp2:
      return g.drp2[idx].pegnode;
    case kKindFrp2:
      return g.frp2[idx].pegnode;
    case kKindOpo:
      return g.opo[idx].pegnode;
    case kKindRod:
      return g.rod[idx].pegnode;
    case kKindPln:
      return g.pln[idx].pegnode;
    case kKindOnh:
      return g.onh[idx].pegnode;
    case kKindFto:
      return g.fto[idx].pegnode;
    case kKindTrp1:
      return g.trp1[idx].pegnode;
    case kKindTrp2:
      return g.trp2[idx].pegnode;
    case kKindDrp1:
      return g.drp1[idx].pegnode;
    default:
      return g.frp1[idx].pegnode;
  }
}

// The first-peg fields of an end record (kind and index valid).
template <class R>
int32_t& first_peg(R& r, bool as_parent) {
  return as_parent ? r.pegpar : r.pegchi;
}
int32_t& first_peg_of(G& g, int kind, int idx, bool as_parent) {
  switch (kind) {
    case kKindDrp2:
      return first_peg(g.drp2[idx], as_parent);
    case kKindFrp2:
      return first_peg(g.frp2[idx], as_parent);
    case kKindOpo:
      return first_peg(g.opo[idx], as_parent);
    case kKindRod:
      return first_peg(g.rod[idx], as_parent);
    case kKindPln:
      return first_peg(g.pln[idx], as_parent);
    case kKindOnh:
      return first_peg(g.onh[idx], as_parent);
    default:
      return first_peg(g.fto[idx], as_parent);
  }
}

// Enters element k into a list kept through "first" and "next" fields whose
// head is in *head: the first element stays first and carries its own index,
// each later one goes right after it.
template <class T>
void enter_list(Vrnvect<T>& table, int32_t* head, int k, int32_t T::*first, int32_t T::*next) {
  if (*head == -1) {
    *head = k;
    table[k].*first = k;
    table[k].*next = -1;
    return;
  }
  const int h = *head;
  table[k].*first = h;
  table[k].*next = table[h].*next;
  table[h].*next = k;
}

// The day a plan's item lets it be used to: its due day plus the item's
// shelf life, within the horizon.
int shelf_end(const G& g, const Frp2& p) {
  long long shelf = 0;
  if (g.fsh.valid(p.fsh) && g.itm.valid(g.fsh[p.fsh].itm)) shelf = g.itm[g.fsh[p.fsh].itm].shelf;
  return static_cast<int>(std::min<long long>(static_cast<long long>(p.due) + shelf, g.endtd));
}

void table_count_lines(G& g) {
  zlog("drp2(%d)frp2(%d)opo(%d)rod(%d)pln(%d)onh(%d)fto(%d)trp1(%d)trp2(%d)drp1(%d)frp1(%d)\n",
       g.drp2.n, g.frp2.n, g.opo.n, g.rod.n, g.pln.n, g.onh.n, g.fto.n, g.trp1.n, g.trp2.n,
       g.drp1.n, g.frp1.n);
  zlog("bom(%d)ubm(%d)lsz(%d)zhi(%d)\n", g.bom.n, g.ubm.n, g.lsz.n, g.zhi.n);
}

void list_work(const char* step) {
  S& s = zmrp_s();
  char a[16], b[16];
  zlog("work nodes after %s: %d\n", step, s.wpegnode.n);
  for (int i = 0; i < s.wpegnode.n; ++i) {
    const Wpegnode& n = s.wpegnode[i];
    zlog("  node(%d) %s[%d] day(%d) child(%d/%d) topchi(%d) toppar(%d)\n", i,
         zfPegKindName(n.kind, a, sizeof a), n.idx, n.day, n.nchild, n.nchild0, n.topchi, n.toppar);
  }
  zlog("work links after %s: %d\n", step, s.wpeg.n);
  for (int i = 0; i < s.wpeg.n; ++i) {
    const Wpeg& w = s.wpeg[i];
    zlog("  link(%d) %s[%d](%g) -> %s[%d](%g) state(%d) chi(%d,%d) par(%d,%d)\n", i,
         zfPegKindName(w.pkind, a, sizeof a), w.pidx, w.pqty, zfPegKindName(w.ckind, b, sizeof b),
         w.cidx, w.cqty, w.state, w.topchi, w.nextchi, w.toppar, w.nextpar);
  }
}

void list_pegs() {
  S& s = zmrp_s();
  char a[16], b[16];
  zlog("peg: %d\n", s.peg.n);
  for (int i = 0; i < s.peg.n; ++i) {
    const Peg& p = s.peg[i];
    zlog("  peg(%d) %s[%d](%g) -> %s[%d](%g) oya(%d,%d) ko(%d,%d)\n", i,
         zfPegKindName(p.pkind, a, sizeof a), p.pidx, p.pqty, zfPegKindName(p.ckind, b, sizeof b),
         p.cidx, p.cqty, p.topoya, p.nextoya, p.topko, p.nextko);
  }
}

int table_full(G& g, int rc) {
  ZMSG(g, "zfpegging1 0140 :rc(%d)\n", "E301 ペギングデータの登録エラー:rc(%d)\n", rc);
  return -3;
}

// A new work node for a record, with its child count.
int new_node(G& g, int kind, int idx, int nchild) {
  S& s = zmrp_s();
  Wpegnode n;
  n.kind = kind;
  n.idx = idx;
  n.day = g.endtd;
  n.nchild = nchild;
  const int k = s.wpegnode.push_back(n);
  if (k < 0) return k;
  node_of(g, kind, idx) = k;
  return k;
}

// The work link of each (parent node, child record) pair of the item, found
// in constant time whatever the parent's number of children: an
// open-addressing table of link indexes, emptied per item by a generation
// stamp, grown by doubling.
class PairIndex {
 public:
  void clear() {
    if (++gen_ == 0) {  // the stamps wrapped: clear them for real
      for (Slot& x : slots_) x.stamp = 0;
      gen_ = 1;
    }
    used_ = 0;
  }
  // The slot of the pair: holding its link, or free for it.
  int* find(int pnode, int ckind, int cidx) {
    if (2 * (used_ + 1) > static_cast<long long>(slots_.size())) grow();
    const uint64_t key = pack(pnode, ckind, cidx);
    const size_t mask = slots_.size() - 1;
    size_t i = hash(key) & mask;
    while (slots_[i].stamp == gen_ && slots_[i].key != key) i = (i + 1) & mask;
    Slot& x = slots_[i];
    if (x.stamp != gen_) {
      x.stamp = gen_;
      x.key = key;
      x.link = -1;
      ++used_;
    }
    return &x.link;
  }

 private:
  struct Slot {  // one line of the table: the probe reads one record
    uint64_t key = 0;
    int32_t link = -1;
    uint32_t stamp = 0;
  };
  static uint64_t pack(int pnode, int ckind, int cidx) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(pnode)) << 32 |
            static_cast<uint32_t>(cidx)) ^
           static_cast<uint64_t>(ckind) << 60;
  }
  static size_t hash(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return static_cast<size_t>(k);
  }
  void grow() {
    std::vector<Slot> old = std::move(slots_);
    const size_t n = std::max<size_t>(1024, 2 * old.size());
    slots_.assign(n, Slot{});
    const uint32_t was = gen_;
    gen_ = 1;
    used_ = 0;
    for (const Slot& x : old) {
      if (x.stamp != was) continue;
      size_t j = hash(x.key) & (n - 1);
      while (slots_[j].stamp == gen_) j = (j + 1) & (n - 1);
      slots_[j] = Slot{x.key, x.link, gen_};
      ++used_;
    }
  }
  std::vector<Slot> slots_;
  uint32_t gen_ = 1;
  long long used_ = 0;
};

PairIndex& pair_index() {
  static PairIndex index;
  return index;
}

}  // namespace

const char* zfPegKindName(int kind, char* buf, int size) {
  static const char* const kNames[] = {"DRP2", "FRP2", "OPO",  "ROD",  "PLN", "ONH",
                                       "FTO",  "TRP1", "TRP2", "DRP1", "FRP1"};
  if (is_kind(kind)) return kNames[kind - 1];
  std::snprintf(buf, static_cast<size_t>(size), "(%d)", kind);
  return buf;
}

void zfPEGGING01_reset(G& g) {
  S& s = zmrp_s();
  s.wpegnode.n = s.wpeg.n = s.wmachi.n = s.peg.n = 0;
  pair_index().clear();
  auto end_record = [](auto& r) { r.pegnode = r.pegpar = r.pegchi = -1; };
  for (int i = 0; i < g.drp2.n; ++i) {
    end_record(g.drp2[i]);
    g.drp2[i].pegday = -1;
  }
  for (int i = 0; i < g.frp2.n; ++i) {
    end_record(g.frp2[i]);
    g.frp2[i].pegday = -1;
  }
  for (int i = 0; i < g.opo.n; ++i) end_record(g.opo[i]);
  for (int i = 0; i < g.rod.n; ++i) end_record(g.rod[i]);
  for (int i = 0; i < g.pln.n; ++i) end_record(g.pln[i]);
  for (int i = 0; i < g.onh.n; ++i) end_record(g.onh[i]);
  for (int i = 0; i < g.fto.n; ++i) end_record(g.fto[i]);
  for (int i = 0; i < g.trp1.n; ++i) g.trp1[i].pegnode = -1;
  for (int i = 0; i < g.trp2.n; ++i) g.trp2[i].pegnode = -1;
  for (int i = 0; i < g.drp1.n; ++i) g.drp1[i].pegnode = -1;
  for (int i = 0; i < g.frp1.n; ++i) g.frp1[i].pegnode = -1;
}

int zfPEGGING01_link(G& g, int pidx, int pkind, double pqty, int ckind, int cidx, double cqty) {
  if (!is_kind(pkind) || !is_kind(ckind)) {
    CHK(1, kKindDrp2, is_kind(pkind) ? ckind : pkind, kKindFrp1);
    return -1;
  }
  if (!valid(g, pkind, pidx) || !valid(g, ckind, cidx)) {
    CHK(0, 0, valid(g, pkind, pidx) ? cidx : pidx,
        count_of(g, valid(g, pkind, pidx) ? ckind : pkind));
    return -1;
  }
  S& s = zmrp_s();
  int pn = node_of(g, pkind, pidx);
  int* pair = nullptr;
  if (pn >= 0) {
    pair = pair_index().find(pn, ckind, cidx);
    if (*pair >= 0 && s.wpeg[*pair].state == 0) {
      Wpeg& w = s.wpeg[*pair];
      w.pqty += pqty;
      w.cqty += cqty;
      return *pair;
    }
  }
  Wpeg w;
  w.pkind = pkind;
  w.pidx = pidx;
  w.ckind = ckind;
  w.cidx = cidx;
  w.pqty = pqty;
  w.cqty = cqty;
  const int k = s.wpeg.push_back(w);
  if (k < 0) return table_full(g, k);
  if (pn < 0) {
    pn = new_node(g, pkind, pidx, 1);
    if (pn < 0) return table_full(g, pn);
    pair = pair_index().find(pn, ckind, cidx);
  } else {
    ++s.wpegnode[pn].nchild;
  }
  *pair = k;
  enter_list(s.wpeg, &s.wpegnode[pn].toppar, k, &Wpeg::toppar, &Wpeg::nextpar);
  int cn = node_of(g, ckind, cidx);
  if (cn < 0) {
    cn = new_node(g, ckind, cidx, 0);
    if (cn < 0) return table_full(g, cn);
  }
  enter_list(s.wpeg, &s.wpegnode[cn].topchi, k, &Wpeg::topchi, &Wpeg::nextchi);
  return k;
}

namespace {

// Work links of one item (the links below are made in this order; a failure
// of a link is returned at once).
class ItemLinks {
 public:
  ItemLinks(G& g, int item) : g_(g), item_(item) {}

  int build() {
    int rows = g_.tsh.n;
    for (int t = g_.itm[item_].toptsh; t != -1 && --rows >= 0; t = g_.tsh[t].nextitm) {
      if (!CHK_RANGE(0, 0, t, g_.tsh.n)) break;
      if (g_.tsh[t].itm != item_) CHK(1, item_, g_.tsh[t].itm, item_);
      if (int rc = use_row(t); rc < 0) return rc;
    }
    rows = g_.fsh.n;
    for (int f = g_.itm[item_].topfsh; f != -1 && --rows >= 0; f = g_.fsh[f].nextitm) {
      if (!CHK_RANGE(0, 0, f, g_.fsh.n)) break;
      if (g_.fsh[f].itm != item_) CHK(1, item_, g_.fsh[f].itm, item_);
      if (int rc = supply_row(f); rc < 0) return rc;
    }
    return 0;
  }

 private:
  int link(int pkind, int pidx, double pqty, int ckind, int cidx, double cqty) {
    const int rc = zfPEGGING01_link(g_, pidx, pkind, pqty, ckind, cidx, cqty);
    if (rc < 0) ZMSG(g_, "zfpegging1 0090 (%d)\n", "リンク登録失敗：fc(%d)\n", rc);
    return rc < 0 ? -2 : 0;
  }
  // An index met on the way: false (reported) when outside its table.
  bool ok(int kind, int idx) {
    if (valid(g_, kind, idx)) return true;
    CHK(0, 0, idx, count_of(g_, kind));
    return false;
  }

  // The end record an allocation takes from, by its receipt kind.
  int receipt_kind(const Zhi& z) {
    switch (z.ityp) {
      case kZhiOnhUse:
      case kZhiOnhSup:
        return kKindOnh;
      case kZhiFto:
        return kKindFto;
      case kZhiPln:
        return kKindPln;
      case kZhiOpo:
        return kKindOpo;
    }
    CHK(1, kZhiOnhUse, z.ityp, kZhiOnhSup);
    return 0;
  }
  int allocations(int kind, int idx, int first) {
    int left = g_.zhi.n;
    for (int z = first; z != -1 && --left >= 0; z = g_.zhi[z].onext) {
      if (!CHK_RANGE(0, 0, z, g_.zhi.n)) break;
      const Zhi& a = g_.zhi[z];
      const int rk = receipt_kind(a);
      if (rk == 0 || !ok(rk, a.iidx)) continue;
      if (int rc = link(kind, idx, a.size, rk, a.iidx, a.size); rc < 0) return rc;
    }
    return 0;
  }

  // The plan a requirement of a use-up bill serves, and the share of that
  // plan's quantity that reaches it: up through the old requirements to the
  // first one exploded from a plan, each carrying the part of its parent
  // that was used up. False when the chain reaches no plan.
  bool plan_above_useup(int r, int* plan, double* share) {
    double part = 1;
    for (int left = g_.trp1.n; g_.trp1[r].pfrp2 < 0; --left) {
      const int up = g_.trp1[r].ptrp1;
      if (left <= 0 || !ok(kKindTrp1, up)) return false;
      const Trp1& old = g_.trp1[up];
      part *= old.gross > kEps ? old.useup / old.gross : 0.0;
      r = up;
    }
    *plan = g_.trp1[r].pfrp2;
    *share = part;
    return ok(kKindFrp2, *plan);
  }

  int use_row(int t) {
    int left = g_.trp1.n;
    for (int r = g_.tsh[t].trp1; r != -1 && --left >= 0; r = g_.trp1[r].next) {
      if (!ok(kKindTrp1, r)) break;
      const Trp1 q = g_.trp1[r];
      if (q.tsh != t) CHK(1, t, q.tsh, t);
      int plan = -1;
      double share = 1;
      if (q.pfrp2 >= 0) {
        if (ok(kKindFrp2, q.pfrp2)) plan = q.pfrp2;
      } else if (q.ptrp1 >= 0 && !plan_above_useup(r, &plan, &share)) {
        plan = -1;
      }
      if (plan >= 0) {
        const double pqty = g_.frp2[plan].size * share;
        if (int rc = link(kKindFrp2, plan, pqty, kKindTrp1, r, q.gross); rc < 0) return rc;
      }
      if (int rc = allocations(kKindTrp1, r, q.zhi); rc < 0) return rc;
      if (int rc = lots_below(r, q.lsz); rc < 0) return rc;
    }
    return 0;
  }

  // TRP1 -> TRP2 by its lot links, each TRP2 -> its DRP1, each DRP1 -> its DRP2.
  int lots_below(int r, int first) {
    int left = g_.lsz.n;
    for (int l = first; l != -1 && --left >= 0; l = g_.lsz[l].cnext) {
      if (!CHK_RANGE(0, 0, l, g_.lsz.n)) break;
      const Lsz lz = g_.lsz[l];
      if (!ok(kKindTrp2, lz.child)) continue;
      if (int rc = link(kKindTrp1, r, lz.size, kKindTrp2, lz.child, lz.size); rc < 0) return rc;
      int moves = g_.drp1.n;
      for (int d = g_.trp2[lz.child].cdrp1; d != -1 && --moves >= 0; d = g_.drp1[d].sib) {
        if (!ok(kKindDrp1, d)) break;
        const Drp1& m = g_.drp1[d];
        if (int rc = link(kKindTrp2, lz.child, m.size, kKindDrp1, d, m.size); rc < 0) return rc;
        int links = g_.lsz.n;
        for (int k = g_.drp1[d].lsz; k != -1 && --links >= 0; k = g_.lsz[k].cnext) {
          if (!CHK_RANGE(0, 0, k, g_.lsz.n)) break;
          const Lsz dz = g_.lsz[k];
          if (!ok(kKindDrp2, dz.child)) continue;
          if (int rc = link(kKindDrp1, d, dz.size, kKindDrp2, dz.child, dz.size); rc < 0) return rc;
        }
      }
    }
    return 0;
  }

  // The order an FRP1 was made from, by the kind of its source lot; 0 when
  // there is none to link.
  int order_kind(const Odm& o) {
    switch (o.kind) {
      case kOdmRod:
        return kKindRod;
      case kOdmPln:
        return kKindPln;
      case kOdmFto:
        return kKindFto;
      case kOdmOpo:
        CHK(1, kOdmRod, o.kind, kOdmFto);
        return kKindOpo;
    }
    CHK(1, kOdmRod, o.kind, kOdmOpo);
    return 0;
  }

  int supply_row(int f) {
    int left = g_.frp1.n;
    for (int r = g_.fsh[f].frp1; r != -1 && --left >= 0; r = g_.frp1[r].next) {
      if (!ok(kKindFrp1, r)) break;
      const Frp1 q = g_.frp1[r];
      if (q.fsh != f) CHK(1, f, q.fsh, f);
      if (q.pdrp2 >= 0) {
        if (ok(kKindDrp2, q.pdrp2)) {
          const double pqty = g_.drp2[q.pdrp2].size;
          if (int rc = link(kKindDrp2, q.pdrp2, pqty, kKindFrp1, r, q.gross); rc < 0) return rc;
        }
      } else if (CHK_RANGE(0, 0, q.srclot, g_.odm.n)) {
        const Odm& o = g_.odm[q.srclot];
        const int kind = order_kind(o);
        if (kind != 0 && ok(kind, o.pos)) {
          if (int rc = link(kind, o.pos, q.gross, kKindFrp1, r, q.gross); rc < 0) return rc;
        }
      }
      if (int rc = allocations(kKindFrp1, r, q.zhi); rc < 0) return rc;
      int links = g_.lsz.n;
      for (int l = q.lsz; l != -1 && --links >= 0; l = g_.lsz[l].cnext) {
        if (!CHK_RANGE(0, 0, l, g_.lsz.n)) break;
        const Lsz lz = g_.lsz[l];
        if (!ok(kKindFrp2, lz.child)) continue;
        if (int rc = link(kKindFrp1, r, lz.size, kKindFrp2, lz.child, lz.size); rc < 0) return rc;
      }
    }
    left = g_.frp2.n;
    for (int p = g_.fsh[f].frp2; p != -1 && --left >= 0; p = g_.frp2[p].next) {
      if (!ok(kKindFrp2, p)) break;
      const int olot = g_.frp2[p].olot;
      if (olot < 0) continue;
      if (!CHK_RANGE(0, 0, olot, g_.odm.n)) continue;
      const Odm& o = g_.odm[olot];
      if (o.kind != kOdmOpo) CHK(1, kOdmOpo, o.kind, kOdmOpo);
      if (o.kind != kOdmOpo || !ok(kKindOpo, o.pos)) continue;
      const double open = g_.opo[o.pos].inzu;
      if (int rc = link(kKindOpo, o.pos, open, kKindFrp2, p, open); rc < 0) return rc;
    }
    return 0;
  }

  G& g_;
  const int item_;
};

}  // namespace

int zfPEGGING01_proc1(G& g, int aitm) {
  if (level() > 1) {
    ZTRACE(kTraceIn);
    zlog("zfPEGGING01_proc1 aitm(%d)\n", aitm);
    table_count_lines(g);
  }
  int rc = 0;
  if (!g.itm.valid(aitm)) {
    ZMSG(g, "zfpegging1 0080 (%d)\n", "関数の入力が不正です：aitm(%d)\n", aitm);
    rc = -1;
  } else {
    rc = ItemLinks(g, aitm).build();
  }
  if (level() > 1) {
    ZTRACE(kTraceOut);
    zlog("zfPEGGING01_proc1 rc(%d)\n", rc);
  }
  return rc;
}

namespace {

// The day a node without links as parent starts with.
int leaf_day(G& g, Wpegnode& n) {
  switch (n.kind) {
    case kKindDrp2: {
      Drp2& d = g.drp2[n.idx];
      d.pegday = std::min(d.useday, g.endtd);
      return d.pegday;
    }
    case kKindFrp2: {
      Frp2& p = g.frp2[n.idx];
      p.pegday = shelf_end(g, p);
      return p.pegday;
    }
    case kKindOnh:
      return g.onh[n.idx].expiry;
    case kKindFto:
      return g.endtd;
  }
  // An order or an intermediate record with nothing below it; a requirement
  // that a use-up bill took whole has nothing below it by nature.
  const bool used_up = n.kind == kKindTrp1 && g.trp1[n.idx].useup > kEps;
  if (!used_up) CHK(1, kKindDrp2, n.kind, kKindFto);
  return g.endtd;
}

// Stores the final day of node y in its record.
void store_day(G& g, const Wpegnode& y) {
  switch (y.kind) {
    case kKindDrp2:
      g.drp2[y.idx].pegday = y.day;
      break;
    case kKindFrp2:
      g.frp2[y.idx].pegday = y.day;
      break;
    case kKindOpo:
      g.opo[y.idx].expiry = y.day;
      break;
    case kKindPln:
      g.pln[y.idx].expiry = y.day;
      break;
  }
}

int shop_kind_of(const G& g, const Frp2& p) {
  if (!g.fsh.valid(p.fsh) || !g.shm.valid(g.fsh[p.fsh].shm)) return -1;
  return g.shm[g.fsh[p.fsh].shm].kind;
}

// Carries day d of a child up into its parent node y (the child's link k).
void carry_up(G& g, Wpegnode& y, int d, const Wpeg& k) {
  switch (y.kind) {
    case kKindFto:
      y.day = g.fto[y.idx].expiry;
      break;
    case kKindRod:
      if (y.topchi != -1) CHK(1, -1, y.topchi, -1);
      break;
    case kKindOnh:  // stock has nothing below it
      CHK(1, -1, k.pidx, -1);
      break;
    case kKindFrp2: {
      const Frp2& p = g.frp2[y.idx];
      if (y.topchi == -1) {
        // A parent item's plan: its own shelf life, once all its children are in.
        if (shop_kind_of(g, p) != 1) CHK(1, 1, shop_kind_of(g, p), 1);
        if (y.nchild == 1) y.day = shelf_end(g, p);
      } else {
        if (shop_kind_of(g, p) != 2) CHK(1, 2, shop_kind_of(g, p), 2);
        y.day = std::min(y.day, d);
      }
      break;
    }
    default:
      y.day = std::min(y.day, d);
  }
}

}  // namespace

int zfPEGGING01_limit(G& g, int aitm) {
  S& s = zmrp_s();
  s.wmachi.n = 0;
  for (int i = 0; i < s.wpegnode.n; ++i) {
    Wpegnode& n = s.wpegnode[i];
    n.nchild0 = n.nchild;
    if (n.nchild != 0) continue;
    n.day = leaf_day(g, n);
    if (s.wmachi.push_back(i) < 0) {
      ZMSG(g, "zfpegging1 0150 :rc(%d)\n", "ペギングデータの登録エラー:rc(%d)\n", -1);
      return -3;
    }
  }
  for (int r = 0; r < s.wmachi.n; ++r) {
    const Wpegnode x = s.wpegnode[s.wmachi[r]];
    const int d = x.kind == kKindDrp2 ? g.endtd : x.day;
    int left = s.wpeg.n;
    for (int k = x.topchi; k != -1 && --left >= 0; k = s.wpeg[k].nextchi) {
      const Wpeg w = s.wpeg[k];
      const int yn = node_of(g, w.pkind, w.pidx);
      if (!CHK_RANGE(0, 0, yn, s.wpegnode.n)) continue;
      Wpegnode& y = s.wpegnode[yn];
      if (y.nchild <= 0) {
        CHK(0, 1, y.nchild, INT32_MAX);
        continue;
      }
      carry_up(g, y, d, w);
      if (y.nchild == 1) store_day(g, y);
      if (--y.nchild == 0 && s.wmachi.push_back(yn) < 0) {
        ZMSG(g, "zfpegging1 0150 :rc(%d)\n", "ペギングデータの登録エラー:rc(%d)\n", -1);
        return -3;
      }
    }
  }
  if (level() > 2) list_work("zfPEGGING01_limit");
  (void)aitm;
  return s.wmachi.n;
}

int zfPEGGING01_proc2(int first, int aitm, G& g, int count) {
  if (level() > 1) {
    ZTRACE(kTraceIn);
    zlog("zfPEGGING01_proc2 aitm(%d)\n", aitm);
    table_count_lines(g);
  }
  S& s = zmrp_s();
  int rc = 0;
  if (!g.itm.valid(aitm)) {
    ZMSG(g, "zfpegging1 0160 (%d)\n", "関数の入力が不正です：aitm(%d)\n", aitm);
    rc = -1;
  }
  for (int k = std::max(first, 0); rc >= 0 && k < count && k < s.wpeg.n; ++k) {
    const Wpeg w = s.wpeg[k];
    if (w.state != 0 || is_end(w.pkind)) continue;
    const int xn = node_of(g, w.pkind, w.pidx);
    if (!CHK_RANGE(0, 0, xn, s.wpegnode.n)) continue;
    const Wpegnode x = s.wpegnode[xn];
    if (x.topchi == -1) continue;
    for (int a = x.topchi; a != -1; a = s.wpeg[a].nextchi) {
      if (s.wpeg[a].state != 1) s.wpeg[a].state = 2;
    }
    for (int b = x.toppar; b != -1; b = s.wpeg[b].nextpar) {
      if (s.wpeg[b].state != 1) s.wpeg[b].state = 2;
    }
    for (int a = x.topchi; a != -1 && rc >= 0; a = s.wpeg[a].nextchi) {
      const Wpeg in = s.wpeg[a];
      if (in.state != 2) continue;
      for (int b = x.toppar; b != -1; b = s.wpeg[b].nextpar) {
        const Wpeg out = s.wpeg[b];
        if (out.state != 2) continue;
        // The parent's quantity scaled by the share of X that goes out here.
        const double pqty = in.cqty > kEps ? out.pqty * in.pqty / in.cqty : 0.0;
        if (zfPEGGING01_link(g, in.pidx, in.pkind, pqty, out.ckind, out.cidx, out.cqty) < 0) {
          ZMSG(g, "zfpegging1 0170 (%d)\n", "リンク登録失敗：fc(%d)\n", -2);
          rc = -2;
          break;
        }
      }
    }
    for (int a = x.topchi; a != -1; a = s.wpeg[a].nextchi) {
      if (s.wpeg[a].state == 2) s.wpeg[a].state = 1;
    }
    for (int b = x.toppar; b != -1; b = s.wpeg[b].nextpar) {
      if (s.wpeg[b].state == 2) s.wpeg[b].state = 1;
    }
  }
  if (level() > 2) list_work("zfPEGGING01_proc2");
  if (level() > 1) {
    ZTRACE(kTraceOut);
    zlog("zfPEGGING01_proc2 rc(%d)\n", rc);
  }
  return rc;
}

namespace {

bool used_up_entirely(G& g, const Wpeg& w) {
  if (w.ckind != kKindTrp1 || !is_end(w.pkind)) return false;
  const Trp1& r = g.trp1[w.cidx];
  const int n = r.pegnode;
  return r.useup > kEps && n >= 0 && zmrp_s().wpegnode[n].toppar == -1;
}

// Links still touching an intermediate record after the removal: the part of
// a requirement that a use-up bill took has nothing below it and is dropped
// as it is; any other is reported once for the item (the first, and how
// many) and dropped, so that the item's other pegs are written.
void drop_stray_links(G& g, int aitm) {
  S& s = zmrp_s();
  int stray = 0;
  Wpeg first;
  for (int k = 0; k < s.wpeg.n; ++k) {
    Wpeg& w = s.wpeg[k];
    if (w.state != 0 || (is_end(w.pkind) && is_end(w.ckind))) continue;
    if (!used_up_entirely(g, w)) {
      if (stray == 0) first = w;
      ++stray;
    }
    w.state = 1;
  }
  if (stray == 0) return;
  char a[16], b[16];
  const char* item = g.itm[aitm].code;
  const char* pk = zfPegKindName(first.pkind, a, sizeof a);
  const char* ck = zfPegKindName(first.ckind, b, sizeof b);
  ZMSG(g, "zfpegging1 0220 (%s) (%s[%d]->%s[%d]) (%d)\n",
       "品目(%s)のペギングで、供給につながらないリンク(%s[%d]->%s[%d])ほか全%d件を除きました。\n",
       item, pk, first.pidx, ck, first.cidx, stray);
}

}  // namespace

int zfPEGGING01_add(int pidx, int pkind, G& g, double pqty, int ckind, int cidx, double cqty) {
  if (level() > 4) {
    ZTRACE(kTraceIn);
    zlog("zfPEGGING01_add oyaType(%d)oyaNo(%d)koType(%d)koNo(%d)\n", pkind, pidx, ckind, cidx);
  }
  if (!is_end(pkind) || !is_end(ckind)) {
    CHK(1, kKindDrp2, is_end(pkind) ? ckind : pkind, kKindFto);
    ZMSG(g, "zfpegging1 0180 (%d)oyaNo(%d)oyaNum(%g)koType(%d)koNo(%d)koNum(%g)\n",
         "関数の入力が不正です：oyaType(%d)oyaNo(%d)oyaNum(%g)koType(%d)koNo(%d)koNum(%g)\n", pkind,
         pidx, pqty, ckind, cidx, cqty);
    return -1;
  }
  const bool pok = valid(g, pkind, pidx);
  const bool cok = valid(g, ckind, cidx);
  if (!pok) CHK(0, 0, pidx, count_of(g, pkind));
  if (!cok) CHK(0, 0, cidx, count_of(g, ckind));
  S& s = zmrp_s();
  Peg p;
  p.pkind = pkind;
  p.pidx = pidx;
  p.ckind = ckind;
  p.cidx = cidx;
  p.pqty = pqty;
  p.cqty = cqty;
  const int k = s.peg.push_back(p);
  if (k < 0) {
    ZMSG(g, "zfpegging1 0200 :rc(%d)\n", "ペギングデータの登録エラー:rc(%d)\n", k);
    return -3;
  }
  if (pok) enter_list(s.peg, &first_peg_of(g, pkind, pidx, true), k, &Peg::topko, &Peg::nextko);
  if (cok) enter_list(s.peg, &first_peg_of(g, ckind, cidx, false), k, &Peg::topoya, &Peg::nextoya);
  if (level() > 4) {
    ZTRACE(kTraceOut);
    zlog("zfPEGGING01_add rc(%d)\n", k);
  }
  return k;
}

int zfPEGGING01_proc(int aitm, G& g) {
  if (level() > 1) {
    ZTRACE(kTraceIn);
    zlog("zfPEGGING01_proc aitm(%d)\n", aitm);
  }
  S& s = zmrp_s();
  int rc = 0;
  if (chash3g_clear(s.h_wpeg) < 0) {
    ZMSG(g, "zfpegging1 0060 (%d)\n", "ハッシュオープン失敗：fc(%d)\n", -1);
    rc = -3;
  }
  if (rc >= 0) {
    for (int i = 0; i < s.wpegnode.n; ++i) {
      const Wpegnode& n = s.wpegnode[i];
      if (valid(g, n.kind, n.idx)) node_of(g, n.kind, n.idx) = -1;
    }
    s.wpegnode.n = s.wpeg.n = s.wmachi.n = 0;
    pair_index().clear();
    if (zfPEGGING01_proc1(g, aitm) < 0) rc = -1;
    if (level() > 2) list_work("zfPEGGING01_proc1");
  }
  if (rc >= 0 && zfPEGGING01_limit(g, aitm) < 0) {
    ZMSG(g, "zfpegging1 0070 (%d)\n", "使用期限設定の失敗：fc(%d)\n", -4);
    rc = -4;
  }
  if (rc >= 0 && zfPEGGING01_proc2(0, aitm, g, s.wpeg.n) < 0) rc = -1;
  if (rc == -1) ZMSG(g, "zfpegging1 0040 (%d)\n", "関数の入力が不正です：aitm(%d)\n", aitm);
  if (rc >= 0) drop_stray_links(g, aitm);
  for (int k = 0; rc >= 0 && k < s.wpeg.n; ++k) {
    const Wpeg w = s.wpeg[k];
    if (w.state != 0) continue;
    if (zfPEGGING01_add(w.pidx, w.pkind, g, w.pqty, w.ckind, w.cidx, w.cqty) < 0) {
      ZMSG(g, "zfpegging1 0050 (%d)\n", "リンク登録失敗：fc(%d)\n", -2);
      rc = -2;
    }
  }
  if (level() > 1) {
    ZTRACE(kTraceOut);
    zlog("zfPEGGING01_proc rc(%d)\n", rc);
  }
  return rc;
}

int zfPEGGING01(G& g) {
  if (level()) {
    ZTRACE(kTraceIn);
    zlog("zfPEGGING01\n");
  }
  S& s = zmrp_s();
  zfPEGGING01_reset(g);
  int rc = ztsortptm(g);
  if (rc < 0) {
    ZMSG(g, "zfpegging1 0010 (%d)\n", "品目のトポロジカルソート失敗：fc(%d)\n", rc);
    rc = -2;
  } else if (int h = chash3g_open(s.h_wpeg); h < 0) {
    ZMSG(g, "zfpegging1 0020 (%d)\n", "ハッシュオープン失敗：fc(%d)\n", h);
    rc = -3;
  } else {
    rc = 0;
    std::vector<int> order(static_cast<size_t>(g.itm.n), -1);
    for (int i = 0; i < g.itm.n; ++i) {
      const int p = g.itm[i].ordpos;
      if (p >= 0 && p < g.itm.n) order[static_cast<size_t>(p)] = i;
    }
    for (const int i : order) {
      if (i < 0 || g.itm[i].unreached) continue;
      if (level() > 1) zlog("aitm(%d)\n", i);
      if (int r = zfPEGGING01_proc(i, g); r < 0) {
        ZMSG(g, "zfpegging1 0030 (%d)\n", "該当品目のペギング失敗：fc(%d)\n", r);
        rc = -5;
        break;
      }
    }
  }
  if (level() >= 9) {
    list_pegs();
    zdump_plan_records(g);
  }
  if (level()) {
    ZTRACE(kTraceOut);
    zlog("zfPEGGING01 rc(%d)\n", rc);
  }
  return rc;
}
