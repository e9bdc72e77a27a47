// Gross requirement from customer orders at a supply shop (type 46) and at a
// supplying warehouse (type 25): one FRP1 per order of the supply-shop info,
// due and used on the order's due day; the order keeps its FRP1.
#include "ze/zf1sub.h"
#include "zf/zfnodes.h"
#include "zf/zfsupply.h"

namespace {

// The orders of one row lie far apart, and each is found only through the one
// before it. A compact copy of the order links (built once per set of orders)
// lets the walk start loading orders several links ahead. It only steers the
// loading: the walk itself follows the orders' own links.
constexpr int kAhead = 8;

// Without room for the copy the walk goes without loading ahead.
void copy_order_links(G& g) {
  if (g.rodnext.resize(g.rod.n) < 0) return;
  for (int r = 0; r < g.rod.n; ++r) g.rodnext[r] = g.rod[r].next;
}

// Starts loading the first kAhead orders from r along the copy; returns the
// order after them, or -1.
int load_first(const G& g, int r) {
  for (int k = 0; k < kAhead && g.rodnext.valid(r); ++k) {
    __builtin_prefetch(&g.rod[r]);
    r = g.rodnext[r];
  }
  return g.rodnext.valid(r) ? r : -1;
}

int gross_from_orders(G& g, int fsh) {
  if (g.rodnext.n != g.rod.n) copy_order_links(g);
  int ahead = load_first(g, g.fsh[fsh].toprod);
  for (int r = g.fsh[fsh].toprod; r != -1; r = g.rod[r].next) {
    if (!CHK_RANGE(0, 0, r, g.rod.n)) return 0;
    if (ahead >= 0) {
      __builtin_prefetch(&g.rod[ahead]);
      ahead = g.rodnext[ahead];
      if (!g.rodnext.valid(ahead)) ahead = -1;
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
