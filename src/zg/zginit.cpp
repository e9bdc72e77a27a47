// Network initialisation: the item and shop records, the item x shop records
// (non-warehouse use shops, warehouses, non-warehouse supply shops) with their
// chains, the order of an item's warehouses, and the item order.
#include <cstring>

#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"
#include "zg/zgdmaccess.h"
#include "zg/zgmake.h"
#include "zg/zgnew.h"
#include "zg/zgsortpl.h"

namespace {

// Orders n nodes under the arcs (the network's copy of the topological ordering).
int zgsort_order(G& g, const ZgEda* arcs, int narc, int n, int* order, bool priority) {
  static_assert(sizeof(ZgEda) == 2 * sizeof(int));
  return tsortpl(g, narc, reinterpret_cast<const int*>(arcs), n, order, priority ? 1 : 0);
}

bool reached(const G& g, int iptm) { return g.itm[iptm].unreached == 0; }

// The item-by-shop records of one item are all made in the item's turn
// (zginit_usps takes the items one by one), each in front of its shop's
// chain: so the item's record at shop s, if it has one, heads the shop's
// chain while the item's turn lasts. One look at the head answers what a walk
// along the item's chain would, which for an item of many shops would cost
// the square of their number.

// The warehouse record of the item at shop s; -1 when none.
int find_sok(int iptm, int s) {
  const int w = zg.shp[s].topsok;
  return w != -1 && zg.sok[w].ptm == iptm ? w : -1;
}

// The warehouse record of the item at shop s, created at the head of both chains when missing.
int find_or_add_sok(G& g, int iptm, int s) {
  int w = find_sok(iptm, s);
  if (w >= 0) return w;
  w = zgnew_com(g, zg.sok, zg.numptmshp / 2, zg.numptmshp / 4, "zg.sok");
  if (w < 0) return w;
  ZgSok& sok = zg.sok[w];
  sok = ZgSok{iptm, s, 0, 0, -1, -1, -1, zg.ptm[iptm].sok, zg.shp[s].topsok};
  zg.ptm[iptm].sok = w;
  zg.shp[s].topsok = w;
  return w;
}

bool has_usp(int iptm, int s) {
  const int u = zg.shp[s].topusp;
  return u != -1 && zg.usp[u].ptm == iptm;
}

bool has_ssp(int iptm, int s) {
  const int x = zg.shp[s].topssp;
  return x != -1 && zg.ssp[x].ptm == iptm;
}

int add_use_shop(G& g, int iptm, int s) {
  if (zg.shp[s].soko == 1) {
    int w = find_or_add_sok(g, iptm, s);
    if (w < 0) return w;
    zg.sok[w].usesup |= kSokUses;
  } else {
    if (has_usp(iptm, s)) {
      CHK(0, 0, s, -1);
      return 0;
    }
    int u = zgnew_com(g, zg.usp, zg.numptmshp / 2, zg.numptmshp / 4, "zg.usp");
    if (u < 0) return u;
    zg.usp[u] = ZgUsp{iptm,
                      s,
                      static_cast<uint8_t>(IsPhant2(g, iptm, s)),
                      -1,
                      zg.ptm[iptm].usp,
                      zg.shp[s].topusp};
    zg.ptm[iptm].usp = u;
    zg.shp[s].topusp = u;
  }
  if (zg.ptm[iptm].RC == 0) zg.ptm[iptm].RC = static_cast<uint8_t>(IsRc(g, iptm, s));
  return 0;
}

int add_supply_shop(G& g, int iptm, int s) {
  if (zg.shp[s].soko == 1) {
    int w = find_or_add_sok(g, iptm, s);
    if (w < 0) return w;
    zg.sok[w].usesup |= kSokSupplies;
    return 0;
  }
  if (has_ssp(iptm, s)) {
    CHK(0, 0, s, -1);
    return 0;
  }
  int x = zgnew_com(g, zg.ssp, zg.numptmshp / 2, zg.numptmshp / 4, "zg.ssp");
  if (x < 0) return x;
  zg.ssp[x] = ZgSsp{iptm,
                    s,
                    static_cast<uint8_t>(IsPhant2(g, iptm, s)),
                    IsHikiate(g, iptm, s),
                    -1,
                    -1,
                    zg.ptm[iptm].ssp,
                    zg.shp[s].topssp};
  zg.ptm[iptm].ssp = x;
  zg.shp[s].topssp = x;
  return 0;
}

// The use-shop and supply-shop records of one reached item.
int init_item_shops(G& g, int iptm) {
  int num = 0;
  GetPtmUshp(g, iptm, zg.numshp, &num, zg.arshp.v);
  for (int k = 0; k < num; ++k) {
    int s = zg.arshp[k];
    if (!CHK_RANGE(0, 0, s, zg.numshp)) continue;
    if (int rc = add_use_shop(g, iptm, s); rc < 0) return rc;
  }
  GetPtmSshp(g, iptm, zg.numshp, &num, zg.arshp.v);
  for (int k = 0; k < num; ++k) {
    int s = zg.arshp[k];
    if (!CHK_RANGE(0, 0, s, zg.numshp)) continue;
    if (int rc = add_supply_shop(g, iptm, s); rc < 0) return rc;
  }
  for (int w = zg.ptm[iptm].sok; w != -1; w = zg.sok[w].ptmnext) {
    zg.sok[w].hikiate = IsHikiate(g, iptm, zg.sok[w].shp);
  }
  return zginit_sok_order(g, iptm);
}

// Appends one arc to zg.eda. Returns its index or -1.
int add_arc(G& g, int from, int to) {
  int a = zgnew_com(g, zg.eda, zg.numptm, zg.numptm / 2, "zg.eda", false);
  if (a < 0) return a;
  zg.eda[a] = ZgEda{from, to};
  return a;
}

// Arcs from an item to its BOM children.
int add_child_arcs(G& g, int iptm) {
  int num = 0;
  if (int rc = GetPtmKo(g, iptm, zg.numptm, &num, zg.arptm.v); rc < 0) {
    CHK(0, 0, rc, 0);
    return rc;
  }
  for (int k = 0; k < num; ++k) {
    int c = zg.arptm[k];
    if (!CHK_RANGE(0, 0, c, zg.numptm)) continue;
    if (add_arc(g, iptm, c) < 0) return -1;
  }
  return 0;
}

// False when the item is surely the old item of no use-up bill: none of its
// own, and none at any of its use shops (RC was looked up at each of them).
// The lookups would then find nothing; traced runs still make them so that
// their trace lists each one.
bool may_use_up(const G& g, int iptm) {
  return DBGFLAG[98] || zg.ptm[iptm].RC != 0 || g.itm[iptm].topnewubm != -1;
}

// Arcs from an old item to the new items of its use-up bills at shop s (or at item level).
int add_useup_arcs(G& g, int iptm, int s) {
  int num = 0;
  GetPtmRc(g, iptm, s, zg.arptm.max, &num, zg.arptm.v);
  for (int k = 0; k < num; ++k) {
    int c = zg.arptm[k];
    if (!CHK_RANGE(0, 0, c, zg.numptm)) continue;
    if (add_arc(g, iptm, c) < 0) return -1;
  }
  return 0;
}

// Arcs (position of a warehouse, position of a warehouse that supplies it)
// among the item's k warehouse records, while stk maps shop -> position.
int add_supplier_arcs(G& g, int iptm, int k) {
  for (int w = zg.ptm[iptm].sok; w != -1; w = zg.sok[w].ptmnext) {
    int num = 0;
    GetFromSoko(g, iptm, zg.sok[w].shp, zg.numshp, &num, zg.arshp.v);
    for (int j = 0; j < num; ++j) {
      int v = zg.arshp[j];
      if (!CHK_RANGE(0, 0, v, zg.numshp)) continue;
      if (zg.shp[v].soko != 1) CHK(1, 1, zg.shp[v].soko, 1);
      int from = zg.stk[zg.sok[w].shp];
      int to = zg.stk[v];
      if (from < 1 || to < 1) {
        CHK(1, 1, from < 1 ? from : to, k);
        continue;
      }
      if (add_arc(g, from - 1, to - 1) < 0) return -1;
    }
  }
  return 0;
}

// Rebuilds the item's sok chain in the order held in arshp (positions into stk).
void relink_sok_chain(int iptm, int k) {
  int prev = -1;
  for (int j = 0; j < k; ++j) {
    int w = zg.stk[zg.arshp[j]];
    if (prev == -1) {
      zg.ptm[iptm].sok = w;
    } else {
      zg.sok[prev].ptmnext = w;
    }
    prev = w;
  }
  zg.sok[prev].ptmnext = -1;
}

}  // namespace

