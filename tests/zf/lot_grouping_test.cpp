// Production lot grouping: the lot-size, equal-split and window rules, and the
// grouping of requirements into lots on hand-made supply-shop rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "supply_world.h"
#include "zf/zfsmslsa1.h"

namespace {

using Lot = SupplyWorld::Lot;

}  // namespace

// ------------------------------------------------------------- lot size

struct LotSizeCase {
  const char* name;
  // Unit, minimum, maximum and asked quantity, then the expected lot. A unit, minimum or maximum
  // of 0 means that the bound does not apply.
  double u, m, M, q, want;
  bool chk = false;
};
constexpr LotSizeCase kLotSizeCases[] = {
    {.name = "nothing", .u = 10, .m = 30, .M = 0, .q = 0.00005, .want = 0},
    {.name = "negative is reported", .u = 10, .m = 30, .M = 0, .q = -1, .want = 0, .chk = true},
    {.name = "up to the minimum", .u = 10, .m = 30, .M = 0, .q = 12, .want = 30},
    {.name = "minimum within tolerance", .u = 10, .m = 30, .M = 0, .q = 30.00005, .want = 30},
    {.name = "minimum plus whole units", .u = 10, .m = 30, .M = 0, .q = 31, .want = 40},
    {.name = "exact unit step stays", .u = 10, .m = 30, .M = 0, .q = 50, .want = 50},
    {.name = "unit capped at the maximum", .u = 10, .m = 30, .M = 45, .q = 41, .want = 45},
    {.name = "unit above the maximum", .u = 10, .m = 0, .M = 45, .q = 60, .want = 45, .chk = true},
    {.name = "no unit, no maximum", .u = 0, .m = 0, .M = 0, .q = 17.5, .want = 17.5},
    {.name = "no unit, below the maximum", .u = 0, .m = 0, .M = 100, .q = 60, .want = 60},
    {.name = "no unit, at the maximum", .u = 0, .m = 0, .M = 100, .q = 99.99995, .want = 100},
    {.name = "no unit, above the maximum",
     .u = 0,
     .m = 0,
     .M = 100,
     .q = 180,
     .want = 100,
     .chk = true},
    {.name = "a maximum not above 0.0001 is none",
     .u = 10,
     .m = 0,
     .M = 0.000001,
     .q = 25,
     .want = 30},
    {.name = "a negative maximum is none", .u = 10, .m = 0, .M = -1, .q = 25, .want = 30},
    {.name = "a unit lost in a huge quantity", .u = 10, .m = 0, .M = 0, .q = 1e36, .want = 1e36},
    {.name = "a negative unit never cuts the quantity",
     .u = -1,
     .m = 0,
     .M = 0,
     .q = 25,
     .want = 25},
    {.name = "a negative maximum without unit is none",
     .u = 0,
     .m = 0,
     .M = -1,
     .q = 25,
     .want = 25},
};

TEST(LotSize, Cases) {
  TempDir t;
  for (const LotSizeCase& c : kLotSizeCases) {
    SCOPED_TRACE(c.name);
    // The check counter runs on from case to case, so the test looks at the difference for this
    // case. It compares whether a check came, not how many.
    const int before = zvrn_chkcount();
    EXPECT_DOUBLE_EQ(zfLotSize(c.u, c.m, c.M, c.q), c.want);
    EXPECT_EQ(zvrn_chkcount() > before, c.chk);
  }
}

// What a new lot takes of the rest: the pass over a requirement ends even when
// taking the target would leave the rest as it is.
struct LotTakeCase {
  const char* name;
  double rest, target, want;
};
constexpr LotTakeCase kLotTakeCases[] = {
    {.name = "a full lot", .rest = 5000, .target = 1000, .want = 1000},
    {.name = "the rest below the target", .rest = 500, .target = 1000, .want = 500},
    {.name = "the rest at the target", .rest = 1000, .target = 1000, .want = 1000},
    {.name = "no maximum",
     .rest = 1e36,
     .target = std::numeric_limits<double>::infinity(),
     .want = 1e36},
    {.name = "a target that no longer shrinks the rest",
     .rest = 1e20,
     .target = 1000,
     .want = 1e20},
    {.name = "a target of nothing", .rest = 7, .target = 0, .want = 7},
    {.name = "a negative target", .rest = 7, .target = -1, .want = 7},
};

