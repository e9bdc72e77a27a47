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
// maximum M (0 or any value not above 0.0001 = no maximum): at least m, m
// plus whole units, at most M.
double zfLotSize(double u, double m, double M, double q);
// The most lots one requirement is split into at its rule's maximum. A
// requirement that would need more (an absurd quantity, or a maximum far
// too small for it) is reported and planned as one lot of its whole
// quantity, above the maximum. A million lots is far beyond any real plan.
inline constexpr int kMaxLotsPerRequirement = 1000000;
// Whether q split at maximum M (0 = none) needs more than kMaxLotsPerRequirement lots.
bool zfLotTooMany(double q, double M);
// What a new lot of the given target takes of the rest r: the target when it
// is below r and leaves a smaller rest, otherwise all of r (a rest at or
// below the target, or one so far above it that taking the target would not
// change it).
double zfLotTake(double r, double target);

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
