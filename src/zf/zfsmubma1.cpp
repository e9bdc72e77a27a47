// BOM explosion at a use shop (type 4) and the warehouse's own requirements
// (type 33).
//
// At a making use shop, every production plan of a BOM parent made at the
// shop gives the child a TRP1: the plan's size times the quantity per and the
// yield of the child's defect rate, rounded by the child's digits, due on the
// day the parent's work needs it (its release day, or its start day when the
// shop selects it, moved back by the child day kind of the parent's period
// row and then by the row's offset in working days). The BOM rows are the
// shop's own when the shop has any, else the rows for every shop. A new item
// of a use-up bill also takes over, as TRP1 of its own, what the old item's
// netting left as use-up. A warehouse that uses the item gets one TRP1 per
// production plan it makes of it.
#include <algorithm>

#include "ze/zcalend.h"
#include "ze/zf1sub.h"
#include "ze/zmrpround.h"
#include "ze/zsortlink.h"
#include "zf/zfnodes.h"
#include "zf/zfuse.h"

namespace {

constexpr double kZeroQty = 0.0001;

// The item's rounding of a requirement; digits the rounding refuses leave
// the quantity unrounded (the step goes on with it).
double round_qty(const Itm& item, double qty) {
  double rounded = qty;
  if (zmrpround(qty, &rounded, item.rnd_digits, item.rnd_kind, kZeroQty) < 0) return qty;
  return rounded;
}

// Yield factor of a child defect rate in percent; a rate outside 0 to below
// 100 (left by a reading error) is reported and taken as no defect.
double yield_of(double defect_rate) {
  if (!(defect_rate >= 0 && defect_rate < 100)) {
    CHKF(0, 0, defect_rate, 100);
    return 1;
  }
  return 100 / (100 - defect_rate);
}

// The explosion of one BOM row into the child's TRP1 at the shop.
class BomRowExplosion {
 public:
  BomRowExplosion(G& g, int level, int ashm, int aitm, int itsh, int ibom)
      : g_(g), level_(level), shm_(ashm), itm_(aitm), tsh_(itsh), bom_(ibom) {}

  int run() {
    const Bom& b = g_.bom[bom_];
    if (!g_.itm.valid(b.oy)) {
      CHK(0, 0, b.oy, g_.itm.n);
      return 0;
    }
    fsh_ = zfGetFsh(g_, b.oy, shm_, -1);
    if (fsh_ < 0) return 0;  // the parent is not made at the shop
    yield_ = yield_of(b.kobadr);
    row_ = g_.fsh[fsh_].topfsh2;
    if (!g_.fsh2.valid(row_)) return 0;
    offset_clm_ = b.mv_typ == 1 ? g_.shm[shm_].clm : 0;
    if (level_ > 1) {
      zlog("E1041 bom:%d oya:%s afsh:%d inzu:%g badr:%g bgn:%s end:%s\n", bom_, g_.itm[b.oy].code,
           fsh_, b.inzu, b.kobadr, zmd_td2str(g_, nullptr, b.bgn), zmd_td2str(g_, nullptr, b.end));
    }
    if (int rc = zSortFrp2Rel(g_, fsh_); rc < 0) return rc;
    int left = g_.frp2.n;
    for (int p = g_.fsh[fsh_].rfrp2; p != -1; p = g_.frp2[p].rnext) {
      if (!CHK_RANGE(0, 0, p, g_.frp2.n) || --left < 0) break;
      const Frp2& plan = g_.frp2[p];
      if (plan.relday < b.bgn) continue;
      if (plan.stop) continue;
      if (plan.relday > b.end) break;
      if (int rc = explode_plan(p); rc < 0) return rc;
    }
    return 0;
  }

 private:
  // Moves the period row forward to the one holding day; false when none does.
  bool period_for(int day) {
    while (g_.fsh2.valid(row_) && day > g_.fsh2[row_].end) {
      const int next = g_.fsh2[row_].next;
      if (g_.fsh2.valid(next) && g_.fsh2[next].bgn != g_.fsh2[row_].end + 1) {
        CHK(1, g_.fsh2[row_].end + 1, g_.fsh2[next].bgn, g_.fsh2[row_].end + 1);
      }
      row_ = next;
    }
    if (g_.fsh2.valid(row_)) return true;
    CHK(0, 0, row_, g_.fsh2.n);
    return false;
  }

  // The day before the base day that the child is needed by the period row's kind.
  int child_day(int base) {
    switch (g_.fsh2[row_].kodate_kind) {
      case 0:
        return std::max(base - 1, 0);
      case 1:
        return zmd_wdadd(g_, g_.shm[shm_].clm, base, -1);
      case 2:
        return base;
      default:
        CHK(1, 0, g_.fsh2[row_].kodate_kind, 2);
        return base;
    }
  }

