// Data input: the reading phase, the frame of every input file, the field
// parsers and the item-and-shop row lookups.
//
// The phase owns the order in which the input files are read; the frame owns
// g.fpath and g.lineno while a file is read, and the input error count g.nerr
// of the phase.
#include "zd/zdatard.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#if defined(__unix__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "zd/zdrdfiles.h"
#include "zd/zdrowfeed.h"
#include "ze/zbunkatu.h"
#include "ze/zcalend.h"
#include "ze/zinfoidx.h"
#include "ze/zpolicy.h"

namespace {

// ------------------------------------------------------------ reading order
struct ZdReader {
  const char* fname;
  int (*read)(G& g, const char* fname);
  void (*after)(G& g) = nullptr;  // what the later files' lookups, or later phases, need of it
};

// The input files in their reading order: every file refers to codes that the
// files before it registered, so the order is fixed. A file whose reader is
// not in the list is not read.
const ZdReader kReaders[] = {
    {"PTM.TXT", zrdPTM01},
    {"SOSIKIM.TXT", zrdSOSIKIM01},
    {"CALEND.TXT", zrdCALEND01},
    {"CAPACITY.TXT", zrdCAPACITY01},
    {"SHOPM.TXT", zrdSHOPM01},
    {"FRSHOP.TXT", zrdFRSHOP01, zdIndexSupplyShopInfos},
    {"FROMTOM.TXT", zrdFROMTOM01, zdIndexUseShopInfos},
    {"BOM.TXT", zrdBOM01},
    {"ONH.TXT", zrdONH01},
    {"SAFETY.TXT", zrdSAFETY01},
    {"YUSOM.TXT", zrdYUSOM01},
    {"MATOME.TXT", zrdMATOME01},
    {"FTMATOME.TXT", zrdFTMATOME01},
    {"GROUPM.TXT", zrdGROUPM01},
    {"GRPITEM.TXT", zrdGRPITEM01},
    {"GRPSHOP.TXT", zrdGRPSHOP01},
    {"GRPDTL.TXT", zrdGRPDTL01},
    {"USEUPBOM.TXT", zrdUSEUPBOM01},
    {"REVORDER.TXT", zrdREVORDER01},
    {"MPSPLAN.TXT", zrdMPSPLAN01},
    {"OPENODER.TXT", zrdOPENODER01},
    {"FTORDER.TXT", zrdFTORDER01},
    {nullptr, nullptr},  // end of the list
};

}  // namespace

const char* zdInputFile(int i) {
  constexpr int kFiles = static_cast<int>(std::size(kReaders)) - 1;
  return i >= 0 && i < kFiles ? kReaders[i].fname : nullptr;
}

namespace {

int open_hash_indexes(G& g) {
  Chash3g* const indexes[] = {&g.h_clm, &g.h_org, &g.h_shm, &g.h_itm, &g.h_odm, &g.h_cpm, &g.h_grm};
  int failure = 0;
  for (Chash3g* h : indexes) {
    int rc = chash3g_open(*h);
    if (rc != 0) CHK(1, 0, rc, 0);
    if (rc < 0 && failure == 0) failure = rc;
  }
  return failure;
}

constexpr size_t kLineBuffer = 65536;

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* skip_space(const char* s) {
  while (is_space(*s)) ++s;
  return s;
}

// The leading integer of s (optional sign, digits), clamped to 32 bits;
// *overflow tells that it did not fit. *end is just after the digits.
int leading_int(const char* s, bool* overflow, const char** end) {
  bool neg = false;
  const char* p = s;
  if (*p == '+' || *p == '-') neg = *p++ == '-';
  long long v = 0;
  *overflow = false;
  const char* digits = p;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (!*overflow) {
      v = v * 10 + (*p - '0');
      if (v > static_cast<long long>(INT_MAX) + 1) *overflow = true;
    }
  }
  *end = p == digits ? s : p;  // no digits: nothing was read
  if (p == digits) return 0;
  if (*overflow) return neg ? INT_MIN : INT_MAX;
  if (neg) v = -v;
  if (v > INT_MAX) {
    *overflow = true;
    return INT_MAX;
  }
  return static_cast<int>(v);
}

