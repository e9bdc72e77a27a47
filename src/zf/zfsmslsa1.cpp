// Production lot grouping: the shared worker of the making-shop and
// non-making-shop lot steps, its lot-size, equal-split and window rules, and
// the making-shop node function.
//
// The worker walks the FRP1 chain of one supply-shop row in due order. Each
// requirement's net quantity is placed into the open lot (at most one) until
// the lot reaches its target, then into a new lot. A lot opened inside a
// window takes every requirement of that window (split at the maximum); with
// no base type the lot-size rule alone drives the lot: it is rounded up on the
// first requirement after it and later requirements consume the surplus.
#include "zf/zfsmslsa1.h"

#include <algorithm>
#include <cmath>

#include "ze/zcalend.h"
#include "ze/zf1sub.h"
#include "ze/zmrpround.h"
#include "ze/zmrpvrn.h"
#include "ze/zsortlink.h"
#include "zf/zflotgroup.h"

using namespace zflot;

namespace {

constexpr int kTrace = 151;  // debug flag level of production lot grouping

int level() { return DBGFLAG[kTrace]; }

// ----------------------------------------------------------------- windows

struct Month {
  int first = 0;  // serial day of the 1st
  int len = 0;    // days of the month
};

// The month containing day, and its neighbours, as serial-day spans.
struct MonthSpan {
  Month prev, cur, next;
  int mday = 1;  // day of month of `day`
};

MonthSpan month_span(G& g, int day) {
  int yoff = 0, m = 1, d = 1;
  td2ymd1(g, day, &yoff, &m, &d);
  const int year = g.year0 + yoff;
  const int py = m == 1 ? year - 1 : year, pm = m == 1 ? 12 : m - 1;
  const int ny = m == 12 ? year + 1 : year, nm = m == 12 ? 1 : m + 1;
  MonthSpan s;
  s.mday = d;
  s.cur = {day - (d - 1), zmd_mdays(year, m)};
  s.prev.len = zmd_mdays(py, pm);
  s.prev.first = s.cur.first - s.prev.len;
  s.next = {s.cur.first + s.cur.len, zmd_mdays(ny, nm)};
  return s;
}

// Month cut at base day b: from day b of a month to the day before day b of
// the next; a month without day b ends (or the next window starts) at its end.
ZLotWindow month_window(G& g, int day, int b) {
  if (b < 1 || b > 31) {
    CHK(1, 1, b, 31);
    b = 1;
  }
  const MonthSpan s = month_span(g, day);
  ZLotWindow w;
  if (s.mday >= b) {
    w.bgn = s.cur.first + b - 1;
    w.end = b <= s.next.len ? s.next.first + b - 2 : s.next.first + s.next.len - 1;
  } else {
    w.end = b <= s.cur.len ? s.cur.first + b - 2 : s.cur.first + s.cur.len - 1;
    w.bgn = b <= s.prev.len ? s.prev.first + b - 1 : s.cur.first;
  }
  return w;
}

// Days 1-10, 11-20 or 21 to the month's end.
ZLotWindow ten_day_window(G& g, int day) {
  const MonthSpan s = month_span(g, day);
  if (s.mday <= 10) return {s.cur.first, s.cur.first + 9};
  if (s.mday <= 20) return {s.cur.first + 10, s.cur.first + 19};
  return {s.cur.first + 20, s.cur.first + s.cur.len - 1};
}

// Seven days from the latest day not after `day` whose weekday is b - 1.
ZLotWindow week_window(G& g, int day, int b) {
  if (b < 1 || b > 7) {
    CHK(1, 1, b, 7);
    b = 1;
  }
  const int wd = ((day + g.yobi0) % 7 + 7) % 7;
  const int back = (wd - (b - 1) + 7) % 7;
  if (level() >= 2) zlog("E151 yi(%d) y2(%d)\n", wd, back);
  return {day - back, day - back + 6};
}

// lotdays days from the day: calendar days, or working days of the rule's
// calendar extended over the non-working days that follow.
ZLotWindow day_run_window(G& g, int day, const LotRule& rule) {
  if (rule.day_typ == 0) return {day, day + rule.lotdays - 1};
  if (rule.day_typ != 1 && rule.day_typ != 2) {
    CHK(1, 0, rule.day_typ, 2);
    return {day, day + rule.lotdays - 1};
  }
  const int clm = rule.day_clm;
  const int n = zmd_isworkday(g, clm, day) ? rule.lotdays - 1 : rule.lotdays;
  int end = zmd_wdadd(g, clm, day, n);
  while (end < g.endtd && !zmd_isworkday(g, clm, end + 1)) ++end;
  return {day, end};
}

// ------------------------------------------------------------------ worker

// Production lot grouping: the FRP1 of one supply-shop info into its FRP2, by
// the shop's rule of MATOME.TXT (g.fls, g.fls2).
class ProductionLots {
 public:
  static constexpr int kTraceFlag = kTrace;
  static constexpr uint8_t kLink = kLszFrp;
  static constexpr bool kEqualSplit = true;
  static constexpr const char* kTagPast = "E1512B";
  static constexpr const char* kTagSuppressed = "E1512C";
  static constexpr const char* kTagLink = "E1513B";
  static constexpr const char* kTagFull = "E1513C";
  static constexpr const char* kTagRule = "E1513 afls2";
  static constexpr const char* kRuleName = "afls2";

