// Diagnostics: log, error file, debug flags, traces and CHK reports.
#include "ze/zmrpvrn.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "ze/zmrp.h"

uint8_t DBGFLAG[400];
uint8_t DBG[100];

namespace {

// Guards the two streams, the log name and the table of CHK sites: a report
// writes its lines whole, whichever thread makes it.
std::mutex diag_mutex;
std::string log_name;           // empty: the log goes to standard output
std::FILE* log_file = nullptr;  // the open log, kept for the run
bool log_opened_before = false;
std::FILE* err_file = nullptr;    // the open error file, kept for the run
bool err_written_before = false;  // the error file of this run was emptied
// The CHK lines of the run.
std::atomic<int> chk_count{0};
int budget_generation = 0;

// One CHK site (source file and line) and its lines of the run. The sites of
// the program are a few hundred, so a fixed open-addressing table holds them
// all without ever allocating; a site that finds it full is not capped.
struct ChkSite {
  const char* file = nullptr;  // nullptr: a free slot
  int line = 0;
  long long written = 0;   // lines written to the log
  long long left_out = 0;  // lines left out after the cap
};
constexpr int kSiteSlots = 2048;  // a power of two
ChkSite sites[kSiteSlots];
// The slots of the capped sites, in the order in which they reached the cap.
int capped[kSiteSlots];
int ncapped = 0;
bool summary_written = false;

ChkSite* find_site(const char* file, int line) {
  uint32_t h = 2166136261u;  // FNV-1a over the file name, then the line
  for (const char* p = file; *p != '\0'; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
  h = (h ^ static_cast<uint32_t>(line)) * 16777619u;
  for (int probe = 0; probe < kSiteSlots; ++probe) {
    ChkSite& s = sites[(h + static_cast<uint32_t>(probe)) & (kSiteSlots - 1)];
    if (s.file == nullptr) {
      s.file = file;
      s.line = line;
      return &s;
    }
    if (s.line == line && (s.file == file || std::strcmp(s.file, file) == 0)) return &s;
  }
  return nullptr;
}

void reset_sites() {
  for (ChkSite& s : sites) s = ChkSite{};
  ncapped = 0;
  summary_written = false;
}

// Formatted text: in a buffer on the stack, on the heap only when longer.
class Formatted {
 public:
  Formatted(const char* fmt, va_list ap) {
    va_list ap2;
    va_copy(ap2, ap);
    const int n = std::vsnprintf(small_, sizeof small_, fmt, ap2);
    va_end(ap2);
    if (n < 0) return;
    len_ = static_cast<size_t>(n);
    if (len_ < sizeof small_) return;
    big_.assign(len_ + 1, '\0');
    std::vsnprintf(big_.data(), big_.size(), fmt, ap);
  }
  Formatted(const Formatted&) = delete;
  Formatted& operator=(const Formatted&) = delete;
  const char* data() const { return big_.empty() ? small_ : big_.data(); }
  size_t size() const { return len_; }

 private:
  char small_[512];
  std::string big_;
  size_t len_ = 0;
};

// Writes text to a file with every LF that is not already preceded by CR (the
// byte before the text counts as prev) turned into CR LF.
void put_crlf(std::FILE* f, const char* text, size_t len, char prev) {
  size_t i = 0;
  while (i < len) {
    const void* nl = std::memchr(text + i, '\n', len - i);
    const size_t at =
        nl != nullptr ? static_cast<size_t>(static_cast<const char*>(nl) - text) : len;
    std::fwrite(text + i, 1, at - i, f);
    if (at == len) break;
    const char before = at > 0 ? text[at - 1] : prev;
    if (before != '\r') std::fputc('\r', f);
    std::fputc('\n', f);
    i = at + 1;
  }
}

// Opens a file emptied, for appending: an empty file that a writer outside
// (a test) may empty again and still find the next line at its start.
std::FILE* open_anew(const char* name) {
  std::FILE* f = std::fopen(name, "wb");
  if (f == nullptr) return nullptr;
  std::fclose(f);
  return std::fopen(name, "ab");
}

void close_file(std::FILE*& f) {
  if (f != nullptr) std::fclose(f);
  f = nullptr;
}

// Appends prefix and text to the log (or writes them to standard output) and
// flushes it: what a message wrote is on disk when the message is done. The
// caller holds diag_mutex.
void log_write_locked(const char* prefix, const char* text, size_t len) {
  const size_t plen = std::strlen(prefix);
  if (log_name.empty()) {
    std::fwrite(prefix, 1, plen, stdout);
    std::fwrite(text, 1, len, stdout);
    std::fflush(stdout);
    return;
  }
  if (log_file == nullptr) log_file = std::fopen(log_name.c_str(), "ab");
  if (log_file == nullptr) return;  // the text is dropped
  put_crlf(log_file, prefix, plen, '\0');
  put_crlf(log_file, text, len, plen > 0 ? prefix[plen - 1] : '\0');
  std::fflush(log_file);
}

void log_write(const char* text, size_t len) {
  std::lock_guard<std::mutex> lock(diag_mutex);
  log_write_locked("", text, len);
}

const char* base_name(const char* path) {
  const char* b = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '/' || *p == '\\') b = p + 1;
  }
  return b;
}

