// Lead times over period rows: when a lead time offsets a day back before the
// start of the period row it was taken from, the earlier rows that the offset
// reaches are looked at too and the largest of their lead times is used.
// Shared by the production time-lag and the transport steps.
#pragma once

#include <algorithm>

#include "ze/vrnvect.h"

// The row whose lead time dates a plan, and the day it gives.
struct ZLtChoice {
  int row = -1;  // the row of the lead time used
  int lt = 0;    // the lead time used
  int day = 0;   // the day it gives
};

// Starting from row with lead time lt and the day it gives, walks back over
// the earlier rows (prev links) while the day lies before the start of the
// rows looked at, keeping the largest lead time; lead_time(k) gives row k's
// lead time, offset(k, lt) the day that lead time gives on row k's calendar.
// The start of a row is at most one day after the previous row's end; the
// first row of the chain starts at day 0.
template <class Row, class LeadTime, class Offset>
ZLtChoice zfLtWalkBack(const Vrnvect<Row>& rows, int row, int lt, int day, LeadTime lead_time,
                       Offset offset) {
  auto start_of = [&rows](int k) {
    const int p = rows[k].prev;
    return rows.valid(p) ? std::min(rows[k].bgn, rows[p].end + 1) : 0;
  };
  ZLtChoice used{row, lt, day};
  ZLtChoice best = used;
  int cur = row;
  int w = start_of(cur);
  while (used.day < w) {
    const int p = rows[cur].prev;
    if (!rows.valid(p)) break;
    cur = p;
    const int lp = lead_time(p);
    if (lp > best.lt) best = {p, lp, 0};
    w = start_of(p);
    if (best.lt > used.lt) used = {best.row, best.lt, offset(best.row, best.lt)};
  }
  return used;
}