TEST(LotTake, Cases) {
  for (const LotTakeCase& c : kLotTakeCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(zfLotTake(c.rest, c.target), c.want);
  }
}

TEST(LotTooMany, AtTheBound) {
  static_assert(kMaxLotsPerRequirement == 1000000);
  EXPECT_FALSE(zfLotTooMany(1000.0 * kMaxLotsPerRequirement, 1000));
  EXPECT_TRUE(zfLotTooMany(1000.0 * kMaxLotsPerRequirement + 1000, 1000));
  EXPECT_TRUE(zfLotTooMany(1234567890123456789.0, 1000));
  EXPECT_FALSE(zfLotTooMany(1e300, 0));  // no maximum: one lot
  EXPECT_FALSE(zfLotTooMany(0, 1000));
}

// q is the total to divide and want the size of one lot, not the number of lots. digits gives the
// decimal places kept when no unit sets the step.
struct EqualSplitCase {
  const char* name;
  double q;
  int digits;
  double u, m, M, want;
};
// The total over the maximum, rounded up, gives the number of lots: 250 over 100 makes three of
// 83.33. That share is then rounded up, to 84 with no decimals, to 83.4 with one, to 5 x 20 = 100
// by the unit, or to 10 + 4 x 20 = 90 when the units start from a minimum of 10. A share under the
// minimum is raised to it: 210 / 3 = 70 becomes 80.
constexpr EqualSplitCase kEqualSplitCases[] = {
    {.name = "three lots rounded to units",
     .q = 250,
     .digits = 0,
     .u = 0,
     .m = 0,
     .M = 100,
     .want = 84},
    {.name = "rounded to tenths", .q = 250, .digits = 1, .u = 0, .m = 0, .M = 100, .want = 83.4},
    {.name = "by the unit", .q = 250, .digits = 0, .u = 20, .m = 0, .M = 100, .want = 100},
    {.name = "unit above the minimum",
     .q = 250,
     .digits = 0,
     .u = 20,
     .m = 10,
     .M = 100,
     .want = 90},
    {.name = "one lot", .q = 100, .digits = 0, .u = 0, .m = 0, .M = 100, .want = 100},
    {.name = "lots below the minimum",
     .q = 210,
     .digits = 0,
     .u = 0,
     .m = 80,
     .M = 100,
     .want = 80},
    {.name = "no maximum keeps the total",
     .q = 250,
     .digits = 0,
     .u = 0,
     .m = 0,
     .M = 0,
     .want = 250},
};

TEST(LotEqualSplit, Cases) {
  TempDir t;
  for (const EqualSplitCase& c : kEqualSplitCases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(zfLotEqualSplit(c.q, c.digits, c.u, c.m, c.M, 0.001), c.want);
  }
}

// --------------------------------------------------------------- windows