  ProductionLots(G& g, int ifsh) : g_(g), ifsh_(ifsh) {}

  int shop() const { return g_.fsh[ifsh_].shm; }
  int item() const { return g_.fsh[ifsh_].itm; }
  const Vrnvect<LotRule>& rules() const { return g_.fls2; }

  bool prepare(bool* phantom, bool* has_rule, int* first_rule) {
    const Fsh& fsh = g_.fsh[ifsh_];
    if (!g_.fsh2.valid(fsh.topfsh2)) return false;
    *phantom = is_phantom();
    ifls_ = fsh.fls;
    if (ifls_ >= 0 && !g_.fls.valid(ifls_)) {
      CHK(0, 0, ifls_, g_.fls.n);
      ifls_ = -1;
    }
    *has_rule = ifls_ >= 0;
    *first_rule = ifls_ >= 0 ? g_.fls[ifls_].topfls2 : -1;
    return true;
  }
  void check_rule_owner() const {
    if (g_.fls[ifls_].fsh != ifsh_) CHK(1, ifsh_, g_.fls[ifls_].fsh, ifsh_);
  }

  // The FRP1 chain in due order.
  int sort() { return zSortFrp1(g_, ifsh_); }
  int first() const { return g_.fsh[ifsh_].frp1; }
  int next(int k) const { return g_.frp1[k].next; }
  bool valid(int k) const { return g_.frp1.valid(k); }
  bool in_horizon(int) const { return true; }
  bool placeable(int k, bool) const { return g_.frp1[k].net > kEps; }
  double qty(int k) const { return g_.frp1[k].net; }
  double gross(int k) const { return g_.frp1[k].gross; }
  int day(int k) const { return g_.frp1[k].due; }
  int lot(int k) const { return g_.frp1[k].lot; }
  int useday(int k) const { return g_.frp1[k].useday; }

  int add_lot(int k, double size, int due, int useday) {
    Frp2 buf{};
    return zfAddFrp2(g_, buf, g_.frp1[k].lot, ifsh_, size, due, -1, -1, due, 0, -1, 0, -1, useday);
  }
  double& lot_size(int i) { return g_.frp2[i].size; }
  int32_t& lot_useday(int i) { return g_.frp2[i].useday; }

