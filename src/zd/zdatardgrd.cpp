// GRPDTL.TXT: item-shop members of groups (g.isg), one per item, shop and
// group. Each hangs from the item's member of the group and from the shop's
// member of the group; a member that GRPITEM.TXT or GRPSHOP.TXT did not give
// is created here with the lowest priority.
#include "zd/zdatard.h"
#include "zd/zdrdfiles.h"
#include "zd/zdrdsub.h"

namespace {

constexpr int kFields = 8;
constexpr int kLowestPrio = 9999999;

// True when the item group already holds an item-shop member at the shop.
bool has_shop(const G& g, int igm, int shop) {
  for (int i = g.igm[igm].topisg; i >= 0; i = g.isg[i].nextigm) {
    if (!CHK_RANGE(0, 0, i, g.isg.n)) break;
    if (g.isg[i].shm == shop) return true;
  }
  return false;
}

}  // namespace

int zadGRPDTL01(G& g, char** f) {
  const int item = chash3g_find(g.h_itm, f[0]);
  const int shop = chash3g_find(g.h_shm, f[2]);
  const int group = chash3g_find(g.h_grm, f[3]);
  if (item < 0) {
    ZINERR(g, "zdatardgrd 0010 (%s:%d) (%s)\n",
           "品目ショップグループファイル(%s:%d)の品目コード(%s)が品目マスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[0]);
  }
  if (shop < 0) {
    ZINERR(g, "zdatardgrd 0020 (%s:%d) (%s)\n",
           "品目ショップグループファイル(%s:%d)のショップコード(%s)がショップマスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[2]);
  }
  if (group < 0) {
    ZINERR(g, "zdatardgrd 0030 (%s:%d) (%s)\n",
           "品目ショップグループファイル(%s:%d)のグループコード(%s)がグループマスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[3]);
  }
  if (item < 0 || shop < 0 || group < 0) return 0;

  int igm = zdFindIgm(g, item, group);
  if (igm >= 0 && has_shop(g, igm, shop)) {
    ZINERR(g, "zdatardgrd 0040 (%s:%d) (%s) (%s) (%s)\n",
           "品目ショップグループファイル(%s:%d)の品目コード(%s)ショップコード(%s)グループコード(%s)"
           "が重複しています\n",
           g.fpath.c_str(), g.lineno, f[0], f[2], f[3]);
    return 0;
  }
  if (igm < 0) igm = zdAddIgm(g, item, group, kLowestPrio);
  if (igm < 0) return igm;
  // Every item-shop member sits in both its item group and its shop group, so
  // the item group's walk above also proves that the shop group holds no
  // member of this item.
  int sgm = zdFindSgm(g, shop, group);
  if (sgm < 0) sgm = zdAddSgm(g, shop, group, kLowestPrio);
  if (sgm < 0) return sgm;

  Isg m;
  m.itm = item;
  m.shm = shop;
  m.grm = group;
  m.igm = igm;
  m.sgm = sgm;
  zdGetInt(g, f[4], &m.prio, 0, 9999999, -1, "優先度");
  m.nextigm = g.igm[igm].topisg;
  m.nextsgm = g.sgm[sgm].topisg;
  const int i = g.isg.push_back(m);
  if (i < 0) return i;
  g.igm[igm].topisg = i;
  g.sgm[sgm].topisg = i;
  return i;
}

int zrdGRPDTL01(G& g, const char* fname) {
  const int rc = zdReadFile(g, fname, kFields, zadGRPDTL01);
  return rc < 0 ? rc : g.isg.n;
}
