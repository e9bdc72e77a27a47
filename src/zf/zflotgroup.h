// The lot-grouping worker shared by production lot grouping (FRP1 -> FRP2 of
// one supply-shop info, by MATOME.TXT) and receiving lot grouping (DRP1 ->
// DRP2 of one supply master, by FTMATOME.TXT): one pass over the records in
// day order, each record's quantity placed into the open lot (at most one)
// until the lot reaches its target, then into a new lot. A lot opened inside
// a window takes every record of that window (split at the maximum); with no
// base type the lot-size rule alone drives the lot: it is rounded up on the
// first record after it and later records consume the surplus.
//
// The pass ends for every input: a lot without maximum takes any quantity, a
// maximum not above kEps is none, a record that would need more than
// kMaxLotsPerRequirement lots is reported and planned as one lot, and a new
// lot whose target would not make the rest shrink takes all of it.
//
// A side (ProductionLots, ReceivingLots) says where its records, lots and
// rules are and what its traces are called; the rules are those of
// zfsmslsa1.h.
#pragma once

#include <algorithm>
#include <limits>

#include "ze/zcalend.h"
#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"
#include "zf/zfsmslsa1.h"

namespace zflot {

constexpr double kEps = 0.0001;      // quantities not above it count as zero
constexpr double kUnlimited = 1e30;  // upper end of the quantity range in CHK reports
// Target of a lot without maximum: it takes whatever is placed into it.
constexpr double kNoMaximum = std::numeric_limits<double>::infinity();
constexpr const char* kBaseCodes = ".MJWR";

enum : int8_t { kBaseNone = 0, kBaseMonth = 1, kBaseTenDays = 2, kBaseWeek = 3, kBaseDays = 4 };

// The maximum a rule's lotmax stands for: a value not above kEps (a tiny one,
// or a negative one kept after a range error) is no maximum (0).
inline double lot_max(double lotmax) { return lotmax > kEps ? lotmax : 0; }

inline char base_code(int base_typ) {
  return base_typ >= 0 && base_typ <= 4 ? kBaseCodes[base_typ] : '?';
}

// Lot grouping is suppressed for a customer order or forecast plan marked so,
// unless the item overrides the suppression; level is the caller's trace level.
bool grouping_allowed(G& g, int lot, int item, int level);

// The state of one pass of the worker over the records of one owner row.
template <class Side>
class LotGrouping {
 public:
  LotGrouping(G& g, Side side) : g_(g), s_(side) {
    ishm_ = s_.shop();
    item_ = s_.item();
    clm_ = g.shm.valid(ishm_) ? g.shm[ishm_].clm : -1;
    digits_ = g.itm.valid(item_) ? g.itm[item_].rnd_digits : 0;
  }

  // Groups the records. Returns 0 or the negative code of a record that
  // could not be created.
  int run();

 private:
  // Active values of the cached rule (m and M may be overridden by the equal split).
  struct Params {
    double u = 0, m = 0, M = 0;
  };

  int level() const { return DBGFLAG[Side::kTraceFlag]; }
  int plan_all_lot_for_lot();
  int lot_for_lot(int k, int day);
  int place(int k);
  void settle_inside_window(int k);
  void pass_period_ends(int day);
  void settle_open_lot();
  bool advance_rule(int day);
  void open_window(int k, int day);
  double window_total(int k) const;
  int allocate(int k, int day);
  int open_lot(int k, int day, double r, double* placed);
  int link(int k, double q, const char* tag);
  void finish_open_lot();
  void close_lot() { open_ = -1; }
  const LotRule* cached_rule() const {
    const Vrnvect<LotRule>& rules = s_.rules();
    return rules.valid(cached_) ? &rules[cached_] : nullptr;
  }
  int base_typ() const { return cached_rule() ? cached_rule()->base_typ : int{kBaseNone}; }
  bool yend_no_roundup() const {
    const LotRule* r = cached_rule();
    return r != nullptr && r->yend_typ == 1 && r->yend_rtyp == 1;
  }
  void trace_start() const;
  void trace_rule() const;

