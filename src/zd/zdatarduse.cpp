// USEUPBOM.TXT: use-up pairs (g.ubm), an old item to be used up before its
// new item, for one shop or for every shop.
//
// A row with a shop hangs from the two items' use-shop infos at that shop, a
// row without a shop from the two items. The old item's rows hang from its
// "先頭の新品目ユースアップ部品表" (which names the new items), the new item's
// rows from its "先頭の旧品目ユースアップ部品表". Reading a row marks the BOM
// rows of the same scope whose child is the old item.
#include "zd/zdatard.h"
#include "zd/zdrdfiles.h"
#include "zd/zdrdsub.h"

namespace {

constexpr int kFields = 10;
constexpr const char* kCaption = "ユースアップ部品表";

// Marks every BOM row of the chain (parents of the old item) as consuming it.
void mark_useup(G& g, int ibom) {
  for (; ibom >= 0; ibom = g.bom[ibom].nextparent) {
    if (!CHK_RANGE(0, 0, ibom, g.bom.n)) break;
    g.bom[ibom].useup = 1;
  }
}

// A row at a shop: both items need a use-shop info there. Returns the row's
// index, 0 when rejected, or a negative code.
int add_at_shop(G& g, char** f, Ubm& u) {
  const int inew = zdGetTsh(g, u.newitm, u.shm, kCaption, 0);
  if (inew < 0) {
    ZINERR(g, "zdatarduse 0050 (%s:%d) (%s) (%s)\n",
           "ユースアップ部品表ファイル(%s:%d)のショップコード(%s)新品目(%s)"
           "の使用ショップ情報が未登録です\n",
           g.fpath.c_str(), g.lineno, f[0], f[1]);
  }
  const int iold = zdGetTsh(g, u.olditm, u.shm, kCaption, 0);
  if (iold < 0) {
    ZINERR(g, "zdatarduse 0060 (%s:%d) (%s) (%s)\n",
           "ユースアップ部品表ファイル(%s:%d)のショップコード(%s)旧品目(%s)"
           "の使用ショップ情報が未登録です\n",
           g.fpath.c_str(), g.lineno, f[0], f[3]);
  }
  if (inew < 0 || iold < 0) return 0;
  u.nextold = g.tsh[iold].topnewubm;
  u.nextnew = g.tsh[inew].topoldubm;
  const int iubm = g.ubm.push_back(u);
  if (iubm < 0) return iubm;
  g.tsh[iold].topnewubm = iubm;
  g.tsh[inew].topoldubm = iubm;
  mark_useup(g, g.tsh[iold].topoyabom);
  return iubm;
}

// A row for every shop hangs from the items themselves.
int add_for_every_shop(G& g, Ubm& u) {
  u.nextold = g.itm[u.olditm].topnewubm;
  u.nextnew = g.itm[u.newitm].topoldubm;
  const int iubm = g.ubm.push_back(u);
  if (iubm < 0) return iubm;
  g.itm[u.olditm].topnewubm = iubm;
  g.itm[u.newitm].topoldubm = iubm;
  mark_useup(g, g.itm[u.olditm].topoyabom);
  return iubm;
}

}  // namespace

int zadUSEUPBOM01(G& g, char** f) {
  Ubm u;
  const bool has_shop = f[0][0] != '\0';
  u.shm = has_shop ? chash3g_find(g.h_shm, f[0]) : -1;
  if (has_shop && u.shm < 0) {
    ZINERR(g, "zdatarduse 0010 (%s:%d) (%s)\n",
           "ユースアップ部品表ファイル(%s:%d)のショップコード(%s)がショップマスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[0]);
  } else if (u.shm >= 0 && g.shm[u.shm].kind != 1) {
    ZINERR(g, "zdatarduse 0020 (%s:%d) (%s)\n",
           "ユースアップ部品表ファイル(%s:%d)のショップコード(%s)"
           "には製造ショップしか指定できません。\n",
           g.fpath.c_str(), g.lineno, f[0]);
  }
  u.newitm = chash3g_find(g.h_itm, f[1]);
  u.olditm = chash3g_find(g.h_itm, f[3]);
  if (u.newitm < 0) {
    ZINERR(g, "zdatarduse 0030 (%s:%d) (%s)\n",
           "ユースアップ部品表ファイル(%s:%d)の新品目コード(%s)が品目マスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[1]);
  }
  if (u.olditm < 0) {
    ZINERR(g, "zdatarduse 0040 (%s:%d) (%s)\n",
           "ユースアップ部品表ファイル(%s:%d)の旧品目コード(%s)が品目マスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[3]);
  }
  if ((has_shop && u.shm < 0) || u.newitm < 0 || u.olditm < 0) return 0;

  int v = 0;
  zdGetReal(g, f[5], &u.inzu, kZdMinQty, -1, "員数");
  zdGetInt(g, f[6], &v, 0, 0, 0, "旧品目手配種別");
  u.oldkind = zdInt8(v);
  return has_shop ? add_at_shop(g, f, u) : add_for_every_shop(g, u);
}

int zrdUSEUPBOM01(G& g, const char* fname) {
  const int rc = zdReadFile(g, fname, kFields, zadUSEUPBOM01);
  return rc < 0 ? rc : g.ubm.n;
}