// Optional sign, then digits and decimal points in any order (at least one
// digit), then white space to the end.
bool real_syntax(const char* s) {
  if (*s == '+' || *s == '-') ++s;
  bool digit = false;
  for (; (*s >= '0' && *s <= '9') || *s == '.'; ++s) digit = digit || *s != '.';
  return digit && *skip_space(s) == '\0';
}

bool leap_year(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int month_days(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap_year(y) ? 29 : kDays[m - 1];
}

// The reports of a split row: a code error ("zdatard 0080") and a short row
// ("zdatard 0090/0100"). Returns the number of fields, or 0 when fewer than
// minimum were found.
int report_split(G& g, int n, int codeerr, int minimum, int maximum) {
  if (codeerr) {
    ZINERR(g, "zdatard 0080 (%s) (%d)\n",
           "ファイル(%s)中の行番号(%d)に不当コードが見つかりました\n", g.fpath.c_str(), g.lineno);
  }
  if (n >= minimum) return n;
  if (minimum == maximum) {
    ZINERR(g, "zdatard 0090 (%s) (%d) (%d)\n", "ファイル(%s)の項目数(%d)が(%d)でありません\n",
           g.fpath.c_str(), n, minimum);
  } else {
    ZINERR(g, "zdatard 0100 (%s) (%d) (%d)\n", "ファイル(%s)の項目数(%d)が(%d)未満です\n",
           g.fpath.c_str(), n, minimum);
  }
  return 0;
}

}  // namespace

// ------------------------------------------------------------------- phase
int zdatard(G& g) {
  g.nerr = 0;
  int failure = open_hash_indexes(g);
  const std::string kanri = g.fpath;  // the -c path, empty for the default
  int rc = zrdKANRI01(g, "KANRI.TXT");
  if (rc < 0 && failure == 0) failure = rc;
  zdEchoKanri(kanri.empty() ? "KANRI.TXT" : kanri.c_str(),
              kanri.empty() ? "KANRI.TXT" : kanri.c_str());
  zdChkOutFiles(g);
  // Whatever ends the phase, the result files are empty by then.
  struct OutFilesEmpty {
    ~OutFilesEmpty() { zdOutFilesEmpty(); }
  } out_files_empty;
  if (failure < 0) return failure;
  rc = zmd_calinit(g);
  if (rc < 0) return rc;
  for (const ZdReader* r = kReaders; r->fname != nullptr; ++r) {
    rc = r->read(g, r->fname);
    if (rc < 0) return rc;
    if (r->after != nullptr) r->after(g);
  }
  if (g.rod.n == 0 && g.pln.n == 0) {
    ZINERR(g, "zdatard 0150 \n",
           "受注オーダ及び見込み生産の入力データ件数が共に０件のため、プログラムを終了します\n");
    return -1;
  }
  return g.nerr > 0 ? 1 : 0;
}

namespace {

#if defined(__unix__)
// Emptying a large file gives its pages back to the system's cache, which is
// slow (the result files of the run before are often still cached): the
// files are opened (created when missing) here, which is what can fail, and
// emptied on a thread of their own, joined at the latest when the program ends.
struct Emptier {
  std::thread thread;
  ~Emptier() {
    if (thread.joinable()) thread.join();
  }
};
std::thread& out_files_emptier() {
  static Emptier emptier;
  return emptier.thread;
}

void empty_files(const std::vector<int>& fds) {
  for (const int fd : fds) {
    (void)!::ftruncate(fd, 0);  // as opening for writing would: a pipe or device stays as it is
    ::close(fd);
  }
}

bool open_to_empty(const char* path, std::vector<int>& fds) {
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  fds.push_back(fd);
  return true;
}

void empty_later(std::vector<int> fds) {
  if (fds.empty()) return;
  if (!zpolicy().on(ZDevice::kEmptyFiles)) {
    empty_files(fds);
    return;
  }
  try {
    out_files_emptier() = std::thread(empty_files, fds);
  } catch (const std::system_error&) {
    empty_files(fds);
  }
}
#endif

}  // namespace

