// GRPITEM.TXT: item members of groups (g.igm), one per item and group, each
// in front of its group's and its item's chains.
#include "zd/zdatard.h"
#include "zd/zdrdfiles.h"
#include "zd/zdrdsub.h"

namespace {

constexpr int kFields = 7;

}  // namespace

int zadGRPITEM01(G& g, char** f) {
  const int item = chash3g_find(g.h_itm, f[0]);
  const int group = chash3g_find(g.h_grm, f[2]);
  if (item < 0) {
    ZINERR(g, "zdatardgri 0010 (%s:%d) (%s)\n",
           "品目グループマスタファイル(%s:%d)の品目コード(%s)が品目マスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[0]);
  }
  if (group < 0) {
    ZINERR(g, "zdatardgri 0020 (%s:%d) (%s)\n",
           "品目グループマスタファイル(%s:%d)のグループコード(%s)がグループマスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[2]);
  }
  // Both codes are checked before leaving, so a row with two unknown codes gets two messages.
  if (item < 0 || group < 0) return 0;
  // The first row of a pair keeps its priority. A member already created by zadGRPDTL01 also
  // counts as a duplicate here, so GRPITEM.TXT must be read before GRPDTL.TXT for its priorities
  // to take effect.
  if (zdFindIgm(g, item, group) >= 0) {
    ZINERR(g, "zdatardgri 0030 (%s:%d) (%s) (%s)\n",
           "品目グループマスタファイル(%s:%d)の品目コード(%s)グループコード(%s)が重複しています\n",
           g.fpath.c_str(), g.lineno, f[0], f[2]);
    return 0;
  }
  int prio = 0;
  // The default 9999999 matches the lowest priority that zadGRPDTL01 gives.
  zdGetInt(g, f[3], &prio, 0, 9999999, 9999999, "優先度");
  return zdAddIgm(g, item, group, prio);
}

int zrdGRPITEM01(G& g, const char* fname) {
  const int rc = zdReadFile(g, fname, kFields, zadGRPITEM01);
  // Counts the members held, so rejected rows are not included.
  return rc < 0 ? rc : g.igm.n;
}
