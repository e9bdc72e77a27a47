// Organisation master SOSIKIM.TXT: one g.org record per organisation code
// (hash g.h_org) with its fiscal-year end, period count and kind, which the
// shops of the organisation take over. The file is optional.
#include "zd/zdatard.h"
#include "ze/lbuf.h"

namespace {
constexpr int kFields = 8;
}  // namespace

int zadSOSIKIM01(G& g, char** f) {
  const char* code = f[0];
  if (!zdCodeFits(g, code, "組織コード")) return 0;
  if (int iorg = chash3g_find(g.h_org, code); iorg >= 0) {
    ZINERR(g, "zdatardsos 0010 (%s:%d) (%s)\n",
           "組織マスタファイル(%s:%d)の組織コード(%s)が重複しています\n", g.fpath.c_str(), g.lineno,
           code);
    return iorg;
  }
  Org org;
  if (int rc = chash3g_add(g.h_org, code, 0, static_cast<uint32_t>(g.org.n), &org.code); rc != 0) {
    ZINERR(g, "zdatardsos 0020 (%s:%d) (%s)\n",
           "組織マスタファイル(%s:%d)の組織コード(%s)のハッシュ表登録エラー\n", g.fpath.c_str(),
           g.lineno, code);
    return rc < 0 ? rc : -1;
  }
  const char* name = lbuf_str(0, f[1]);
  org.name = name != nullptr ? name : "";
  zdGetInt(g, f[2], &org.yearend, 101, 1231, g.sys.yearend, "年度末日付");
  zdGetInt(g, f[3], &org.seasons, 1, 12, g.sys.seasons, "期末回数");
  int kind = 1;
  zdGetInt(g, f[4], &kind, 1, 2, 1, "組織種別");
  org.kind = zdInt8(kind);
  return g.org.push_back(org);
}

int zrdSOSIKIM01(G& g, const char* fname) {
  if (DBGFLAG[52]) {
    ZTRACE(kTraceIn);
    zlog("zrdSOSIKIM01 fname(%s)\n", fname);
  }
  int rc = zdReadFile(g, fname, kFields, zadSOSIKIM01);
  if (rc >= 0) rc = g.org.n;
  if (DBGFLAG[52]) {
    ZTRACE(kTraceOut);
    zlog("zrdSOSIKIM01 rc(%d)\n", rc);
  }
  return rc;
}
