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

namespace {

constexpr double kEps = 0.0001;      // quantities not above it count as zero
constexpr double kUnlimited = 1e30;  // target of a lot without maximum
constexpr int kTrace = 151;          // debug flag level of the worker
constexpr const char* kBaseCodes = ".MJWR";

enum : int8_t { kBaseNone = 0, kBaseMonth = 1, kBaseTenDays = 2, kBaseWeek = 3, kBaseDays = 4 };

int level() { return DBGFLAG[kTrace]; }

char base_code(int base_typ) { return base_typ >= 0 && base_typ <= 4 ? kBaseCodes[base_typ] : '?'; }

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

// ------------------------------------------------------------------ orders

// Lot grouping is suppressed for a customer order or forecast plan marked so,
// unless the item overrides the suppression.
bool grouping_allowed(G& g, int lot, int item) {
  if (g.itm.valid(item) && g.itm[item].lotfc_off == 1) return true;
  if (!g.odm.valid(lot)) return true;
  const Odm& odm = g.odm[lot];
  int flag = 0;
  if (odm.kind == kOdmRod && g.rod.valid(odm.pos)) flag = g.rod[odm.pos].lotfc;
  if (odm.kind == kOdmPln && g.pln.valid(odm.pos)) flag = g.pln[odm.pos].lotfc;
  const bool allowed = flag != 1;
  if (level() >= 2) {
    zlog("E151A index(%d) odm_typ(%d) lotfc_flg(%d)\n", lot, odm.kind, flag);
    zlog("E151B rc(%d)\n", allowed ? 1 : 0);
  }
  return allowed;
}

// ------------------------------------------------------------------ worker

// The state of one run of the worker over one supply-shop row.
class LotGrouping {
 public:
  LotGrouping(G& g, int ifsh) : g_(g), ifsh_(ifsh) {
    const Fsh& fsh = g.fsh[ifsh];
    ishm_ = fsh.shm;
    item_ = fsh.itm;
    clm_ = g.shm.valid(ishm_) ? g.shm[ishm_].clm : -1;
    digits_ = g.itm.valid(item_) ? g.itm[item_].rnd_digits : 0;
  }

  int run();

 private:
  // Active values of the cached rule (m and M may be overridden by the equal split).
  struct Params {
    double u = 0, m = 0, M = 0;
  };

  bool is_phantom();
  int plan_all_lot_for_lot();
  int lot_for_lot(int ifrp1, int day);
  int place(int ifrp1);
  void settle_inside_window(const Frp1& f);
  void pass_period_ends(int day);
  void settle_open_lot();
  bool advance_rule(int day);
  void open_window(int ifrp1, int day);
  double window_total(int ifrp1) const;
  int allocate(int ifrp1, int day);
  int open_lot(int ifrp1, int day, double r);
  int link(int ifrp1, double q, const char* tag);
  void finish_open_lot();
  void close_lot() { open_ = -1; }
  const LotRule* cached_rule() const {
    return g_.fls2.valid(cached_) ? &g_.fls2[cached_] : nullptr;
  }
  int base_typ() const { return cached_rule() ? cached_rule()->base_typ : int{kBaseNone}; }
  bool yend_no_roundup() const {
    const LotRule* r = cached_rule();
    return r != nullptr && r->yend_typ == 1 && r->yend_rtyp == 1;
  }
  void trace_frp1(const char* tag, int ifrp1) const;
  void trace_start() const;
  void trace_rule() const;
  void trace_tables() const;
  void trace_result() const;

  G& g_;
  int ifsh_;
  int ishm_ = -1;
  int item_ = -1;
  int clm_ = -1;      // the shop's calendar
  int digits_ = 0;    // the item's rounding digits
  int lastday_ = -1;  // day of the previous requirement (order check)

