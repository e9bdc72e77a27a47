// Production time lag: the shared worker of the making-shop and
// non-making-shop dating steps, the production lead time, and the making-shop
// node function.
//
// Every planned FRP2 of the row, in due order, is released the lead time of
// its period row before its due day (on the row's lead-time calendar) and may
// be pulled forward by the row's pull-forward days (on the shop's calendar);
// its start day is the release day. Plans that start before the base day are
// not exploded further.
#include "zf/zfsmstla1.h"

#include <cmath>

#include "ze/zcalend.h"
#include "ze/zf1sub.h"
#include "ze/zmrpround.h"
#include "ze/zmrpvrn.h"
#include "ze/zsortlink.h"
#include "zf/zfltback.h"

namespace {

// The period row that dates a plan due on day: the first row ending on or
// after the day, else the last row.
int period_row_for(const G& g, int top, int day) {
  int last = -1;
  for (int k = top; g.fsh2.valid(k); k = g.fsh2[k].next) {
    if (g.fsh2[k].end >= day) return k;
    last = k;
  }
  return last;
}

// An open production order keeps its dates; it stops when released before today.
void date_open_order(G& g, Frp2& frp2) {
  if (frp2.relday < 0) return;
  if (frp2.fwdday < 0 || frp2.fwdday > frp2.relday) CHK(1, 0, frp2.fwdday, frp2.relday);
  if (frp2.relday < g.today) frp2.stop = 1;
}

void date_plan(G& g, int clm, int top, int ifrp2) {
  Frp2& frp2 = g.frp2[ifrp2];
  frp2.relday = frp2.fwdday = frp2.sday = frp2.due;
  if (frp2.due < 1) return;
  const int row = period_row_for(g, top, frp2.due);
  const Fsh2& fsh2 = g.fsh2[row];
  if (fsh2.fant == 1) return;
  if (fsh2.bgn > frp2.due) {
    CHK(1, fsh2.bgn, frp2.due, fsh2.end);
    return;
  }
  const int lt = zfProdLeadTime(g, row, frp2.size);
  if (lt <= 0) {
    frp2.fwdday = zmd_wdadd(g, clm, frp2.relday, -fsh2.fwddays);
    return;
  }
  const int due = frp2.due;
  const double size = frp2.size;
  auto offset = [&g, due](int k, int n) { return zmd_wdadd(g, g.fsh2[k].lt_clm, due, -n); };
  auto lead_time = [&g, size](int k) { return zfProdLeadTime(g, k, size); };
  const ZLtChoice used = zfLtWalkBack(g.fsh2, row, lt, offset(row, lt), lead_time, offset);
  frp2.relday = used.day;
  frp2.fwdday = zmd_wdadd(g, clm, used.day, -g.fsh2[used.row].fwddays);
  frp2.sday = used.day;
  if (used.day < g.today) frp2.stop = 1;
}

void list_plans(G& g, int ifsh) {
  const Fsh& fsh = g.fsh[ifsh];
  const char* itm = g.itm.valid(fsh.itm) ? g.itm[fsh.itm].code : "";
  const char* shm = g.shm.valid(fsh.shm) ? g.shm[fsh.shm].code : "";
  if (g.msg2) {
    zlog("\n      代表製番 品目 供給ショップ 数量 納期日 着可日 前倒し 工完日 着手日 作成元\n");
  }
  for (int k = fsh.frp2; g.frp2.valid(k); k = g.frp2[k].next) {
    const Frp2& f = g.frp2[k];
    zlog("frp2(%4d) %d %s %s %g %s %s %s %s %s %d\n", k, f.lot, itm, shm, f.size,
         zmd_td2str(g, nullptr, f.due), zmd_td2str(g, nullptr, f.relday),
         zmd_td2str(g, nullptr, f.fwdday), zmd_td2str(g, nullptr, f.fday),
         zmd_td2str(g, nullptr, f.sday), f.olot);
  }
}

}  // namespace

int zfProdLeadTime(G& g, int ifsh2, double q) {
  const Fsh2& row = g.fsh2[ifsh2];
  // Clamped first: a huge quantity must not overflow the whole number of days.
  const double horizon = g.endtd + 1.0;
  double lt = row.varlt * q + row.stdlt;
  if (!(lt <= horizon)) lt = horizon;
  if (lt < -horizon) lt = -horizon;
  double days = lt;
  if (row.lt_rnd >= kRoundUp && row.lt_rnd <= kRoundDown) {
    zmrpround(lt, &days, 0, row.lt_rnd, 0.0001);
  } else {
    CHK(1, 0, row.lt_rnd, 2);
    days = std::trunc(lt);
  }
  return static_cast<int>(days);
}

int zfSMSTLA1_proc(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  (void)nodtyp;
  if (!CHK_RANGE(0, 0, aitm, g.itm.n) || !CHK_RANGE(0, 0, ashm, g.shm.n)) return 0;
  const int ifsh = zfGetFsh(g, aitm, ashm, afsh);
  if (ifsh < 0) {
    CHK(0, 0, ifsh, g.fsh.n);
    return 0;
  }
  if (int rc = zSortFrp2Due(g, ifsh); rc < 0) return rc;
  const int top = g.fsh[ifsh].topfsh2;
  const int clm = g.shm[ashm].clm;
  if (g.fsh2.valid(top)) {
    for (int k = g.fsh[ifsh].frp2; g.frp2.valid(k); k = g.frp2[k].next) {
      Frp2& frp2 = g.frp2[k];
      frp2.stop = frp2.due < g.today ? 1 : 0;
      if (frp2.olot >= 0) {
        date_open_order(g, frp2);
      } else {
        date_plan(g, clm, top, k);
      }
    }
  }
  if (DBGFLAG[153] >= 2 || DBGFLAG[131] > 1) list_plans(g, ifsh);
  return 0;
}

int zfSMSTLA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  const bool trace = DBGFLAG[100 + 53] != 0;
  if (trace) {
    ZTRACE(kTraceIn);
    zlog("zfSMSTLA1 nodtyp(%d) ashm(%d) aitm(%d) afsh(%d)\n", nodtyp, ashm, aitm, afsh);
  }
  const int rc = zfSMSTLA1_proc(g, nodtyp, ashm, aitm, afsh);
  if (trace) {
    ZTRACE(kTraceOut);
    zlog("zfSMSTLA1 rc(%d)\n", rc);
  }
  return rc;
}