struct WindowCase {
  const char* name;
  // base_typ picks the kind of window: 1 a month, 2 ten days, 3 a week, 4 a run of lotdays days.
  // base_day is the day of the month for type 1 and the weekday for type 3, where 1 is Sunday and
  // 2 is Monday. day_typ 1 makes type 4 count working days instead of calendar days.
  int8_t base_typ = 0, base_day = 0;
  int lotdays = 0;
  int8_t day_typ = 0;
  int day = 0, bgn = 0, end = 0;
};
// A month lacking the base day starts its window on the next month's first day: with base day 31,
// one window is jan(31) to feb(28) and the next mar(1) to mar(30). Working-day windows also take
// in the days off that follow, so two days from Thursday jan(16) end on Sunday jan(19), not on
// Friday, and no day falls between two windows. In the last case day 126 is 2 May, whose month
// window would run to the end of May but stops at day 129.
constexpr WindowCase kWindowCases[] = {
    {.name = "month cut at 31 in February",
     .base_typ = 1,
     .base_day = 31,
     .day = feb(14),
     .bgn = jan(31),
     .end = feb(28)},
    {.name = "month cut at 31 on the 31st",
     .base_typ = 1,
     .base_day = 31,
     .day = jan(31),
     .bgn = jan(31),
     .end = feb(28)},
    {.name = "month cut at 31 after February",
     .base_typ = 1,
     .base_day = 31,
     .day = mar(5),
     .bgn = mar(1),
     .end = mar(30)},
    {.name = "month cut at 15 before it",
     .base_typ = 1,
     .base_day = 15,
     .day = feb(3),
     .bgn = jan(15),
     .end = feb(14)},
    {.name = "month cut at 15 from it",
     .base_typ = 1,
     .base_day = 15,
     .day = feb(15),
     .bgn = feb(15),
     .end = mar(14)},
    {.name = "first ten days", .base_typ = 2, .day = feb(10), .bgn = feb(1), .end = feb(10)},
    {.name = "second ten days", .base_typ = 2, .day = feb(11), .bgn = feb(11), .end = feb(20)},
    {.name = "last days of February",
     .base_typ = 2,
     .day = feb(21),
     .bgn = feb(21),
     .end = feb(28)},
    {.name = "week from Monday",
     .base_typ = 3,
     .base_day = 2,
     .day = jan(17),
     .bgn = jan(13),
     .end = jan(19)},
    {.name = "week from Monday on a Monday",
     .base_typ = 3,
     .base_day = 2,
     .day = jan(20),
     .bgn = jan(20),
     .end = jan(26)},
    {.name = "week from Sunday",
     .base_typ = 3,
     .base_day = 1,
     .day = jan(17),
     .bgn = jan(12),
     .end = jan(18)},
    {.name = "calendar days",
     .base_typ = 4,
     .lotdays = 3,
     .day_typ = 0,
     .day = jan(17),
     .bgn = jan(17),
     .end = jan(19)},
    {.name = "working days over the weekend",
     .base_typ = 4,
     .lotdays = 3,
     .day_typ = 1,
     .day = jan(16),
     .bgn = jan(16),
     .end = jan(20)},
    {.name = "working days ending on Friday",
     .base_typ = 4,
     .lotdays = 2,
     .day_typ = 1,
     .day = jan(16),
     .bgn = jan(16),
     .end = jan(19)},
    {.name = "working days from a Saturday",
     .base_typ = 4,
     .lotdays = 1,
     .day_typ = 1,
     .day = jan(18),
     .bgn = jan(18),
     .end = jan(20)},
    {.name = "cut at the horizon end",
     .base_typ = 1,
     .base_day = 1,
     .day = mar(5) + 58,
     .bgn = mar(1) + 31 + 30,
     .end = 129},
};

// The rule is valid over the whole horizon, so its validity shortens no window but the one in the
// last case.
TEST_F(SupplyWorld, LotWindowCases) {
  for (const WindowCase& c : kWindowCases) {
    SCOPED_TRACE(c.name);
    LotRule rule;
    rule.bgn = 0;
    rule.end = g.endtd;
    rule.base_typ = c.base_typ;
    rule.base_day = c.base_day;
    rule.lotdays = c.lotdays;
    rule.day_typ = c.day_typ;
    rule.day_clm = 1;
    const int before = zvrn_chkcount();
    const ZLotWindow w = zfLotWindow(g, c.day, rule);
    EXPECT_EQ(w.bgn, c.bgn);
    EXPECT_EQ(w.end, c.end);
    EXPECT_EQ(zvrn_chkcount(), before);
  }
}

// With no base type the asked day has no influence on the bounds: feb(1) merely lies inside the
// validity that comes back.
TEST_F(SupplyWorld, LotWindowWithoutBaseTypeIsTheValidity) {
  LotRule rule;
  rule.bgn = jan(20);
  rule.end = feb(20);
  const ZLotWindow w = zfLotWindow(g, feb(1), rule);
  EXPECT_EQ(w.bgn, jan(20));
  EXPECT_EQ(w.end, feb(20));
}

