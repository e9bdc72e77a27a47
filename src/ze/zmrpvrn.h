// Diagnostics shared by every module: the run log, the error file, the two
// debug flag tables, trace lines, CHK range reports with their per-site report
// budgets, the consistency error counter, and the reporting of user errors as a
// coded line followed by the Japanese message.
//
// Owns the process-wide diagnostic state (one run per process), guarded so that
// a report from any thread writes its lines whole. The log and the error file
// stay open for the run and are flushed after every write. Every file is
// opened relative to the current folder; every line written to a file ends in
// CR LF, the console gets plain LF. A text that came from a file is always
// written through "%s", never used as a format.
#pragma once

#include <cstdint>

struct G;

inline constexpr const char* kLogName = "ZMRPDBG.TXT";
inline constexpr const char* kErrName = "ZMRPERR.TXT";
inline constexpr const char* kFlagName = "ZMRPDBG.FLG";

// Run debug flags (400 levels from ZMRPDBG.FLG) and network debug flags (100
// levels from VRNLog/dbg.flg); each level is 0 to 9.
extern uint8_t DBGFLAG[400];
extern uint8_t DBG[100];

// --- log ---------------------------------------------------------------------
// Opens the log and keeps it open for the run (closing one open before): the
// first open of the run empties it, later ones append. On failure the log goes
// to standard output and a negative code is returned.
int zvrn_openlog(const char* name);
// Writes formatted text to the log and flushes it, so that the file holds every
// line the moment it is written. Returns the number of characters formatted.
[[gnu::format(printf, 1, 2)]] int zlog(const char* fmt, ...);
// Writes a text unchanged (no formatting) to the log.
int zlog_text(const char* text);

// --- error file --------------------------------------------------------------
// Empties ZMRPERR.TXT (called at start) and keeps it open for the run's reports.
void zvrn_clear_errfile();
// Writes a complete message (it carries its own line end) to ZMRPERR.TXT and
// flushes it, or writes it to standard error when the file cannot be opened,
// then "*** <message>" to the log. The first report of a run that did not empty
// the file replaces what it held. Messages are never capped.
int zvrn_report(const char* msg);
// Closes the log and the error file; the next write opens them again, for
// appending (a test that removes one of them between reports).
void zvrn_close_files();

// --- user errors: a coded line, then the Japanese message ---------------------
// Formats into g.msg and reports it.
[[gnu::format(printf, 2, 3)]] int zrep(G& g, const char* fmt, ...);
// Formats into g.msg and reports it only when g.msg2 (second message) is set.
[[gnu::format(printf, 2, 3)]] int zrep2(G& g, const char* fmt, ...);

// Reports the coded line and, since g.msg2 is set for the run, the message for
// the user; both take the same values:
//   ZMSG(g, "z1main 0010 (%s)\n", "起動時引数エラー (%s)\n", arg);
#define ZMSG(g, code_fmt, msg_fmt, ...)             \
  do {                                              \
    zrep((g), code_fmt __VA_OPT__(, ) __VA_ARGS__); \
    zrep2((g), msg_fmt __VA_OPT__(, ) __VA_ARGS__); \
  } while (0)

// --- flags ---------------------------------------------------------------------
// Reads DBGFLAG from ZMRPDBG.FLG: each digit fills the next slot, other
// characters are skipped. Logs the flag dump when any level is non-zero.
void zvrn_readflags(const char* fname = kFlagName);
// Reads DBG from fname by the same rule. Returns 0.
int Dinitflag(const char* fname);
// Reads `slots` digit levels from fname into levels (all zero first); returns
// the number of digits stored. Exposed for the two readers above and tests.
int zvrn_readdigits(const char* fname, uint8_t* levels, int slots);

// --- traces ------------------------------------------------------------------
enum { kTraceIn = 0, kTraceAt = 1, kTraceOut = 2 };
// Writes " ==>" / " -- " / "<== ", the source file name (8 wide), the line
// (3 wide), then a line end when end is set, else a blank. Returns 0.
int ztrace(int kind, const char* file, int line, int end);
#define ZTRACE(kind) ztrace((kind), __FILE__, __LINE__, 0)

// --- CHK reports ---------------------------------------------------------------
// kind 0: x <= y < z failed ("A" / float "X"); kind 1: x <= y <= z failed ("B" /
// "Y"). Each report adds one to the consistency error counter. Returns 1.
//
// A site (source file and line) writes at most kChkSiteLines lines in a run;
// its later reports are still counted, and the lines left out are told by
// zvrn_chk_summary. The budgeted sites below stop long before. The file name
// must live for the run (the caller's __FILE__).
inline constexpr int kChkSiteLines = 10000;
int zchk(int kind, long long x, long long y, long long z, const char* file, int line);
int zchkf(int kind, double x, double y, double z, const char* file, int line);
int zvrn_chkcount();
// Writes, once in the run, for every site that reached kChkSiteLines in the
// order they reached it:
//   "*** CHK lines left out: <file name>(<line>) <count>\n"
// Called by the run driver's shut-down before its last lines.
void zvrn_chk_summary();

// True when x <= y < z (kind 0) or x <= y <= z (kind 1).
inline bool zvrn_inrange(int kind, long long x, long long y, long long z) {
  return kind == 0 ? (x <= y && y < z) : (x <= y && y <= z);
}
inline bool zvrn_inrangef(int kind, double x, double y, double z) {
  return kind == 0 ? (x <= y && y < z) : (x <= y && y <= z);
}

// Reports unconditionally (the caller tested the condition).
#define CHK(kind, x, y, z) zchk((kind), (x), (y), (z), __FILE__, __LINE__)
#define CHKF(kind, x, y, z) zchkf((kind), (x), (y), (z), __FILE__, __LINE__)
// Tests the range and reports when it fails; evaluates to true when it held.
#define CHK_RANGE(kind, x, y, z) \
  (zvrn_inrange((kind), (x), (y), (z)) || (CHK(kind, x, y, z), false))
#define CHKF_RANGE(kind, x, y, z) \
  (zvrn_inrangef((kind), (x), (y), (z)) || (CHKF(kind, x, y, z), false))

// A report budget: a site reports its first 10 failures of the run and is
// silent afterwards (it still knows that it failed).
struct ZBudget {
  int gen = -1;
  int left = 10;
  // Spends one failure; true when the report may still be written.
  bool take();
};
// Starts a new run for every budget (the engine runs once per process; unit
// tests call this between cases).
void zvrn_reset_budgets();

// A budgeted CHK site: reports only while its own budget lasts.
#define CHKB(kind, x, y, z)                  \
  do {                                       \
    static ZBudget zbudget_;                 \
    if (zbudget_.take()) CHK(kind, x, y, z); \
  } while (0)
#define CHKBF(kind, x, y, z)                  \
  do {                                        \
    static ZBudget zbudget_;                  \
    if (zbudget_.take()) CHKF(kind, x, y, z); \
  } while (0)

// Resets the whole diagnostic state (open files, log name, counters, CHK sites,
// flags, budgets); for tests.
void zvrn_reset_for_test();