int zdChkOutFiles(G& g) {
  zdOutFilesEmpty();  // those of a call before
#if defined(__unix__)
  std::vector<int> fds;
#endif
  for (const char* name : {"PLANODER.TXT", "PLANFTOD.TXT", "PEGGING.TXT"}) {
    g.fpath = zdPath(g.sys.outdir, name);
#if defined(__unix__)
    const bool opened = open_to_empty(g.fpath.c_str(), fds);
#else
    std::FILE* f = std::fopen(g.fpath.c_str(), "wb");
    const bool opened = f != nullptr;
    if (opened) std::fclose(f);
#endif
    if (!opened) {
      ZINERR(g, "zdatard 0140 (%s)\n", "出力ファイル(%s)が開けません\n", g.fpath.c_str());
      break;
    }
  }
#if defined(__unix__)
  empty_later(std::move(fds));
#endif
  return 0;
}

void zdOutFilesEmpty() {
#if defined(__unix__)
  if (out_files_emptier().joinable()) out_files_emptier().join();
#endif
}

// ------------------------------------------------------------------- frame
std::string zdPath(const char* folder, const char* name) {
  if (folder == nullptr || folder[0] == '\0') return name;
  std::string p = folder;
  p += '/';
  p += name;
  return p;
}

ZdLines::ZdLines(const char* path) {
#if defined(__unix__)
  // Without O_NONBLOCK a FIFO would wait here for a writer that never comes.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    unreadable_ = errno != ENOENT && errno != ENOTDIR;
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    unreadable_ = true;
    return;
  }
  // A regular file never blocks; the flag goes, so that the file reads as it would without it.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  f_ = ::fdopen(fd, "rb");
  if (f_ == nullptr) {
    ::close(fd);
    unreadable_ = true;
    return;
  }
#else
  f_ = std::fopen(path, "rb");
#endif
  if (f_ != nullptr) buf_ = new char[kLineBuffer];
}

ZdLines::~ZdLines() {
  if (f_ != nullptr) std::fclose(f_);
  delete[] buf_;
}

bool ZdLines::refill() {
  pos_ = 0;
  lf_known_ = false;
  len_ = f_ != nullptr ? std::fread(buf_, 1, kLineBuffer, f_) : 0;
  return len_ > 0;
}

bool ZdLines::next(std::string& line) {
  line.clear();
  if (f_ == nullptr) return false;
  for (;;) {
    if (pos_ == len_ && !refill()) return !line.empty();
    const char* s = buf_ + pos_;
    if (!lf_known_ || lf_ < pos_) {
      const void* nl = std::memchr(s, '\n', len_ - pos_);
      lf_ = nl != nullptr ? static_cast<size_t>(static_cast<const char*>(nl) - buf_) : len_;
      lf_known_ = true;
    }
    // A CR before the next LF ends the line there, together with an LF right after it.
    const void* cr = std::memchr(s, '\r', lf_ - pos_);
    if (cr == nullptr) {
      const bool found = lf_ < len_;
      const size_t take = lf_ - pos_ + (found ? 1 : 0);
      line.append(s, take);
      pos_ += take;
      if (found) return true;
      continue;
    }
    const size_t at = static_cast<size_t>(static_cast<const char*>(cr) - buf_);
    line.append(s, at + 1 - pos_);
    pos_ = at + 1;
    // The byte after the CR may lie in the next part of the file.
    if (pos_ == len_ && !refill()) return true;
    if (buf_[pos_] == '\n') {
      line.push_back('\n');
      ++pos_;
    }
    return true;
  }
}