// -------------------------------------------------------------- grouping

namespace {

struct Req {
  int day;
  double qty;         // gross
  double net = -1.0;  // what netting left of it; -1: all of it
};
// Defaults describe a rule that groups nothing; a case names just the settings it needs. u, m and
// M become lotsize, lotmin and lotmax of the LotRule.
struct RuleSpec {
  int8_t base = 0, base_day = 0;
  double u = 0, m = 0, M = 0;
  int8_t tehai = 0, eqsplit = 0;
  int lotdays = 0;
  int8_t day_typ = 0;
  int8_t yend = 0, yend_round = 0;
  int end = -1;  // last valid day of the rule, -1 the horizon end
};
struct GroupCase {
  const char* name;
  RuleSpec rule;
  std::vector<Req> reqs;
  std::vector<Lot> want;
  int period_end = -1;  // one period end of the shop
};

const std::vector<GroupCase>& group_cases() {
  static const std::vector<GroupCase> cases = {
      {.name = "no base type rounds up on the next requirement",
       .rule = {.u = 10, .m = 30},
       .reqs = {{jan(13), 31}, {jan(14), 5}, {jan(15), 4}, {jan(16), 3}},
       .want = {{40, jan(13)}, {30, jan(16)}}},
      {.name = "no base type: a lot whose target is fixed ends at it",
       .rule = {.u = 10, .m = 30},
       .reqs = {{jan(13), 31}, {jan(14), 5}},
       .want = {{40, jan(13)}}},
      {.name = "a window's requirements split at the maximum",
       .rule = {.base = 1, .base_day = 1, .M = 100},
       .reqs = {{feb(10), 60}, {feb(17), 60}, {feb(24), 60}},
       .want = {{100, feb(3)}, {80, feb(3)}}},
      {.name = "arranged on the day of the window's first requirement",
       .rule = {.base = 1, .base_day = 1, .M = 100, .tehai = 1},
       .reqs = {{feb(10), 60}, {feb(17), 60}, {feb(24), 60}},
       .want = {{100, feb(10)}, {80, feb(10)}}},
      {.name = "weekly windows from Monday",
       .rule = {.base = 3, .base_day = 2},
       .reqs = {{jan(15), 10}, {jan(17), 20}, {jan(20), 5}},
       .want = {{30, jan(13)}, {5, jan(20)}}},
      {.name = "working-day windows",
       .rule = {.base = 4, .lotdays = 3, .day_typ = 1},
       .reqs = {{jan(17), 1}, {jan(20), 2}, {jan(21), 3}, {jan(22), 4}},
       .want = {{6, jan(17)}, {4, jan(22)}}},
      {.name = "equal split of a window into lots of the same size",
       .rule = {.base = 1, .base_day = 1, .M = 100, .eqsplit = 1},
       .reqs = {{feb(10), 100}, {feb(17), 100}, {feb(24), 50}},
       .want = {{84, feb(3)}, {84, feb(3)}, {84, feb(3)}}},
      // Without base type a lot's target is fixed on the next requirement; with
      // the equal split, that requirement's gross less the open lot's surplus
      // is split again. 250 (one lot opened at M = 100): 3 lots of 84, the
      // last filled to 82. 150 gross, 130 net: the open lot's target 84
      // leaves a surplus of 2, 150 - 2 = 148 is split in 2 lots of 74, and
      // the 130 go 2 + 74 + 54. 40: the open lot's target 74 leaves 20,
      // 40 - 20 = 20 is one lot of 20, and the 40 go 20 + 20.
      {.name = "equal split of the gross beyond the open lot's surplus",
       .rule = {.M = 100, .eqsplit = 1},
       .reqs = {{jan(13), 250}, {jan(14), 150, 130}, {jan(15), 40}},
       .want = {{84, jan(13)},
                {84, jan(13)},
                {84, jan(13)},
                {74, jan(14)},
                {74, jan(14)},
                {20, jan(15)}}},
      {.name = "the next window first fills the surplus of the last lot",
       .rule = {.base = 1, .base_day = 1, .u = 10, .m = 50},
       .reqs = {{feb(10), 12}, {feb(17), 7}, {mar(10), 55}},
       .want = {{50, feb(3)}, {50, mar(3)}}},
      {.name = "requirements before the base day get one plan each",
       .rule = {.base = 1, .base_day = 1},
       .reqs = {{jan(2), 5}, {jan(3), 6}, {jan(13), 7}, {jan(20), 8}},
       .want = {{5, jan(2)}, {6, jan(3)}, {15, jan(1)}}},
      {.name = "a day no rule covers is planned lot for lot",
       .rule = {.base = 1, .base_day = 1, .end = jan(31)},
       .reqs = {{jan(20), 10}, {jan(27), 10}, {feb(10), 5}},
       .want = {{20, jan(1)}, {5, feb(10)}}},
      {.name = "no base type and no quantities is lot for lot",
       .rule = {},
       .reqs = {{jan(20), 10}, {jan(21), 10}},
       .want = {{10, jan(20)}, {10, jan(21)}}},
      {.name = "period end cuts the window, the surplus carries over",
       .rule = {.base = 1, .base_day = 1, .u = 10, .yend = 1},
       .reqs = {{feb(10), 12}, {feb(17), 7}},
       .want = {{20, feb(3)}},
       .period_end = feb(14)},
      {.name = "period end closes the lot without rounding up",
       .rule = {.base = 1, .base_day = 1, .u = 10, .yend = 1, .yend_round = 1},
       .reqs = {{feb(10), 12}, {feb(17), 7}},
       .want = {{12, feb(3)}, {7, feb(17)}},
       .period_end = feb(14)},
      {.name = "without period-end grouping the window crosses the period end",
       .rule = {.base = 1, .base_day = 1, .u = 10},
       .reqs = {{feb(10), 12}, {feb(17), 7}},
       .want = {{20, feb(3)}},
       .period_end = feb(14)},
  };
  return cases;
}

// Empties the row of the supply world, gives it the case's rule (and period
// end) and its requirements for lot; returns the requirements.
std::vector<int> set_up_case(SupplyWorld& w, int lot, const RuleSpec& rule,
                             const std::vector<Req>& reqs, int period_end) {
  G& g = w.g;
  const int ifsh = w.ifsh;
  const int kF = SupplyWorld::kF;
  g.frp1.n = g.frp2.n = g.lsz.n = 0;
  g.fsh[ifsh].frp1 = g.fsh[ifsh].frp1t = g.fsh[ifsh].frp2 = g.fsh[ifsh].frp2t = -1;
  g.fsh[ifsh].rfrp2 = g.fsh[ifsh].rfrp2t = -1;
  g.fsh[ifsh].fls = -1;
  g.fls.n = g.fls2.n = 0;
  g.kimatu.n = 0;
  g.shm[kF].kimatu_first = 0;
  g.shm[kF].kimatu_last = -1;
  if (period_end >= 0) {
    g.kimatu.push_back(period_end);
    g.shm[kF].kimatu_last = 0;
  }
  LotRule& r = w.add_rule(0, rule.end < 0 ? g.endtd : rule.end);
  r.base_typ = rule.base;
  r.base_day = rule.base_day;
  r.lotsize = rule.u;
  r.lotmin = rule.m;
  r.lotmax = rule.M;
  r.tehai_typ = rule.tehai;
  r.eqsplit = rule.eqsplit;
  r.lotdays = rule.lotdays;
  r.day_typ = rule.day_typ;
  r.yend_typ = rule.yend;
  r.yend_rtyp = rule.yend_round;
  std::vector<int> out;
  for (const Req& q : reqs) {
    out.push_back(w.add_frp1(lot, q.qty, q.day));
    if (q.net >= 0) g.frp1[out.back()].net = q.net;
  }
  return out;
}

}  // namespace

