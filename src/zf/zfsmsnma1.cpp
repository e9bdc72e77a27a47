// Netting of the supply-shop requirements against forecast production plans
// (MPS) at a supply shop (type 47) and a supplying warehouse (type 26).
//
// The forecasts of the supply-shop info, sorted by due day and expiry, and its
// FRP1, sorted by due day, are walked as one merge: a forecast serves an FRP1
// due on or after the forecast's own due day, and only when it does not expire
// before the FRP1's day of use; each allocation takes the smaller of the
// forecast's remaining quantity and the FRP1's net, is recorded as a zhi and
// raises the forecast's day of use to the FRP1's. No forecast is revisited once
// the cursor has passed it.
#include <algorithm>

#include "ze/zdumprec.h"
#include "ze/zf1sub.h"
#include "ze/zsortlink.h"
#include "zf/zfnodes.h"
#include "zf/zfsupply.h"

namespace {

constexpr double kZeroQty = 0.0001;

// True when forecast b must not follow forecast a (due day, expiry, index).
bool out_of_order(const Pln& a, int ia, const Pln& b, int ib) {
  if (a.due != b.due) return a.due > b.due;
  if (a.expiry != b.expiry) return a.expiry > b.expiry;
  return ia > ib;
}

// Every forecast of the row starts with its full quantity left.
void reset_forecasts(G& g, int fsh) {
  int prev = -1;
  for (int p = g.fsh[fsh].toppln; p != -1; p = g.pln[p].next) {
    if (!CHK_RANGE(0, 0, p, g.pln.n)) return;
    Pln& pln = g.pln[p];
    pln.rest = pln.inzu;
    if (pln.inzu <= 0) CHKF(0, kZeroQty, pln.inzu, 1e300);
    if (pln.expiry < 0) CHK(1, 0, pln.expiry, g.endtd);
    if (prev != -1 && out_of_order(g.pln[prev], prev, pln, p)) CHK(0, prev, p, prev);
    prev = p;
  }
}

// The merge of the FRP1 with the forecasts. Returns 0 or a negative code.
int net_with_forecasts(G& g, int fsh) {
  int p = g.fsh[fsh].toppln;
  for (int f = g.fsh[fsh].frp1; f != -1; f = g.frp1[f].next) {
    if (!CHK_RANGE(0, 0, f, g.frp1.n)) return 0;
    if (p == -1) return 0;
    double net = g.frp1[f].net;
    if (net <= kZeroQty) continue;
    const int due = g.frp1[f].due;
    const int useday = g.frp1[f].useday;
    bool bad_link = false;
    while (p != -1) {
      if (!CHK_RANGE(0, 0, p, g.pln.n)) {
        bad_link = true;
        break;
      }
      Pln& pln = g.pln[p];
      if (pln.rest <= kZeroQty) {
        p = pln.next;
        continue;
      }
      if (pln.due > due) break;  // may serve a later FRP1
      if (pln.expiry < useday) {
        p = pln.next;  // passed for good
        continue;
      }
      double a = std::min(pln.rest, net);
      pln.rest -= a;
      net -= a;
      if (int z = zfAddZhi(g, kZhiPln, kZhiFrp1, p, f, a); z < 0) return z;
      if (pln.useday < useday) pln.useday = useday;
      if (net <= kZeroQty) {
        net = 0;
        break;
      }
      p = pln.next;
    }
    g.frp1[f].net = net;
    if (bad_link) return 0;
  }
  return 0;
}

void list_tables(G& g) {
  zdump_frp1_td(g, 0, g.frp1.n);
  zdump_pln_td(g, g.pln.v, g.pln.n);
}

}  // namespace

int zfSMSNMA1_proc(int level, G& g, int nodtyp, int ashm, int aitm, int afsh) {
  ZF_ENTER(level, "zfSMSNMA1_proc", nodtyp, ashm, aitm, afsh);
  int fsh = zfsup_fsh(g, ashm, aitm, afsh);
  int rc = 0;
  if (fsh >= 0) {
    if (level > 8) {
      zlog("g.frp1.n(%d) g.pln.n(%d)\n", g.frp1.n, g.pln.n);
      list_tables(g);
    }
    int zhi0 = g.zhi.n;
    rc = zSortPln(g, fsh);
    if (rc >= 0) {
      reset_forecasts(g, fsh);
      rc = zSortFrp1(g, fsh);
    }
    if (rc >= 0) rc = net_with_forecasts(g, fsh);
    if (level > 8) {
      zlog("==========\n");
      zdump_zhi_td(g, zhi0, g.zhi.n - zhi0);
      zlog("==========\n");
      list_tables(g);
    }
  }
  ZF_EXIT(level, "zfSMSNMA1_proc", rc);
  return rc;
}

int zfSMSNMA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  const int level = DBGFLAG[147];
  ZF_ENTER(level, "zfSMSNMA1", nodtyp, ashm, aitm, afsh);
  int rc = zfSMSNMA1_proc(level, g, nodtyp, ashm, aitm, afsh);
  ZF_EXIT(level, "zfSMSNMA1", rc);
  return rc;
}

int zfSWSNMA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  const int level = DBGFLAG[126];
  ZF_ENTER(level, "zfSWSNMA1", nodtyp, ashm, aitm, afsh);
  int rc = zfSMSNMA1_proc(level, g, nodtyp, ashm, aitm, afsh);
  ZF_EXIT(level, "zfSWSNMA1", rc);
  return rc;
}
