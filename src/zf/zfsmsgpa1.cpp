// Gross requirement from forecast production plans at a supply shop (type 48)
// or a supplying warehouse (type 27): one FRP1 per plan of the supply-shop
// info for the plan's full quantity, whatever the forecast netting consumed,
// used on the plan's day of use (which that netting may have raised); the plan
// keeps its FRP1.
#include "ze/zf1sub.h"
#include "zf/zfnodes.h"
#include "zf/zfsupply.h"

namespace {

int gross_from_forecasts(G& g, int fsh) {
  for (int p = g.fsh[fsh].toppln; p != -1; p = g.pln[p].next) {
    if (!CHK_RANGE(0, 0, p, g.pln.n)) return 0;
    const Pln& pln = g.pln[p];
    zfsup_chk_qty(pln.inzu);
    zfsup_chk_day(g, pln.due, false);
    zfsup_chk_day(g, pln.useday, false);
    Frp1 buf{};
    int f = zfAddFrp1(g, buf, pln.odm, fsh, pln.inzu, pln.due, -1, pln.odm, pln.useday);
    if (f < 0) return f;
    g.pln[p].frp1 = f;
  }
  return 0;
}

int run(G& g, int level, const char* name, int nodtyp, int ashm, int aitm, int afsh) {
  ZF_ENTER(level, name, nodtyp, ashm, aitm, afsh);
  int fsh = zfsup_fsh(g, ashm, aitm, afsh);
  int rc = fsh < 0 ? 0 : gross_from_forecasts(g, fsh);
  ZF_EXIT(level, name, rc);
  return rc;
}

}  // namespace

int zfSMSGPA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  return run(g, DBGFLAG[148], "zfSMSGPA1", nodtyp, ashm, aitm, afsh);
}

int zfSWSGPA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  return run(g, DBGFLAG[127], "zfSWSGPA1", nodtyp, ashm, aitm, afsh);
}