  void trace_shop(const char* shm, const char* itm, int first, int last) const {
    zlog("E1510 shm(%s) itm(%s) kimatu(%d..%d)\n", shm, itm, first, last);
  }
  void trace_req(const char* tag, int k) const {
    if (DBGFLAG[kTrace] < 2) return;
    const Frp1& f = g_.frp1[k];
    zlog("%s frp1(%d) due(%s) today(%s) size(%g)\n", tag, k, zmd_td2str(g_, nullptr, f.due),
         zmd_td2str(g_, nullptr, g_.today), f.gross);
  }
  void trace_req_each(int k) const { trace_req("E1512X", k); }
  void trace_no_rule(int k, int flag) const {
    if (flag == 0) trace_req("E1512D", k);
  }
  void trace_all_lot_for_lot(int k) const {
    const Frp1& f = g_.frp1[k];
    zlog("E1512A frp1(%d) due(%s) today(%s) size(%g)net(%g)\n", k, zmd_td2str(g_, nullptr, f.due),
         zmd_td2str(g_, nullptr, g_.today), f.gross, f.net);
  }
  void trace_open(int k, double r) const {
    const Frp1& f = g_.frp1[k];
    zlog("E1512E frp1(%d) due(%s) today(%s) size(%g)nokori(%g)\n", k,
         zmd_td2str(g_, nullptr, f.due), zmd_td2str(g_, nullptr, g_.today), f.gross, r);
  }
  void trace_link(const char* tag, int k, int i, double q) const {
    zlog("%s fpr1(%d) -> frp2(%d) size(%g)\n", tag, k, i, q);
  }
  void trace_lot_for_lot(int k, int i, double q, int day) const {
    zlog("E1513L fpr1(%d) due(%s) -> frp2(%d) size(%g) due(%s)\n", k,
         zmd_td2str(g_, nullptr, g_.frp1[k].due), i, q, zmd_td2str(g_, nullptr, day));
  }
  void trace_tables() const;
  void trace_result() const;
  // A requirement that would need more lots than the bound; it is planned as one lot.
  void report_too_many_lots(int k) const {
    const Frp1& f = g_.frp1[k];
    const char* itm = g_.itm.valid(item()) ? g_.itm[item()].code : "";
    const char* shm = g_.shm.valid(shop()) ? g_.shm[shop()].code : "";
    ZMSG(g_, "zfsmslsa1 0010 (%s) (%s) (%s) (%g)\n",
         "品目(%s)ショップ(%s)の納期(%s)の所要量(%g)はロットまとめ最大数量で分けると"
         "ロット数が多すぎるため、最大数量を超える１ロットで計画します\n",
         itm, shm, zmd_td2str(g_, nullptr, f.due), f.net);
  }

 private:
  bool is_phantom() const;

