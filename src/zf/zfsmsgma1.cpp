// Gross requirement from customer orders at a supply shop (type 46) and at a
// supplying warehouse (type 25): one FRP1 per order of the supply-shop info,
// due and used on the order's due day; the order keeps its FRP1.
#include "ze/zf1sub.h"
#include "zf/zfnodes.h"
#include "zf/zfsupply.h"

namespace {

// The orders of one row lie far apart, and each is found only through the one
// before it. A row's chain holds its orders newest first, as they were read,
// so the list of each row's orders by descending index (built once per set of
// orders) names the orders the walk will meet: the walk loads them several
// orders ahead. The list only steers the loading; the walk follows the orders'
// own links, and loads nothing ahead once its chain leaves the list.
constexpr int kAhead = 8;

// Without room for the lists the walk goes without loading ahead.
void list_orders(G& g) {
  const int nfsh = g.fsh.n;
  g.rodseq.n = g.rodseq_at.n = 0;
  if (g.rodseq.resize(g.rod.n) < 0 || g.rodseq_at.resize_fill(nfsh + 1, 0) < 0) return;
  int32_t* at = g.rodseq_at.v;
  for (int r = 0; r < g.rod.n; ++r) {
    const int f = g.rod[r].fsh;
    if (f >= 0 && f < nfsh) ++at[f + 1];
  }
  for (int f = 0; f < nfsh; ++f) at[f + 1] += at[f];
  // Placed from the newest order down, each row's start moving along; then
  // the starts are moved back by one row.
  for (int r = g.rod.n - 1; r >= 0; --r) {
    const int f = g.rod[r].fsh;
    if (f >= 0 && f < nfsh) g.rodseq[at[f]++] = r;
  }
  for (int f = nfsh; f > 0; --f) at[f] = at[f - 1];
  at[0] = 0;
}

int gross_from_orders(G& g, int fsh) {
  if (g.rodseq.n != g.rod.n || g.rodseq_at.n != g.fsh.n + 1) list_orders(g);
  // The orders at places [i, end) of the list are the ones expected next.
  const bool listed = g.rodseq_at.n == g.fsh.n + 1;
  int i = listed ? g.rodseq_at[fsh] : 0;
  const int end = listed ? g.rodseq_at[fsh + 1] : 0;
  for (int k = i; k < end && k < i + kAhead; ++k) __builtin_prefetch(&g.rod[g.rodseq[k]]);
  for (int r = g.fsh[fsh].toprod; r != -1; r = g.rod[r].next) {
    if (!CHK_RANGE(0, 0, r, g.rod.n)) return 0;
    if (i < end && g.rodseq[i] == r) {
      if (i + kAhead < end) __builtin_prefetch(&g.rod[g.rodseq[i + kAhead]]);
      ++i;
    } else {
      i = end;
    }
    const Rod& rod = g.rod[r];
    zfsup_chk_qty(rod.inzu);
    zfsup_chk_day(g, rod.due, false);
    Frp1 buf{};
    int f = zfAddFrp1(g, buf, rod.odm, fsh, rod.inzu, rod.due, -1, rod.odm, rod.due);
    if (f < 0) return f;
    g.rod[r].frp1 = f;
  }
  return 0;
}

int run(G& g, int level, const char* name, int nodtyp, int ashm, int aitm, int afsh) {
  ZF_ENTER(level, name, nodtyp, ashm, aitm, afsh);
  int fsh = zfsup_fsh(g, ashm, aitm, afsh);
  int rc = fsh < 0 ? 0 : gross_from_orders(g, fsh);
  ZF_EXIT(level, name, rc);
  return rc;
}

}  // namespace

int zfSMSGMA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  return run(g, DBGFLAG[146], "zfSMSGMA1", nodtyp, ashm, aitm, afsh);
}

int zfSWSGMA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  return run(g, DBGFLAG[125], "zfSWSGMA1", nodtyp, ashm, aitm, afsh);
}
