// Table consistency checks, run once after reading, chain sorting and the
// marking of what no order reaches.
//
// Two kinds of findings are reported. Planning data the user must correct
// (validity periods that leave days uncovered or overlap, BOM relations
// without the use-shop or supply-shop info they need at their shop, use-shop
// info against a shop's in/out-only kind, BOM time offsets beyond the lead
// time) is reported as a coded line and the Japanese message. Broken table
// invariants (a field out of range, an index outside its table, a chain member
// that does not name the record heading the chain) are CHK lines in the log.
//
// The checks change nothing and never stop the run. Every report site has a
// budget of 10 reports for the run, except the four that report every failure
// (the base-day type of a production and of a receiving lot-grouping period,
// and the two lookups of a BOM row with a shop). The number printed in a CHK
// line of this module is the source line of the check times 100, plus the
// place of the condition inside a shared test (chain walks, period walks,
// field rules).
#pragma once

#include "ze/zmrp.h"

// Runs the 23 checks in order: organisations, items, shops, supply-shop info,
// use-shop info, supply masters, production and receiving lot grouping,
// capacities, transport masters, groups, item groups, shop groups, item-shop
// groups, use-up rows, BOM rows, on-hand, safety stock, order numbers,
// customer orders, forecasts, scheduled moves, open production orders. Items,
// shops, supply-shop and use-shop info, use-up and BOM rows that no order
// reaches are passed over. Returns 1 when any check found something, else 0.
int zdchktbl(G& g);