  G& g_;
  Side s_;
  int ishm_ = -1;
  int item_ = -1;
  int clm_ = -1;      // the shop's calendar
  int digits_ = 0;    // the item's rounding digits
  int lastday_ = -1;  // day of the previous record (order check)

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

template <class Side>
int LotGrouping<Side>::lot_for_lot(int k, int day) {
  const double q = s_.qty(k);
  if (q <= kEps) return 0;
  const int i = s_.add_lot(k, q, day, s_.useday(k));
  if (i < 0) return i;
  if (int rc = zfAddLsz(g_, Side::kLink, k, i, q); rc < 0) return rc;
  if (level() >= 4) s_.trace_lot_for_lot(k, i, q, day);
  return 0;
}

template <class Side>
int LotGrouping<Side>::plan_all_lot_for_lot() {
  for (int k = s_.first(); s_.valid(k); k = s_.next(k)) {
    if (level() >= 2) s_.trace_all_lot_for_lot(k);
    if (!s_.placeable(k, true)) continue;
    if (int rc = lot_for_lot(k, zfLotDay(g_, clm_, s_.day(k))); rc < 0) return rc;
  }
  return 0;
}

template <class Side>
int LotGrouping<Side>::run() {
  trace_start();
  if (level() >= 4) s_.trace_tables();
  // Whether there is anything to group, the phantom flag, and the rule (the
  // first of its period rules, -1 when it has none).
  bool phantom = false;
  bool has_rule = false;
  int first_rule = -1;
  if (!s_.prepare(&phantom, &has_rule, &first_rule)) return 0;
  if (phantom || !has_rule) return plan_all_lot_for_lot();

  if (int rc = s_.sort(); rc < 0) return rc;
  int k = s_.first();
  for (; s_.valid(k); k = s_.next(k)) {
    if (!s_.in_horizon(k)) continue;
    const int day = zfLotDay(g_, clm_, s_.day(k));
    if (day >= g_.today) break;
    s_.trace_req(Side::kTagPast, k);
    if (int rc = lot_for_lot(k, day); rc < 0) return rc;
  }

  if (g_.shm.valid(ishm_)) {
    kidx_ = g_.shm[ishm_].kimatu_first;
    klast_ = std::min(g_.shm[ishm_].kimatu_last, g_.kimatu.n - 1);
  }
  nextend_ = kidx_ <= klast_ && kidx_ >= 0 ? g_.kimatu[kidx_] : g_.endtd;
  afterend_ = 0;
  // A row whose rules were all rejected keeps its head without a rule: its
  // records are planned lot for lot like days no rule covers.
  cur_ = first_rule;
  s_.check_rule_owner();
  for (; s_.valid(k); k = s_.next(k)) {
    if (int rc = place(k); rc < 0) return rc;
  }
  finish_open_lot();
  if (level() >= 3) s_.trace_result();
  return 0;
}

// Places one record of the grouping pass.
template <class Side>
int LotGrouping<Side>::place(int k) {
  if (level() >= 4) s_.trace_req_each(k);
  if (!s_.placeable(k, false)) return 0;
  const int day = zfLotDay(g_, clm_, s_.day(k));
  if (day < lastday_) CHK(1, lastday_, day, g_.endtd);
  lastday_ = day;
  if (!grouping_allowed(g_, s_.lot(k), item_, level())) {
    s_.trace_req(Side::kTagSuppressed, k);
    return lot_for_lot(k, day);
  }
  if (mbgn_ <= day && day <= mend_) {
    if (base_typ() == kBaseNone && open_ >= 0) settle_inside_window(k);
    return allocate(k, day);
  }
  pass_period_ends(day);
  if (open_ >= 0) settle_open_lot();
  if (!advance_rule(day)) {
    s_.trace_no_rule(k, 0);
    return lot_for_lot(k, day);
  }
  if (base_typ() == kBaseNone && p_.u == 0 && p_.m == 0 && p_.M == 0) {
    s_.trace_no_rule(k, 2);
    return lot_for_lot(k, day);
  }
  open_window(k, day);
  return allocate(k, day);
}

// Inside the window of a rule without base type: the open lot's target is
// fixed by the lot-size rule on the first record after it.
template <class Side>
void LotGrouping<Side>::settle_inside_window(int k) {
  const double size = s_.lot_size(open_);
  if (!target_done_) {
    target_ = zfLotSize(p_.u, p_.m, p_.M, size);
    target_done_ = true;
    unlimited_ = false;
  }
  const double surplus = target_ - size;
  if (surplus <= kEps) close_lot();
  const LotRule* rule = cached_rule();
  if (Side::kEqualSplit && rule != nullptr && rule->eqsplit == 1 && lot_max(rule->lotmax) > 0) {
    const double q = s_.gross(k) - surplus;
    if (q > kEps) {
      p_.m = p_.M = zfLotEqualSplit(q, digits_, rule->lotsize, rule->lotmin, rule->lotmax, g_.tol);
    }
  }
}

template <class Side>
void LotGrouping<Side>::pass_period_ends(int day) {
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
// target stays open so that the next records fill the surplus first.
template <class Side>
void LotGrouping<Side>::settle_open_lot() {
  const double size = s_.lot_size(open_);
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
template <class Side>
bool LotGrouping<Side>::advance_rule(int day) {
  const Vrnvect<LotRule>& rules = s_.rules();
  while (rules.valid(cur_) && day > rules[cur_].end) cur_ = rules[cur_].next;
  if (!rules.valid(cur_)) cur_ = -1;
  if (cur_ != cached_ || crossed_) {
    crossed_ = false;
    if (level() >= 3) trace_rule();
    cached_ = cur_;
    p_ = Params{};
    if (const LotRule* r = cached_rule()) p_ = {r->lotsize, r->lotmin, lot_max(r->lotmax)};
  }
  return cur_ >= 0 && day >= rules[cur_].bgn;
}

template <class Side>
void LotGrouping<Side>::open_window(int k, int day) {
  const LotRule& rule = s_.rules()[cached_];
  ZLotWindow w = zfLotWindow(g_, day, rule);
  if (rule.yend_typ == 1) {
    w.end = std::min(w.end, nextend_);
    w.bgn = std::max(w.bgn, afterend_);
  }
  if (!zmd_isworkday(g_, clm_, w.bgn)) w.bgn = zmd_wdadd(g_, clm_, w.bgn, 1);
  mbgn_ = w.bgn;
  mend_ = w.end;
  tehai_ = rule.tehai_typ == 1 ? day : mbgn_;
  if (Side::kEqualSplit && rule.eqsplit == 1 && lot_max(rule.lotmax) > 0) {
    const double total = rule.base_typ == kBaseNone ? s_.qty(k) : window_total(k);
    p_.m = p_.M = zfLotEqualSplit(total, digits_, rule.lotsize, rule.lotmin, rule.lotmax, g_.tol);
  }
}

// Quantity of the records from k on that fall into the window.
template <class Side>
double LotGrouping<Side>::window_total(int k) const {
  double total = 0;
  for (int j = k; s_.valid(j); j = s_.next(j)) {
    if (zfLotDay(g_, clm_, s_.day(j)) > mend_) break;
    if (s_.qty(j) > kEps) total += s_.qty(j);
  }
  return total;
}

// Places the record's quantity into the open lot up to its target, the rest
// into new lots. A record that would need more lots than the bound is
// reported and planned as one lot of its own, the open lot staying open.
template <class Side>
int LotGrouping<Side>::allocate(int k, int day) {
  double r = s_.qty(k);
  if (zfLotTooMany(r, p_.M)) {
    s_.report_too_many_lots(k);
    return lot_for_lot(k, day);
  }
  double room = 0;
  if (open_ >= 0 && target_ - s_.lot_size(open_) > kEps) room = target_ - s_.lot_size(open_);
  while (r > kEps) {
    if (room <= 0) {
      double placed = 0;
      if (int rc = open_lot(k, day, r, &placed); rc < 0) return rc;
      if (open_ >= 0) return 0;  // the whole rest went into the new lot
      r -= placed;
      continue;
    }
    if (room > r || unlimited_) {
      s_.lot_size(open_) += r;
      return link(k, r, Side::kTagLink);
    }
    s_.lot_size(open_) = target_;
    if (int rc = link(k, room, Side::kTagFull); rc < 0) return rc;
    close_lot();
    r -= room;
    room = 0;
  }
  return 0;
}

// Opens a new lot with its first quantity (*placed): r, or the target when r
// reaches it (the lot is then full and closed again). A target that would
// leave the rest as it is (the rounding of a rest far above it) gives the lot
// the whole rest, reported, so that the pass always ends.
template <class Side>
int LotGrouping<Side>::open_lot(int k, int day, double r, double* placed) {
  const LotRule* rule = cached_rule();
  unlimited_ = p_.M == 0;
  target_ = unlimited_ ? kNoMaximum : p_.M;
  target_done_ = false;
  const int due = rule == nullptr || rule->base_typ == kBaseNone ? day : tehai_;
  const double first = zfLotTake(r, target_);
  if (target_ < r && first == r) CHKF(1, r, target_, r);
  if (level() >= 2) s_.trace_open(k, r);
  const int i = s_.add_lot(k, first, due, std::max(due, s_.useday(k)));
  if (i < 0) return i;
  open_ = i;
  *placed = first;
  const bool full = !(target_ > r);
  if (int rc = link(k, first, full ? Side::kTagFull : Side::kTagLink); rc < 0) return rc;
  if (full) close_lot();
  return 0;
}

// Links q of the record into the open lot and raises the lot's day of use.
template <class Side>
int LotGrouping<Side>::link(int k, double q, const char* tag) {
  const int useday = s_.useday(k);
  if (s_.lot_useday(open_) < useday) s_.lot_useday(open_) = useday;
  if (level() >= 4) s_.trace_link(tag, k, open_, q);
  const int rc = zfAddLsz(g_, Side::kLink, k, open_, q);
  return rc < 0 ? rc : 0;
}

// The lot still open after the last record is rounded by the lot-size rule,
// or raised to the target already fixed for it; not when the rule closes lots
// at a period end without rounding up.
template <class Side>
void LotGrouping<Side>::finish_open_lot() {
  if (open_ < 0 || yend_no_roundup()) return;
  double& size = s_.lot_size(open_);
  size = target_done_ ? std::max(size, target_) : zfLotSize(p_.u, p_.m, p_.M, size);
}

template <class Side>
void LotGrouping<Side>::trace_start() const {
  if (level() < 2) return;
  const char* shm = g_.shm.valid(ishm_) ? g_.shm[ishm_].code : "";
  const char* itm = g_.itm.valid(item_) ? g_.itm[item_].code : "";
  int first = 0, last = -1;
  if (g_.shm.valid(ishm_)) {
    first = g_.shm[ishm_].kimatu_first;
    last = g_.shm[ishm_].kimatu_last;
  }
  s_.trace_shop(shm, itm, first, last);
  for (int k = std::max(first, 0); k <= last && k < g_.kimatu.n; ++k) {
    if (g_.msg2) {
      zlog("%2d 期末(%s)\n", k - first, zmd_td2str(g_, nullptr, g_.kimatu[k]));
    } else {
      zlog("%2d kimatu(%s)\n", k - first, zmd_td2str(g_, nullptr, g_.kimatu[k]));
    }
  }
}

template <class Side>
void LotGrouping<Side>::trace_rule() const {
  const Vrnvect<LotRule>& rules = s_.rules();
  if (!rules.valid(cur_)) return;
  const LotRule& r = rules[cur_];
  zlog(
      "%s(%d) cash.%s(%d) bgn(%s) end(%s) day_typ(%d)day_clm(%d)lotdays(%d)"
      "lotsize(%g)lotmin(%g)lotmax(%g)\n"
      "base_typ(%c)(%d)base_day(%d)tehai_typ(%d)yend_typ(%d)yend_rtyp(%d)\n"
      "bgnday(%d) endday(%d)g.today(%d)g.endtd(%d)\n",
      Side::kTagRule, cur_, Side::kRuleName, cached_, zmd_td2str(g_, nullptr, r.bgn),
      zmd_td2str(g_, nullptr, r.end), r.day_typ, r.day_clm, r.lotdays, r.lotsize, r.lotmin,
      r.lotmax, base_code(r.base_typ), r.base_typ, r.base_day, r.tehai_typ, r.yend_typ, r.yend_rtyp,
      r.bgn, r.end, g_.today, g_.endtd);
}

}  // namespace zflot
