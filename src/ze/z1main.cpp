// Run driver: one start of the program is one planning run.
//
// Owns the planning data object g for the whole run: prepares the log and the
// error file, reads the debug flags and the command line, calls the phases in
// their fixed order with a timing line after each, stops at the first phase
// whose result is negative, always performs the shut-down steps, and returns
// the run's return code as the exit status.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include "zd/zdataout.h"
#include "zd/zdatard.h"
#include "zd/zdchkrec.h"
#include "zd/zdchktbl.h"
#include "ze/lbuf.h"
#include "ze/vrnvect.h"
#include "ze/zcalend.h"
#include "ze/zclock.h"
#include "ze/zdumprec.h"
#include "ze/zf1sub.h"
#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"
#include "ze/zpolicy.h"
#include "ze/zsortlink.h"
#include "zf/zfdabgn.h"
#include "zf/zfpegging1.h"
#include "zf/zfsmstoa1.h"
#include "zg/zgexec.h"
#include "zg/zgmake.h"
#include "zr/zreport.h"

namespace {

// Marks of the previous timing line.
int64_t mark_time = 0;
int64_t mark_clock = 0;

// The timing lines of the phases, for the planner's report.
ZrPhaseTime phase_times[16];
int nphase_times = 0;

int zmrpinit(G& g) {
  if (DBGFLAG[101]) {
    ZTRACE(kTraceIn);
    zlog("zmrpinit \n");
  }
  g.fpath.clear();
  g.year0 = -1;
  g.defclm = -1;
  g.sys = Sys{};
  if (DBGFLAG[101]) {
    ZTRACE(kTraceOut);
    zlog("zmrpinit rc(%d)\n", 0);
  }
  return 0;
}

// Options are "-x" or "/x"; only "c" exists: "-cPATH" names the control file.
int zmrpargs(int argc, char** argv, G& g) {
  if (DBGFLAG[101]) {
    ZTRACE(kTraceIn);
    zlog("zmrpargs argc(%d)\n", argc);
  }
  int rc = 0;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (a[0] != '/' && a[0] != '-') continue;
    if (a[1] == 'c') {
      g.fpath = a + 2;
      continue;
    }
    ZMSG(g, "z1main 0010 (%s)\n", "起動時引数エラー (%s)\n", a);
    rc = -1;
    break;
  }
  if (DBGFLAG[101]) {
    ZTRACE(kTraceOut);
    zlog("zmrpargs rc(%d)\n", rc);
  }
  return rc;
}

void zmrptime(const char* phase, int rc) {
  int64_t clock = zclock_ms();
  int64_t now = zclock_time();
  double secs = static_cast<double>(clock - mark_clock) / 1000.0;
  long long elapsed = static_cast<long long>(now - mark_time);
  std::printf("%-10s() end with rc(%d) clock(%.3f) time(%lld)\n", phase, rc, secs, elapsed);
  std::fflush(stdout);
  zlog("%-10s() end with rc(%d) clock(%.3f) time(%lld)\n", phase, rc, secs, elapsed);
  if (nphase_times < static_cast<int>(std::size(phase_times))) {
    phase_times[nphase_times++] = ZrPhaseTime{phase, rc, secs};
  }
  mark_clock = clock;
  mark_time = now;
}

void zmrphead(int argc, char** argv, int64_t start) {
  std::string cmd = "command:";
  for (int i = 0; i < argc; ++i) {
    cmd += ' ';
    cmd += argv[i];
  }
  cmd += '\n';
  zlog_text(cmd.c_str());
  zlog("build  : %s %s\n", __DATE__, __TIME__);
  int y, mo, d, h, mi, s;
  zclock_local(start, &y, &mo, &d, &h, &mi, &s);
  zlog("run    : %d/%02d/%02d %02d:%02d:%02d\n", y, mo, d, h, mi, s);
}

// The weekday of serial day 0.
void set_yobi0(G& g) {
  int y = 0, m = 0, d = 0;
  td2ymd1(g, 0, &y, &m, &d);
  g.yobi0 = zmd_yobi(g.year0 + y, m, d);
}

// The phase that stopped the run, for the console summary.
const char* stopped_in = nullptr;

// The phase's failure: remembered, and handed on.
int stop_in(const char* phase, int rc) {
  stopped_in = phase;
  return rc;
}

