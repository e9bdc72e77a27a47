// Netting of the supply-shop requirements against on-hand stock and open
// production orders at a supply shop (type 49) and a supplying warehouse
// (type 28).
//
// The FRP1 of the supply-shop info, sorted by due day, are served first from
// the row's stock (earliest expiry first, available at once), then, in a second
// pass, from its open orders (earliest planned finish first), an order serving
// only FRP1 due on or after its finish day. Neither serves an FRP1 whose day of
// use lies after its expiry. Each allocation takes the smaller of the
// receipt's remaining quantity and the FRP1's net and is recorded as a zhi; an
// open order's day of use is raised to the FRP1's. A receipt the cursor has
// passed is never revisited.
#include <algorithm>

#include "ze/zdumprec.h"
#include "ze/zf1sub.h"
#include "ze/zsortlink.h"
#include "zf/zfnodes.h"
#include "zf/zfsupply.h"

namespace {

constexpr double kZeroQty = 0.0001;

// Every stock row of the supply-shop info starts with its full quantity left.
void reset_stock(G& g, int fsh) {
  int prev = -1;
  for (int s = g.fsh[fsh].toponh; s != -1; s = g.onh[s].next) {
    if (!CHK_RANGE(0, 0, s, g.onh.n)) return;
    Onh& onh = g.onh[s];
    onh.rest = onh.qty;
    if (onh.qty <= 0) CHKF(0, kZeroQty, onh.qty, 1e300);
    if (prev != -1) {
      const Onh& before = g.onh[prev];
      if (before.expiry > onh.expiry || (before.expiry == onh.expiry && prev > s)) {
        CHK(0, prev, s, prev);
      }
    }
    prev = s;
  }
}

// True when order b must not follow order a (finish day, expiry, index).
bool out_of_order(const Opo& a, int ia, const Opo& b, int ib) {
  if (a.fday != b.fday) return a.fday > b.fday;
  if (a.expiry != b.expiry) return a.expiry > b.expiry;
  return ia > ib;
}

// Every open order of the supply-shop info starts with its full quantity left.
void reset_open_orders(G& g, int fsh) {
  int prev = -1;
  for (int o = g.fsh[fsh].topopo; o != -1; o = g.opo[o].next) {
    if (!CHK_RANGE(0, 0, o, g.opo.n)) return;
    Opo& opo = g.opo[o];
    opo.rest = opo.inzu;
    if (opo.inzu <= 0) CHKF(0, kZeroQty, opo.inzu, 1e300);
    if (opo.expiry < opo.fday || opo.expiry > g.endtd) CHK(1, opo.fday, opo.expiry, g.endtd);
    if (prev != -1 && out_of_order(g.opo[prev], prev, opo, o)) CHK(0, prev, o, prev);
    prev = o;
  }
}

// Stock pass. Returns 0 or a negative code.
int net_against_stock(G& g, int fsh) {
  int s = g.fsh[fsh].toponh;
  for (int f = g.fsh[fsh].frp1; f != -1; f = g.frp1[f].next) {
    if (!CHK_RANGE(0, 0, f, g.frp1.n)) return 0;
    if (s == -1) return 0;
    double net = g.frp1[f].net;
    if (net <= kZeroQty) continue;
    const int useday = g.frp1[f].useday;
    bool bad_link = false;
    while (s != -1) {
      if (!CHK_RANGE(0, 0, s, g.onh.n)) {
        bad_link = true;
        break;
      }
      Onh& onh = g.onh[s];
      if (onh.rest <= kZeroQty || onh.expiry < useday) {
        s = onh.next;
        continue;
      }
      double a = std::min(onh.rest, net);
      onh.rest -= a;
      net -= a;
      if (int z = zfAddZhi(g, kZhiOnhSup, kZhiFrp1, s, f, a); z < 0) return z;
      if (net <= kZeroQty) {
        net = 0;
        break;
      }
      s = onh.next;
    }
    g.frp1[f].net = net;
    if (bad_link) return 0;
  }
  return 0;
}

// Open-order pass. Returns 0 or a negative code.
int net_against_open_orders(G& g, int fsh) {
  int o = g.fsh[fsh].topopo;
  for (int f = g.fsh[fsh].frp1; f != -1; f = g.frp1[f].next) {
    if (!CHK_RANGE(0, 0, f, g.frp1.n)) return 0;
    if (o == -1) return 0;
    double net = g.frp1[f].net;
    if (net <= kZeroQty) continue;
    const int due = g.frp1[f].due;
    const int useday = g.frp1[f].useday;
    bool bad_link = false;
    while (o != -1) {
      if (!CHK_RANGE(0, 0, o, g.opo.n)) {
        bad_link = true;
        break;
      }
      Opo& opo = g.opo[o];
      if (opo.rest <= kZeroQty || opo.expiry < useday) {
        o = opo.next;
        continue;
      }
      if (due < opo.fday) break;  // finishes too late for this FRP1; may serve a later one
      double a = std::min(opo.rest, net);
      opo.rest -= a;
      net -= a;
      if (int z = zfAddZhi(g, kZhiOpo, kZhiFrp1, o, f, a); z < 0) return z;
      if (opo.useday < useday) opo.useday = useday;
      if (net <= kZeroQty) {
        net = 0;
        break;
      }
      o = opo.next;
    }
    g.frp1[f].net = net;
    if (bad_link) return 0;
  }
  return 0;
}

void list_tables(G& g) {
  zdump_frp1_td(g, 0, g.frp1.n);
  zdump_onh_td(g, g.onh.v, g.onh.n);
  zdump_opo_td(g, g.opo.v, g.opo.n);
}

}  // namespace