int zginit(G& g) {
  if (DBG[11]) zlog("zginit:\n");
  zg.ptm.n = zg.shp.n = zg.usp.n = zg.sok.n = zg.ssp.n = 0;
  zg.snod.n = zg.sedg.n = 0;
  zg.eda.n = zg.arptm.n = zg.arshp.n = zg.stk.n = zg.dfs.n = 0;
  zg.bomeda = -1;
  zg.ft.n = kZgTypes;
  GetPtmNum(g, &zg.numptm);
  GetUbmNum(g, &zg.numubm);
  GetShpNum(g, &zg.numshp);
  GetPtmShpNum(g, &zg.numptmshp);
  if (zg.numptm < 1) {
    ZMSG(g, "zginit 0010 \n", "品目個数０件\n");
    return -1;
  }
  if (zg.numshp < 1) {
    ZMSG(g, "zginit 0020 \n", "ショップ個数０件\n");
    return -1;
  }
  if (zgnew_exp(g, zg.ptm, zg.numptm, "zg.ptm") < 0) return -1;
  if (zgnew_exp(g, zg.shp, zg.numshp, "zg.shp") < 0) return -1;
  if (zgnew_exp(g, zg.arptm, zg.numubm + zg.numptm, "zg.arptm") < 0) return -1;
  if (zgnew_exp(g, zg.arshp, zg.numshp, "zg.arshp") < 0) return -1;
  int rc = zginit_ptm(g);
  if (rc >= 0) rc = zginit_shp(g);
  if (rc >= 0) rc = zginit_usps(g);
  if (rc >= 0) rc = zginit_ptm_order(g);
  if (DBG[11]) zlog("zginit:rc(%d)\n", rc);
  return rc;
}