  int explode_plan(int p) {
    const Frp2& plan = g_.frp2[p];
    const Bom& b = g_.bom[bom_];
    const Shm& shop = g_.shm[shm_];
    const Itm& item = g_.itm[itm_];
    if (plan.size <= kZeroQty) {
      CHKF(0, kZeroQty, plan.size, 1e300);
      return 0;
    }
    if (!period_for(plan.relday)) return 0;
    const int base = shop.kodate_sel == 1 && plan.fday <= plan.due ? plan.sday : plan.relday;
    const int useday = item.shelf < g_.endtd ? base : plan.useday;
    const int day = child_day(base);
    const long long lead_time = static_cast<long long>(plan.due) - plan.relday;
    if (lead_time < b.mv_tim) {
      ZMSG(g_, "zfsmubma1 0010 (%s) (%s) (%d) (%s) (%d) \n",
           "ショップ(%s)子品目(%s)の手番ずらし日数(%d)が親品目(%s)のＬＴ(%d)を超えています。\n",
           shop.code, item.code, b.mv_tim, g_.itm[b.oy].code, static_cast<int>(lead_time));
    }
    const int due = zmd_wdadd(g_, offset_clm_, day, b.mv_tim);
    const double qty = round_qty(item, plan.size * b.inzu * yield_);
    if (level_ > 1) {
      zlog("E1042 afrp2:%d size:%g bgn:%s\n", p, plan.size, zmd_td2str(g_, nullptr, plan.relday));
      zlog("E1043 base:%s kind:%d day:%s due:%s qty:%g\n", zmd_td2str(g_, nullptr, base),
           g_.fsh2[row_].kodate_kind, zmd_td2str(g_, nullptr, day), zmd_td2str(g_, nullptr, due),
           qty);
    }
    if (qty <= kZeroQty) return 0;
    Trp1 buf;
    const int k = zfAddTrp1(g_, buf, plan.lot, tsh_, qty, due, bom_, -1, p, -1, useday);
    if (k >= 0 && level_ > 1) zlog("E1044 atrp1:%d\n", k);
    return k < 0 ? k : 0;
  }

