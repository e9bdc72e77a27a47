// Capacity master CAPACITY.TXT: one g.cpm record per capacity code (hash
// g.h_cpm) and one g.cap period per accepted row, with the regular and the
// overtime capacity per day. A code's periods are chained newest first (the
// load-time sort orders them by start day). The file is optional.
#include "zd/zdatard.h"
#include "zd/zdrdsub.h"

namespace {

constexpr int kFields = 8;

// The capacity code's record, registered when the code is new.
int find_or_add_code(G& g, const char* code) {
  if (int icpm = chash3g_find(g.h_cpm, code); icpm >= 0) return icpm;
  Cpm cpm;
  if (int rc = chash3g_add(g.h_cpm, code, 0, static_cast<uint32_t>(g.cpm.n), &cpm.code); rc != 0) {
    ZINERR(g, "zdatardcap 0010 (%s:%d) (%s)\n",
           "能力マスタファイル(%s:%d)の能力コード(%s)のハッシュ表登録エラー\n", g.fpath.c_str(),
           g.lineno, code);
    return rc < 0 ? rc : -1;
  }
  return g.cpm.push_back(cpm);
}

}  // namespace

int zadCAPACITY01(G& g, char** f) {
  if (!zdCodeFits(g, f[0], "能力コード")) return 0;
  const int icpm = find_or_add_code(g, f[0]);
  if (icpm < 0) return icpm;
  Cap cap;
  cap.cpm = icpm;
  switch (zdReadPeriod(g, f[3], f[4], &cap.bgn, &cap.end)) {
    case ZdPeriod::kOutside:
      // A warning: the row is left out, the input is not wrong.
      ZMSG(g, "zdatardcap 0030 (%s:%d) (%s) (%s) \n",
           "能力マスタファイル(%s:%d)の有効開始日(%s)有効終了日(%s)が共に計画範囲外です\n",
           g.fpath.c_str(), g.lineno, f[3], f[4]);
      return 0;
    case ZdPeriod::kUnreadable:  // a date given that is none: as wrong as a reversed period
    case ZdPeriod::kInverted:
      ZINERR(g, "zdatardcap 0020 (%s:%d) (%s) (%s)\n",
             "能力マスタファイル(%s:%d)の有効開始日(%s)有効終了日(%s)が不正です\n", g.fpath.c_str(),
             g.lineno, f[3], f[4]);
      return 0;
    case ZdPeriod::kInside:
      break;
  }
  zdGetReal(g, f[1], &cap.regular, 0, 0, "定時能力");
  zdGetReal(g, f[2], &cap.overtime, 0, 0, "残業能力");
  cap.next = g.cpm[icpm].topcap;
  const int icap = g.cap.push_back(cap);
  if (icap >= 0) g.cpm[icpm].topcap = icap;
  return icap;
}

int zrdCAPACITY01(G& g, const char* fname) {
  if (DBGFLAG[55]) {
    ZTRACE(kTraceIn);
    zlog("zrdCAPACITY01 fname(%s)\n", fname);
  }
  int rc = zdReadFile(g, fname, kFields, zadCAPACITY01);
  if (rc >= 0) rc = g.cpm.n;
  if (DBGFLAG[55]) {
    ZTRACE(kTraceOut);
    zlog("zrdCAPACITY01 rc(%d)\n", rc);
  }
  return rc;
}
