// Helpers shared by the readers: file days, validity periods, clamped day
// sums and the order-number master.
#include "zd/zdrdsub.h"

#include <cstring>

#include "zd/zdatard.h"
#include "ze/zcalend.h"
#include "ze/zmrpvrn.h"

namespace {

bool leap_year(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

// The day of the year of a date, 1 for January 1.
int day_of_year(int y, int m, int d) {
  static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  return kDaysBefore[m - 1] + d + (m > 2 && leap_year(y) ? 1 : 0);
}

// (y, m, d) against a day of the day table: -1 before it, 0 the same day, 1 after it.
int compare_day(const G& g, int y, int m, int d, const Cal& c) {
  const int cy = g.year0 + c.y;
  if (y != cy) return y < cy ? -1 : 1;
  if (m != c.m) return m < c.m ? -1 : 1;
  if (d != c.d) return d < c.d ? -1 : 1;
  return 0;
}

// A plain "yyyymmdd" text read as the day lookup reads it, without searching:
// a date before the horizon gives -2 with day -1, one after it -2 with
// g.endtd + 1, and a date of the horizon 0 with its serial day - the days of
// the day table follow one another from its first day, so that is the
// distance from that day, taken when the table holds that very date there.
// False for any other text (and for a date of the horizon that is not a
// real one): the lookup decides those.
bool plain_day(const G& g, const char* text, int* td, int* rc) {
  int digit[8];
  for (int i = 0; i < 8; ++i) {
    const unsigned v = static_cast<unsigned>(text[i] - '0');
    if (v > 9) return false;
    digit[i] = static_cast<int>(v);
  }
  if (text[8] != '\0' || g.endtd < 0 || g.cal.n <= g.endtd) return false;
  const int y = digit[0] * 1000 + digit[1] * 100 + digit[2] * 10 + digit[3];
  const int m = digit[4] * 10 + digit[5];
  const int d = digit[6] * 10 + digit[7];
  if (y < g.year0 || y > 2200 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  const Cal& first = g.cal[0];
  if (compare_day(g, y, m, d, first) < 0) {
    *td = -1;
    *rc = -2;
    return true;
  }
  if (compare_day(g, y, m, d, g.cal[g.endtd]) > 0) {
    *td = g.endtd + 1;
    *rc = -2;
    return true;
  }
  const int y0 = g.year0 + first.y;
  if (first.m < 1 || first.m > 12) return false;
  int t = day_of_year(y, m, d) - day_of_year(y0, first.m, first.d);
  for (int year = y0; year < y; ++year) t += leap_year(year) ? 366 : 365;
  if (t < 0 || t > g.endtd || compare_day(g, y, m, d, g.cal[t]) != 0) return false;
  *td = t;
  *rc = 0;
  return true;
}

}  // namespace

int zdFileDay(G& g, const char* text, int* td, int deftd) {
  // A trace of the day lookups (debug flag 101) shows every date read, so
  // then every text takes the lookup.
  int rc = 0;
  if (!DBGFLAG[101] && text != nullptr && plain_day(g, text, td, &rc)) return rc;
  char digits[9];
  switch (zdDateText(text, digits)) {
    case ZdDateText::kEmpty:
      return zmd_str2td(g, "", td, deftd);
    case ZdDateText::kMalformed:
      *td = deftd;
      return -1;
    case ZdDateText::kDigits:
      break;
  }
  rc = zmd_str2td(g, digits, td, deftd);
  if (rc != -1) return rc;
  *td = deftd;
  int y = 0, m = 0, d = 0;
  if (zmd_scan_ymd(digits, &y, &m, &d) < 3) return -1;
  if (m < 1 || m > 12 || d < 1 || d > 31) return -1;
  if (y < g.year0) {
    *td = -1;
    return -2;
  }
  if (y > 2200) {
    *td = g.endtd + 1;
    return -2;
  }
  return -1;
}

ZdPeriod zdReadPeriod(G& g, const char* tbgn, const char* tend, int* bgn, int* end) {
  // Both dates are read, so that a trace of the day lookups shows both.
  const bool bgn_read = zdFileDay(g, tbgn, bgn, 0) != -1;
  const bool end_read = zdFileDay(g, tend, end, g.endtd) != -1;
  if (!bgn_read) *bgn = 0;
  if (!end_read) *end = g.endtd;
  if (!bgn_read || !end_read) return ZdPeriod::kUnreadable;
  if (*bgn < 0) *bgn = 0;
  if (*end > g.endtd) *end = g.endtd;
  if (*bgn > g.endtd || *end < 0) return ZdPeriod::kOutside;
  if (*bgn > *end) return ZdPeriod::kInverted;
  return ZdPeriod::kInside;
}

int zdDayPlus(const G& g, int day, long long days) {
  long long sum = static_cast<long long>(day) + days;
  if (sum < 0) return 0;
  if (sum > g.endtd) return g.endtd;
  return static_cast<int>(sum);
}

int zdOdmFind(const G& g, const Chash3gSpot& code) { return chash3g_find_at(g.h_odm, code); }

int zdOdmAdd(G& g, const Chash3gSpot& code, bool* hash_failed) {
  const char* stored = nullptr;
  const int rc = chash3g_add_at(g.h_odm, code, static_cast<uint32_t>(g.odm.n), &stored);
  *hash_failed = rc < 0;
  if (rc < 0) return rc;
  // The record is written in place: a copy through the stack would wait for
  // the index's stores, some of which are still on their way to memory.
  const int i = g.odm.push_default();
  if (i < 0) return i;
  Odm& odm = g.odm[i];
  odm.code = stored;
  odm.kind = kOdmFromtomOnly;
  odm.pos = -1;
  odm.prio = 9999999;
  odm.nosup = 0;
  return i;
}

void zdOrderQty(G& g, const char* tqty, const char* tdone, double* qty, double* open) {
  double done = 0;
  zdGetReal(g, tqty, qty, kZdMinQty, -1, "命令数");
  zdGetReal(g, tdone, &done, 0, 0, "完成数");
  *open = *qty - done;
}

int zdOrderFlag(G& g, const char* text, const char* caption) {
  int v = 0;
  zdGetInt(g, text, &v, 0, 1, 0, caption);
  if (v < 0 || v > 1) CHK(1, 0, v, 1);
  return v;
}

namespace {

int8_t lot_flag(G& g, const char* text, const char* caption) {
  int v = 0;
  zdGetInt(g, text, &v, 0, 1, 0, caption);
  return zdInt8(v);
}

}  // namespace

int zdLotRuleHead(G& g, char** c, LotRule& r, int kind_max, int kind_def) {
  int kind = 0;
  zdGetInt(g, c[0], &r.lotdays, 0, g.endtd, 0, "ロットまとめ日数");
  zdGetInt(g, c[1], &kind, 0, kind_max, kind_def, "ロットまとめ日数種別");
  r.day_typ = zdInt8(kind);
  zdGetReal(g, c[2], &r.lotsize, 0, 0, "ロットまとめ単位数量");
  zdGetReal(g, c[3], &r.lotmin, 0, 0, "ロットまとめ最小数量");
  zdGetReal(g, c[4], &r.lotmax, 0, 0, "ロットまとめ最大数量");
  return kind;
}

int zdLotBaseType(const char* text) {
  static const char* const kTypes[] = {"", "M", "J", "W", "R"};
  for (int i = 0; i < 5; ++i) {
    if (std::strcmp(text, kTypes[i]) == 0) return i;
  }
  return -1;
}

void zdLotRuleTail(G& g, char** c, int base_typ, LotRule& r) {
  int day = 0;
  r.base_typ = zdInt8(base_typ);
  if (base_typ == 1) zdGetInt(g, c[6], &day, 1, 31, -1, "ロットまとめ基準日");
  if (base_typ == 3) zdGetInt(g, c[6], &day, 1, 7, -1, "ロットまとめ基準日");
  r.base_day = zdInt8(day);
  r.tehai_typ = lot_flag(g, c[7], "ロット手配日種別");
  r.yend_typ = lot_flag(g, c[8], "期末まとめ種別");
  r.yend_rtyp = lot_flag(g, c[9], "期末切上げ種別");
  r.eqsplit = lot_flag(g, c[10], "均等分割フラグ");
}

int zdFindIgm(const G& g, int item, int group) {
  for (int i = g.itm[item].topigm; i >= 0; i = g.igm[i].nextitm) {
    if (!CHK_RANGE(0, 0, i, g.igm.n)) break;
    if (g.igm[i].grm == group) return i;
  }
  return -1;
}

int zdFindSgm(const G& g, int shop, int group) {
  for (int i = g.shm[shop].topsgm; i >= 0; i = g.sgm[i].nextshm) {
    if (!CHK_RANGE(0, 0, i, g.sgm.n)) break;
    if (g.sgm[i].grm == group) return i;
  }
  return -1;
}

int zdAddIgm(G& g, int item, int group, int prio) {
  Igm m;
  m.itm = item;
  m.grm = group;
  m.prio = prio;
  m.nextgrm = g.grm[group].topigm;
  m.nextitm = g.itm[item].topigm;
  const int i = g.igm.push_back(m);
  if (i < 0) return i;
  g.grm[group].topigm = i;
  g.itm[item].topigm = i;
  return i;
}

int zdAddSgm(G& g, int shop, int group, int prio) {
  Sgm m;
  m.shm = shop;
  m.grm = group;
  m.prio = prio;
  m.nextgrm = g.grm[group].topsgm;
  m.nextshm = g.shm[shop].topsgm;
  const int i = g.sgm.push_back(m);
  if (i < 0) return i;
  g.grm[group].topsgm = i;
  g.shm[shop].topsgm = i;
  return i;
}
