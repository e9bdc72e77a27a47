// ONH.TXT: on-hand stock (g.onh) of an item at a shop, attached to the
// item's use-shop info there, or, when it has none, to its supply-shop info.
// The quantity left after allocation starts at the full quantity.
#include "zd/zdatard.h"
#include "zd/zdrdfiles.h"
#include "zd/zdrdsub.h"
#include "ze/lbuf.h"

namespace {

constexpr int kFields = 10;
constexpr const char* kCaption = "初期在庫";

}  // namespace

int zadONH01(G& g, char** f) {
  Onh o;
  zdGetReal(g, f[5], &o.qty, 0, 0, "在庫量");
  if (o.qty < kZdMinQty) return 0;
  const int item = chash3g_find(g.h_itm, f[1]);
  zdFetchShopInfos(g, item);
  const int shop = chash3g_find(g.h_shm, f[3]);
  if (item < 0) {
    ZINERR(g, "zdatardonh 0010 (%s:%d) (%s)\n",
           "初期在庫ファイル(%s:%d)の品目コード(%s)が品目マスタに未登録です\n", g.fpath.c_str(),
           g.lineno, f[1]);
  }
  if (shop < 0) {
    ZINERR(g, "zdatardonh 0020 (%s:%d) (%s)\n",
           "初期在庫ファイル(%s:%d)のショップコード(%s)がショップマスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[3]);
  }
  if (item < 0 || shop < 0) return 0;
  o.tsh = zdGetTsh(g, item, shop, kCaption, 0);
  if (o.tsh < 0) o.fsh = zdGetFsh(g, item, shop, kCaption, 0);
  if (o.tsh < 0 && o.fsh < 0) {
    ZINERR(g, "zdatardonh 0030 (%s:%d) (%s)+ (%s)\n",
           "初期在庫ファイル(%s:%d)の品目コード(%s)+ショップコード(%s)"
           "が使用・供給ショップ情報のいずれにも未登録です\n",
           g.fpath.c_str(), g.lineno, f[1], f[3]);
    return 0;
  }
  // Stock that keeps beyond the horizon keeps through it; stock that expired
  // before it, or an expiry that cannot be read, is out of the plan.
  const int rc = zdFileDay(g, f[4], &o.expiry, g.endtd);
  if (rc == -2 && o.expiry > g.endtd) {
    o.expiry = g.endtd;
  } else if (rc < 0) {
    ZINERR(g, "zdatardonh 0040 (%s:%d) (%s)\n",
           "初期在庫ファイルファイル(%s:%d)の使用期限(%s)が期間外です\n", g.fpath.c_str(), g.lineno,
           f[4]);
    return 0;
  }

  o.text = lbuf_str(0, f[6]);
  if (o.text == nullptr) return -1;
  zdGetInt(g, f[0], &o.lineno, 0, 999999999, 1, "行番号");
  o.rest = o.qty;
  int* head = o.tsh >= 0 ? &g.tsh[o.tsh].toponh : &g.fsh[o.fsh].toponh;
  o.next = *head;
  const int ionh = g.onh.push_back(o);
  if (ionh < 0) return ionh;
  *head = ionh;
  return ionh;
}

int zrdONH01(G& g, const char* fname) {
  const int rc = zdReadFile(g, fname, kFields, zadONH01);
  return rc < 0 ? rc : g.onh.n;
}
