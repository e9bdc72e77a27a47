// REVORDER.TXT: customer orders (g.rod), the end demand of the plan. Each
// order hangs from the supply-shop info of its item at its shop, and its order
// number becomes a customer-order entry of g.odm.
#include "zd/zdatard.h"
#include "zd/zdrdfiles.h"
#include "zd/zdrdsub.h"

namespace {

constexpr int kFields = 14;

}  // namespace

int zadREVORDER01(G& g, char** f) {
  // The row's three codes are placed in their indexes first: their buckets
  // are fetched together while the quantities are read.
  const Chash3gSpot number = zdOdmSpot(g, f[1]);
  const Chash3gSpot item_code = chash3g_spot(g.h_itm, f[2], 0);
  const Chash3gSpot shop_code = chash3g_spot(g.h_shm, f[4], 0);
  double qty = 0, open = 0;
  zdOrderQty(g, f[5], f[6], &qty, &open);
  if (open < kZdMinQty) return 0;
  if (zdOrderFlag(g, f[10], "完了フラグ") == 1) return 0;
  if (!zdCodeFits(g, f[1], "受注オーダNo")) return 0;

  int iodm = zdOdmFind(g, number);
  const bool duplicate = iodm >= 0 && g.odm[iodm].kind > 0;
  if (duplicate) {
    ZINERR(g, "zdatardrev 0010 (%s:%d) .(%s)\n",
           "受注オーダ情報ファイル(%s:%d)の受注オーダNo.(%s)が重複しています\n", g.fpath.c_str(),
           g.lineno, f[1]);
  }
  const int item = chash3g_find_at(g.h_itm, item_code);
  const int shop = chash3g_find_at(g.h_shm, shop_code);
  if (item < 0) {
    ZINERR(g, "zdatardrev 0020 (%s:%d) (%s)\n",
           "受注オーダ情報ファイル(%s:%d)の品目コード(%s)が品目マスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[2]);
  }
  if (shop < 0) {
    ZINERR(g, "zdatardrev 0030 (%s:%d) (%s)\n",
           "受注オーダ情報ファイル(%s:%d)のショップコード(%s)がショップマスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[4]);
  }
  if (duplicate || item < 0 || shop < 0) return 0;

  Rod r;
  r.fsh = zdGetFsh(g, item, shop, "受注オーダ情報", 1);
  if (r.fsh < 0) return 0;
  if (zdFileDay(g, f[7], &r.due, -1) < 0) {
    ZINERR(g, "zdatardrev 0050 (%s:%d) (%s)\n",
           "受注オーダ情報ファイル(%s:%d)の納期日(%s)が期間外です\n", g.fpath.c_str(), g.lineno,
           f[7]);
    return 0;
  }
  zdGetInt(g, f[8], &r.prio, 0, 9999999, 0, "優先順位");
  r.lotfc = zdInt8(zdOrderFlag(g, f[9], "ロットまとめ抑止フラグ"));

  // A number known from a FROMTOM.TXT order-number entry has its own supply master.
  const bool reserved = iodm >= 0;
  if (iodm < 0) {
    bool hash_failed = false;
    iodm = zdOdmAdd(g, number, &hash_failed);
    if (hash_failed) {
      ZINERR(g, "zdatardrev 0040 (%s:%d) (%s)\n",
             "受注オーダファイル(%s:%d)の受注オーダNo(%s)のハッシュ表登録エラー\n", g.fpath.c_str(),
             g.lineno, f[1]);
    }
    if (iodm < 0) return iodm;
  }
  Odm& odm = g.odm[iodm];
  odm.kind = kOdmRod;
  odm.pos = g.rod.n;
  odm.prio = r.prio;
  odm.nosup = reserved ? 1 : 0;

  r.odm = iodm;
  r.nosup = odm.nosup;
  r.qty = qty;
  r.inzu = open;
  zdGetInt(g, f[0], &r.lineno, 0, 999999999, 1, "行番号");
  r.next = g.fsh[r.fsh].toprod;
  const int irod = g.rod.push_back(r);
  if (irod < 0) return irod;
  g.fsh[r.fsh].toprod = irod;
  return irod;
}

int zrdREVORDER01(G& g, const char* fname) {
  const int rc = zdReadFile(g, fname, kFields, zadREVORDER01);
  return rc < 0 ? rc : g.rod.n;
}
