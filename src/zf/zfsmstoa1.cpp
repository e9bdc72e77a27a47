// Transport time lag: the shared worker of the making-shop and
// non-making-shop transport steps, and the making-shop node function.
//
// Every planned move from this supply shop is issued the transport lead time
// of the (use shop, supply shop) transport master before its receipt day, on
// the master's calendar; a use shop without a transport master from this shop
// receives on the issue day. Moves issued before the base day are stopped (no
// requirement is made from them at the supply shop).
#include "zf/zfsmstoa1.h"

#include "ze/zcalend.h"
#include "ze/zf1sub.h"
#include "ze/zmrpvrn.h"
#include "ze/zsortlink.h"
#include "zf/zfltback.h"

namespace {

// The use shop of a supply master, or -1.
int use_shop_of(const G& g, int idlm) {
  const int itsh = g.dlm[idlm].tsh;
  return g.tsh.valid(itsh) && g.shm.valid(g.tsh[itsh].shm) ? g.tsh[itsh].shm : -1;
}

// Starts the transport memory of every use shop this row supplies, then points
// each destination of the shop's transport masters at its first period row.
void reset_use_shops(G& g, int ifsh, int ashm) {
  for (int k = g.fsh[ifsh].topdlm; g.dlm.valid(k); k = g.dlm[k].nextfsh) {
    const int u = use_shop_of(g, k);
    if (u < 0) continue;
    g.shm[u].wtpm2 = -1;
    g.shm[u].widay = -1;
    g.shm[u].woday = 0;
  }
  for (int k = g.shm[ashm].toptpm_src; g.tpm.valid(k); k = g.tpm[k].nextsrc) {
    const Tpm& tpm = g.tpm[k];
    if (g.shm.valid(tpm.dst)) g.shm[tpm.dst].wtpm2 = tpm.toptpm2;
  }
}

// Transport lead time of period row k in days; only whole days (unit 0) are
// known, and a negative lead time (left by a field error) counts as none.
int transport_lt(const G& g, int k) {
  const Tpm2& row = g.tpm2[k];
  if (row.trlt_unit != 0) CHK(1, 0, row.trlt_unit, 0);
  if (row.trlt < 0) {
    CHK(1, 0, row.trlt, 366);
    return 0;
  }
  return row.trlt;
}

// Issue day of a move received on iday at use shop u: the first period row
// from u's search start that ends on or after iday, when it has begun by then.
int issue_day(G& g, Shm& u, int iday) {
  int k = u.wtpm2;
  while (g.tpm2.valid(k) && g.tpm2[k].end < iday) k = g.tpm2[k].next;
  u.wtpm2 = g.tpm2.valid(k) ? k : -1;
  if (u.wtpm2 < 0 || g.tpm2[k].bgn > iday) return iday;
  const int lt = transport_lt(g, k);
  auto offset = [&g, iday](int row, int n) { return zmd_wdadd(g, g.tpm2[row].trlt_clm, iday, -n); };
  auto lead_time = [&g](int row) { return transport_lt(g, row); };
  return zfLtWalkBack(g.tpm2, k, lt, offset(k, lt), lead_time, offset).day;
}

void date_move(G& g, int idlm, int u, int idrp2) {
  Drp2& drp2 = g.drp2[idrp2];
  drp2.oday = drp2.iday;
  drp2.stop = drp2.iday < g.today ? 1 : 0;
  if (drp2.iday < 0 || drp2.iday > g.endtd) CHK(1, 0, drp2.iday, g.endtd);
  if (drp2.dlm != idlm) CHK(1, idlm, drp2.dlm, idlm);
  if (u < 0 || !g.tpm2.valid(g.shm[u].wtpm2)) return;
  Shm& shop = g.shm[u];
  if (drp2.iday >= 0 && drp2.iday == shop.widay) {
    drp2.oday = shop.woday;
  } else {
    drp2.oday = issue_day(g, shop, drp2.iday);
    shop.widay = drp2.iday;
    shop.woday = drp2.oday;
  }
  if (drp2.oday < g.today) drp2.stop = 1;
}

void list_moves(G& g, int ifsh) {
  const Fsh& fsh = g.fsh[ifsh];
  const char* itm = g.itm.valid(fsh.itm) ? g.itm[fsh.itm].code : "";
  const char* src = g.shm.valid(fsh.shm) ? g.shm[fsh.shm].code : "";
  for (int m = fsh.topdlm; g.dlm.valid(m); m = g.dlm[m].nextfsh) {
    const int u = use_shop_of(g, m);
    const char* dst = u >= 0 ? g.shm[u].code : "";
    if (g.msg2) zlog("\n      代表製番 品目 使用ショップ 供給ショップ 数量 入庫日 出庫日\n");
    for (int k = g.dlm[m].idrp2; g.drp2.valid(k); k = g.drp2[k].inext) {
      const Drp2& d = g.drp2[k];
      zlog("drp2(%4d) %d %s %s %s %g %s %s\n", k, d.lot, itm, dst, src, d.size,
           zmd_td2str(g, nullptr, d.iday), zmd_td2str(g, nullptr, d.oday));
    }
  }
}

}  // namespace

int zfSMSTOA1_proc(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  (void)nodtyp;
  if (!CHK_RANGE(0, 0, aitm, g.itm.n) || !CHK_RANGE(0, 0, ashm, g.shm.n)) return 0;
  const int ifsh = zfGetFsh(g, aitm, ashm, afsh);
  if (ifsh < 0) {
    CHK(0, 0, ifsh, g.fsh.n);
    return 0;
  }
  reset_use_shops(g, ifsh, ashm);
  for (int m = g.fsh[ifsh].topdlm; g.dlm.valid(m); m = g.dlm[m].nextfsh) {
    if (int rc = zSortDrp2Iday(g, m); rc < 0) return rc;
    const int u = use_shop_of(g, m);
    for (int k = g.dlm[m].idrp2; g.drp2.valid(k); k = g.drp2[k].inext) date_move(g, m, u, k);
  }
  if (DBGFLAG[141] >= 2 || DBGFLAG[121] > 1) list_moves(g, ifsh);
  return 0;
}

int zfSMSTOA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  const bool trace = DBGFLAG[100 + 41] != 0;
  if (trace) {
    ZTRACE(kTraceIn);
    zlog("zfSMSTOA1 nodtyp(%d) ashm(%d) aitm(%d) afsh(%d)\n", nodtyp, ashm, aitm, afsh);
  }
  const int rc = zfSMSTOA1_proc(g, nodtyp, ashm, aitm, afsh);
  if (trace) {
    ZTRACE(kTraceOut);
    zlog("zfSMSTOA1 rc(%d)\n", rc);
  }
  return rc;
}
