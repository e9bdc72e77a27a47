// Gross requirement from customer orders at a supply shop (type 46) and at a
// supplying warehouse (type 25): one FRP1 per order of the supply-shop info,
// due and used on the order's due day; the order keeps its FRP1.
#include "ze/zf1sub.h"
#include "zf/zfnodes.h"
#include "zf/zfsupply.h"

namespace {

int gross_from_orders(G& g, int fsh) {
  for (int r = g.fsh[fsh].toprod; r != -1; r = g.rod[r].next) {
    if (!CHK_RANGE(0, 0, r, g.rod.n)) return 0;
    const Rod& rod = g.rod[r];
    // The orders of one row lie far apart: start loading the next one while
    // this one makes its requirement.
    if (g.rod.valid(rod.next)) __builtin_prefetch(&g.rod[rod.next]);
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
