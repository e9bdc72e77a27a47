// Helpers shared by the readers of the supply network, bill-of-material, lot
// grouping and order files: days and validity periods read from file texts,
// day sums clamped to the horizon, and the order-number master g.odm.
//
// Nothing here reports: each reader writes its own coded lines, so that every
// message keeps its file's code and wording.
#pragma once

#include "zd/zdatard.h"
#include "ze/zmrp.h"

// Reads a "yyyymmdd" day (eight digits, blanks around them aside: see
// zdDateText). Returns 0 with *td inside the horizon (an empty text gives
// deftd, itself 0 when deftd >= 0), -1 for an unreadable text (*td = deftd:
// not eight digits, or no day of the calendar such as 20250230; an empty text
// with a negative deftd), or -2 for a date outside the horizon (*td = -1
// before it, g.endtd + 1 after it). A well-formed date whose year lies beyond
// the day table's years counts as outside the horizon, not as unreadable, so
// an old period end never turns into "till the end of the plan".
int zdFileDay(G& g, const char* text, int* td, int deftd);

// Where a validity period lies against the horizon.
enum class ZdPeriod {
  kInside,      // 0 <= bgn <= end <= g.endtd
  kOutside,     // begins after the horizon or ends before it
  kInverted,    // begins after it ends
  kUnreadable,  // a date is given but is not one (the reader reports the row)
};

// Reads the validity period of a row: an empty date takes its default (0,
// g.endtd), a start before the horizon becomes 0 and an end after it g.endtd.
// A date given that cannot be read makes the period kUnreadable: never valid
// over the whole horizon in its place.
ZdPeriod zdReadPeriod(G& g, const char* tbgn, const char* tend, int* bgn, int* end);

// day + days, kept within 0..g.endtd (days may be any value a parser left).
int zdDayPlus(const G& g, int day, long long days);

// Order-number master. zdOdmSpot takes the place of a code in the index
// once (and starts fetching it), for a lookup and a later registration;
// zdOdmFind gives the g.odm index of the code or -1; zdOdmAdd registers a new
// code with the next index and appends its record (kind -1, position -1,
// priority 9999999, no order-number supply master). Returns the index, or a
// negative code; *hash_failed tells whether the code could not be registered
// (the caller reports that in its file's words).
inline Chash3gSpot zdOdmSpot(const G& g, const char* code) {
  return chash3g_spot(g.h_odm, code, 0);
}
int zdOdmFind(const G& g, const Chash3gSpot& code);
int zdOdmAdd(G& g, const Chash3gSpot& code, bool* hash_failed);

// Quantity rules of an order row: 命令数 (mandatory, >= 0.00001) and 完成数
// (>= 0, default 0). Returns the open quantity (命令数 - 完成数) in *open and
// the ordered quantity in *qty.
void zdOrderQty(G& g, const char* tqty, const char* tdone, double* qty, double* open);
// 0..1 flag of an order row (完了フラグ, ロットまとめ抑止フラグ; default 0);
// another value left by the parser is also a CHK.
int zdOrderFlag(G& g, const char* text, const char* caption);

// The smallest quantity an order or stock row must hold to be read.
inline constexpr double kZdMinQty = 0.00001;

// Columns of a lot-grouping rule (MATOME.TXT from column 6, FTMATOME.TXT from
// column 7): c[0] days, c[1] day kind, c[2..4] unit, minimum and maximum
// quantity, c[5] base-date type, c[6] base day, c[7..10] the four kinds.
// zdLotRuleHead parses c[0] to c[4] (the day kind with the file's range and
// default) and returns the day kind as parsed; zdLotBaseType gives the code of
// the base-date type (0 none, 1 "M", 2 "J", 3 "W", 4 "R") or -1 for another
// text; zdLotRuleTail stores that type, parses its base day (mandatory 1..31
// for "M", 1..7 for "W", else 0) and the four kinds.
int zdLotRuleHead(G& g, char** c, LotRule& r, int kind_max, int kind_def);
int zdLotBaseType(const char* text);
void zdLotRuleTail(G& g, char** c, int base_typ, LotRule& r);

// Group members. zdFindIgm / zdFindSgm walk the item's (shop's) member chain
// for the group and return the member or -1. zdAddIgm / zdAddSgm put a new
// member with the priority in front of the group's and the item's (shop's)
// chains and return its index or a negative code.
int zdFindIgm(const G& g, int item, int group);
int zdFindSgm(const G& g, int shop, int group);
int zdAddIgm(G& g, int item, int group, int prio);
int zdAddSgm(G& g, int shop, int group, int prio);