TEST_F(SupplyWorld, GroupingCases) {
  const int lot = add_order("R1");
  for (const GroupCase& c : group_cases()) {
    SCOPED_TRACE(c.name);
    const std::vector<int> reqs = set_up_case(*this, lot, c.rule, c.reqs, c.period_end);
    const int before = zvrn_chkcount();
    ASSERT_EQ(zfSMSLSA1(g, 51, kF, kA, -1), 0);
    EXPECT_EQ(zvrn_chkcount(), before);
    EXPECT_EQ(lots(), c.want);
    for (int f : reqs) EXPECT_NEAR(linked(f), g.frp1[f].net, 1e-9) << "frp1 " << f;
    for (int i = 0; i < g.frp2.n; ++i) EXPECT_LE(linked_into(i), g.frp2[i].size + 1e-9);
  }
}

// Absurd quantities and maxima: the pass ends, a lot without maximum takes any
// quantity, a maximum not above 0.0001 is none, and a requirement that would
// need more than kMaxLotsPerRequirement lots is reported and planned as one lot
// of its own (above the maximum), the other requirements grouped as usual.
struct AbsurdCase {
  const char* name;
  RuleSpec rule;
  std::vector<Req> reqs;
  std::vector<Lot> want;
  std::string report = {};  // the coded line expected in the error file, if any
};

