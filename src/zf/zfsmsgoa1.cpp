// Gross requirement from scheduled moves out of a supply shop (type 44) or a
// supplying warehouse (type 24): for every supply master in which the shop is
// the supplier, one FRP1 per scheduled move that still has an issue day, due
// on that day; the move keeps its FRP1.
#include "ze/zf1sub.h"
#include "zf/zfnodes.h"
#include "zf/zfsupply.h"

namespace {

int gross_from_moves(G& g, int fsh, int dlm) {
  for (int m = g.dlm[dlm].topfto; m != -1; m = g.fto[m].nextdlm) {
    if (!CHK_RANGE(0, 0, m, g.fto.n)) return 1;
    const Fto& fto = g.fto[m];
    if (fto.oday == -1) continue;  // nothing left to ship
    zfsup_chk_qty(fto.inzu);
    zfsup_chk_day(g, fto.oday, false);
    zfsup_chk_day(g, fto.useday, false);
    Frp1 buf{};
    int f = zfAddFrp1(g, buf, fto.odm, fsh, fto.inzu, fto.oday, -1, fto.odm, fto.useday);
    if (f < 0) return f;
    g.fto[m].frp1 = f;
  }
  return 0;
}

}  // namespace

int zfSMSGOA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  return zfsup_run_per_supplier_master(g, DBGFLAG[144], "zfSMSGOA1", nodtyp, ashm, aitm, afsh,
                                       gross_from_moves);
}

int zfSWSGOA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  return zfsup_run_per_supplier_master(g, DBGFLAG[124], "zfSWSGOA1", nodtyp, ashm, aitm, afsh,
                                       gross_from_moves);
}
