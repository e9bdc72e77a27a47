// FRSHOP.TXT: the supply-shop info of an item at a shop that makes, buys or
// stocks it (g.fsh) and its validity periods (g.fsh2) with lead times, defect
// rate, phantom flag and the other production data.
//
// A supply-shop info is created by the first row of its item and shop and
// hangs in front of the item's and the shop's chains; every row adds one
// period in front of the info's period chain. The row whose period holds the
// base day gives the info its priority and day-splitting flag.
#include "zd/zdatard.h"
#include "zd/zdrdfiles.h"
#include "zd/zdrdsub.h"
#include "ze/zinfoidx.h"

namespace {

constexpr int kFields = 23;

// The supply-shop info of (item, shop); a new one goes in front of the item's
// and the shop's chains. Returns its index or a negative code.
int find_or_add_fsh(G& g, int item, int shop) {
  int ifsh = zdGetFsh(g, item, shop, "供給元ショップ情報", 0);
  if (ifsh >= 0) return ifsh;
  Fsh fsh;
  fsh.itm = item;
  fsh.shm = shop;
  fsh.nextitm = g.itm[item].topfsh;
  fsh.nextshm = g.shm[shop].topfsh;
  ifsh = g.fsh.push_back(fsh);
  if (ifsh < 0) return ifsh;
  g.itm[item].topfsh = ifsh;
  g.shm[shop].topfsh = ifsh;
  zixAddFsh(g, ifsh);
  return ifsh;
}

// Calendar of the standard lead time: calendar days or the supply shop's calendar.
int lead_time_calendar(const G& g, int kind, int shop) {
  if (kind == 0) return 0;
  if (kind == 1) return g.shm[shop].clm;
  CHK(1, 0, kind, 1);
  return -1;
}

// Columns 6 to 16: phantom flag, defect rate, lead times and work data.
void read_production_terms(G& g, char** f, int shop, Fsh2& p) {
  int v = 0;
  zdGetInt(g, f[5], &v, 0, 100, 0, "ファントム品目識別フラグ");
  p.fant = zdInt8(v);
  zdGetReal(g, f[6], &p.badr, 0, 0, "不良率");
  if (p.badr >= 100) {
    ZINERR(g, "zdatardfrs 0050 (%s:%d) (%s)\n",
           "供給元ショップ情報ファイル(%s:%d)の不良率(%s)が100%% 以上です\n", g.fpath.c_str(),
           g.lineno, f[6]);
  }
  zdGetReal(g, f[7], &p.stdlt, 0, 0, "標準LT");
  zdGetReal(g, f[8], &p.varlt, 0, 0, "変動LT");
  zdGetInt(g, f[9], &v, 0, 1, 1, "標準LT種別");
  p.lt_kind = zdInt8(v);
  p.lt_clm = lead_time_calendar(g, v, shop);
  zdGetInt(g, f[10], &v, 0, 2, 1, "子品目要求日種別");
  p.kodate_kind = zdInt8(v);
  zdGetInt(g, f[11], &v, 0, 3, 0, "まるめ種別");
  p.lt_rnd = zdInt8(v);
  zdGetReal(g, f[12], &p.stdwork, 0, 0, "標準作業時間");
  zdGetReal(g, f[13], &p.cycle, 0, 0, "サイクルタイム");
  zdGetReal(g, f[14], &p.unit, kZdMinQty, 1, "単位個数");
  zdGetInt(g, f[15], &p.fwddays, 0, g.endtd, 0, "前倒し可能日数");
}

}  // namespace

int zadFRSHOP01(G& g, char** f) {
  const int item = chash3g_find(g.h_itm, f[0]);
  const int shop = chash3g_find(g.h_shm, f[2]);
  if (item < 0) {
    ZINERR(g, "zdatardfrs 0010 (%s:%d) (%s)\n",
           "供給元ショップ情報ファイル(%s:%d)の品目コード(%s)が品目マスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[0]);
  }
  if (shop < 0) {
    ZINERR(g, "zdatardfrs 0020 (%s:%d) (%s)\n",
           "供給元ショップ情報ファイル(%s:%d)のショップコード(%s)がショップマスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[2]);
  }
  if (item < 0 || shop < 0) return 0;

  Fsh2 p;
  const ZdPeriod period = zdReadPeriod(g, f[3], f[4], &p.bgn, &p.end);
  if (period == ZdPeriod::kUnreadable) {
    // Rejected before its info is made: the period would stand for the whole horizon.
    ZINERR(
        g, "zdatardfrs 0070 (%s:%d) (%s) (%s)\n",
        "供給元ショップ情報ファイル(%s:%d)の有効開始日(%s)有効終了日(%s)が日付として読めません\n",
        g.fpath.c_str(), g.lineno, f[3], f[4]);
    return 0;
  }
  const int ifsh = find_or_add_fsh(g, item, shop);
  if (ifsh < 0) return ifsh;
  p.fsh = ifsh;
  switch (period) {
    case ZdPeriod::kUnreadable:
      break;
    case ZdPeriod::kOutside:
      ZMSG(g, "zdatardfrs 0030 (%s:%d) (%s) (%s)\n",
           "供給元ショップ情報ファイル(%s:%d)の有効開始日(%s)有効終了日(%s)が共に計画範囲外です\n",
           g.fpath.c_str(), g.lineno, f[3], f[4]);
      break;
    case ZdPeriod::kInverted:
      ZINERR(g, "zdatardfrs 0040 (%s:%d) (%s) (%s)\n",
             "供給元ショップ情報ファイル(%s:%d)の有効開始日(%s)有効終了日(%s)が不正です\n",
             g.fpath.c_str(), g.lineno, f[3], f[4]);
      break;
    case ZdPeriod::kInside:
      break;
  }

  int daysplit = 0, prio = 0;
  zdGetInt(g, f[16], &daysplit, 0, 1, 0, "日またがりロット分割指定フラグ");
  zdGetInt(g, f[17], &prio, 0, 999999999, 0, "優先順位");
  if (p.bgn <= g.today && g.today <= p.end) {
    g.fsh[ifsh].daysplit = zdInt8(daysplit);
    g.fsh[ifsh].prio = prio;
  }

  read_production_terms(g, f, shop, p);
  int inout = 0;
  zdGetInt(g, f[18], &inout, 0, 2, 0, "入/出オンリー種別");
  p.inout = zdInt8(g.shm[shop].kind == 2 ? inout : 0);

  p.next = g.fsh[ifsh].topfsh2;
  const int ip = g.fsh2.push_back(p);
  if (ip < 0) return ip;
  g.fsh[ifsh].topfsh2 = ip;
  return ip;
}

int zrdFRSHOP01(G& g, const char* fname) {
  bool opened = false;
  const int rc = zdReadFile(g, fname, kFields, zadFRSHOP01, &opened);
  if (!opened) {
    ZINERR(g, "zdatardfrs 0060 (%s)\n", "必須の供給元ショップ情報ファイル(%s)が開けません\n",
           g.fpath.c_str());
    return 0;
  }
  return rc < 0 ? rc : g.fsh.n;
}