  // the current window and its arrangement day
  int mbgn_ = -1, mend_ = -1, tehai_ = -1;
  // the open lot and its target
  int open_ = -1;
  double target_ = 0;
  bool target_done_ = false;  // the target was computed by the lot-size rule
  bool unlimited_ = false;    // the target is the placeholder of a lot without maximum
  // rules
  int cur_ = -1, cached_ = -1;
  Params p_;
  // period ends of the shop
  int kidx_ = 0, klast_ = -1;
  int nextend_ = 0;   // next period end (the horizon end when none is left)
  int afterend_ = 0;  // day after the last period end passed
  bool crossed_ = false;
};

bool LotGrouping::is_phantom() {
  const int top = g_.fsh[ifsh_].topfsh2;
  const int fant = g_.fsh2[top].fant;
  for (int k = top; g_.fsh2.valid(k); k = g_.fsh2[k].next) {
    if (level() >= 3) zlog("E1511A afsh2(%d) fant(%d)\n", k, g_.fsh2[k].fant);
    if (g_.fsh2[k].fant != fant) CHK(1, fant, g_.fsh2[k].fant, fant);
  }
  if (level() >= 2) zlog("E1511 afsh2(%d) fant(%d) topfrp1(%d)\n", top, fant, g_.fsh[ifsh_].frp1);
  return fant == 1;
}

int LotGrouping::lot_for_lot(int ifrp1, int day) {
  const Frp1 f = g_.frp1[ifrp1];
  if (f.net <= kEps) return 0;
  Frp2 buf{};
  const int i = zfAddFrp2(g_, buf, f.lot, ifsh_, f.net, day, -1, -1, day, 0, -1, 0, -1, f.useday);
  if (i < 0) return i;
  if (int rc = zfAddLsz(g_, kLszFrp, ifrp1, i, f.net); rc < 0) return rc;
  if (level() >= 4) {
    zlog("E1513L fpr1(%d) due(%s) -> frp2(%d) size(%g) due(%s)\n", ifrp1,
         zmd_td2str(g_, nullptr, f.due), i, f.net, zmd_td2str(g_, nullptr, day));
  }
  return 0;
}

int LotGrouping::plan_all_lot_for_lot() {
  for (int k = g_.fsh[ifsh_].frp1; g_.frp1.valid(k); k = g_.frp1[k].next) {
    if (level() >= 2) {
      const Frp1& f = g_.frp1[k];
      zlog("E1512A frp1(%d) due(%s) today(%s) size(%g)net(%g)\n", k, zmd_td2str(g_, nullptr, f.due),
           zmd_td2str(g_, nullptr, g_.today), f.gross, f.net);
    }
    if (int rc = lot_for_lot(k, zfLotDay(g_, clm_, g_.frp1[k].due)); rc < 0) return rc;
  }
  return 0;
}

int LotGrouping::run() {
  trace_start();
  if (level() >= 4) trace_tables();
  const Fsh& fsh = g_.fsh[ifsh_];
  if (!g_.fsh2.valid(fsh.topfsh2)) return 0;
  const bool phantom = is_phantom();
  int ifls = g_.fsh[ifsh_].fls;
  if (ifls >= 0 && !g_.fls.valid(ifls)) {
    CHK(0, 0, ifls, g_.fls.n);
    ifls = -1;
  }
  if (phantom || ifls < 0) return plan_all_lot_for_lot();

  if (int rc = zSortFrp1(g_, ifsh_); rc < 0) return rc;
  int k = g_.fsh[ifsh_].frp1;
  for (; g_.frp1.valid(k); k = g_.frp1[k].next) {
    const int day = zfLotDay(g_, clm_, g_.frp1[k].due);
    if (day >= g_.today) break;
    trace_frp1("E1512B", k);
    if (int rc = lot_for_lot(k, day); rc < 0) return rc;
  }

  if (g_.shm.valid(ishm_)) {
    kidx_ = g_.shm[ishm_].kimatu_first;
    klast_ = std::min(g_.shm[ishm_].kimatu_last, g_.kimatu.n - 1);
  }
  nextend_ = kidx_ <= klast_ && kidx_ >= 0 ? g_.kimatu[kidx_] : g_.endtd;
  afterend_ = 0;
  // A row whose rules were all rejected keeps its head without a rule: its
  // requirements are planned lot for lot like days no rule covers.
  cur_ = g_.fls[ifls].topfls2;
  if (g_.fls[ifls].fsh != ifsh_) CHK(1, ifsh_, g_.fls[ifls].fsh, ifsh_);
  for (; g_.frp1.valid(k); k = g_.frp1[k].next) {
    if (int rc = place(k); rc < 0) return rc;
  }
  finish_open_lot();
  if (level() >= 3) trace_result();
  return 0;
}

// Places one requirement of the grouping pass.
int LotGrouping::place(int ifrp1) {
  const Frp1 f = g_.frp1[ifrp1];
  if (level() >= 4) trace_frp1("E1512X", ifrp1);
  if (f.net <= kEps) return 0;
  const int day = zfLotDay(g_, clm_, f.due);
  if (day < lastday_) CHK(1, lastday_, day, g_.endtd);
  lastday_ = day;
  if (!grouping_allowed(g_, f.lot, item_)) {
    trace_frp1("E1512C", ifrp1);
    return lot_for_lot(ifrp1, day);
  }
  if (mbgn_ <= day && day <= mend_) {
    if (base_typ() == kBaseNone && open_ >= 0) settle_inside_window(f);
    return allocate(ifrp1, day);
  }
  pass_period_ends(day);
  if (open_ >= 0) settle_open_lot();
  if (!advance_rule(day)) {
    trace_frp1("E1512D", ifrp1);
    return lot_for_lot(ifrp1, day);
  }
  if (base_typ() == kBaseNone && p_.u == 0 && p_.m == 0 && p_.M == 0) {
    return lot_for_lot(ifrp1, day);
  }
  open_window(ifrp1, day);
  return allocate(ifrp1, day);
}

// Inside the window of a rule without base type: the open lot's target is
// fixed by the lot-size rule on the first requirement after it.
void LotGrouping::settle_inside_window(const Frp1& f) {
  const double size = g_.frp2[open_].size;
  if (!target_done_) {
    target_ = zfLotSize(p_.u, p_.m, p_.M, size);
    target_done_ = true;
    unlimited_ = false;
  }
  const double surplus = target_ - size;
  if (surplus <= kEps) close_lot();
  const LotRule* rule = cached_rule();
  if (rule != nullptr && rule->eqsplit == 1 && rule->lotmax != 0) {
    const double q = f.gross - surplus;
    if (q > kEps) {
      p_.m = p_.M = zfLotEqualSplit(q, digits_, rule->lotsize, rule->lotmin, rule->lotmax, g_.tol);
    }
  }
}

void LotGrouping::pass_period_ends(int day) {
  if (day <= nextend_) return;
  while (kidx_ <= klast_ && g_.kimatu[kidx_] < day) {
    afterend_ = g_.kimatu[kidx_] + 1;
    ++kidx_;
  }
  crossed_ = true;
  nextend_ = kidx_ <= klast_ ? g_.kimatu[kidx_] : g_.endtd;
}

// Leaving the window: the open lot gets its target (none when a period end was
// crossed and the rule closes lots there without rounding up); a lot below its
// target stays open so that the next requirements fill the surplus first.
void LotGrouping::settle_open_lot() {
  const double size = g_.frp2[open_].size;
  if (!target_done_) {
    target_ = zfLotSize(p_.u, p_.m, p_.M, size);
    target_done_ = true;
    unlimited_ = false;
  }
  if (crossed_ && yend_no_roundup()) target_ = size;
  if (target_ - size <= kEps) close_lot();
}

// Moves the current rule to the one covering day and caches it; false when no
// rule covers the day.
bool LotGrouping::advance_rule(int day) {
  while (g_.fls2.valid(cur_) && day > g_.fls2[cur_].end) cur_ = g_.fls2[cur_].next;
  if (!g_.fls2.valid(cur_)) cur_ = -1;
  if (cur_ != cached_ || crossed_) {
    crossed_ = false;
    if (level() >= 3) trace_rule();
    cached_ = cur_;
    p_ = Params{};
    if (const LotRule* r = cached_rule()) p_ = {r->lotsize, r->lotmin, r->lotmax};
  }
  return cur_ >= 0 && day >= g_.fls2[cur_].bgn;
}

void LotGrouping::open_window(int ifrp1, int day) {
  const LotRule& rule = g_.fls2[cached_];
  ZLotWindow w = zfLotWindow(g_, day, rule);
  if (rule.yend_typ == 1) {
    w.end = std::min(w.end, nextend_);
    w.bgn = std::max(w.bgn, afterend_);
  }
  if (!zmd_isworkday(g_, clm_, w.bgn)) w.bgn = zmd_wdadd(g_, clm_, w.bgn, 1);
  mbgn_ = w.bgn;
  mend_ = w.end;
  tehai_ = rule.tehai_typ == 1 ? day : mbgn_;
  if (rule.eqsplit == 1 && rule.lotmax != 0) {
    const double total = rule.base_typ == kBaseNone ? g_.frp1[ifrp1].net : window_total(ifrp1);
    p_.m = p_.M = zfLotEqualSplit(total, digits_, rule.lotsize, rule.lotmin, rule.lotmax, g_.tol);
  }
}

// Net quantity of the requirements from ifrp1 on that fall into the window.
double LotGrouping::window_total(int ifrp1) const {
  double total = 0;
  for (int k = ifrp1; g_.frp1.valid(k); k = g_.frp1[k].next) {
    if (zfLotDay(g_, clm_, g_.frp1[k].due) > mend_) break;
    if (g_.frp1[k].net > kEps) total += g_.frp1[k].net;
  }
  return total;
}

// Places the requirement's net quantity into the open lot up to its target,
// the rest into new lots.
int LotGrouping::allocate(int ifrp1, int day) {
  double r = g_.frp1[ifrp1].net;
  double room = 0;
  if (open_ >= 0 && target_ - g_.frp2[open_].size > kEps) room = target_ - g_.frp2[open_].size;
  while (r > kEps) {
    if (room <= 0) {
      if (int rc = open_lot(ifrp1, day, r); rc < 0) return rc;
      if (open_ >= 0) return 0;  // the whole rest went into the new lot
      r -= target_;
      continue;
    }
    if (room > r || unlimited_) {
      g_.frp2[open_].size += r;
      return link(ifrp1, r, "E1513B");
    }
    g_.frp2[open_].size = target_;
    if (int rc = link(ifrp1, room, "E1513C"); rc < 0) return rc;
    close_lot();
    r -= room;
    room = 0;
  }
  return 0;
}

// Opens a new lot with its first quantity: r, or the target when r reaches
// it (the lot is then full and closed again).
int LotGrouping::open_lot(int ifrp1, int day, double r) {
  const LotRule* rule = cached_rule();
  const double lotmax = p_.M;
  unlimited_ = lotmax == 0;
  target_ = unlimited_ ? kUnlimited : lotmax;
  target_done_ = false;
  const int due = rule == nullptr || rule->base_typ == kBaseNone ? day : tehai_;
  const Frp1 f = g_.frp1[ifrp1];
  const double first = target_ > r ? r : target_;
  if (level() >= 2) {
    zlog("E1512E frp1(%d) due(%s) today(%s) size(%g)nokori(%g)\n", ifrp1,
         zmd_td2str(g_, nullptr, f.due), zmd_td2str(g_, nullptr, g_.today), f.gross, r);
  }
  Frp2 buf{};
  const int i = zfAddFrp2(g_, buf, f.lot, ifsh_, first, due, -1, -1, due, 0, -1, 0, -1,
                          std::max(due, f.useday));
  if (i < 0) return i;
  open_ = i;
  if (int rc = link(ifrp1, first, target_ > r ? "E1513B" : "E1513C"); rc < 0) return rc;
  if (!(target_ > r)) close_lot();
  return 0;
}

// Links q of the requirement into the open lot and raises the lot's day of use.
int LotGrouping::link(int ifrp1, double q, const char* tag) {
  const int useday = g_.frp1[ifrp1].useday;
  if (g_.frp2[open_].useday < useday) g_.frp2[open_].useday = useday;
  if (level() >= 4) zlog("%s fpr1(%d) -> frp2(%d) size(%g)\n", tag, ifrp1, open_, q);
  const int rc = zfAddLsz(g_, kLszFrp, ifrp1, open_, q);
  return rc < 0 ? rc : 0;
}

// The lot still open after the last requirement is rounded by the lot-size
// rule, or raised to the target already fixed for it; not when the rule
// closes lots at a period end without rounding up.
void LotGrouping::finish_open_lot() {
  if (open_ < 0 || yend_no_roundup()) return;
  Frp2& frp2 = g_.frp2[open_];
  frp2.size = target_done_ ? std::max(frp2.size, target_) : zfLotSize(p_.u, p_.m, p_.M, frp2.size);
}

// ------------------------------------------------------------------ traces

void LotGrouping::trace_frp1(const char* tag, int ifrp1) const {
  if (level() < 2) return;
  const Frp1& f = g_.frp1[ifrp1];
  zlog("%s frp1(%d) due(%s) today(%s) size(%g)\n", tag, ifrp1, zmd_td2str(g_, nullptr, f.due),
       zmd_td2str(g_, nullptr, g_.today), f.gross);
}

void LotGrouping::trace_start() const {
  if (level() < 2) return;
  const char* shm = g_.shm.valid(ishm_) ? g_.shm[ishm_].code : "";
  const char* itm = g_.itm.valid(item_) ? g_.itm[item_].code : "";
  int first = 0, last = -1;
  if (g_.shm.valid(ishm_)) {
    first = g_.shm[ishm_].kimatu_first;
    last = g_.shm[ishm_].kimatu_last;
  }
  zlog("E1510 shm(%s) itm(%s) kimatu(%d..%d)\n", shm, itm, first, last);
  for (int k = std::max(first, 0); k <= last && k < g_.kimatu.n; ++k) {
    if (g_.msg2) {
      zlog("%2d 期末(%s)\n", k - first, zmd_td2str(g_, nullptr, g_.kimatu[k]));
    } else {
      zlog("%2d kimatu(%s)\n", k - first, zmd_td2str(g_, nullptr, g_.kimatu[k]));
    }
  }
}

void LotGrouping::trace_rule() const {
  if (!g_.fls2.valid(cur_)) return;
  const LotRule& r = g_.fls2[cur_];
  zlog(
      "E1513 afls2(%d) cash.afls2(%d) bgn(%s) end(%s) day_typ(%d)day_clm(%d)lotdays(%d)"
      "lotsize(%g)lotmin(%g)lotmax(%g)\n"
      "base_typ(%c)(%d)base_day(%d)tehai_typ(%d)yend_typ(%d)yend_rtyp(%d)\n"
      "bgnday(%d) endday(%d)g.today(%d)g.endtd(%d)\n",
      cur_, cached_, zmd_td2str(g_, nullptr, r.bgn), zmd_td2str(g_, nullptr, r.end), r.day_typ,
      r.day_clm, r.lotdays, r.lotsize, r.lotmin, r.lotmax, base_code(r.base_typ), r.base_typ,
      r.base_day, r.tehai_typ, r.yend_typ, r.yend_rtyp, r.bgn, r.end, g_.today, g_.endtd);
}

void LotGrouping::trace_tables() const {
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

void LotGrouping::trace_result() const {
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

// ----------------------------------------------------------- lot-size rules

double zfLotSize(double u, double m, double M, double q) {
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
  if (M != 0 && r >= M - kEps) {
    if (q > M + kEps) CHKF(1, 0, q, M);
    r = M;
  }
  return r;
}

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
  LotGrouping pass(g, ifsh);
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
