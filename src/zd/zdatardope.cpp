// OPENODER.TXT: open production orders (g.opo). Each order hangs from the
// supply-shop info of its item at its shop; its number becomes an
// open-order entry of g.odm.
//
// The days of an order must follow one another: earliest start (着可日) not
// after the due day, planned start (着手予定日) not after the planned finish
// (工完予定日), the pull-forward day (前倒し可能日) not after the earliest
// start. Days left empty are derived from the others; an empty pull-forward
// day goes back the period's 前倒し可能日数 working days from the earliest
// start. The order's day of use (useday) starts at its due day. A day given
// that is outside the horizon, or is no date, rejects the order with a report
// naming its column, so that the planner can correct it or widen PASTDAYS.
#include "zd/zdatard.h"
#include "zd/zdrdfiles.h"
#include "zd/zdrdsub.h"
#include "ze/zcalend.h"

namespace {

constexpr int kFields = 18;

// The column text of a day, or the derived day's date when the column is empty.
const char* day_text(G& g, const char* text, int td) {
  return text[0] != '\0' ? text : zmd_td2str(g, nullptr, td);
}

// The day reached by going back the 前倒し可能日数 of the supply-shop period
// that holds relday, in working days of the supply shop's calendar.
int pull_forward_day(G& g, int ifsh, int relday) {
  const Fsh& fsh = g.fsh[ifsh];
  for (int ip = fsh.topfsh2; ip >= 0; ip = g.fsh2[ip].next) {
    if (!CHK_RANGE(0, 0, ip, g.fsh2.n)) break;
    const Fsh2& p = g.fsh2[ip];
    if (p.bgn <= relday && relday <= p.end) {
      const int days = p.fwddays < 0 ? 0 : (p.fwddays > g.endtd ? g.endtd : p.fwddays);
      return zmd_wdadd(g, g.shm[fsh.shm].clm, relday, -days);
    }
  }
  CHK(1, 0, relday, -1);
  return relday;
}

// Columns 8 to 13: the days of the order. Returns false for a rejected row.
bool read_days(G& g, char** f, Opo& o) {
  const char* p = g.fpath.c_str();
  const int l = g.lineno;
  if (zdFileDay(g, f[7], &o.due, -1) < 0) {
    ZINERR(g, "zdatardope 0040 (%s:%d) (%s)\n",
           "製造オーダ情報ファイル(%s:%d)の納期日(%s)が期間外です\n", p, l, f[7]);
    return false;
  }
  o.relday = -1;
  if (f[8][0] != '\0') {
    if (zdFileDay(g, f[8], &o.relday, -1) < 0) {
      ZINERR(g, "zdatardope 0050 (%s:%d) (%s)\n",
             "製造オーダ情報ファイル(%s:%d)の着可日(%s)が期間外です\n", p, l, f[8]);
      return false;
    }
    if (o.due < o.relday) {
      ZINERR(g, "zdatardope 0050 (%s:%d) (%s) (%s)\n",
             "製造オーダ情報ファイル(%s:%d)の納期日(%s)が着手可能日(%s)より前の日付です\n", p, l,
             f[7], f[8]);
      return false;
    }
  }
  if (zdFileDay(g, f[10], &o.fday, o.due) < 0) {
    ZINERR(g, "zdatardope 0060 (%s:%d) (%s)\n",
           "製造オーダ情報ファイル(%s:%d)の工完予定日(%s)が期間外です\n", p, l, f[10]);
    return false;
  }
  zdGetInt(g, f[11], &o.ftime, 0, 1440, 0, "工完予定時刻");
  o.sday = o.relday;
  if (f[12][0] != '\0' && zdFileDay(g, f[12], &o.sday, -1) < 0) {
    // Rejected, but never without a word: the plan would make the same supply again.
    ZINERR(g, "zdatardope 0080 (%s:%d) (%s)\n",
           "製造オーダ情報ファイル(%s:%d)の着手予定日(%s)が期間外です\n", p, l, f[12]);
    return false;
  }
  if (o.relday < 0) o.relday = o.sday;
  if (o.fday < o.sday) {
    ZINERR(g, "zdatardope 0060 (%s:%d) (%s) (%s)\n",
           "製造オーダ情報ファイル(%s:%d)の工完予定日(%s)が着手予定日(%s)より前の日付です\n", p, l,
           day_text(g, f[10], o.fday), day_text(g, f[12], o.sday));
    return false;
  }
  return true;
}

// Column 10: the pull-forward day, given or derived. Returns false for a rejected row.
bool read_pull_forward(G& g, char** f, Opo& o) {
  if (f[9][0] == '\0') {
    o.fwdday = o.relday <= 0 ? -1 : pull_forward_day(g, o.fsh, o.relday);
    return true;
  }
  if (zdFileDay(g, f[9], &o.fwdday, -1) < 0) {
    ZINERR(g, "zdatardope 0090 (%s:%d) (%s)\n",
           "製造オーダ情報ファイル(%s:%d)の前倒し可能日(%s)が期間外です\n", g.fpath.c_str(),
           g.lineno, f[9]);
    return false;
  }
  if (o.relday >= 0 && o.relday < o.fwdday) {
    ZINERR(g, "zdatardope 0070 (%s:%d) (%s) (%s)\n",
           "製造オーダ情報ファイル(%s:%d)の着手可能日(%s)が前倒し可能日(%s)より前の日付です\n",
           g.fpath.c_str(), g.lineno, day_text(g, f[8], o.relday), f[9]);
    return false;
  }
  return true;
}

}  // namespace

