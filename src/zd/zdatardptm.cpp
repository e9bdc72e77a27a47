// Item master PTM.TXT: one g.itm record per item code (hash g.h_itm), with
// its name, quantity rounding, ordering priority, lot-grouping flag, shelf
// life and attributes. The file is mandatory; the first row of a code wins.
#include "zd/zdatard.h"
#include "ze/lbuf.h"

namespace {
constexpr int kFields = 16;
}  // namespace

int zadPTM01(G& g, char** f) {
  const char* code = f[0];
  if (!zdCodeFits(g, code, "品目コード")) return 0;
  if (int iitm = chash3g_find(g.h_itm, code); iitm >= 0) {
    ZINERR(g, "zdatardptm 0010 (%s:%d) (%s)\n",
           "品目マスタファイル(%s:%d)の品目コード(%s)が重複しています\n", g.fpath.c_str(), g.lineno,
           code);
    return iitm;
  }
  Itm itm;
  if (int rc = chash3g_add(g.h_itm, code, 0, static_cast<uint32_t>(g.itm.n), &itm.code); rc != 0) {
    ZINERR(g, "zdatardptm 0020 (%s:%d) (%s)\n",
           "品目マスタファイル(%s:%d)の品目コード(%s)のハッシュ表登録エラー\n", g.fpath.c_str(),
           g.lineno, code);
    return rc < 0 ? rc : -1;
  }
  const char* name = lbuf_str(0, f[2]);
  itm.name = name != nullptr ? name : "";
  int v = 0;
  zdGetInt(g, f[3], &itm.rnd_digits, 0, 8, 0, "数量まるめ桁数");
  zdGetInt(g, f[4], &v, 0, 2, 0, "数量まるめ種別");
  itm.rnd_kind = zdInt8(v);
  zdGetInt(g, f[5], &itm.order, 0, 999999999, 0, "順序付け優先順位");
  zdGetInt(g, f[6], &v, 0, 1, 0, "ロットまとめ抑止無効フラグ");
  itm.lotfc_off = zdInt8(v);
  zdGetInt(g, f[7], &itm.shelf, 0, 366, 0, "使用期限日数");
  if (itm.shelf == 0) itm.shelf = g.endtd;
  static const char* const kAttr[5] = {"属性１", "属性２", "属性３", "属性４", "属性５"};
  for (int i = 0; i < 5; ++i) zdGetInt(g, f[8 + i], &itm.attr[i], 0, 999999999, 0, kAttr[i]);
  return g.itm.push_back(itm);
}

int zrdPTM01(G& g, const char* fname) {
  if (DBGFLAG[51]) {
    ZTRACE(kTraceIn);
    zlog("zrdPTM01 fname(%s)\n", fname);
  }
  bool opened = false;
  int rc = zdReadFile(g, fname, kFields, zadPTM01, &opened);
  if (!opened) {
    ZINERR(g, "zdatardptm 0030 (%s)\n", "必須の品目マスタファイル(%s)が開けません\n",
           g.fpath.c_str());
  }
  if (rc >= 0) rc = g.itm.n;
  if (DBGFLAG[51]) {
    ZTRACE(kTraceOut);
    zlog("zrdPTM01 rc(%d)\n", rc);
  }
  return rc;
}
