// Production lot grouping at a supply shop: the net requirements (FRP1) of an
// item at a shop become production plans (FRP2) by the shop's lot rule
// (MATOME.TXT), every quantity carried from an FRP1 into an FRP2 recorded as a
// lot link of kind 3. Requirements before the base day, of phantom items, of
// items without a rule and of orders that suppress grouping are planned lot
// for lot. Open-order FRP2 are not touched.
#pragma once

#include "ze/zmrp.h"

// Production lot grouping at a making shop: net FRP1 -> FRP2 by the shop's lot rule.
// Node type 51 [単製供ロ注１]; the warehouse twin is zfSWSLSA1 (type 29).
[[nodiscard]] int zfSMSLSA1(G& g, int nodtyp, int ashm, int aitm, int afsh);
// Production lot grouping at a non-making shop. Node type 29 [単非供ロ注１].
[[nodiscard]] int zfSWSLSA1(G& g, int nodtyp, int ashm, int aitm, int afsh);

// The worker both node functions call. Returns 0, or the negative code of a
// record that could not be created.
[[nodiscard]] int zfSMSLSA1_proc(G& g, int nodtyp, int ashm, int aitm, int afsh);

// Lot quantity for an accumulated quantity q under unit u, minimum m and
// maximum M (0 = no maximum): at least m, m plus whole units, at most M.
double zfLotSize(double u, double m, double M, double q);
// Size of equal lots for a window total q: q split into the fewest lots of at
// most M, each rounded up by the unit (or to the item's rounding digits when
// there is no unit), at least m and at most M.
double zfLotEqualSplit(double q, int digits, double u, double m, double M, double tol);

// A grouping window: the days [bgn, end] whose requirements share one lot.
struct ZLotWindow {
  int bgn = -1;
  int end = -1;
};
// The window of the rule that contains day: the rule's validity (no base type),
// a month cut at a base day (M), a ten-day period (J), a week starting on a
// weekday (W) or a run of (working) days from the day (R). The window lies in
// the horizon.
ZLotWindow zfLotWindow(G& g, int day, const LotRule& rule);

// The day that places a requirement due on day: the day itself when it is a
// working day of calendar clm, else the previous working day.
int zfLotDay(G& g, int clm, int day);