int zginit_ptm(G& g) {
  for (int i = 0; i < zg.numptm; ++i) {
    int k = zg.ptm.n++;
    if (k != i) CHK(1, i, k, i);
    ZgPtm& p = zg.ptm[k];
    p = ZgPtm{};
    p.DPBGN = p.DPEND1 = p.DPEND2 = p.DWOEND = p.DUEND = p.DWABGN = p.DWAEND = p.DSBGN = -1;
    p.usp = p.sok = p.ssp = p.next = -1;
    GetPtmOrder(g, i, &p.ord);
  }
  return 0;
}

int zginit_shp(G& g) {
  for (int s = 0; s < zg.numshp; ++s) {
    int k = zg.shp.n++;
    int type = 0;
    GetShpType(g, s, &type);
    zg.shp[k] = ZgShp{type == 2 ? 1 : 0, -1, -1, -1, -1};
  }
  return 0;
}

int zginit_usps(G& g) {
  for (int i = 0; i < zg.numptm; ++i) {
    if (!reached(g, i)) continue;
    if (int rc = init_item_shops(g, i); rc < 0) return rc;
  }
  return 0;
}

int zginit_sok_order(G& g, int iptm) {
  if (zg.ptm[iptm].sok == -1) return 0;
  if (zg.stk.max < zg.numshp && zgnew_exp(g, zg.stk, zg.numshp, "zg.stk") < 0) return -1;
  zg.stk.n = zg.numshp;
  // stk: warehouse shop -> position 1..k of its record in the item's sok chain.
  int k = 0;
  for (int w = zg.ptm[iptm].sok; w != -1; w = zg.sok[w].ptmnext) zg.stk[zg.sok[w].shp] = ++k;
  zg.eda.n = 0;
  int rc = add_supplier_arcs(g, iptm, k);
  for (int w = zg.ptm[iptm].sok; w != -1; w = zg.sok[w].ptmnext) zg.stk[zg.sok[w].shp] = 0;
  if (rc < 0 || zg.eda.n == 0) return rc;
  // stk: position -> record; the order of the positions goes to arshp.
  for (int w = zg.ptm[iptm].sok, pos = 0; w != -1; w = zg.sok[w].ptmnext) zg.stk[pos++] = w;
  rc = zgsort_order(g, zg.eda.v, zg.eda.n, k, zg.arshp.v, false);
  if (rc >= 0) relink_sok_chain(iptm, k);
  for (int pos = 0; pos < k; ++pos) zg.stk[pos] = 0;
  return rc < 0 ? rc : 0;
}

int zginit_ptm_order(G& g) {
  zg.eda.n = 0;
  zg.bomeda = -1;
  int reports = zvrn_chkcount();
  for (int i = 0; i < zg.numptm; ++i) {
    if (!reached(g, i)) continue;
    if (int rc = add_child_arcs(g, i); rc < 0) return rc;
  }
  // The BOM step may read the children from these arcs instead of listing
  // them again when listing them again could show nothing new: no report was
  // made, and no trace would list the queries.
  if (zvrn_chkcount() == reports && !DBGFLAG[98]) zg.bomeda = zg.eda.n;
  for (int i = 0; i < zg.numptm; ++i) {
    if (!reached(g, i) || !may_use_up(g, i)) continue;
    for (int u = zg.ptm[i].usp; u != -1; u = zg.usp[u].ptmnext) {
      if (add_useup_arcs(g, i, zg.usp[u].shp) < 0) return -1;
    }
    if (add_useup_arcs(g, i, -1) < 0) return -1;
  }
  int rc = zgsort_order(g, zg.eda.v, zg.eda.n, zg.numptm, zg.arptm.v, true);
  if (rc < 0) return rc;
  zg.headptm = zg.arptm[0];
  for (int j = 0; j < zg.numptm; ++j) {
    zg.ptm[zg.arptm[j]].next = j + 1 < zg.numptm ? zg.arptm[j + 1] : -1;
  }
  return rc;
}
