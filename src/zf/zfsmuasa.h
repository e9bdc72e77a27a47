// Supply-source allocation at a use shop: what the methods share.
//
// The TRP2 of one use-shop info are walked by required day (then the larger
// first); each is given to one or several of the info's supply masters as
// DRP1. A window is a run of days in which no master's current period row
// changes: when a requirement's day leaves it, the period cursors move on and
// the method computes its values for the new window. The per-master values
// live in work fields of the master's supplying shop (`wrow` the period
// cursor, `dwk3` the yield factor of the receiving inspection, `dwk2` the
// window's ratio or maximum, `dwk4` the cumulative quantity, `dwk5` the
// balance or the stock still available); a use-shop info's masters have
// different supplying shops, so they act as per-master values while one
// info is allocated.
#pragma once

#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"

namespace zfasa {

constexpr double kEps = 0.0001;

// The supplying shop of supply master idlm (its work fields), or -1.
int supply_shop(const G& g, int idlm);

// Every master's period cursor at its first period row.
void start_cursors(G& g, int itsh);

// Whether master idlm supplies only from stock on day: its shop is a
// warehouse and a period row of its supply-shop info valid then is out-only.
bool out_only(const G& g, int idlm, int day);

// The period row of master idlm's cursor when it has begun by day, else -1.
int current_row(const G& g, int idlm, int day);

// Yield factor of a receiving inspection defect rate (percent): a rate
// outside 0 to below 100 is reported, and 100 or more counts as none.
double yield_of(double rate);

// The standard and stock-first methods' values of the window opening on day:
// each master's ratio (100 without a current row) and yield; the masters are
// then ordered by their ratios (the order stays for the later steps).
int window_values_by_ratio(G& g, int itsh, int day);

// A method's pass over the requirements in order: window(day) when a
// requirement's day leaves the current window (its negative result ends the
// pass), then each(itrp2) (likewise). Returns 0 or the first negative code.
template <class Window, class Each>
int each_requirement(G& g, int itsh, Window window, Each each);

// Makes the DRP1 of share q of requirement itrp2 on master idlm: q grossed up
// by the master's yield and rounded by the item's digits. With checks, a
// cursor row begun after the day and a yield factor outside 1 to 10 are
// reported. Returns the DRP1 index or a negative code.
int make_drp1(G& g, int itrp2, int idlm, double q, bool checks);

// The messages of a requirement no supply master can take: the method's
// coded line and the message; the ratio method writes only one of the two
// (the message with g.msg2, else its coded line).
enum class Method { kRatio, kMaxQuantity, kStandard };
void no_master(G& g, int itsh, int due, Method method);

// ------------------------------------------------------------------ methods
int ratio_method(G& g, int itsh, bool split);
int max_quantity_method(G& g, int itsh);
int standard_method(G& g, int itsh, bool capacity);
int stock_first(G& g, int itsh);

// ------------------------------------------------------------- implementation

// The current window [bgn, end]; empty before the first requirement.
struct Window {
  int bgn = 0;
  int end = -1;
  bool holds(int day) const { return bgn <= day && day <= end; }
};
// Moves the cursors to day and finds the window opening there.
Window open_window(G& g, int itsh, int day);

int sort_requirements(G& g, int itsh);

template <class WindowFn, class Each>
int each_requirement(G& g, int itsh, WindowFn window, Each each) {
  if (int rc = sort_requirements(g, itsh); rc < 0) return rc;
  Window w;
  int before = -1;
  int left = g.trp2.n;
  for (int r = g.tsh[itsh].trp2; r != -1; r = g.trp2[r].next) {
    if (!g.trp2.valid(r) || --left < 0) break;
    const int due = g.trp2[r].due;
    if (due < before || due < 0 || due > g.endtd) CHK(1, before, due, g.endtd);
    before = due;
    if (!w.holds(due)) {
      w = open_window(g, itsh, due);
      if (int rc = window(due); rc < 0) return rc;
      if (!w.holds(due)) CHK(1, w.bgn, due, w.end);
    }
    if (int rc = each(r); rc < 0) return rc;
  }
  return 0;
}

}  // namespace zfasa