  G& g_;
  int ifsh_;
  int ifls_ = -1;
};

bool ProductionLots::is_phantom() const {
  const int top = g_.fsh[ifsh_].topfsh2;
  const int fant = g_.fsh2[top].fant;
  for (int k = top; g_.fsh2.valid(k); k = g_.fsh2[k].next) {
    if (level() >= 3) zlog("E1511A afsh2(%d) fant(%d)\n", k, g_.fsh2[k].fant);
    if (g_.fsh2[k].fant != fant) CHK(1, fant, g_.fsh2[k].fant, fant);
  }
  if (level() >= 2) zlog("E1511 afsh2(%d) fant(%d) topfrp1(%d)\n", top, fant, g_.fsh[ifsh_].frp1);
  return fant == 1;
}

void ProductionLots::trace_tables() const {
  for (int i = 0; i < g_.fsh.n; ++i)
    zlog("E151C afsh(%d) g.fsh.v(%d).fls(%d)\n", ifsh_, i, g_.fsh[i].fls);
  for (int i = 0; i < g_.fls.n; ++i) {
    const Fls& fls = g_.fls[i];
    const char* itm = "";
    const char* shm = "";
    if (g_.fsh.valid(fls.fsh)) {
      const Fsh& fsh = g_.fsh[fls.fsh];
      if (g_.itm.valid(fsh.itm)) itm = g_.itm[fsh.itm].code;
      if (g_.shm.valid(fsh.shm)) shm = g_.shm[fsh.shm].code;
    }
    zlog("E151D fls(%d) fsh(%d) topfls2(%d) %s %s\n", i, fls.fsh, fls.topfls2, itm, shm);
  }
  for (int i = 0; i < g_.fls2.n; ++i) {
    const LotRule& r = g_.fls2[i];
    zlog("E151E fls2(%d) bgn(%s) end(%s) lotdays(%d)lotsize(%g)lotmin(%g)lotmax(%g)\n", i,
         zmd_td2str(g_, nullptr, r.bgn), zmd_td2str(g_, nullptr, r.end), r.lotdays, r.lotsize,
         r.lotmin, r.lotmax);
  }
}

void ProductionLots::trace_result() const {
  zlog(g_.msg2 ? "-----------------------FRP2作成結果--------------------------\n"
               : "-----------------------FRP2 sakusei kekka--------------------------\n");
  zlog("    today(%s)\n", zmd_td2str(g_, nullptr, g_.today));
  for (int k = g_.fsh[ifsh_].frp1; g_.frp1.valid(k); k = g_.frp1[k].next) {
    const Frp1& f = g_.frp1[k];
    zlog(g_.msg2 ? "E1515 ★frp1[%2d] due(%s) size(%g) net(%g)\n"
                 : "E1515 frp1(%2d) due(%s) size(%g) net(%g)\n",
         k, zmd_td2str(g_, nullptr, f.due), f.gross, f.net);
    double subtotal = 0;
    for (int l = f.lsz; g_.lsz.valid(l); l = g_.lsz[l].cnext) {
      const Lsz& lsz = g_.lsz[l];
      if (!g_.frp2.valid(lsz.child)) break;
      subtotal += lsz.size;
      const Frp2& frp2 = g_.frp2[lsz.child];
      zlog("E1516   frp2(%2d) due(%s) size(%g) sizel(%g) subtotal(%g) lsz(%d)\n", lsz.child,
           zmd_td2str(g_, nullptr, frp2.due), frp2.size, lsz.size, subtotal, l);
    }
  }
  zlog("--------------------------------------------------------------\n");
}

}  // namespace

// ------------------------------------------------------------------ orders

bool zflot::grouping_allowed(G& g, int lot, int item, int level) {
  if (g.itm.valid(item) && g.itm[item].lotfc_off == 1) return true;
  if (!g.odm.valid(lot)) return true;
  const Odm& odm = g.odm[lot];
  int flag = 0;
  if (odm.kind == kOdmRod && g.rod.valid(odm.pos)) flag = g.rod[odm.pos].lotfc;
  if (odm.kind == kOdmPln && g.pln.valid(odm.pos)) flag = g.pln[odm.pos].lotfc;
  const bool allowed = flag != 1;
  if (level >= 2) {
    zlog("E151A index(%d) odm_typ(%d) lotfc_flg(%d)\n", lot, odm.kind, flag);
    zlog("E151B rc(%d)\n", allowed ? 1 : 0);
  }
  return allowed;
}

// ----------------------------------------------------------- lot-size rules

double zfLotSize(double u, double m, double M, double q) {
  M = lot_max(M);
  if (q <= kEps) {
    if (q <= 0) CHKF(0, kEps, q, kUnlimited);
    return 0;
  }
  if (q <= m + kEps) return m;
  if (u == 0) {
    if (M <= 0) return q;
    if (q > M + kEps) {
      CHKF(1, 0, q, M);
      return M;
    }
    if (M - kEps <= q) return M;
    return q;
  }
  double r = m + std::ceil((q - kEps - m) / u) * u;
  // Never below the quantity: a unit lost in the rounding of a huge quantity,
  // or a negative one kept after a range error, leaves the quantity as it is.
  if (r < q - kEps) r = q;
  if (M != 0 && r >= M - kEps) {
    if (q > M + kEps) CHKF(1, 0, q, M);
    r = M;
  }
  return r;
}

