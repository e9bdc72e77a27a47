// Supply-source allocation, stock first: requirements first take what is
// left unallocated of the stock of out-only warehouses (their stock less the
// scheduled moves and move requirements already on them), then the standard
// method allocates the rest to the other masters.
#include "ze/zdumprec.h"
#include "zf/zfnodes.h"
#include "zf/zfsmuasa.h"

namespace zfasa {

namespace {

// The stock of master d's supply-shop info not yet given to its moves: its
// first stock row (further rows are reported) less the scheduled moves and
// the move requirements of the master.
double unallocated_stock(G& g, int d) {
  const int f = g.dlm[d].fsh;
  int o = g.fsh[f].toponh;
  int left = g.onh.n;
  while (g.onh.valid(o) && --left >= 0 && g.onh[o].qty <= kEps && g.onh[o].qty >= -kEps) {
    o = g.onh[o].next;
  }
  if (!g.onh.valid(o)) return 0;
  double a = g.onh[o].qty;
  if (a < 0) CHKF(0, 0, a, 1e300);
  if (g.onh[o].next != -1) CHK(1, -1, g.onh[o].next, -1);
  auto lower = [&](double q) {
    if (q < 0) CHKF(0, 0, q, 1e300);
    a -= q;
    if (a <= kEps) a = 0;
  };
  left = g.fto.n;
  for (int m = g.dlm[d].topfto; g.fto.valid(m) && --left >= 0; m = g.fto[m].nextdlm) {
    lower(g.fto[m].inzu);
  }
  left = g.drp1.n;
  for (int x = g.dlm[d].idrp1; g.drp1.valid(x) && --left >= 0; x = g.drp1[x].inext) {
    lower(g.drp1[x].size);
  }
  return a;
}

void list_window(G& g, int itsh) {
  int left = g.dlm.n;
  for (int d = g.tsh[itsh].topdlm; g.dlm.valid(d) && --left >= 0; d = g.dlm[d].nexttsh) {
    const int s = supply_shop(g, d);
    if (s < 0) continue;
    const int row = g.shm[s].wrow;
    zlog("zfASA_Onh g.dlm2.v(%d).haibun: %f\n", row, g.dlm2.valid(row) ? g.dlm2[row].t.ratio : 0);
    zlog("zfASA_Onh  g.shm.v(%d).dwk2  : %f\n", s, g.shm[s].dwk2);
  }
}

int take_stock(G& g, int itsh, int r) {
  const Trp2 req = g.trp2[r];
  if (req.size <= kEps) return 0;
  double q = req.size;
  int left = g.dlm.n;
  for (int d = g.tsh[itsh].topdlm; g.dlm.valid(d) && --left >= 0; d = g.dlm[d].nexttsh) {
    const int s = supply_shop(g, d);
    if (s < 0 || current_row(g, d, req.due) < 0 || !out_only(g, d, req.due)) continue;
    double& a = g.shm[s].dwk5;
    if (a < 0) CHKF(0, 0, a, 1e300);
    if (a < kEps) continue;
    double share = 0;
    if (q - a <= kEps) {
      share = q;
      a -= q;
      q = 0;
    } else {
      share = a;
      a = 0;
      q -= share;
    }
    g.trp2[r].rest = q;
    if (share > kEps) {
      if (int x = make_drp1(g, r, d, share, true); x < 0) return x;
    }
    if (q <= kEps) break;
  }
  return 0;
}

}  // namespace

int stock_first(G& g, int itsh) {
  start_cursors(g, itsh);
  if (int rc = sort_requirements(g, itsh); rc < 0) return rc;
  int left = g.dlm.n;
  for (int d = g.tsh[itsh].topdlm; g.dlm.valid(d) && --left >= 0; d = g.dlm[d].nexttsh) {
    const int s = supply_shop(g, d);
    if (s >= 0) g.shm[s].dwk5 = unallocated_stock(g, d);
  }
  return each_requirement(
      g, itsh,
      [&](int day) {
        const int rc = window_values_by_ratio(g, itsh, day);
        if (rc >= 0 && DBGFLAG[109] == 9) list_window(g, itsh);
        return rc;
      },
      [&](int r) { return take_stock(g, itsh, r); });
}

}  // namespace zfasa

int zfASA_Onh(G& g, int nodtyp, int ashm, int aitm, int atsh) {
  (void)nodtyp;
  (void)ashm;
  (void)aitm;
  return zfasa::stock_first(g, atsh);
}