TEST_F(SupplyWorld, AbsurdQuantitiesEndInBoundedLots) {
  const double huge = 1234567890123456789.0;
  const std::vector<AbsurdCase> cases = {
      {.name = "no maximum: 1e36 stays one lot with the week's other requirement",
       .rule = {.base = 3, .base_day = 2},
       .reqs = {{jan(14), 1e36}, {jan(15), 5}},
       .want = {{1e36 + 5, jan(13)}}},
      {.name = "no base type, no maximum: 1e36 is one lot",
       .rule = {.u = 10},
       .reqs = {{jan(14), 1e36}},
       .want = {{1e36, jan(14)}}},
      {.name = "a maximum of 0.000001 is none",
       .rule = {.base = 3, .base_day = 2, .M = 0.000001},
       .reqs = {{jan(14), 1000}, {jan(15), 5}},
       .want = {{1005, jan(13)}}},
      {.name = "a maximum of -1 is none",
       .rule = {.base = 3, .base_day = 2, .M = -1},
       .reqs = {{jan(14), 1000}, {jan(15), 5}},
       .want = {{1005, jan(13)}}},
      {.name = "no base type and a maximum of -1 alone is lot for lot",
       .rule = {.M = -1},
       .reqs = {{jan(14), 10}, {jan(15), 10}},
       .want = {{10, jan(14)}, {10, jan(15)}}},
      {.name = "too many lots: one lot of its own, reported; the week's lot goes on",
       .rule = {.base = 3, .base_day = 2, .M = 1000},
       .reqs = {{jan(14), 600}, {jan(15), huge}, {jan(16), 600}},
       .want = {{1000, jan(13)}, {huge, jan(15)}, {200, jan(13)}},
       .report = "zfsmslsa1 0010 (A) (F) (20250115) (1.23457e+18)\r\n"},
      {.name = "too many lots after the equal split of the window",
       .rule = {.base = 1, .base_day = 1, .M = 100, .eqsplit = 1},
       .reqs = {{feb(10), 1e18}, {feb(17), 50}},
       .want = {{1e18, feb(10)}, {100, feb(3)}},
       .report = "zfsmslsa1 0010 (A) (F) (20250210) (1e+18)\r\n"},
      {.name = "a maximum of 0.001 for a million and one: too many lots",
       .rule = {.M = 0.001},
       .reqs = {{jan(14), 1000.002}},
       .want = {{1000.002, jan(14)}},
       .report = "zfsmslsa1 0010 (A) (F) (20250114) (1000)\r\n"},
  };
  const int lot = add_order("R1");
  for (const AbsurdCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> reqs = set_up_case(*this, lot, c.rule, c.reqs, -1);
    const std::string before = read_file(kErrName);
    const int chks = zvrn_chkcount();
    ASSERT_EQ(zfSMSLSA1(g, 51, kF, kA, -1), 0);
    EXPECT_EQ(zvrn_chkcount(), chks);
    EXPECT_EQ(lots(), c.want);
    for (int f : reqs) EXPECT_DOUBLE_EQ(linked(f), g.frp1[f].net) << "frp1 " << f;
    const std::string errors = read_file(kErrName);
    const std::string added = errors.substr(std::min(before.size(), errors.size()));
    if (c.report.empty()) {
      EXPECT_EQ(added, "");
    } else {
      EXPECT_EQ(added.compare(0, c.report.size(), c.report), 0) << added;
      // The coded line and the message for the user, nothing else.
      EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 2) << added;
    }
  }
}

