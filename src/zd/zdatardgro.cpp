// GROUPM.TXT: group masters (g.grm, hash index g.h_grm) with their kind, load
// allocation kind and leveling kind. The first row of a group code wins.
#include "zd/zdatard.h"
#include "zd/zdrdfiles.h"
#include "zd/zdrdsub.h"

namespace {

constexpr int kFields = 7;

int8_t read_kind(G& g, const char* text, int maximum, const char* caption) {
  int v = 0;
  zdGetInt(g, text, &v, 0, maximum, 0, caption);
  return zdInt8(v);
}

}  // namespace

int zadGROUPM01(G& g, char** f) {
  if (!zdCodeFits(g, f[0], "グループコード")) return 0;
  const int existing = chash3g_find(g.h_grm, f[0]);
  if (existing >= 0) {
    ZINERR(g, "zdatardgro 0010 (%s:%d) (%s)\n",
           "グループマスタファイル(%s:%d)のグループコード(%s)が重複しています\n", g.fpath.c_str(),
           g.lineno, f[0]);
    return existing;
  }
  Grm grm;
  const int rc = chash3g_add(g.h_grm, f[0], 0, static_cast<uint32_t>(g.grm.n), &grm.code);
  if (rc < 0) {
    ZINERR(g, "zdatardgro 0020 (%s:%d) (%s)\n",
           "グループマスタファイル(%s:%d)のグループコード(%s)のハッシュ表登録エラー\n",
           g.fpath.c_str(), g.lineno, f[0]);
    return rc;
  }
  grm.kind = read_kind(g, f[1], 9, "グループ種別");
  grm.loadkind = read_kind(g, f[2], 1, "負荷割付種別");
  grm.kuzusi = read_kind(g, f[3], 1, "山崩し種別");
  return g.grm.push_back(grm);
}

int zrdGROUPM01(G& g, const char* fname) {
  const int rc = zdReadFile(g, fname, kFields, zadGROUPM01);
  return rc < 0 ? rc : g.grm.n;
}
