// SAFETY.TXT: safety stock per item and shop (g.saf), attached to the item's
// use-shop info at the shop, or, when it has none there, to its supply-shop
// info. A later row for the same item and shop takes the place of the earlier
// one; the earlier record stays in the table, unreferenced.
#include "zd/zdatard.h"
#include "zd/zdrdfiles.h"
#include "zd/zdrdsub.h"

namespace {

constexpr int kFields = 10;
constexpr const char* kCaption = "安全在庫";

// Calendar of the shift days: calendar days or the shop's working days.
int shift_calendar(const G& g, int kind, int shop) {
  if (kind == 0) return 0;
  if (kind == 1) return g.shm[shop].clm;
  CHK(1, 0, kind, 1);
  return -1;
}

}  // namespace

int zadSAFETY01(G& g, char** f) {
  Saf s;
  zdGetReal(g, f[4], &s.qty, 0, 0, "安全在庫量");
  if (s.qty < kZdMinQty) return 0;
  const int item = chash3g_find(g.h_itm, f[1]);
  const int shop = chash3g_find(g.h_shm, f[3]);
  if (item < 0) {
    ZINERR(g, "zdatardsaf 0010 (%s:%d) (%s)\n",
           "安全在庫ファイル(%s:%d)の品目コード(%s)が品目マスタに未登録です\n", g.fpath.c_str(),
           g.lineno, f[1]);
  }
  if (shop < 0) {
    ZINERR(g, "zdatardsaf 0020 (%s:%d) (%s)\n",
           "安全在庫ファイル(%s:%d)のショップコード(%s)がショップマスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[3]);
  }
  if (item < 0 || shop < 0) return 0;
  s.tsh = zdGetTsh(g, item, shop, kCaption, 0);
  if (s.tsh < 0) s.fsh = zdGetFsh(g, item, shop, kCaption, 0);
  if (s.tsh < 0 && s.fsh < 0) {
    ZINERR(g, "zdatardsaf 0030 (%s:%d) (%s)+ (%s)\n",
           "安全在庫ファイル(%s:%d)の品目コード(%s)+ショップコード(%s)"
           "が使用・供給ショップ情報のいずれにも未登録です\n",
           g.fpath.c_str(), g.lineno, f[1], f[3]);
    return 0;
  }

  int v = 0;
  zdGetInt(g, f[0], &v, 1, 2, -1, "安全在庫補充方式");
  if (v < 1 || v > 2) CHK(1, 1, v, 2);
  s.method = zdInt8(v);
  zdGetInt(g, f[5], &s.shiftdays, 0, g.endtd, 0, "補充MPSずらし日数");
  zdGetInt(g, f[6], &v, 0, 1, 0, "補充MPSずらし日数稼働日考慮種別");
  s.shift_kind = zdInt8(v);
  s.shift_clm = shift_calendar(g, v, shop);

  const int isaf = g.saf.push_back(s);
  if (isaf < 0) return isaf;
  if (s.tsh >= 0) {
    g.tsh[s.tsh].saf = isaf;
  } else {
    g.fsh[s.fsh].saf = isaf;
  }
  return isaf;
}

int zrdSAFETY01(G& g, const char* fname) {
  const int rc = zdReadFile(g, fname, kFields, zadSAFETY01);
  return rc < 0 ? rc : g.saf.n;
}
