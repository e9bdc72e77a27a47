// Time lag at a use shop (type 10) and at a warehouse as user (type 37): the
// receipt day of every move requirement (DRP1), its required day moved back
// by the receiving lead time of its supply master, in working days of the
// lead time's calendar.
//
// The lead time is that of the master's period row holding the required day,
// or the largest among the rows that the span back from the required day
// reaches into without crossing a gap between rows; a lot with an order-number
// entry for the master takes that entry's lead time and calendar instead. The
// DRP1 of a master are dated in required-day order, the period search going
// on from where the one before left it (the use shop's work fields), and one
// with the day of the one before takes its receipt day.
#include <algorithm>

#include "ze/zcalend.h"
#include "ze/zf1sub.h"
#include "ze/zsortlink.h"
#include "zf/zfnodes.h"
#include "zf/zfuse.h"

namespace {

// A receiving lead time's unit and calendar; false after a CHK when the
// calendar cannot be used.
bool lead_time_terms_ok(const G& g, const DlmTerms& t) {
  if (t.rcvlt_unit != 0) CHK(1, 0, t.rcvlt_unit, 0);
  if (g.clm.valid(t.rcvlt_clm)) return true;
  CHK(0, 0, t.rcvlt_clm, g.clm.n);
  return false;
}

// Receipt day of a lot with an order-number entry for master idlm.
int receipt_by_order_number(G& g, int idlm, int lot, int due) {
  const Odm& odm = g.odm[lot];
  if (odm.kind != 1 && odm.kind != 2) CHK(1, 1, odm.kind, 2);
  int left = g.dlm3.n;
  for (int k = g.dlm[idlm].topdlm3; k != -1; k = g.dlm3[k].next) {
    if (!CHK_RANGE(0, 0, k, g.dlm3.n) || --left < 0) break;
    const Dlm3& entry = g.dlm3[k];
    if (entry.odm != lot) continue;
    if (!lead_time_terms_ok(g, entry.t)) return due;
    return zmd_wdadd(g, entry.t.rcvlt_clm, due, -entry.t.rcvlt);
  }
  CHK(0, 0, -1, g.dlm3.n);  // no entry of the lot for the master
  return due;
}

void date_drp1(G& g, int u, int idlm, int x) {
  Drp1& drp1 = g.drp1[x];
  CHK_RANGE(1, 0, drp1.due, g.endtd);
  if (drp1.iday != -1) CHK(1, -1, drp1.iday, -1);
  if (drp1.dlm != idlm) CHK(1, idlm, drp1.dlm, idlm);
  const int due = drp1.due;
  drp1.iday = due;
  if (due == 0) return;
  const int lot = drp1.lot;
  if (g.odm.valid(lot) && g.odm[lot].nosup != 0) {
    const int iday = receipt_by_order_number(g, idlm, lot, due);
    g.drp1[x].iday = iday;
    return;
  }
  const Shm& shop = g.shm[u];
  if (!g.dlm2.valid(shop.wrow)) return;
  if (due == shop.wday) {
    drp1.iday = shop.wres;
    return;
  }
  if (shop.wday > due) CHK(1, -1, due, shop.wday);
  const int iday = zfSMUTLA1_iday(g, u, shop.wrow, due);
  g.drp1[x].iday = iday;
}

void list_drp1(G& g, int ashm, int aitm, int itsh) {
  ZTRACE(kTraceAt);
  zlog("\n");
  if (g.msg2) zlog("\n      代表製番 品目 使用ショップ 供給ショップ 数量 所要日 入庫日\n");
  for (int d = g.tsh[itsh].topdlm; g.dlm.valid(d); d = g.dlm[d].nexttsh) {
    const int f = g.dlm[d].fsh;
    const int src = g.fsh.valid(f) ? g.fsh[f].shm : -1;
    const char* src_code = g.shm.valid(src) ? g.shm[src].code : "";
    for (int x = g.dlm[d].ddrp1; g.drp1.valid(x); x = g.drp1[x].dnext) {
      const Drp1& r = g.drp1[x];
      zlog("drp1(%4d) %d %s %s %s %g %s %s\n", x, r.lot, g.itm[aitm].code, g.shm[ashm].code,
           src_code, r.size, zmd_td2str(g, nullptr, r.due), zmd_td2str(g, nullptr, r.iday));
    }
  }
}

int time_lag(G& g, int ashm, int itsh) {
  int left = g.dlm.n;
  for (int d = g.tsh[itsh].topdlm; d != -1; d = g.dlm[d].nexttsh) {
    if (!CHK_RANGE(0, 0, d, g.dlm.n) || --left < 0) break;
    if (g.dlm[d].tsh != itsh) CHK(1, itsh, g.dlm[d].tsh, itsh);
    Shm& shop = g.shm[ashm];
    shop.wrow = g.dlm[d].topdlm2;
    shop.wday = -1;
    shop.wres = 0;
    if (int rc = zSortDrp1Due(g, d); rc < 0) return rc;
    int steps = g.drp1.n;
    for (int x = g.dlm[d].ddrp1; x != -1; x = g.drp1[x].dnext) {
      if (!CHK_RANGE(0, 0, x, g.drp1.n) || --steps < 0) break;
      date_drp1(g, ashm, d, x);
    }
  }
  return 0;
}

int run(G& g, int level, const char* name, int nodtyp, int ashm, int aitm, int atsh) {
  if (!CHK_RANGE(0, 0, aitm, g.itm.n) || !CHK_RANGE(0, 0, ashm, g.shm.n)) return 0;
  ZFU_ENTER(level, name, nodtyp, ashm, aitm, atsh);
  const int rc = zfSMUTLA1_proc(g, ashm, aitm, atsh);
  if (level >= 2) {
    const int itsh = zfGetTsh(g, aitm, ashm, atsh);
    if (itsh >= 0) list_drp1(g, ashm, aitm, itsh);
  }
  ZF_EXIT(level, name, rc);
  return rc;
}

}  // namespace

