// A hand-made use-side world for the node tests, on the supply world's
// horizon (day 0 Friday 2024-12-27, base day Monday 2025-01-06 = day 10):
// item A made at shop F, its component B used at F (use-shop info), a BOM row
// A -> B for every shop, and helpers for parent plans, stock, scheduled moves,
// supply masters and move requirements.
#pragma once

#include <string>
#include <vector>

#include "supply_world.h"

struct UseWorld : SupplyWorld {
  static constexpr int kB = 1;  // item B, A's component
  int itsh = -1;                // B at F
  int ibom = -1;                // A -> B, every shop
  int lot = -1;                 // a customer order's lot

  void SetUp() override {
    SupplyWorld::SetUp();
    Itm b;
    b.code = "B";
    b.shelf = g.endtd;  // no shelf life
    g.itm.push_back(b);
    g.itm[kA].shelf = g.endtd;
    itsh = add_tsh(kB, kF);
    ibom = add_bom(-1, kA, kB, 1);
    lot = add_order("R1");
  }

  int add_tsh(int itm, int shm) {
    Tsh t;
    t.itm = itm;
    t.shm = shm;
    t.nextitm = g.itm[itm].toptsh;
    const int i = g.tsh.push_back(t);
    g.itm[itm].toptsh = i;
    return i;
  }

  // A BOM row parent -> child at shop (-1: every shop), valid over the horizon.
  int add_bom(int shm, int parent, int child, double inzu) {
    Bom b;
    b.shm = shm;
    b.oy = parent;
    b.ko = child;
    b.inzu = inzu;
    b.bgn = 0;
    b.end = g.endtd;
    const int i = g.bom.push_back(b);
    int32_t& head = shm < 0 ? g.itm[child].topoyabom : g.tsh[zfGetTsh(g, child, shm, -1)].topoyabom;
    g.bom[i].nextparent = head;
    head = i;
    return i;
  }

  // A production plan of A at F released on relday.
  int add_plan(double size, int relday, int due, int useday = -1) {
    Frp2 buf;
    return zfAddFrp2(g, buf, lot, ifsh, size, due, relday, -1, due, 0, relday, 0, -1,
                     useday < 0 ? due : useday);
  }

  // A TRP1 of B at F (parent: a plan of A).
  int add_req(double gross, int due, int useday = -1) {
    const int parent = g.frp2.n > 0 ? 0 : add_plan(gross, 0, due);
    Trp1 buf;
    return zfAddTrp1(g, buf, lot, itsh, gross, due, ibom, -1, parent, -1,
                     useday < 0 ? due : useday);
  }

  // Stock of B at F.
  int add_stock(double qty, int expiry) {
    Onh o;
    o.tsh = itsh;
    o.qty = qty;
    o.expiry = expiry;
    o.next = g.tsh[itsh].toponh;
    const int i = g.onh.push_back(o);
    g.tsh[itsh].toponh = i;
    return i;
  }

  // A supply master of B into F from supply-shop info fsh, with one period
  // row of receiving lead time rcvlt over [bgn, end] on calendar clm.
  int add_master(int fsh, int rcvlt = 0, int bgn = 0, int end = -1, int clm = 1) {
    Dlm d;
    d.itm = kB;
    d.fsh = fsh;
    d.tsh = itsh;
    d.nexttsh = g.tsh[itsh].topdlm;
    const int i = g.dlm.push_back(d);
    g.tsh[itsh].topdlm = i;
    add_master_row(i, rcvlt, bgn, end < 0 ? g.endtd : end, clm);
    return i;
  }
  // A period row appended at the end of the master's chain.
  int add_master_row(int dlm, int rcvlt, int bgn, int end, int clm = 1) {
    Dlm2 r;
    r.dlm = dlm;
    r.bgn = bgn;
    r.end = end;
    r.t.rcvlt = rcvlt;
    r.t.rcvlt_clm = clm;
    const int i = g.dlm2.push_back(r);
    int last = g.dlm[dlm].topdlm2;
    if (last < 0) {
      g.dlm[dlm].topdlm2 = i;
    } else {
      while (g.dlm2[last].next >= 0) last = g.dlm2[last].next;
      g.dlm2[last].next = i;
      g.dlm2[i].prev = last;
    }
    return i;
  }

  // A scheduled move of B into F received on iday (of master dlm, or none).
  int add_move(double qty, int iday, int expiry = -1, int dlm = -1) {
    Fto f;
    f.odm = lot;
    f.tsh = itsh;
    f.dlm = dlm;
    f.inzu = f.qty = qty;
    f.iday = iday;
    f.expiry = expiry < 0 ? g.endtd : expiry;
    f.useday = iday;
    f.next = g.tsh[itsh].topfto;
    const int i = g.fto.push_back(f);
    if (f.next >= 0) g.fto[f.next].prev = i;
    g.tsh[itsh].topfto = i;
    if (g.tsh[itsh].lastfto < 0) g.tsh[itsh].lastfto = i;
    return i;
  }

  // The TRP1 of B at F in creation order: (gross, due) pairs.
  struct Req {
    double gross;
    int due;
    bool operator==(const Req& o) const {
      return due == o.due && gross - o.gross < 1e-9 && o.gross - gross < 1e-9;
    }
  };
  std::vector<Req> reqs() const {
    std::vector<Req> out;
    for (int i = 0; i < g.trp1.n; ++i) out.push_back({g.trp1[i].gross, g.trp1[i].due});
    return out;
  }
  // What the allocations of a TRP1 took from each kind of receipt.
  double taken(int itrp1, int ityp) const {
    double sum = 0;
    for (int z = g.trp1[itrp1].zhi; z >= 0; z = g.zhi[z].onext) {
      if (g.zhi[z].ityp == ityp) sum += g.zhi[z].size;
    }
    return sum;
  }
};

inline void PrintTo(const UseWorld::Req& r, std::ostream* os) {
  *os << "{" << r.gross << " @" << r.due << "}";
}