int zdReadFile(G& g, const char* fname, int nfields, ZdRecordFn record, bool* opened, ZdOpen* how) {
  g.fpath = zdPath(g.sys.indir, fname);
  g.lineno = 0;
  ZdRowFeed in(g.fpath.c_str(), nfields);
  if (opened != nullptr) *opened = in.ok();
  ZdOpen found = in.unreadable() ? ZdOpen::kUnreadable : ZdOpen::kMissing;
  if (found == ZdOpen::kUnreadable && opened == nullptr) {
    ZINERR(g, "zdatard 0160 (%s)\n", "入力ファイル(%s)は存在しますが読めません\n", g.fpath.c_str());
  }
  int rc = 0;
  if (in.ok()) {
    found = ZdOpen::kEmpty;
    if (const ZdRow* first = in.next()) {
      g.lineno = first->lineno;
      found = ZdOpen::kBadVersion;
      if (zdChkVer(g, first->text, "!V01")) found = ZdOpen::kRead;
    }
  }
  if (found == ZdOpen::kRead) {
    while (const ZdRow* row = in.next()) {
      g.lineno = row->lineno;
      if (row->fields == nullptr) continue;  // caption or comment line
      report_split(g, row->found, row->codeerr, nfields, nfields);
      rc = record(g, row->fields);
      if (rc < 0) break;
    }
  }
  if (how != nullptr) *how = found;
  return rc < 0 ? rc : 0;
}

int zdChkVer(G& g, char* line, const char* version) {
  const size_t n = std::strlen(version);
  if (std::strncmp(line, version, n) == 0) return 1;
  // Show the beginning of the line, as long as the version text, without its line end.
  size_t cut = 0;
  while (cut < n && line[cut] != '\0' && line[cut] != '\r' && line[cut] != '\n') ++cut;
  line[cut] = '\0';
  ZINERR(g, "zdatard 0070 (%s) (%s) (%s)\n", "ファイル(%s)のバージョン(%s)が(%s)ではありません\n",
         g.fpath.c_str(), line, version);
  return 0;
}

int zdSplit(G& g, char* line, char** fields, int minimum, int maximum) {
  int codeerr = 0;
  const int n = bunkatu(line, fields, maximum, &codeerr);
  return report_split(g, n, codeerr, minimum, maximum);
}

// ------------------------------------------------------------ field parsers
int zdParseInt(G& g, const char* text, int* out, int minimum, int maximum, int def,
               const char* caption) {
  static ZBudget budget;  // reports of this parser in the run
  const char* s = skip_space(text);
  bool overflow = false;
  const char* end = s;
  *out = leading_int(s, &overflow, &end);
  if (*s == '\0') {
    if (def < 0) {
      ++g.nerr;
      if (budget.take()) {
        ZMSG(g, "zdatard 0010 (%s:%d) %s(%s)\n", "ファイル(%s:%d)の%s(%s)は省略できません\n",
             g.fpath.c_str(), g.lineno, caption, text);
      }
      return 1;
    }
    *out = def;
  } else if (end == s || *skip_space(end) != '\0') {
    ++g.nerr;
    if (budget.take()) {
      ZMSG(g, "zdatard 0020 (%s:%d) %s(%s)\n", "ファイル(%s:%d)の%s(%s)が整数ではありません\n",
           g.fpath.c_str(), g.lineno, caption, text);
    }
    return 1;
  }
  if (overflow || *out < minimum || *out > maximum) {
    ++g.nerr;
    if (budget.take()) {
      ZMSG(g, "zdatard 0030 (%s:%d) %s(%s) (%d..%d)\n",
           "ファイル(%s:%d)の%s(%s)の値が[%d～%d]の範囲外です\n", g.fpath.c_str(), g.lineno,
           caption, text, minimum, maximum);
    }
    return 1;
  }
  return 0;
}

