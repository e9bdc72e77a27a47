// Self-check of the plan records after the network has run: the order
// tables, the allocations and every plan-record chain against the invariants
// the requirement steps leave behind (what each order made, what each record
// is linked to, quantities and days in range, lot links found from both
// ends). Every violation is a CHK report in the log; each comparison has a
// report budget of its own (its first 10 violations of the run). Nothing is
// changed and nothing stops.
#pragma once

#include "ze/zmrp.h"

// Runs the checks of customer orders, forecasts, scheduled moves, open orders,
// allocations, TRP1, TRP2, DRP1, DRP2, FRP1 and FRP2, in that order. Returns 1
// when any reported, else 0.
int zdchkrec(G& g);

// The checks of lot link k reached from its parent (direction 0) or from its
// child (1). Returns 1 when it reported.
int zdchkrec_link(G& g, int k, int direction);