  G& g_;
  const int level_;
  const int shm_, itm_, tsh_, bom_;
  int fsh_ = -1;        // the parent's supply-shop info at the shop
  int row_ = -1;        // its period row of the plan being exploded
  int offset_clm_ = 0;  // calendar of the offset
  double yield_ = 1;    // yield factor of the child's defect rate
};

// The BOM rows of the child at the shop: the shop's own when it has any.
int explode_bom_rows(G& g, int level, int ashm, int aitm, int itsh) {
  const bool own = g.shm[ashm].bm == 1;
  const int expected_shop = own ? ashm : -1;
  int left = g.bom.n;
  for (int b = own ? g.tsh[itsh].topoyabom : g.itm[aitm].topoyabom; b != -1;
       b = g.bom[b].nextparent) {
    if (!CHK_RANGE(0, 0, b, g.bom.n) || --left < 0) break;
    if (g.bom[b].ko != aitm) CHK(1, aitm, g.bom[b].ko, aitm);
    if (g.bom[b].shm != expected_shop) CHK(1, expected_shop, g.bom[b].shm, expected_shop);
    if (int rc = BomRowExplosion(g, level, ashm, aitm, itsh, b).run(); rc < 0) return rc;
  }
  return 0;
}

// The old items' use-up requirements at the shop, taken over by the new item.
int take_over_useup(G& g, int level, int ashm, int aitm, int itsh) {
  const bool own = g.shm[ashm].bm == 1;
  const int expected_shop = own ? ashm : -1;
  const Itm& item = g.itm[aitm];
  int left = g.ubm.n;
  for (int u = own ? g.tsh[itsh].topoldubm : item.topoldubm; u != -1; u = g.ubm[u].nextnew) {
    if (!CHK_RANGE(0, 0, u, g.ubm.n) || --left < 0) break;
    const Ubm& ubm = g.ubm[u];
    if (ubm.shm != expected_shop) CHK(1, expected_shop, ubm.shm, expected_shop);
    if (ubm.newitm != aitm) CHK(1, aitm, ubm.newitm, aitm);
    if (!CHK_RANGE(0, 0, ubm.olditm, g.itm.n)) continue;
    const Itm& old = g.itm[ubm.olditm];
    if (old.rnd_digits != item.rnd_digits) CHK(1, item.rnd_digits, old.rnd_digits, item.rnd_digits);
    if (old.rnd_kind != item.rnd_kind) CHK(1, item.rnd_kind, old.rnd_kind, item.rnd_kind);
    const int old_tsh = zfGetTsh(g, ubm.olditm, ashm, -1);
    if (old_tsh < 0) {
      CHK(0, 0, old_tsh, g.tsh.n);
      continue;
    }
    if (level > 1) zlog("E1045 aubm:%d old:%s atsh:%d\n", u, old.code, old_tsh);
    int steps = g.trp1.n;
    for (int r = g.tsh[old_tsh].trp1; r != -1; r = g.trp1[r].next) {
      if (!CHK_RANGE(0, 0, r, g.trp1.n) || --steps < 0) break;
      const Trp1 from = g.trp1[r];  // the table may move while it grows
      if (from.useup == 0) continue;
      const double qty = round_qty(item, ubm.inzu * from.useup);
      if (level > 1) zlog("E1046 atrp1:%d useup:%g qty:%g\n", r, from.useup, qty);
      if (qty <= kZeroQty) continue;
      Trp1 buf;
      const int k = zfAddTrp1(g, buf, from.lot, itsh, qty, from.due, -1, u, -1, r, from.useday);
      if (k < 0) return k;
    }
  }
  return 0;
}

int explode(G& g, int level, int nodtyp, int ashm, int aitm, int atsh) {
  const int itsh = zfuse_tsh(g, ashm, aitm, atsh);
  if (itsh < 0) return 0;
  const Itm& item = g.itm[aitm];
  if (item.rnd_digits < -10 || item.rnd_digits > 10) CHK(1, -10, item.rnd_digits, 10);
  if (level > 1) {
    zlog("E1040 nodtyp:%d atsh:%d bm:%d itm:%s shm:%s\n", nodtyp, itsh, g.shm[ashm].bm, item.code,
         g.shm[ashm].code);
  }
  int rc = explode_bom_rows(g, level, ashm, aitm, itsh);
  if (rc >= 0) rc = take_over_useup(g, level, ashm, aitm, itsh);
  if (level > 1) zlog("E1047 trp1.n:%d rc:%d\n", g.trp1.n, rc);
  return rc;
}

// The warehouse's production plans of the item as its requirements as a user.
int warehouse_requirements(G& g, int ashm, int aitm, int atsh) {
  if (!CHK_RANGE(0, 0, aitm, g.itm.n) || !CHK_RANGE(0, 0, ashm, g.shm.n)) return 0;
  const int itsh = zfGetTsh(g, aitm, ashm, atsh);
  const int ifsh = zfGetFsh(g, aitm, ashm, -1);
  if (ifsh < 0) {
    CHKB(0, 0, ifsh, g.fsh.n);
    return 0;
  }
  if (itsh < 0) {
    CHK(0, 0, itsh, g.tsh.n);
    return 0;
  }
  const Shm& shop = g.shm[ashm];
  int left = g.frp2.n;
  for (int p = g.fsh[ifsh].frp2; p != -1; p = g.frp2[p].next) {
    if (!CHK_RANGE(0, 0, p, g.frp2.n) || --left < 0) break;
    const Frp2 plan = g.frp2[p];
    if (plan.fsh != ifsh) CHK(1, ifsh, plan.fsh, ifsh);
    if (plan.stop) continue;
    if (plan.size <= 0) CHKF(0, kZeroQty, plan.size, 1e300);
    const int day = shop.kodate_sel != 0 && plan.fday <= plan.due ? plan.sday : plan.relday;
    CHK_RANGE(1, 0, day, g.endtd);
    Trp1 buf;
    const int k = zfAddTrp1(g, buf, plan.lot, itsh, plan.size, day, -1, -1, p, -1, plan.useday);
    if (k < 0) return k;
  }
  return 0;
}

}  // namespace

int zfSMUBMA1(G& g, int nodtyp, int ashm, int aitm, int atsh) {
  const int level = DBGFLAG[104];
  ZFU_ENTER(level, "zfSMUBMA1", nodtyp, ashm, aitm, atsh);
  const int rc = explode(g, level, nodtyp, ashm, aitm, atsh);
  ZF_EXIT(level, "zfSMUBMA1", rc);
  return rc;
}

int zfSWUBMA1(G& g, int nodtyp, int ashm, int aitm, int atsh) {
  const int level = DBGFLAG[133];
  ZFU_ENTER(level, "zfSWUBMA1", nodtyp, ashm, aitm, atsh);
  const int rc = warehouse_requirements(g, ashm, aitm, atsh);
  ZF_EXIT(level, "zfSWUBMA1", rc);
  return rc;
}
