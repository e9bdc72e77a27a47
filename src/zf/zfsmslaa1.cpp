// Open production orders as production plans at a supply shop (type 52) or a
// supplying warehouse (type 30): one FRP2 per open order of the supply-shop
// info with the order's days and times; the order keeps its FRP2, and lot
// grouping leaves these plans as they are.
#include "ze/zf1sub.h"
#include "zf/zfnodes.h"
#include "zf/zfsupply.h"

namespace {

int plans_from_open_orders(G& g, int fsh) {
  for (int o = g.fsh[fsh].topopo; o != -1; o = g.opo[o].next) {
    if (!CHK_RANGE(0, 0, o, g.opo.n)) return 0;
    const Opo& opo = g.opo[o];
    zfsup_chk_qty(opo.inzu);
    zfsup_chk_day(g, opo.due, false);
    zfsup_chk_day(g, opo.relday, true);
    zfsup_chk_day(g, opo.fwdday, true);
    zfsup_chk_day(g, opo.fday, false);
    zfsup_chk_day(g, opo.sday, true);
    zfsup_chk_day(g, opo.useday, false);
    Frp2 buf{};
    int f = zfAddFrp2(g, buf, opo.odm, fsh, opo.inzu, opo.due, opo.relday, opo.fwdday, opo.fday,
                      opo.ftime, opo.sday, opo.stime, opo.odm, opo.useday);
    if (f < 0) return f;
    g.opo[o].frp2 = f;
  }
  return 0;
}

int run(G& g, int level, const char* name, int nodtyp, int ashm, int aitm, int afsh) {
  ZF_ENTER(level, name, nodtyp, ashm, aitm, afsh);
  int fsh = zfsup_fsh(g, ashm, aitm, afsh);
  int rc = fsh < 0 ? 0 : plans_from_open_orders(g, fsh);
  ZF_EXIT(level, name, rc);
  return rc;
}

}  // namespace

int zfSMSLAA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  return run(g, DBGFLAG[152], "zfSMSLAA1", nodtyp, ashm, aitm, afsh);
}

int zfSWSLAA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  return run(g, DBGFLAG[130], "zfSWSLAA1", nodtyp, ashm, aitm, afsh);
}