TEST_F(SupplyWorld, WithoutRuleEveryRequirementIsItsOwnPlan) {
  const int lot = add_order("R1");
  const int sat = add_frp1(lot, 10, jan(18));
  const int mon = add_frp1(lot, 20, jan(20));
  const int none = add_frp1(lot, 5, jan(21));
  // A requirement with nothing left to cover must get no plan and no link, which the lsz of -1
  // shows below.
  g.frp1[none].net = 0;
  ASSERT_EQ(zfSWSLSA1(g, 29, kF, kA, -1), 0);
  // Chain order (newest first, not sorted); the Saturday plan is due on Friday.
  EXPECT_EQ(lots(), (std::vector<Lot>{{20, jan(20)}, {10, jan(17)}}));
  EXPECT_DOUBLE_EQ(linked(sat), 10);
  EXPECT_DOUBLE_EQ(linked(mon), 20);
  EXPECT_EQ(g.frp1[none].lsz, -1);
  // Record 1 belongs to the Saturday requirement: the newer Monday one was planned before it and
  // took record 0. Its due day moves back to Friday while its day of use stays on Saturday.
  const Frp2& p = g.frp2[1];
  EXPECT_EQ(p.lot, lot);
  EXPECT_EQ(p.fday, jan(17));
  EXPECT_EQ(p.relday, -1);
  EXPECT_EQ(p.sday, -1);
  EXPECT_EQ(p.olot, -1);
  EXPECT_EQ(p.useday, jan(18));
}

TEST_F(SupplyWorld, PhantomIsPlannedLotForLot) {
  // The minimum of 100 shows whether the rule is applied: grouping would give one lot of 100,
  // whereas a phantom keeps its separate plans of 20 and 10.
  add_rule().lotmin = 100;
  g.fsh2[ifsh2].fant = 1;
  const int lot = add_order("R1");
  add_frp1(lot, 10, jan(20));
  add_frp1(lot, 20, jan(21));
  ASSERT_EQ(zfSMSLSA1(g, 51, kF, kA, -1), 0);
  EXPECT_EQ(lots(), (std::vector<Lot>{{20, jan(21)}, {10, jan(20)}}));
}

TEST_F(SupplyWorld, PhantomFlagOtherThanOneGroups) {
  // Only flag 1 marks a phantom in the planning steps.
  add_rule().lotmin = 100;
  g.fsh2[ifsh2].fant = 2;
  const int lot = add_order("R1");
  add_frp1(lot, 10, jan(20));
  add_frp1(lot, 20, jan(21));
  ASSERT_EQ(zfSMSLSA1(g, 51, kF, kA, -1), 0);
  // The 10 and the 20 together stay under the minimum, so one lot of 100 covers both on the day of
  // the first.
  EXPECT_EQ(lots(), (std::vector<Lot>{{100, jan(20)}}));
}

TEST_F(SupplyWorld, DifferingPhantomFlagsAreReported) {
  const int second = add_fsh2(ifsh, 60, g.endtd);
  // The first row now ends the day before the second begins, so the two adjoin without overlap and
  // differ in their phantom flag. No requirement is needed for the report.
  g.fsh2[ifsh2].end = 59;
  g.fsh2[second].fant = 1;
  const int before = zvrn_chkcount();
  ASSERT_EQ(zfSMSLSA1(g, 51, kF, kA, -1), 0);
  EXPECT_EQ(zvrn_chkcount(), before + 1);
}

