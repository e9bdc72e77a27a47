// GRPSHOP.TXT: shop members of groups (g.sgm), one per shop and group, each
// in front of its group's and its shop's chains. A group that allocates load
// by priority (負荷割付種別 0) needs the priority of every shop.
#include "zd/zdatard.h"
#include "zd/zdrdfiles.h"
#include "zd/zdrdsub.h"

namespace {

constexpr int kFields = 6;

}  // namespace

int zadGRPSHOP01(G& g, char** f) {
  const int shop = chash3g_find(g.h_shm, f[0]);
  const int group = chash3g_find(g.h_grm, f[1]);
  if (shop < 0) {
    ZINERR(
        g, "zdatardgrs 0010 (%s:%d) (%s)\n",
        "ショップグループマスタファイル(%s:%d)のショップコード(%s)がショップマスタに未登録です\n",
        g.fpath.c_str(), g.lineno, f[0]);
  }
  if (group < 0) {
    ZINERR(
        g, "zdatardgrs 0020 (%s:%d) (%s)\n",
        "ショップグループマスタファイル(%s:%d)のグループコード(%s)がグループマスタに未登録です\n",
        g.fpath.c_str(), g.lineno, f[1]);
  }
  if (shop < 0 || group < 0) return 0;
  if (zdFindSgm(g, shop, group) >= 0) {
    ZINERR(g, "zdatardgrs 0030 (%s:%d) (%s) (%s)\n",
           "ショップグループマスタファイル(%s:%d)のショップコード(%s)グループコード(%s)"
           "が重複しています\n",
           g.fpath.c_str(), g.lineno, f[0], f[1]);
    return 0;
  }
  int prio = 0;
  const int def = g.grm[group].loadkind == 0 ? -1 : 9999999;
  zdGetInt(g, f[2], &prio, 0, 9999999, def, "優先度");
  return zdAddSgm(g, shop, group, prio);
}

int zrdGRPSHOP01(G& g, const char* fname) {
  const int rc = zdReadFile(g, fname, kFields, zadGRPSHOP01);
  return rc < 0 ? rc : g.sgm.n;
}
