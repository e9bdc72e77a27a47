// Diagnostics: log, error file, debug flags, traces and CHK reports.
#include "ze/zmrpvrn.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "ze/zmrp.h"

uint8_t DBGFLAG[400];
uint8_t DBG[100];

namespace {

std::string log_name;  // empty: the log goes to standard output
bool log_opened_before = false;
bool err_written_before = false;
// Read by a helper that orders the items while the run's thread may report.
std::atomic<int> chk_count{0};
int budget_generation = 0;
thread_local bool dry_run = false;  // a ZDryRun lives on this thread

// Text for a file: every LF that is not already preceded by CR becomes CR LF.
std::string crlf(const char* text, size_t len) {
  std::string out;
  out.reserve(len + 8);
  for (size_t i = 0; i < len; ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
    out.push_back(text[i]);
  }
  return out;
}

std::string vformat(const char* fmt, va_list ap) {
  va_list ap2;
  va_copy(ap2, ap);
  char small[512];
  int n = std::vsnprintf(small, sizeof small, fmt, ap2);
  va_end(ap2);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), fmt, ap);
  out.resize(static_cast<size_t>(n));
  return out;
}

// Appends text to the log file (or writes it to standard output).
void log_write(const char* text, size_t len) {
  if (log_name.empty()) {
    std::fwrite(text, 1, len, stdout);
    std::fflush(stdout);
    return;
  }
  std::FILE* f = std::fopen(log_name.c_str(), "ab");
  if (f == nullptr) return;  // the text is dropped
  std::string t = crlf(text, len);
  std::fwrite(t.data(), 1, t.size(), f);
  std::fclose(f);
}

const char* base_name(const char* path) {
  const char* b = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '/' || *p == '\\') b = p + 1;
  }
  return b;
}

}  // namespace

int zvrn_openlog(const char* name) {
  if (log_name.empty()) log_name = name != nullptr ? name : "";
  if (log_name.empty()) return -1;
  std::FILE* f = std::fopen(log_name.c_str(), log_opened_before ? "ab" : "wb");
  if (f == nullptr) {
    log_name.clear();
    return -1;
  }
  std::fclose(f);
  log_opened_before = true;
  return 0;
}

int zlog(const char* fmt, ...) {
  zvrn_dry_hit();
  va_list ap;
  va_start(ap, fmt);
  std::string s = vformat(fmt, ap);
  va_end(ap);
  log_write(s.data(), s.size());
  return static_cast<int>(s.size());
}

int zlog_text(const char* text) {
  zvrn_dry_hit();
  size_t n = std::strlen(text);
  log_write(text, n);
  return static_cast<int>(n);
}

void zvrn_clear_errfile() {
  std::FILE* f = std::fopen(kErrName, "wb");
  if (f != nullptr) std::fclose(f);
}

int zvrn_report(const char* msg) {
  zvrn_dry_hit();
  size_t len = std::strlen(msg);
  std::FILE* f = std::fopen(kErrName, err_written_before ? "ab" : "wb");
  if (f != nullptr) {
    err_written_before = true;
    std::string t = crlf(msg, len);
    std::fwrite(t.data(), 1, t.size(), f);
    std::fclose(f);
  } else {
    std::fwrite(msg, 1, len, stderr);
  }
  std::string line = "*** ";
  line.append(msg, len);
  log_write(line.data(), line.size());
  return static_cast<int>(line.size());
}

int zrep(G& g, const char* fmt, ...) {
  zvrn_dry_hit();
  va_list ap;
  va_start(ap, fmt);
  g.msg = vformat(fmt, ap);
  va_end(ap);
  return zvrn_report(g.msg.c_str());
}

int zrep2(G& g, const char* fmt, ...) {
  zvrn_dry_hit();
  if (!g.msg2) return 0;
  va_list ap;
  va_start(ap, fmt);
  g.msg = vformat(fmt, ap);
  va_end(ap);
  return zvrn_report(g.msg.c_str());
}

int zvrn_readdigits(const char* fname, uint8_t* levels, int slots) {
  std::memset(levels, 0, static_cast<size_t>(slots));
  std::FILE* f = std::fopen(fname, "rb");
  if (f == nullptr) return 0;
  int n = 0;
  int c;
  while (n < slots && (c = std::fgetc(f)) != EOF) {
    if (c >= '0' && c <= '9') levels[n++] = static_cast<uint8_t>(c - '0');
  }
  std::fclose(f);
  return n;
}

void zvrn_readflags(const char* fname) {
  zvrn_readdigits(fname, DBGFLAG, 400);
  bool any = false;
  for (uint8_t v : DBGFLAG) any = any || v != 0;
  if (!any) return;
  std::string s = "\nDBGFLAG() = ";
  for (int i = 0; i < 400; ++i) {
    s.push_back(static_cast<char>('0' + DBGFLAG[i]));
    if ((i + 1) % 50 == 0) {
      s += "\n        ";
    } else if ((i + 1) % 10 == 0) {
      s.push_back(' ');
    }
  }
  s.push_back('\n');
  log_write(s.data(), s.size());
}

int Dinitflag(const char* fname) {
  zvrn_readdigits(fname, DBG, 100);
  return 0;
}

int ztrace(int kind, const char* file, int line, int end) {
  const char* mark = kind == kTraceIn ? " ==>" : (kind == kTraceAt ? " -- " : "<== ");
  zlog("%s %-8s(%3d) %s", mark, base_name(file), line, end ? "\n" : "");
  return 0;
}

int zchk(int kind, long long x, long long y, long long z, const char* file, int line) {
  zvrn_dry_hit();
  ++chk_count;
  zlog("*** CHK%c error <== %8s(%d) %s(%lld) %s(%lld) %s(%lld)\n", kind == 0 ? 'A' : 'B',
       base_name(file), line, "x", x, "y", y, "z", z);
  return 1;
}

int zchkf(int kind, double x, double y, double z, const char* file, int line) {
  zvrn_dry_hit();
  ++chk_count;
  zlog("*** CHK%c error <== %8s(%d) %s(%.19e) %s(%.19e) %s(%.19e)\n", kind == 0 ? 'X' : 'Y',
       base_name(file), line, "x", x, "y", y, "z", z);
  return 1;
}

int zvrn_chkcount() { return chk_count.load(std::memory_order_relaxed); }

bool ZBudget::take() {
  zvrn_dry_hit();
  if (gen != budget_generation) {
    gen = budget_generation;
    left = 10;
  }
  if (left <= 0) return false;
  --left;
  return true;
}

void zvrn_reset_budgets() { ++budget_generation; }

ZDryRun::ZDryRun() : outer_(dry_run) { dry_run = true; }
ZDryRun::~ZDryRun() { dry_run = outer_; }

void zvrn_dry_hit() {
  if (dry_run) throw ZDryHit{};
}

void zvrn_reset_for_test() {
  log_name.clear();
  log_opened_before = false;
  err_written_before = false;
  chk_count = 0;
  std::memset(DBGFLAG, 0, sizeof DBGFLAG);
  std::memset(DBG, 0, sizeof DBG);
  zvrn_reset_budgets();
}
