// Supply-source allocation at a use shop (type 9) and at a warehouse as user
// (type 36): the driver that chooses the method by the kinds of the first
// supply master's first period row, the steps the methods share, and the
// ratio methods.
//
// Ratio distribution divides every requirement among the masters eligible on
// its day in proportion to their ratios, the last one taking what is left;
// ratio balancing gives every requirement whole to the master furthest behind
// its share of what was allocated (starting from the cumulative supply of
// its first period row).
#include <algorithm>

#include "ze/zcalend.h"
#include "ze/zdumprec.h"
#include "ze/zf1sub.h"
#include "ze/zmrpround.h"
#include "ze/zsortlink.h"
#include "zf/zfnodes.h"
#include "zf/zfsmuasa.h"
#include "zf/zfuse.h"

namespace zfasa {

int supply_shop(const G& g, int idlm) {
  const int f = g.dlm[idlm].fsh;
  if (!g.fsh.valid(f) || !g.shm.valid(g.fsh[f].shm)) {
    CHK(0, 0, f, g.fsh.n);
    return -1;
  }
  return g.fsh[f].shm;
}

// Runs f(idlm, shop) for every supply master of the info in chain order.
template <class F>
void each_master(G& g, int itsh, F f) {
  int left = g.dlm.n;
  for (int d = g.tsh[itsh].topdlm; d != -1; d = g.dlm[d].nexttsh) {
    if (!CHK_RANGE(0, 0, d, g.dlm.n) || --left < 0) return;
    const int s = supply_shop(g, d);
    if (s >= 0) f(d, s);
  }
}

void start_cursors(G& g, int itsh) {
  each_master(g, itsh, [&](int d, int s) {
    g.shm[s].wrow = g.dlm[d].topdlm2;
    g.shm[s].dwk3 = 1;
  });
}

bool out_only(const G& g, int idlm, int day) {
  const int f = g.dlm[idlm].fsh;
  if (!g.fsh.valid(f) || !g.shm.valid(g.fsh[f].shm) || g.shm[g.fsh[f].shm].kind != 2) return false;
  int left = g.fsh2.n;
  for (int k = g.fsh[f].topfsh2; g.fsh2.valid(k) && --left >= 0; k = g.fsh2[k].next) {
    const Fsh2& p = g.fsh2[k];
    if (p.bgn <= day && day <= p.end && p.inout == 1) return true;
  }
  return false;
}

int current_row(const G& g, int idlm, int day) {
  const int s = g.fsh.valid(g.dlm[idlm].fsh) ? g.fsh[g.dlm[idlm].fsh].shm : -1;
  if (!g.shm.valid(s)) return -1;
  const int row = g.shm[s].wrow;
  return g.dlm2.valid(row) && g.dlm2[row].bgn <= day ? row : -1;
}

double yield_of(double rate) {
  if (!(rate >= 0 && rate < 100)) CHKF(0, 0, rate, 100);
  if (rate >= 100) return 1;
  return 100 / (100 - rate);
}

Window open_window(G& g, int itsh, int day) {
  Window w{day, g.endtd};
  each_master(g, itsh, [&](int, int s) {
    int& row = g.shm[s].wrow;
    while (g.dlm2.valid(row) && g.dlm2[row].end < day) row = g.dlm2[row].next;
    if (!g.dlm2.valid(row)) row = -1;
    // The rows from the cursor on lie in start-day order: once a row starts
    // after the window's end, no later one can shorten it.
    for (int k = row; g.dlm2.valid(k) && g.dlm2[k].bgn <= w.end + 1; k = g.dlm2[k].next) {
      if (g.dlm2[k].end >= day) w.end = std::min(w.end, g.dlm2[k].end);
      if (g.dlm2[k].bgn > day) w.end = std::min(w.end, g.dlm2[k].bgn - 1);
    }
  });
  w.end = std::max(w.end, day);
  return w;
}

int window_values_by_ratio(G& g, int itsh, int day) {
  each_master(g, itsh, [&](int d, int s) {
    Shm& shop = g.shm[s];
    const int row = current_row(g, d, day);
    if (row >= 0) {
      shop.dwk2 = g.dlm2[row].t.ratio;
      shop.dwk3 = yield_of(g.dlm2[row].t.inspbad);
    } else {
      shop.dwk2 = 100;
    }
  });
  return zSortTshDlm(g, itsh);
}

int sort_requirements(G& g, int itsh) { return zSortTrp2(g, itsh); }

int make_drp1(G& g, int itrp2, int idlm, double q, bool checks) {
  const Trp2 r = g.trp2[itrp2];
  const int s = supply_shop(g, idlm);
  const double yield = s >= 0 ? g.shm[s].dwk3 : 1;
  if (checks) {
    const int row = s >= 0 ? g.shm[s].wrow : -1;
    if (g.dlm2.valid(row) && g.dlm2[row].bgn > r.due) CHK(1, 0, g.dlm2[row].bgn, r.due);
    if (yield < 1 || yield > 10) CHKF(1, 1, yield, 10);
  }
  const int item = g.tsh[r.tsh].itm;
  double x = yield * q;
  if (g.itm.valid(item)) {
    double rounded = x;
    if (zmrpround(x, &rounded, g.itm[item].rnd_digits, g.itm[item].rnd_kind, kEps) >= 0) {
      x = rounded;
    }
  }
  Drp1 buf;
  return zfAddDrp1(g, buf, r.lot, idlm, x, r.due, itrp2, r.useday);
}

void no_master(G& g, int itsh, int due, Method method) {
  const Tsh& t = g.tsh[itsh];
  const char* shop = g.shm.valid(t.shm) ? g.shm[t.shm].code : "";
  const char* item = g.itm.valid(t.itm) ? g.itm[t.itm].code : "";
  const char* day = zmd_td2str(g, nullptr, due);
  switch (method) {
    case Method::kRatio:
      if (!g.msg2) {
        zrep(g, "zfsmuasa1 0010 (%s) (%s) (%s)\n", shop, item, day);
        return;
      }
      break;
    case Method::kMaxQuantity:
      zrep(g, "zfsmuasa2 0010 (%s) (%s) (%s)\n", shop, item, day);
      break;
    case Method::kStandard:
      zrep(g, "zfsmuasa3 0010 (%s) (%s) (%s)\n", shop, item, day);
      break;
  }
  zrep2(g, "対象割付ショップ(使用ショップ：%s)品目(%s)(所要日：%s)が一つもありませんでした\n", shop,
        item, day);
}

// ------------------------------------------------------------------- ratio

namespace {

// The share of requirement r for master d in a distribution, rounded by the
// item's digits.
double rounded_share(const G& g, int item, double x) {
  double r = x;
  if (g.itm.valid(item)) zmrpround(x, &r, g.itm[item].rnd_digits, g.itm[item].rnd_kind, kEps);
  return r;
}

// The masters eligible for a distribution on day: a current row with a ratio
// above 0, not out-only; their count and ratio sum.
void eligible_ratios(G& g, int itsh, int day, int* count, double* sum) {
  *count = 0;
  *sum = 0;
  each_master(g, itsh, [&](int d, int s) {
    if (g.shm[s].dwk2 > 0 && !out_only(g, d, day)) {
      ++*count;
      *sum += g.shm[s].dwk2;
    }
  });
}

int distribute(G& g, int itsh, int r) {
  const Trp2 req = g.trp2[r];
  double q = req.rest;
  if (!(q > 0)) CHKF(0, 0, q, 1e300);
  int k = 0;
  double ratios = 0;
  eligible_ratios(g, itsh, req.due, &k, &ratios);
  const int item = g.tsh[itsh].itm;
  bool made = false;
  int rc = 0;
  each_master(g, itsh, [&](int d, int s) {
    if (rc < 0 || q <= kEps) return;
    const double ratio = g.shm[s].dwk2;
    if (!(ratio > 0) || out_only(g, d, req.due)) return;
    double share = 0;
    if (--k == 0) {
      share = rounded_share(g, item, q);
      q = 0;
    } else {
      share = rounded_share(g, item, ratio / ratios * q);
      ratios -= ratio;
      q -= share;
    }
    if (share < 0 || share > req.rest + kEps) CHKF(1, 0, share, req.rest + kEps);
    if (share <= kEps) return;  // an empty share makes no move
    const int x = make_drp1(g, r, d, share, false);
    if (x < 0) rc = x;
    made = true;
  });
  if (rc < 0) return rc;
  if (!made) no_master(g, itsh, req.due, Method::kRatio);
  return 0;
}

int balance(G& g, int itsh, int r) {
  const Trp2 req = g.trp2[r];
  int chosen = -1;
  each_master(g, itsh, [&](int d, int s) {
    const Shm& shop = g.shm[s];
    if (!(shop.dwk2 > 0) || out_only(g, d, req.due)) return;
    if (chosen >= 0) {
      const Shm& best = g.shm[supply_shop(g, chosen)];
      const bool behind = shop.dwk5 < best.dwk5 - kEps;
      const bool even = shop.dwk5 <= best.dwk5 + kEps && shop.dwk5 >= best.dwk5 - kEps;
      if (!behind && !(even && shop.dwk2 >= best.dwk2)) return;
    }
    chosen = d;
  });
  if (chosen < 0) {
    CHK(0, 0, chosen, g.dlm.n);
    no_master(g, itsh, req.due, Method::kRatio);
    return 0;
  }
  Shm& shop = g.shm[supply_shop(g, chosen)];
  shop.dwk4 += req.rest;
  shop.dwk5 = shop.dwk4 / shop.dwk2;
  const int x = make_drp1(g, r, chosen, req.rest, false);
  return x < 0 ? x : 0;
}

}  // namespace

int ratio_method(G& g, int itsh, bool split) {
  start_cursors(g, itsh);
  each_master(g, itsh, [&](int, int s) { g.shm[s].dwk5 = -1; });
  int windows = 0;
  auto window = [&](int day) {
    each_master(g, itsh, [&](int d, int s) {
      Shm& shop = g.shm[s];
      const int first = g.dlm[d].topdlm2;
      shop.dwk4 = windows == 0 && g.dlm2.valid(first) ? g.dlm2[first].t.cumsup : 0;
      shop.dwk3 = 1;
      shop.dwk2 = 0;
      shop.dwk5 = -1;
      const int row = current_row(g, d, day);
      if (row < 0) return;
      shop.dwk2 = g.dlm2[row].t.ratio;
      if (shop.dwk2 > 0) {
        shop.dwk3 = yield_of(g.dlm2[row].t.inspbad);
        shop.dwk5 = shop.dwk4 / shop.dwk2;
      }
    });
    ++windows;
    return 0;
  };
  return each_requirement(
      g, itsh, window, [&](int r) { return split ? distribute(g, itsh, r) : balance(g, itsh, r); });
}

}  // namespace zfasa