TEST_F(SupplyWorld, SuppressedOrderGetsItsOwnLot) {
  LotRule& r = add_rule();
  r.base_typ = 1;
  r.base_day = 1;
  const int grouped = add_order("R1");
  // The second argument marks the order as suppressed from grouping. Its requirement of feb(12)
  // lies between the two grouped ones, so it must be left out without splitting their lot.
  const int alone = add_order("R2", 1);
  add_frp1(grouped, 10, feb(10));
  const int own = add_frp1(alone, 7, feb(12));
  add_frp1(grouped, 5, feb(17));
  ASSERT_EQ(zfSMSLSA1(g, 51, kF, kA, -1), 0);
  // 10 + 5 share a lot at the start of the window, while the 7 keeps its own day.
  EXPECT_EQ(lots(), (std::vector<Lot>{{15, feb(3)}, {7, feb(12)}}));
  EXPECT_EQ(g.lsz[g.frp1[own].lsz].child, 1);
  EXPECT_EQ(g.frp2[1].lot, alone);
}

TEST_F(SupplyWorld, ItemOverrideGroupsSuppressedOrders) {
  LotRule& r = add_rule();
  r.base_typ = 1;
  r.base_day = 1;
  // The item's setting outweighs the mark on the order, so 10 + 7 = 17 form one lot, which carries
  // the order of the earlier requirement.
  g.itm[kA].lotfc_off = 1;
  const int grouped = add_order("R1");
  const int alone = add_order("R2", 1);
  add_frp1(grouped, 10, feb(10));
  add_frp1(alone, 7, feb(12));
  ASSERT_EQ(zfSMSLSA1(g, 51, kF, kA, -1), 0);
  EXPECT_EQ(lots(), (std::vector<Lot>{{17, feb(3)}}));
  EXPECT_EQ(g.frp2[0].lot, grouped);
}

TEST_F(SupplyWorld, RuleHeadWithoutRulesPlansLotForLot) {
  Fls f;
  f.fsh = ifsh;
  // A rule head with no rules under it is not the same as having no head: the plans are still lot
  // for lot, but they come in day order, with the jan(2) requirement first although it was added
  // last.
  g.fsh[ifsh].fls = g.fls.push_back(f);
  const int lot = add_order("R1");
  add_frp1(lot, 10, jan(20));
  add_frp1(lot, 20, jan(21));
  add_frp1(lot, 4, jan(2));
  ASSERT_EQ(zfSMSLSA1(g, 51, kF, kA, -1), 0);
  EXPECT_EQ(lots(), (std::vector<Lot>{{4, jan(2)}, {10, jan(20)}, {20, jan(21)}}));
}

TEST_F(SupplyWorld, LotDayOfUseIsTheLatestOfItsRequirements) {
  LotRule& r = add_rule();
  r.base_typ = 1;
  r.base_day = 1;
  const int lot = add_order("R1");
  add_frp1(lot, 10, feb(10));
  const int late = add_frp1(lot, 5, feb(17));
  // The day of use is set apart from the requirement's own day, feb(17), to show that the lot
  // takes the latest day of use and not the latest requirement day. The lot's due day still comes
  // from the window.
  g.frp1[late].useday = feb(20);
  ASSERT_EQ(zfSMSLSA1(g, 51, kF, kA, -1), 0);
  ASSERT_EQ(g.frp2.n, 1);
  EXPECT_EQ(g.frp2[0].useday, feb(20));
  EXPECT_EQ(g.frp2[0].fday, feb(3));
}

TEST_F(SupplyWorld, MissingSupplyShopRowIsReported) {
  const int before = zvrn_chkcount();
  // A missing row is reported through one check and does not fail the step: the return value is
  // still 0.
  EXPECT_EQ(zfSMSLSA1(g, 51, kF, 5, -1), 0);
  EXPECT_EQ(zvrn_chkcount(), before + 1);
}