bool zfLotTooMany(double q, double M) { return M > 0 && q / M > kMaxLotsPerRequirement; }

double zfLotTake(double r, double target) { return target < r && r - target < r ? target : r; }

double zfLotEqualSplit(double q, int digits, double u, double m, double M, double tol) {
  if (M <= 0) {
    CHKF(0, 0, M, kUnlimited);
    return q;
  }
  const double lots = std::max(1.0, std::ceil(q / M - tol));
  const double x = q / lots;
  double r = 0;
  if (x < m + tol) {
    r = m;
  } else if (u <= 0) {
    zmrpround(x, &r, digits, kRoundUp, kEps);
  } else {
    r = m + std::ceil((x - m) / u - tol) * u;
  }
  if (r < m || r > M) CHKF(1, m, r, M);
  return std::min(r, M);
}

ZLotWindow zfLotWindow(G& g, int day, const LotRule& rule) {
  ZLotWindow w;
  switch (rule.base_typ) {
    case kBaseNone:
      w = {rule.bgn, rule.end};
      break;
    case kBaseMonth:
      w = month_window(g, day, rule.base_day);
      break;
    case kBaseTenDays:
      w = ten_day_window(g, day);
      break;
    case kBaseWeek:
      w = week_window(g, day, rule.base_day);
      break;
    case kBaseDays:
      w = day_run_window(g, day, rule);
      break;
    default:
      CHK(1, 0, rule.base_typ, 4);
      w = {0, g.endtd};
      break;
  }
  // A window may reach beyond the horizon; it is cut at both ends.
  w.bgn = std::max(w.bgn, 0);
  w.end = std::min(w.end, g.endtd);
  if (w.bgn > day) {
    CHK(1, 0, w.bgn, day);
    w.bgn = day;
  }
  if (w.end < day) {
    CHK(1, day, w.end, g.endtd);
    w.end = day;
  }
  if (level() >= 2) {
    zlog("E1514 due(%s) mbgn(%s) mend(%s) start(%s)g.endtd(%s)base_day(%d)g.yobi0(%d)\n",
         zmd_td2str(g, nullptr, day), zmd_td2str(g, nullptr, w.bgn), zmd_td2str(g, nullptr, w.end),
         zmd_td2str(g, nullptr, rule.bgn), zmd_td2str(g, nullptr, g.endtd), rule.base_day, g.yobi0);
  }
  return w;
}

int zfLotDay(G& g, int clm, int day) {
  if (zmd_isworkday(g, clm, day)) return day;
  return zmd_wdadd(g, clm, day, -1);
}

// --------------------------------------------------------- node functions

int zfSMSLSA1_proc(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  (void)nodtyp;
  if (!CHK_RANGE(0, 0, aitm, g.itm.n) || !CHK_RANGE(0, 0, ashm, g.shm.n)) return 0;
  const int ifsh = zfGetFsh(g, aitm, ashm, afsh);
  if (ifsh < 0) {
    CHK(0, 0, ifsh, g.fsh.n);
    return 0;
  }
  zflot::LotGrouping<ProductionLots> pass(g, ProductionLots(g, ifsh));
  return pass.run();
}

int zfSMSLSA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  const bool trace = DBGFLAG[100 + 51] != 0;
  if (trace) {
    ZTRACE(kTraceIn);
    zlog("zfSMSLSA1 nodtyp(%d) ashm(%d) aitm(%d) afsh(%d)\n", nodtyp, ashm, aitm, afsh);
  }
  const int rc = zfSMSLSA1_proc(g, nodtyp, ashm, aitm, afsh);
  if (trace) {
    ZTRACE(kTraceOut);
    zlog("zfSMSLSA1 rc(%d)\n", rc);
  }
  return rc;
}