// Writes a CHK line unless its site has written kChkSiteLines lines already;
// the lines left out are counted for the summary at the end of the run.
[[gnu::format(printf, 3, 4)]] void chk_write(const char* file, int line, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  Formatted text(fmt, ap);
  va_end(ap);
  std::lock_guard<std::mutex> lock(diag_mutex);
  if (ChkSite* s = find_site(file, line)) {
    if (s->written >= kChkSiteLines) {
      if (s->left_out++ == 0) capped[ncapped++] = static_cast<int>(s - sites);
      return;
    }
    ++s->written;
  }
  log_write_locked("", text.data(), text.size());
}

// Formats into g.msg, keeping its storage from one message to the next.
void format_msg(G& g, const char* fmt, va_list ap) {
  Formatted text(fmt, ap);
  g.msg.assign(text.data(), text.size());
}

}  // namespace

int zvrn_openlog(const char* name) {
  std::lock_guard<std::mutex> lock(diag_mutex);
  close_file(log_file);
  if (log_name.empty()) log_name = name != nullptr ? name : "";
  if (log_name.empty()) return -1;
  log_file = log_opened_before ? std::fopen(log_name.c_str(), "ab") : open_anew(log_name.c_str());
  if (log_file == nullptr) {
    log_name.clear();
    return -1;
  }
  log_opened_before = true;
  return 0;
}

int zlog(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  Formatted s(fmt, ap);
  va_end(ap);
  log_write(s.data(), s.size());
  return static_cast<int>(s.size());
}

int zlog_text(const char* text) {
  size_t n = std::strlen(text);
  log_write(text, n);
  return static_cast<int>(n);
}

void zvrn_clear_errfile() {
  std::lock_guard<std::mutex> lock(diag_mutex);
  close_file(err_file);
  err_file = open_anew(kErrName);
  err_written_before = err_file != nullptr;
}

int zvrn_report(const char* msg) {
  size_t len = std::strlen(msg);
  std::lock_guard<std::mutex> lock(diag_mutex);
  if (err_file == nullptr) {
    err_file = err_written_before ? std::fopen(kErrName, "ab") : open_anew(kErrName);
  }
  if (err_file != nullptr) {
    err_written_before = true;
    put_crlf(err_file, msg, len, '\0');
    std::fflush(err_file);
  } else {
    std::fwrite(msg, 1, len, stderr);
  }
  log_write_locked("*** ", msg, len);
  return static_cast<int>(len + 4);
}

void zvrn_close_files() {
  std::lock_guard<std::mutex> lock(diag_mutex);
  close_file(log_file);
  close_file(err_file);
}

int zrep(G& g, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  format_msg(g, fmt, ap);
  va_end(ap);
  return zvrn_report(g.msg.c_str());
}

int zrep2(G& g, const char* fmt, ...) {
  if (!g.msg2) return 0;
  va_list ap;
  va_start(ap, fmt);
  format_msg(g, fmt, ap);
  va_end(ap);
  return zvrn_report(g.msg.c_str());
}

int zvrn_readdigits(const char* fname, uint8_t* levels, int slots) {
  std::memset(levels, 0, static_cast<size_t>(slots));
  std::FILE* f = std::fopen(fname, "rb");
  if (f == nullptr) return 0;
  int n = 0;
  int c;
  // The slot test comes first, so nothing is read past the last needed digit. "1 2,3" stores 1, 2,
  // 3 and returns 3.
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
    // Multiples of 50 are also multiples of 10, so this test must come first to get the line
    // break.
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
  ++chk_count;
  chk_write(file, line, "*** CHK%c error <== %8s(%d) %s(%lld) %s(%lld) %s(%lld)\n",
            kind == 0 ? 'A' : 'B', base_name(file), line, "x", x, "y", y, "z", z);
  return 1;
}

int zchkf(int kind, double x, double y, double z, const char* file, int line) {
  ++chk_count;
  chk_write(file, line, "*** CHK%c error <== %8s(%d) %s(%.19e) %s(%.19e) %s(%.19e)\n",
            kind == 0 ? 'X' : 'Y', base_name(file), line, "x", x, "y", y, "z", z);
  return 1;
}

int zvrn_chkcount() { return chk_count.load(std::memory_order_relaxed); }

void zvrn_chk_summary() {
  std::lock_guard<std::mutex> lock(diag_mutex);
  if (summary_written) return;
  summary_written = true;
  for (int i = 0; i < ncapped; ++i) {
    const ChkSite& s = sites[capped[i]];
    char text[600];
    const int n = std::snprintf(text, sizeof text, "*** CHK lines left out: %.500s(%d) %lld\n",
                                base_name(s.file), s.line, s.left_out);
    if (n > 0) log_write_locked("", text, std::min(static_cast<size_t>(n), sizeof text - 1));
  }
}

bool ZBudget::take() {
  if (gen != budget_generation) {
    gen = budget_generation;
    left = 10;
  }
  if (left <= 0) return false;
  --left;
  return true;
}

// The budgets are statics inside their call sites and cannot be reached from here, so they are
// invalidated by number instead of being reset one by one.
void zvrn_reset_budgets() { ++budget_generation; }

void zvrn_reset_for_test() {
  zvrn_close_files();
  reset_sites();
  log_name.clear();
  log_opened_before = false;
  err_written_before = false;
  chk_count = 0;
  std::memset(DBGFLAG, 0, sizeof DBGFLAG);
  std::memset(DBG, 0, sizeof DBG);
  zvrn_reset_budgets();
}
