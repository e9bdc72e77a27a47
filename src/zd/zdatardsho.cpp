// Shop master SHOPM.TXT: one g.shm record per shop code (hash g.h_shm) with
// its kind, calendar, capacity code, leveling kind, organisation and the
// organisation's fiscal-year end and period count. A row with any error in
// its codes or its kind is rejected whole; the first row of a code wins. Every
// shop of an organisation is put in front of the organisation's shop chain.
// The file is mandatory.
#include "zd/zdatard.h"
#include "ze/lbuf.h"

namespace {

constexpr int kFields = 16;

// The calendar of column 4: its code, or the default calendar when empty.
int shop_calendar(G& g, const char* code) {
  if (code[0] == '\0') {
    if (g.defclm < 0) {
      ZINERR(g, "zdatardsho 0020 (%s:%d)\n",
             "ショップマスタファイル(%s:%d)のデフォルトカレンダコードが未登録です\n",
             g.fpath.c_str(), g.lineno);
    }
    return g.defclm;
  }
  const int iclm = chash3g_find(g.h_clm, code);
  if (iclm < 0) {
    ZINERR(g, "zdatardsho 0030 (%s:%d) (%s)\n",
           "ショップマスタファイル(%s:%d)のカレンダコード(%s)が未登録です\n", g.fpath.c_str(),
           g.lineno, code);
  }
  return iclm;
}

int shop_capacity(G& g, const char* code) {
  if (code[0] == '\0') return -1;
  const int icpm = chash3g_find(g.h_cpm, code);
  if (icpm < 0) {
    ZINERR(g, "zdatardsho 0040 (%s:%d) (%s)\n",
           "ショップマスタファイル(%s:%d)の能力コード(%s)が未登録です\n", g.fpath.c_str(), g.lineno,
           code);
  }
  return icpm;
}

int shop_organisation(G& g, const char* code) {
  if (code[0] == '\0') return -1;
  const int iorg = chash3g_find(g.h_org, code);
  if (iorg < 0) {
    ZINERR(g, "zdatardsho 0050 (%s:%d) (%s)\n",
           "ショップマスタファイル(%s:%d)の組織コード(%s)が未登録です\n", g.fpath.c_str(), g.lineno,
           code);
  }
  return iorg;
}

// Columns 6 and 8 to 13.
void shop_values(G& g, char** f, Shm& shm) {
  int v = 0;
  zdGetInt(g, f[5], &v, 0, 2, 0, "山崩し種別");
  shm.kuzusi = zdInt8(v);
  zdGetInt(g, f[7], &shm.nofwd, 0, g.endtd, 0, "前倒し禁止日数");
  v = 1;
  zdGetInt(g, f[8], &v, 0, 2, 1, "割込み可能種別");
  shm.interrupt = zdInt8(v);
  v = 0;
  zdGetInt(g, f[9], &v, 0, 1, 0, "子品目要求日選択種別");
  shm.kodate_sel = zdInt8(v);
  static const char* const kAttr[3] = {"属性１", "属性２", "属性３"};
  for (int i = 0; i < 3; ++i) zdGetInt(g, f[10 + i], &shm.attr[i], 0, 999999999, 0, kAttr[i]);
}

}  // namespace

int zadSHOPM01(G& g, char** f) {
  const int nerr0 = g.nerr;
  const char* code = f[0];
  if (chash3g_find(g.h_shm, code) >= 0) {
    ZINERR(g, "zdatardsho 0010 (%s:%d) (%s)\n",
           "ショップマスタファイル(%s:%d)のショップコード(%s)が重複しています\n", g.fpath.c_str(),
           g.lineno, code);
  }
  const bool fits = zdCodeFits(g, code, "ショップコード");
  Shm shm;
  shm.clm = shop_calendar(g, f[3]);
  shm.cpm = shop_capacity(g, f[4]);
  const int iorg = shop_organisation(g, f[6]);
  int kind = 0;
  zdGetInt(g, f[2], &kind, 1, 3, -1, "ショップ区分");
  shm.kind = zdInt8(kind);
  if (!fits || g.nerr > nerr0) return 0;  // rejected: its errors are reported

  if (int rc = chash3g_add(g.h_shm, code, 0, static_cast<uint32_t>(g.shm.n), &shm.code); rc != 0) {
    ZINERR(g, "zdatardsho 0060 (%s:%d) (%s)\n",
           "ショップマスタファイル(%s:%d)のショップコード(%s)のハッシュ表登録エラー\n",
           g.fpath.c_str(), g.lineno, code);
    return rc < 0 ? rc : -1;
  }
  const char* name = lbuf_str(0, f[1]);
  shm.name = name != nullptr ? name : "";
  shop_values(g, f, shm);
  if (iorg >= 0) {
    const Org& org = g.org[iorg];
    shm.yearend = org.yearend;
    shm.seasons = org.seasons;
    shm.orgkind = org.kind;
    shm.nextorg = org.topshm;
  } else {
    shm.yearend = g.sys.yearend;
    shm.seasons = g.sys.seasons;
    shm.orgkind = 1;
    shm.nextorg = -1;
  }
  shm.bm = 0;
  const int ishm = g.shm.push_back(shm);
  if (ishm >= 0 && iorg >= 0) g.org[iorg].topshm = ishm;
  return ishm;
}

int zrdSHOPM01(G& g, const char* fname) {
  if (DBGFLAG[53]) {
    ZTRACE(kTraceIn);
    zlog("zrdSHOPM01 fname(%s)\n", fname);
  }
  bool opened = false;
  int rc = zdReadFile(g, fname, kFields, zadSHOPM01, &opened);
  if (!opened) {
    ZINERR(g, "zdatardsho 0070 (%s)\n", "必須のショップマスタファイル(%s)が開けません\n",
           g.fpath.c_str());
  }
  if (rc >= 0) rc = g.shm.n;
  if (DBGFLAG[53]) {
    ZTRACE(kTraceOut);
    zlog("zrdSHOPM01 rc(%d)\n", rc);
  }
  return rc;
}
