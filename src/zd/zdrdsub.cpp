// Helpers shared by the readers: file days, validity periods, clamped day
// sums and the order-number master.
#include "zd/zdrdsub.h"

#include <cstring>

#include "zd/zdatard.h"
#include "ze/zcalend.h"
#include "ze/zmrpvrn.h"

namespace {

// A day number of a date (year >= 1), counting years from March so that a
// leap day ends its year.
int day_number(int year, int month, int day) {
  const int y = month <= 2 ? year - 1 : year;
  const int m = month <= 2 ? month + 9 : month - 3;
  return 365 * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + day;
}

// A plain "yyyymmdd" date of the horizon, as the day lookup finds it: the
// days of the day table follow one another from its first day, so the serial
// day is the distance from that day, taken when the table holds that very
// date there. False for any other text.
bool horizon_day(const G& g, const char* text, int* td) {
  for (int i = 0; i < 8; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  if (text[8] != '\0' || g.endtd < 0 || g.cal.n <= g.endtd) return false;
  auto digit = [text](int i) { return text[i] - '0'; };
  const int y = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
  const int m = digit(4) * 10 + digit(5);
  const int d = digit(6) * 10 + digit(7);
  if (y < g.year0 || y > 2200 || y < 1 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  const Cal& first = g.cal[0];
  if (first.m < 1 || first.m > 12 || g.year0 + first.y < 1) return false;
  const int t = day_number(y, m, d) - day_number(g.year0 + first.y, first.m, first.d);
  if (t < 0 || t > g.endtd) return false;
  const Cal& c = g.cal[t];
  if (g.year0 + c.y != y || c.m != m || c.d != d) return false;
  *td = t;
  return true;
}

}  // namespace

int zdFileDay(G& g, const char* text, int* td, int deftd) {
  // A trace of the day lookups (debug flag 101) shows every date read, so
  // then every text takes the lookup.
  if (!DBGFLAG[101] && text != nullptr && horizon_day(g, text, td)) return 0;
  int rc = zmd_str2td(g, text, td, deftd);
  if (rc != -1) return rc;
  *td = deftd;
  int y = 0, m = 0, d = 0;
  if (text == nullptr || zmd_scan_ymd(text, &y, &m, &d) < 3) return -1;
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
  if (zdFileDay(g, tbgn, bgn, 0) == -1) *bgn = 0;
  if (zdFileDay(g, tend, end, g.endtd) == -1) *end = g.endtd;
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
  Odm odm;
  odm.kind = kOdmFromtomOnly;
  odm.pos = -1;
  odm.prio = 9999999;
  odm.nosup = 0;
  const int rc = chash3g_add_at(g.h_odm, code, static_cast<uint32_t>(g.odm.n), &odm.code);
  *hash_failed = rc < 0;
  if (rc < 0) return rc;
  return g.odm.push_back(odm);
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