int zfSMUTLA1_iday(G& g, int u, int p0, int td) {
  // The first period row from p0 on that ends on or after td.
  int p = p0;
  int steps = g.dlm2.n;
  while (g.dlm2.valid(p) && g.dlm2[p].end < td && --steps >= 0) {
    const int next = g.dlm2[p].next;
    if (g.dlm2.valid(next)) {
      if (g.dlm2[next].prev != p) CHK(1, p, g.dlm2[next].prev, p);
      if (!(g.dlm2[p].end < g.dlm2[next].bgn)) CHK(0, g.dlm2[p].end, g.dlm2[next].bgn, g.endtd);
    }
    p = next;
  }
  if (!g.dlm2.valid(p)) p = -1;
  int receipt = td;
  if (p >= 0 && td < g.dlm2[p].bgn) {
    CHK(1, g.dlm2[p].bgn, td, g.dlm2[p].end);  // td lies in a gap between rows
  } else if (p >= 0 && g.dlm2[p].t.rcvlt > 0 && lead_time_terms_ok(g, g.dlm2[p].t)) {
    const int clm = g.dlm2[p].t.rcvlt_clm;
    int lt = g.dlm2[p].t.rcvlt;
    receipt = zmd_wdadd(g, clm, td, -lt);
    int lower = g.dlm2[p].bgn;
    int longest = lt;
    int q = g.dlm2[p].prev;
    int walk = g.dlm2.n;
    // The span back from td reaches into the rows before p: the longest of
    // their lead times counts, as far as the rows go without a gap.
    while (receipt < lower && walk > 0) {
      while (g.dlm2.valid(q) && g.dlm2[q].end >= receipt && --walk >= 0) {
        longest = std::max(longest, g.dlm2[q].t.rcvlt);
        lower = g.dlm2[q].bgn;
        q = g.dlm2[q].prev;
      }
      lower = g.dlm2.valid(q) ? g.dlm2[q].end + 1 : 0;
      if (longest <= lt) break;
      lt = longest;
      receipt = zmd_wdadd(g, clm, td, -lt);
    }
  }
  Shm& shop = g.shm[u];
  shop.wrow = p;
  shop.wday = td;
  shop.wres = receipt;
  return receipt;
}

int zfSMUTLA1_proc(G& g, int ashm, int aitm, int atsh) {
  const int itsh = zfGetTsh(g, aitm, ashm, atsh);
  if (itsh < 0) {
    CHK(0, 0, itsh, g.tsh.n);
    return 0;
  }
  return time_lag(g, ashm, itsh);
}

int zfSMUTLA1(G& g, int nodtyp, int ashm, int aitm, int atsh) {
  return run(g, DBGFLAG[110], "zfSMUTLA1", nodtyp, ashm, aitm, atsh);
}

int zfSWUTLA1(G& g, int nodtyp, int ashm, int aitm, int atsh) {
  return run(g, DBGFLAG[137], "zfSWUTLA1", nodtyp, ashm, aitm, atsh);
}
