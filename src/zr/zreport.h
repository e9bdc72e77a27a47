// The planner's report: one self-contained HTML page, written at the end of
// a run when the environment variable ZMRP_REPORT names a file (a path from
// the working folder), after the result files and from the run's own tables.
//
// It tells a person what the result files tell the systems that import
// them: the run (base day, horizon, counts, the time of every phase, the
// messages of the error file by file and code, with the input rows they
// name), every customer order and forecast with its pegging tree and whether
// it is served on time, the capacity and booked load of every shop with a
// capacity per day with its overloaded days and the plans the leveling
// moved, and the time-phased view of an item at a shop.
//
// The report changes nothing of the run: not a table, not a result file,
// not the error file, the log or the return code. A report that cannot be
// written is told in the log ("zreport 0010"/"zreport 0020"), and so is one
// whose path names a file the run read or wrote ("zreport 0030"), which is
// not touched; the run ends as it would have. The page is UTF-8; its data is one JSON value in
// the page, which a little script of the page turns into tables and charts.
#pragma once

#include <string>

#include "ze/zmrp.h"

// The timing line of a phase: its name, result and seconds.
struct ZrPhaseTime {
  const char* name = "";
  int rc = 0;
  double secs = 0;
};

// What the page holds at most, so that the report of a large world stays a
// file a browser opens; what is left out is counted on the page. The
// defaults serve a run, tests make them small.
struct ZrLimits {
  int tree_records = 150000;  // records of the pegging trees (whole trees, demands in list order)
  int tree_pegs = 300000;     // pegs of those trees
  int row_days = 200000;      // days of the time-phased views (whole item-shop rows)
  int moved = 20000;          // plans moved by the leveling, listed
  int error_lines = 5;        // first messages of each group of the error file
  int error_groups = 500;     // groups of the error file
};
ZrLimits& zrLimits();

// Writes the report when ZMRP_REPORT names a file. Returns true when a report
// was asked for (written or not).
bool zrReport(G& g, const ZrPhaseTime* phases, int nphases);

// The page of the run, as zrReport writes it.
std::string zrPage(G& g, const ZrPhaseTime* phases, int nphases);