int zdParseReal(G& g, const char* text, double* out, double minimum, double def,
                const char* caption) {
  static ZBudget budget;  // reports of this parser in the run
  const char* s = skip_space(text);
  double v = 0;
  if (!zdPlainDecimal(s, &v)) v = std::strtod(s, nullptr);
  // Not a number, infinite or beyond the range of a double: never a quantity.
  const bool finite = std::isfinite(v);
  *out = finite ? v : 0.0;
  if (*s == '\0') {
    if (def < 0) {
      ++g.nerr;
      if (budget.take()) {
        ZMSG(g, "zdatard 0040 (%s:%d) %s(%s)\n", "ファイル(%s:%d)の%s(%s)は省略できません\n",
             g.fpath.c_str(), g.lineno, caption, text);
      }
      return 1;
    }
    *out = def;
  } else if (!finite || !real_syntax(s)) {
    ++g.nerr;
    if (budget.take()) {
      ZMSG(g, "zdatard 0050 (%s:%d) %s(%s)\n", "ファイル(%s:%d)の%s(%s)が実数ではありません\n",
           g.fpath.c_str(), g.lineno, caption, text);
    }
    return 1;
  }
  if (*out < minimum) {
    ++g.nerr;
    if (budget.take()) {
      ZMSG(g, "zdatard 0060 (%s:%d) %s(%s) (%g)\n", "ファイル(%s:%d)の%s(%s)の値が(%g)未満です\n",
           g.fpath.c_str(), g.lineno, caption, text, minimum);
    }
    return 1;
  }
  return 0;
}

ZdDateText zdDateText(const char* text, char digits[9]) {
  digits[0] = '\0';
  if (text == nullptr) return ZdDateText::kEmpty;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '\0') return ZdDateText::kEmpty;
  for (int i = 0; i < 8; ++i) {
    if (p[i] < '0' || p[i] > '9') return ZdDateText::kMalformed;
  }
  const char* after = p + 8;
  while (*after == ' ' || *after == '\t') ++after;
  if (*after != '\0') return ZdDateText::kMalformed;
  std::memcpy(digits, p, 8);
  digits[8] = '\0';
  return ZdDateText::kDigits;
}

int zdGetDate(G& /*g*/, const char* text, int* year, int* month, int* day) {
  int y = 0, m = 0, d = 0;
  const int n = std::sscanf(text, "%04d%02d%02d", &y, &m, &d);
  *year = y;
  *month = m;
  *day = d;
  if (n < 3) {
    CHK(1, 3, n, 3);
    return -1;
  }
  // "2025012" scans as three numbers, and "202501271" as 2025-01-27: neither is a date.
  char digits[9];
  if (zdDateText(text, digits) != ZdDateText::kDigits) {
    CHK(1, 8, static_cast<int>(std::strlen(text)), 8);
    return -1;
  }
  int rc = 3;
  if (m < 1 || m > 12) {
    CHK(1, 1, m, 12);
    rc = -1;
  }
  if (y < 2004 || y > 2200) {
    CHK(1, 2004, y, 2200);
    rc = -1;
  }
  if (m >= 1 && m <= 12 && (d < 1 || d > month_days(y, m))) {
    CHK(1, 1, d, month_days(y, m));
    rc = -1;
  }
  return rc;
}

bool zdCodeFits(G& g, const char* code, const char* caption) {
  if (std::strlen(code) <= static_cast<size_t>(kZdMaxCode)) return true;
  ZINERR(g, "zdatard 0170 (%s:%d) %s(%s) (%d)\n",
         "ファイル(%s:%d)の%s(%s)が長すぎます(%dバイトまで)\n", g.fpath.c_str(), g.lineno, caption,
         code, kZdMaxCode);
  return false;
}

// -------------------------------------------------------------- row lookups
namespace {

// Walks a chain of table t from head by next(); returns the first row for
// which match() holds, or -1. A link out of the table is a CHK and ends the walk.
template <class T, class Next, class Match>
int walk_chain(const Vrnvect<T>& t, int head, Next next, Match match) {
  int steps = 0;
  for (int i = head; i != -1; i = next(t[i])) {
    if (!CHK_RANGE(0, 0, i, t.n) || ++steps > t.n) return -1;
    if (match(t[i])) return i;
  }
  return -1;
}

// The first info of table t along item's chain (from Itm::*top) at shop: from
// the index when it answers, else by the walk.
template <class T>
int find_info(const G& g, int indexed, const Vrnvect<T>& t, int32_t Itm::*top, int item, int shop) {
  if (!CHK_RANGE(0, 0, item, g.itm.n) || !CHK_RANGE(0, 0, shop, g.shm.n)) return -1;
  if (indexed != kPairWalk) return indexed;
  return walk_chain(
      t, g.itm[item].*top, [](const T& r) { return r.nextitm; },
      [shop](const T& r) { return r.shm == shop; });
}

}  // namespace

