// BOM.TXT: bill-of-material rows (g.bom), a child item and its quantity per
// unit of a parent item, for one shop or for every shop.
//
// A row with a shop needs the parent's supply-shop info and the child's
// use-shop info at that shop; it hangs from those two (children of the
// parent, parents of the child) and marks the shop as a BOM shop. A row
// without a shop hangs from the two items. A row with any counted error is
// dropped whole.
#include "zd/zdatard.h"
#include "zd/zdrdfiles.h"
#include "zd/zdrdsub.h"

namespace {

constexpr int kFields = 16;
constexpr const char* kCaption = "部品表";

// Columns 7 to 11: quantity per, child defect rate and time offset.
void read_quantities(G& g, char** f, Bom& b) {
  int v = 0;
  zdGetReal(g, f[6], &b.inzu, kZdMinQty, -1, "員数");
  zdGetReal(g, f[7], &b.kobadr, 0, 0, "子品目不良率");
  if (b.kobadr >= 100) {
    ZINERR(g, "zdatardbom 0040 (%s:%d) (%s)\n",
           "部品表ファイル(%s:%d)の子品目不良率(%s)が100％以上です\n", g.fpath.c_str(), g.lineno,
           f[7]);
  }
  zdGetInt(g, f[8], &v, 0, 1, 0, "手番ずらし種別");
  b.mv_typ = zdInt8(v);
  zdGetInt(g, f[9], &v, 0, 0, 0, "手番ずらし単位");
  b.mv_unit = zdInt8(v);
  zdGetInt(g, f[10], &b.mv_tim, -366, 366, 0, "手番ずらし時間");
}

// Columns 12 and 13; a period outside the horizon is only a warning.
void read_period(G& g, char** f, Bom& b) {
  switch (zdReadPeriod(g, f[11], f[12], &b.bgn, &b.end)) {
    case ZdPeriod::kOutside:
      ZMSG(g, "zdatardbom 0050 (%s:%d) (%s) (%s)\n",
           "部品表ファイル(%s:%d)の有効開始日(%s)有効終了日(%s)が共に計画範囲外です\n",
           g.fpath.c_str(), g.lineno, f[11], f[12]);
      break;
    case ZdPeriod::kUnreadable:  // a date given that is none: as wrong as a reversed period
    case ZdPeriod::kInverted:
      ZINERR(g, "zdatardbom 0060 (%s:%d) (%s) (%s) \n",
             "部品表ファイル(%s:%d)の有効開始日(%s)有効終了日(%s)が不正です\n", g.fpath.c_str(),
             g.lineno, f[11], f[12]);
      break;
    case ZdPeriod::kInside:
      break;
  }
}

// Puts an accepted row in front of its two chains.
void link_row(G& g, int ibom, int itsh, int ifsh) {
  Bom& b = g.bom[ibom];
  if (b.shm < 0) {
    b.nextchild = g.itm[b.oy].topkobom;
    b.nextparent = g.itm[b.ko].topoyabom;
    g.itm[b.oy].topkobom = ibom;
    g.itm[b.ko].topoyabom = ibom;
    return;
  }
  b.nextchild = g.fsh[ifsh].topbom;
  b.nextparent = g.tsh[itsh].topoyabom;
  g.fsh[ifsh].topbom = ibom;
  g.tsh[itsh].topoyabom = ibom;
  g.shm[b.shm].bm = 1;
}

}  // namespace

int zadBOM01(G& g, char** f) {
  const int nerr = g.nerr;
  Bom b;
  const bool has_shop = f[1][0] != '\0';
  // The two items are placed first, so that their buckets are fetched
  // together, and their shop infos are fetched while the quantities are read.
  const Chash3gSpot parent = chash3g_spot(g.h_itm, f[2], 0);
  const Chash3gSpot child = chash3g_spot(g.h_itm, f[4], 0);
  b.shm = has_shop ? chash3g_find(g.h_shm, f[1]) : -1;
  b.oy = chash3g_find_at(g.h_itm, parent);
  b.ko = chash3g_find_at(g.h_itm, child);
  if (b.shm >= 0) {
    zdFetchShopInfos(g, b.ko);
    zdFetchShopInfos(g, b.oy);
  }
  if (has_shop && b.shm < 0) {
    ZINERR(g, "zdatardbom 0010 (%s:%d) (%s)\n",
           "部品表ファイル(%s:%d)のショップコード(%s)がショップマスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[1]);
  }
  if (b.oy < 0) {
    ZINERR(g, "zdatardbom 0020 (%s:%d) (%s)\n",
           "部品表ファイル(%s:%d)の親品目コード(%s)が品目マスタに未登録です\n", g.fpath.c_str(),
           g.lineno, f[2]);
  }
  if (b.ko < 0) {
    ZINERR(g, "zdatardbom 0030 (%s:%d) (%s)\n",
           "部品表ファイル(%s:%d)の子品目コード(%s)が品目マスタに未登録です\n", g.fpath.c_str(),
           g.lineno, f[4]);
  }
  read_quantities(g, f, b);
  read_period(g, f, b);
  if (b.oy < 0 || b.ko < 0) return 0;

  int itsh = -1, ifsh = -1;
  if (b.shm >= 0) {
    itsh = zdGetTsh(g, b.ko, b.shm, kCaption, 0);
    if (itsh < 0) {
      ZINERR(g, "zdatardbom 0070 (%s:%d) (%s) (%s)\n",
             "部品表ファイル(%s:%d)のショップコード(%s)子品目(%s)の使用ショップ情報が未登録です\n",
             g.fpath.c_str(), g.lineno, f[1], f[4]);
    }
    ifsh = zdGetFsh(g, b.oy, b.shm, kCaption, 0);
    if (ifsh < 0) {
      ZINERR(g, "zdatardbom 0080 (%s:%d) (%s) (%s)\n",
             "部品表ファイル(%s:%d)のショップコード(%s)親品目(%s)の供給ショップ情報が未登録です\n",
             g.fpath.c_str(), g.lineno, f[1], f[2]);
    }
  }
  if (g.nerr != nerr) return 0;

  b.useup = 0;
  const int ibom = g.bom.push_back(b);
  if (ibom < 0) return ibom;
  link_row(g, ibom, itsh, ifsh);
  return ibom;
}

int zrdBOM01(G& g, const char* fname) {
  bool opened = false;
  const int rc = zdReadFile(g, fname, kFields, zadBOM01, &opened);
  if (!opened) {
    ZINERR(g, "zdatardbom 0090 (%s)\n", "必須の部品表ファイル(%s)が開けません\n", g.fpath.c_str());
    return 0;
  }
  return rc < 0 ? rc : g.bom.n;
}
