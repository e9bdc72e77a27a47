// Gross requirement from planned moves at a supply shop (type 43) or a
// supplying warehouse (type 23): for every supply master in which the shop is
// the supplier, one FRP1 per DRP2 of its receipt-day chain that is not
// stopped, due on the move's issue day; the DRP2 keeps its FRP1 in cfrp1.
#include "ze/zf1sub.h"
#include "zf/zfnodes.h"
#include "zf/zfsupply.h"

namespace {

int gross_from_planned_moves(G& g, int fsh, int dlm) {
  for (int d = g.dlm[dlm].idrp2; d != -1; d = g.drp2[d].inext) {
    if (!CHK_RANGE(0, 0, d, g.drp2.n)) return 1;
    const Drp2& drp2 = g.drp2[d];
    if (drp2.stop) continue;
    zfsup_chk_qty(drp2.size);
    zfsup_chk_day(g, drp2.oday, false);
    zfsup_chk_day(g, drp2.useday, false);
    Frp1 buf{};
    int f = zfAddFrp1(g, buf, drp2.lot, fsh, drp2.size, drp2.oday, d, -1, drp2.useday);
    if (f < 0) return f;
    g.drp2[d].cfrp1 = f;
  }
  return 0;
}

}  // namespace

int zfSMSGRA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  return zfsup_run_per_supplier_master(g, DBGFLAG[143], "zfSMSGRA1", nodtyp, ashm, aitm, afsh,
                                       gross_from_planned_moves);
}

int zfSWSGRA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  return zfsup_run_per_supplier_master(g, DBGFLAG[123], "zfSWSGRA1", nodtyp, ashm, aitm, afsh,
                                       gross_from_planned_moves);
}