void zdIndexSupplyShopInfos(G& g) { zixBuildFsh(g); }

void zdIndexUseShopInfos(G& g) {
  zixBuildTsh(g);
  zixBuildDlm(g);
}

int zdFindFsh(const G& g, int item, int shop) {
  return find_info(g, zixFsh(g, item, shop), g.fsh, &Itm::topfsh, item, shop);
}

int zdFindTsh(const G& g, int item, int shop) {
  return find_info(g, zixTsh(g, item, shop), g.tsh, &Itm::toptsh, item, shop);
}

int zdGetFsh(G& g, int item, int shop, const char* caption, int report) {
  const int ifsh = zdFindFsh(g, item, shop);
  if (ifsh < 0 && report && g.itm.valid(item) && g.shm.valid(shop)) {
    ZINERR(g, "zdatard 0110 %s (%s:%d) (%s) (%s)\n",
           "%sファイル(%s:%d)の品目コード(%s)ショップコード(%s)の供給元ショップ情報が未登録です\n",
           caption, g.fpath.c_str(), g.lineno, g.itm[item].code, g.shm[shop].code);
  }
  return ifsh;
}

int zdGetTsh(G& g, int item, int shop, const char* caption, int report) {
  const int itsh = zdFindTsh(g, item, shop);
  if (itsh < 0 && report && g.itm.valid(item) && g.shm.valid(shop)) {
    ZINERR(g, "zdatard 0120 %s (%s:%d) (%s) (%s)\n",
           "%sファイル(%s:%d)の品目コード(%s)ショップコード(%s)の使用先ショップ情報が未登録です\n",
           caption, g.fpath.c_str(), g.lineno, g.itm[item].code, g.shm[shop].code);
  }
  return itsh;
}

void zdFetchShopInfos(const G& g, int item) {
  if (!g.itm.valid(item)) return;
  const Itm& it = g.itm[item];
  if (g.fsh.valid(it.topfsh)) __builtin_prefetch(&g.fsh[it.topfsh]);
  if (g.tsh.valid(it.toptsh)) __builtin_prefetch(&g.tsh[it.toptsh]);
}

int zdGetDlm(G& g, int fsh, int tsh, const char* caption, int report) {
  if (!CHK_RANGE(0, 0, fsh, g.fsh.n) || !CHK_RANGE(0, 0, tsh, g.tsh.n)) return -1;
  // A pair of infos has one supply master at most, linked into the chains of
  // both at once; without the index it is looked for along the use-shop
  // info's chain.
  int idlm = zixDlm(g, fsh, tsh);
  if (idlm == kPairWalk) {
    idlm = walk_chain(
        g.dlm, g.tsh[tsh].topdlm, [](const Dlm& r) { return r.nexttsh; },
        [fsh](const Dlm& r) { return r.fsh == fsh; });
  }
  if (idlm < 0 && report) {
    const Fsh& f = g.fsh[fsh];
    const Tsh& t = g.tsh[tsh];
    const char* item = g.itm.valid(f.itm) ? g.itm[f.itm].code : "";
    const char* use = g.shm.valid(t.shm) ? g.shm[t.shm].code : "";
    const char* supply = g.shm.valid(f.shm) ? g.shm[f.shm].code : "";
    ZINERR(g, "zdatard 0130 %s (%s:%d) (%s) (%s) (%s)\n",
           "%sファイル(%s:%d)の品目コード(%s)使用先ショップ(%s)供給元ショップ(%s)"
           "の供給マスタ情報が未登録です\n",
           caption, g.fpath.c_str(), g.lineno, item, use, supply);
  }
  return idlm;
}
