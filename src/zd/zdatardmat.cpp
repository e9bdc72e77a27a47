// MATOME.TXT: production lot-grouping rules per supply-shop info and validity
// period: the head g.fls of the supply-shop info and its period rules g.fls2.
//
// The first accepted row of a supply-shop info creates its head, which stays
// even when the row's base-date type then rejects it.
#include "zd/zdatard.h"
#include "zd/zdrdfiles.h"
#include "zd/zdrdsub.h"

namespace {

constexpr int kFields = 19;

// A new lot-grouping head of the supply-shop info.
int add_head(G& g, int ifsh) {
  Fls head;
  head.fsh = ifsh;
  const int ifls = g.fls.push_back(head);
  if (ifls >= 0) g.fsh[ifsh].fls = ifls;
  return ifls;
}

// Calendar of the grouping days: calendar days or the supply shop's calendar.
int day_calendar(const G& g, int kind, int shop) {
  if (kind == 0) return 0;
  if (kind == 1) return g.shm[shop].clm;
  CHK(1, 0, kind, 1);
  return -1;
}

}  // namespace

int zadMATOME01(G& g, char** f) {
  const int item = chash3g_find(g.h_itm, f[0]);
  const int shop = chash3g_find(g.h_shm, f[2]);
  if (item < 0) {
    ZINERR(g, "zdatardmat 0010 (%s:%d) (%s)\n",
           "製造ロットまとめファイル(%s:%d)の品目コード(%s)が品目マスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[0]);
  }
  if (shop < 0) {
    ZINERR(
        g, "zdatardmat 0020 (%s:%d) (%s)\n",
        "製造ロットまとめファイル(%s:%d)の供給元ショップコード(%s)がショップマスタに未登録です\n",
        g.fpath.c_str(), g.lineno, f[2]);
  }
  if (item < 0 || shop < 0) return 0;
  const int ifsh = zdGetFsh(g, item, shop, "製造ロットまとめ", 1);
  if (ifsh < 0) return 0;

  LotRule r;
  switch (zdReadPeriod(g, f[3], f[4], &r.bgn, &r.end)) {
    case ZdPeriod::kOutside:
      ZMSG(g, "zdatardmat 0030 (%s:%d) (%s) (%s)\n",
           "製造ロットまとめファイル(%s:%d)の有効開始日(%s)有効終了日(%s)が共に計画範囲外です\n",
           g.fpath.c_str(), g.lineno, f[3], f[4]);
      return 0;
    case ZdPeriod::kUnreadable:  // a date given that is none: as wrong as a reversed period
    case ZdPeriod::kInverted:
      ZINERR(g, "zdatardmat 0040 (%s:%d) (%s) (%s)\n",
             "製造ロットまとめファイル(%s:%d)の有効開始日(%s)有効終了日(%s)が不正です\n",
             g.fpath.c_str(), g.lineno, f[3], f[4]);
      return 0;
    case ZdPeriod::kInside:
      break;
  }

  int ifls = g.fsh[ifsh].fls;
  if (ifls >= 0 && !CHK_RANGE(0, 0, ifls, g.fls.n)) return 0;
  if (ifls < 0) ifls = add_head(g, ifsh);
  if (ifls < 0) return ifls;
  char** c = f + 5;
  const int kind = zdLotRuleHead(g, c, r, 1, 1);
  r.day_clm = day_calendar(g, kind, shop);
  const int base_typ = zdLotBaseType(c[5]);
  if (base_typ < 0) {
    ZINERR(
        g, "zdatardmat 0050 (%s:%d) (%s) (%s) (%s)\n",
        "製造ロットまとめファイル(%s:%d)の品目(%s)供給ショップ(%s)の基準日タイプ(%s)が不正です\n",
        g.fpath.c_str(), g.lineno, f[0], f[2], c[5]);
    return 0;
  }
  zdLotRuleTail(g, c, base_typ, r);
  r.head = ifls;
  r.next = g.fls[ifls].topfls2;
  const int ir = g.fls2.push_back(r);
  if (ir < 0) return ir;
  g.fls[ifls].topfls2 = ir;
  return ir;
}

int zrdMATOME01(G& g, const char* fname) {
  const int rc = zdReadFile(g, fname, kFields, zadMATOME01);
  return rc < 0 ? rc : g.fls.n;
}