int zfSWSNEA1_proc(int level, G& g, int nodtyp, int ashm, int aitm, int afsh) {
  ZF_ENTER(level, "zfSWSNEA1_proc", nodtyp, ashm, aitm, afsh);
  int fsh = zfsup_fsh(g, ashm, aitm, afsh);
  int rc = 0;
  if (fsh >= 0) {
    if (level > 8) {
      zlog("g.frp1.n(%d) g.onh.n(%d) g.opo.n(%d)\n", g.frp1.n, g.onh.n, g.opo.n);
      list_tables(g);
    }
    int zhi0 = g.zhi.n;
    rc = zSortFshOnh(g, fsh);
    if (rc >= 0) {
      reset_stock(g, fsh);
      rc = zSortOpo(g, fsh);
    }
    if (rc >= 0) {
      reset_open_orders(g, fsh);
      rc = zSortFrp1(g, fsh);
    }
    if (rc >= 0) rc = net_against_stock(g, fsh);
    if (rc >= 0) rc = net_against_open_orders(g, fsh);
    if (level > 8) {
      zlog("==========\n");
      zdump_zhi_td(g, zhi0, g.zhi.n - zhi0);
      zlog("==========\n");
      list_tables(g);
    }
  }
  ZF_EXIT(level, "zfSWSNEA1_proc", rc);
  return rc;
}

int zfSMSNEA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  const int level = DBGFLAG[149];
  ZF_ENTER(level, "zfSMSNEA1", nodtyp, ashm, aitm, afsh);
  int rc = zfSWSNEA1_proc(level, g, nodtyp, ashm, aitm, afsh);
  ZF_EXIT(level, "zfSMSNEA1", rc);
  return rc;
}

int zfSWSNEA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  const int level = DBGFLAG[126];
  ZF_ENTER(level, "zfSWSNEA1", nodtyp, ashm, aitm, afsh);
  int rc = zfSWSNEA1_proc(level, g, nodtyp, ashm, aitm, afsh);
  ZF_EXIT(level, "zfSWSNEA1", rc);
  return rc;
}