int zadOPENODER01(G& g, char** f) {
  double qty = 0, open = 0;
  zdOrderQty(g, f[5], f[6], &qty, &open);
  if (open < kZdMinQty) return 0;
  if (zdOrderFlag(g, f[14], "完了フラグ") == 1) return 0;

  if (!zdCodeFits(g, f[1], "製造オーダNo")) return 0;
  const Chash3gSpot number = zdOdmSpot(g, f[1]);
  int iodm = zdOdmFind(g, number);
  const bool duplicate = iodm >= 0 && g.odm[iodm].kind > 0;
  if (duplicate) {
    ZINERR(g, "zdatardope 0010 (%s:%d) (%s)\n",
           "製造オーダ情報ファイル(%s:%d)の製造オーダNo(%s)が重複しています\n", g.fpath.c_str(),
           g.lineno, f[1]);
  }
  const int item = chash3g_find(g.h_itm, f[2]);
  const int shop = chash3g_find(g.h_shm, f[4]);
  if (item < 0) {
    ZINERR(g, "zdatardope 0020 (%s:%d) (%s)\n",
           "製造オーダ情報ファイル(%s:%d)の品目コード(%s)が品目マスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[2]);
  }
  if (shop < 0) {
    ZINERR(g, "zdatardope 0030 (%s:%d) (%s)\n",
           "製造オーダ情報ファイル(%s:%d)のショップコード(%s)がショップマスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[4]);
  }
  if (duplicate || item < 0 || shop < 0) return 0;

  Opo o;
  o.fsh = zdGetFsh(g, item, shop, "製造オーダ情報", 1);
  if (o.fsh < 0) return 0;
  if (!read_days(g, f, o) || !read_pull_forward(g, f, o)) return 0;
  zdGetInt(g, f[13], &o.stime, 0, 1440, 0, "着手予定時刻");
  o.expiry = zdDayPlus(g, o.fday, g.itm[item].shelf);

  if (iodm < 0) {
    bool hash_failed = false;
    iodm = zdOdmAdd(g, number, &hash_failed);
    if (hash_failed) {
      ZINERR(g, "zdatardope 0040 (%s:%d) (%s)\n",
             "製造オーダ情報ファイル(%s:%d)の製造オーダNo(%s)のハッシュ表登録エラー\n",
             g.fpath.c_str(), g.lineno, f[1]);
    }
    if (iodm < 0) return iodm;
  }
  Odm& odm = g.odm[iodm];
  odm.kind = kOdmOpo;
  odm.pos = g.opo.n;
  odm.prio = 0;
  odm.nosup = 0;

  o.odm = iodm;
  o.qty = qty;
  o.inzu = open;
  o.rest = open;
  o.useday = o.due;
  zdGetInt(g, f[0], &o.lineno, 0, 999999999, 1, "行番号");
  o.next = g.fsh[o.fsh].topopo;
  const int iopo = g.opo.push_back(o);
  if (iopo < 0) return iopo;
  g.fsh[o.fsh].topopo = iopo;
  return iopo;
}

int zrdOPENODER01(G& g, const char* fname) {
  const int rc = zdReadFile(g, fname, kFields, zadOPENODER01);
  return rc < 0 ? rc : g.opo.n;
}