// The phases of a run, in order; returns the run's return code.
int run_phases(int argc, char** argv, G& g) {
  int rc = zmrpinit(g);
  if (rc < 0) return stop_in("zmrpinit", rc);
  rc = zmrpargs(argc, argv, g);
  if (rc < 0) return stop_in("zmrpargs", rc);
  zmrptime("zmrpargs", rc);
  zmrphead(argc, argv, mark_time);

  rc = zdatard(g);
  if (rc < 0) return stop_in("zdatard", rc);
  if (g.year0 < 2000) CHK(1, 2000, 2000, g.year0);
  zmrptime("zdatard", rc);
  // Storage for the first part of the network, made ready while the items are marked.
  zgmake_prepare(g, 0.5);
  set_yobi0(g);
  if (int k = zmd_kimatu(g); k < 0) return stop_in("zmd_kimatu", k);
  // What no order reaches (the chains the marks walk are not the ones sorted
  // next), then the storage of the rest of the network, made ready while the
  // chains are put in date order and the tables checked.
  if (int mrk = zfMarkUnreached(g); mrk < 0) return stop_in("zfMarkUnreached", mrk);
  zgmake_prepare(g, 1.0);  // the rest, now that the unreached items are known
  if (int srt = zSortTables(g); srt < 0) return stop_in("zSortTables", srt);

  rc = zdchktbl(g);
  if (rc < 0) return stop_in("zdchktbl", rc);
  if (DBGFLAG[1]) zdump_tables(g);
  zmrptime("zdchktbl", rc);

  rc = zgmake(g);
  if (rc < 0) return stop_in("zgmake", rc);
  zmrptime("zgmake", rc);
  if (DBGFLAG[99]) return rc;  // a run that only builds and traces the network

  rc = zfukaini(g);
  if (rc < 0) return stop_in("zfukaini", rc);
  zmrptime("zfukaini", rc);

  rc = zgexec_regen(g, 0, 9999);
  if (rc < 0) return stop_in("zgexec_regen", rc);
  zmrptime("zgexec_regen", rc);

  rc = zdchkrec(g);
  if (rc < 0) return stop_in("zdchkrec", rc);
  if (DBGFLAG[2]) zdump_plan_records(g);
  zmrptime("zdchkrec", rc);

  rc = zfPEGGING01(g);
  if (rc < 0) return stop_in("zfPEGGING01", rc);
  zmrptime("zfPEGGING01", rc);

  rc = zdataout(g);
  if (rc < 0) return stop_in("zdataout", rc);
  zmrptime("zdataout", rc);
  // The planner's report, when asked for; its time is no phase's.
  if (zrReport(g, phase_times, nphase_times)) {
    mark_clock = zclock_ms();
    mark_time = zclock_time();
  }
  return rc;
}

void shut_down(G& g, int rc) {
  zmrp_memreport(g, zmrp_s());
  if (DBG[2]) zgmemreport(g);
  zgmake_shut(g);
  lbuf_free_all();
  for (int i = 0; i < g.clm.n; ++i) {
    std::free(g.clm[i].day);
    g.clm[i].day = nullptr;
  }
  zvrn_chk_summary();  // the CHK lines left out, after the last check of the run
  zlog("zmrp rc(%d)\n", rc);
  zmrptime("zgmake_shut", rc);
}

// The phases, and a failure when memory runs out where no table reports it
// (a work array of the standard library): the run then ends with -1.
int run_phases_in_memory(int argc, char** argv, G& g) {
  try {
    return run_phases(argc, argv, g);
  } catch (const std::bad_alloc&) {
    try {
      zvrn_report("**** zmrp: cannot allocate memory ***\n");
    } catch (const std::bad_alloc&) {
      std::fputs("**** zmrp: cannot allocate memory ***\n", stderr);
    }
    return -1;
  }
}

// What the run leaves, for the console: where the result files are, what
// they hold, how many input errors and consistency reports there were.
struct RunSummary {
  int plans = 0, moves = 0, pegs = 0, errors = 0, checks = 0;
  bool messages = false;  // the error file holds any line
  std::string where;
};

RunSummary summarize(const G& g) {
  RunSummary r;
  for (int i = 0; i < g.frp2.n; ++i) r.plans += g.frp2[i].outline > 0;
  for (int i = 0; i < g.drp2.n; ++i) r.moves += g.drp2[i].outline > 0;
  r.pegs = zmrp_s().peg.n;
  r.errors = g.nerr;
  r.checks = zvrn_chkcount();
  struct stat st;
  r.messages = stat(kErrName, &st) == 0 && st.st_size > 0;
  r.where = zdPath(g.sys.outdir, "");
  return r;
}

// "1 pegs" reads wrong: the count with its noun.
std::string counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// One or two plain lines after the last phase line.
void print_summary(const RunSummary& r, int rc) {
  const char* see = r.messages ? "; see ZMRPERR.TXT" : "";
  if (stopped_in != nullptr) {
    std::printf("zmrp: the run stopped in %s with rc(%d); no result was written%s\n", stopped_in,
                rc, see);
  } else if (rc < 0) {
    std::printf("zmrp: the run stopped with rc(%d); no result was written%s\n", rc, see);
  } else {
    std::printf("zmrp: %s, %s, %s written to %sPLANODER.TXT, PLANFTOD.TXT, PEGGING.TXT\n",
                counted(r.plans, "production plan", "production plans").c_str(),
                counted(r.moves, "planned move", "planned moves").c_str(),
                counted(r.pegs, "peg", "pegs").c_str(), r.where.c_str());
    std::printf("zmrp: %s, %s%s%s\n", counted(r.errors, "input error", "input errors").c_str(),
                counted(r.checks, "consistency report", "consistency reports").c_str(), see,
                r.checks > 0 ? "; consistency reports in ZMRPDBG.TXT" : "");
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  zpolicy_start();
  vrnvect_prepare_heap();
  auto g = std::make_unique<G>();
  mark_time = zclock_time();
  mark_clock = 0;
  zvrn_clear_errfile();
  zvrn_openlog(kLogName);
  g->tol = 0.001;
  g->msg2 = 1;
  zvrn_readflags(kFlagName);
  const int rc = run_phases_in_memory(argc, argv, *g);
  const RunSummary summary = summarize(*g);
  shut_down(*g, rc);
  print_summary(summary, rc);
  g.reset();
  return rc;
}
