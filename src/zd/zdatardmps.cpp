// MPSPLAN.TXT: forecast production plans (g.pln), the master production
// schedule. Each plan hangs from the supply-shop info of its item at its
// shop; its number becomes a forecast entry of g.odm. The plan's day of use
// (useday) starts at its due day and is raised later by netting.
#include "zd/zdatard.h"
#include "zd/zdrdfiles.h"
#include "zd/zdrdsub.h"

namespace {

constexpr int kFields = 14;

}  // namespace

int zadMPSPLAN01(G& g, char** f) {
  double qty = 0, open = 0;
  zdOrderQty(g, f[5], f[6], &qty, &open);
  if (open < kZdMinQty) return 0;
  if (zdOrderFlag(g, f[10], "完了フラグ") == 1) return 0;

  if (!zdCodeFits(g, f[1], "製番")) return 0;
  const Chash3gSpot number = zdOdmSpot(g, f[1]);
  int iodm = zdOdmFind(g, number);
  const bool duplicate = iodm >= 0 && g.odm[iodm].kind > 0;
  if (duplicate) {
    ZINERR(g, "zdatardmps 0010 (%s:%d) (%s)\n",
           "見込み生産情報ファイル(%s:%d)の製番(%s)が重複しています\n", g.fpath.c_str(), g.lineno,
           f[1]);
  }
  const int item = chash3g_find(g.h_itm, f[2]);
  const int shop = chash3g_find(g.h_shm, f[4]);
  if (item < 0) {
    ZINERR(g, "zdatardmps 0020 (%s:%d) (%s)\n",
           "見込み生産情報ファイル(%s:%d)の品目コード(%s)が品目マスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[2]);
  }
  if (shop < 0) {
    ZINERR(g, "zdatardmps 0030 (%s:%d) (%s)\n",
           "見込み生産情報ファイル(%s:%d)のショップコード(%s)がショップマスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[4]);
  }
  if (duplicate || item < 0 || shop < 0) return 0;

  Pln p;
  p.fsh = zdGetFsh(g, item, shop, "見込み生産情報", 1);
  if (p.fsh < 0) return 0;
  if (zdFileDay(g, f[7], &p.due, -1) < 0) {
    ZINERR(g, "zdatardmps 0050 (%s:%d) (%s)\n",
           "見込み生産情報ファイル(%s:%d)の納期日(%s)が期間外です\n", g.fpath.c_str(), g.lineno,
           f[7]);
    return 0;
  }
  zdGetInt(g, f[8], &p.prio, 0, 9999999, 0, "優先順位");
  p.lotfc = zdInt8(zdOrderFlag(g, f[9], "ロットまとめ抑止フラグ"));

  // A number known from a FROMTOM.TXT order-number entry has its own supply master.
  const bool reserved = iodm >= 0;
  if (iodm < 0) {
    bool hash_failed = false;
    iodm = zdOdmAdd(g, number, &hash_failed);
    if (hash_failed) {
      ZINERR(g, "zdatardmps 0040 (%s:%d) (%s)\n",
             "見込み生産情報ファイル(%s:%d)の製番(%s)のハッシュ表登録エラー\n", g.fpath.c_str(),
             g.lineno, f[1]);
    }
    if (iodm < 0) return iodm;
  }
  Odm& odm = g.odm[iodm];
  odm.kind = kOdmPln;
  odm.pos = g.pln.n;
  odm.prio = p.prio;
  odm.nosup = reserved ? 1 : 0;

  p.odm = iodm;
  p.nosup = odm.nosup;
  p.qty = qty;
  p.inzu = open;
  p.rest = open;
  p.expiry = zdDayPlus(g, p.due, g.itm[item].shelf);
  p.useday = p.due;
  zdGetInt(g, f[0], &p.lineno, 0, 999999999, 1, "行番号");
  p.next = g.fsh[p.fsh].toppln;
  const int ipln = g.pln.push_back(p);
  if (ipln < 0) return ipln;
  g.fsh[p.fsh].toppln = ipln;
  return ipln;
}

int zrdMPSPLAN01(G& g, const char* fname) {
  const int rc = zdReadFile(g, fname, kFields, zadMPSPLAN01);
  return rc < 0 ? rc : g.pln.n;
}