// ------------------------------------------------------------------- driver

int zfSMUASA1_proc(G& g, int nodtyp, int ashm, int aitm, int atsh) {
  (void)nodtyp;
  const int itsh = zfGetTsh(g, aitm, ashm, atsh);
  if (itsh < 0) {
    CHK(0, 0, itsh, g.tsh.n);
    return 0;
  }
  const int d1 = g.tsh[itsh].topdlm;
  if (!g.dlm.valid(d1)) {
    CHK(0, 0, d1, g.dlm.n);
    return 0;
  }
  if (g.dlm[d1].tsh != itsh) CHK(1, itsh, g.dlm[d1].tsh, itsh);
  int left = g.trp2.n;
  for (int r = g.tsh[itsh].trp2; g.trp2.valid(r) && --left >= 0; r = g.trp2[r].next) {
    g.trp2[r].rest = g.trp2[r].size;
  }
  if (g.dlm[d1].topdlm3 != -1) {
    if (g.msg2) {
      zrep(g, "製番指定 ショップ割付は、未サポートです\n");
    } else {
      zrep(g, "zfsmuasa1 0020  \n");
    }
    return 0;
  }
  const int p1 = g.dlm[d1].topdlm2;
  if (!g.dlm2.valid(p1)) {
    CHK(0, 0, p1, g.dlm2.n);
    return 0;
  }
  const DlmTerms& k = g.dlm2[p1].t;
  if (k.alloc_kind == 1) return zfasa::ratio_method(g, itsh, k.lotsplit == 1);
  if (k.unalloc == 1) {
    const int rc = zfasa::stock_first(g, itsh);
    return rc < 0 ? rc : zfasa::standard_method(g, itsh, false);
  }
  if (k.maxflag == 1) return zfasa::max_quantity_method(g, itsh);
  if (k.capflag == 1) return zfasa::standard_method(g, itsh, true);
  if (k.alloc_kind == 0) return zfasa::standard_method(g, itsh, false);
  CHK(1, 0, k.alloc_kind, 1);
  return 0;
}

namespace {

int allocate(G& g, int level, bool listings, const char* name, int nodtyp, int ashm, int aitm,
             int atsh) {
  if (!CHK_RANGE(0, 0, aitm, g.itm.n) || !CHK_RANGE(0, 0, ashm, g.shm.n)) return 0;
  ZFU_ENTER(level, name, nodtyp, ashm, aitm, atsh);
  if (listings) zdump_trp2_td(g, 0, g.trp2.n);
  const int rc = zfSMUASA1_proc(g, nodtyp, ashm, aitm, atsh);
  if (listings) zdump_drp1_td(g, 0, g.drp1.n);
  ZF_EXIT(level, name, rc);
  return rc;
}

}  // namespace

int zfSMUASA1(G& g, int nodtyp, int ashm, int aitm, int atsh) {
  const int level = DBGFLAG[109];
  return allocate(g, level, level >= 7, "zfSMUASA1", nodtyp, ashm, aitm, atsh);
}

int zfSWUASA1(G& g, int nodtyp, int ashm, int aitm, int atsh) {
  const int level = DBGFLAG[136];
  return allocate(g, level, level == 8, "zfSWUASA1", nodtyp, ashm, aitm, atsh);
}
