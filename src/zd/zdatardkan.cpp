// Control file KANRI.TXT: the "key=value" lines that set the input and output
// folders, the planning horizon (base day, PASTDAYS, FUTUREDAYS), the
// allocation type, the fiscal-year end and period count, and the field
// delimiter of the input files. Also the copy of the control file to the log.
//
// Owns g.sys, g.delim and the derived horizon g.year0 and g.endtd.
#include <cstring>
#include <string>

#include "zd/zdatard.h"
#include "ze/lbuf.h"
#include "ze/zbunkatu.h"
#include "ze/zclock.h"

namespace {

// Longest horizon (PASTDAYS + FUTUREDAYS) a run accepts: a century of days.
// Values outside the usual ranges are kept as long as the horizon stays
// within this and keeps at least the base day.
constexpr int kMaxHorizonDays = 36600;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool ends_token(char c) { return c == '\0' || c == '\n' || c == '\r' || is_blank(c); }

// The control values while the file is read; the base day as a full year.
struct Kanri {
  int year = 0, month = 0, day = 0;
  int delim = '\t';
};

// PASTDAYS, FUTUREDAYS, EATTYPE, YEAREND and SEASONS: the integer keys with
// their ranges.
struct IntKey {
  const char* key;
  const char* key_ja;
  int32_t Sys::*value;
  int minimum, maximum;
};
const IntKey kIntKeys[] = {
    {"PASTDAYS", "過去日数", &Sys::pastdays, 5, 180},
    {"FUTUREDAYS", "未来日数", &Sys::futuredays, 14, 366},
    {"EATTYPE", "引当タイプ", &Sys::eattype, 1, 2},
    {"YEAREND", "年度末日付", &Sys::yearend, 101, 1231},
    {"SEASONS", "期末回数", &Sys::seasons, 1, 12},
};

bool is_key(const char* key, const char* ascii, const char* ja) {
  return std::strcmp(key, ascii) == 0 || std::strcmp(key, ja) == 0;
}

// A PASTDAYS or FUTUREDAYS value that keeps a usable horizon.
bool horizon_ok(const Sys& s) {
  return s.pastdays >= 0 && s.futuredays >= 1 &&
         static_cast<long long>(s.pastdays) + s.futuredays <= kMaxHorizonDays;
}

void set_int(G& g, const IntKey& k, const char* key, const char* value) {
  const int32_t before = g.sys.*k.value;
  int v = before;
  zdGetInt(g, value, &v, k.minimum, k.maximum, before, key);
  g.sys.*k.value = v;
  if ((k.value == &Sys::pastdays || k.value == &Sys::futuredays) && !horizon_ok(g.sys)) {
    g.sys.*k.value = before;
  }
}

void set_delimiter(Kanri& kn, const char* value) {
  if (std::strcmp(value, "TAB") == 0) {
    kn.delim = '\t';
  } else if ((value[0] == '|' || value[0] == ',') && value[1] == '\0') {
    kn.delim = value[0];
  } else {
    // Reported with the first character, or the second of a longer value.
    const char shown = value[0] != '\0' && value[1] != '\0' ? value[1] : value[0];
    CHK(0, 0, static_cast<unsigned char>(shown), 0);
  }
}

// One "key=value" line of the control file.
void control_line(G& g, Kanri& kn, char* line) {
  char* key = nullptr;
  char* value = nullptr;
  int rc = zdKeyValue(g, line, &key, &value);
  if (rc != 2) CHK(1, 2, rc, 2);
  if (is_key(key, "INDIR", "入力フォルダ名")) {
    if (value[0] != '\0') g.sys.indir = lbuf_str(0, value);
    return;
  }
  if (is_key(key, "OUTDIR", "出力フォルダ名")) {
    if (value[0] != '\0') g.sys.outdir = lbuf_str(0, value);
    return;
  }
  for (const IntKey& k : kIntKeys) {
    if (is_key(key, k.key, k.key_ja)) {
      set_int(g, k, key, value);
      return;
    }
  }
  if (is_key(key, "BASEDAY", "基準日")) {
    int y, m, d;
    if (value[0] != '\0' && zdGetDate(g, value, &y, &m, &d) == 3) {
      kn.year = y;
      kn.month = m;
      kn.day = d;
    }
    return;
  }
  if (is_key(key, "DELIMITER", "区切文字")) {
    set_delimiter(kn, value);
    return;
  }
  CHK(0, 0, g.lineno, g.lineno);
}

// named: the path was given on the command line.
void read_control_file(G& g, Kanri& kn, bool named) {
  ZdLines in(g.fpath.c_str());
  if (!in.ok()) {
    // Every default stands. Without a control file of its own name in the
    // working folder the run is meant to take them; otherwise the planner is
    // told, before the messages that the defaults bring about.
    if (named || in.unreadable()) {
      ZINERR(g, "zdatardkan 0030 (%s)\n",
             "コントロールファイル(%s)が読めないため、既定値で処理を続けます\n", g.fpath.c_str());
    }
    return;
  }
  g.lineno = 0;
  if (!in.next(g.line)) return;
  g.lineno = 1;
  if (!zdChkVer(g, g.line.data(), "!V01")) return;
  while (in.next(g.line)) {
    ++g.lineno;
    if (g.line[0] == '!') continue;
    control_line(g, kn, g.line.data());
  }
}

}  // namespace

int zdKeyValue(G& g, char* line, char** key, char** value) {
  static char empty[1] = {0};
  char* p = line;
  while (is_blank(*p)) ++p;
  *key = p;
  while (!ends_token(*p) && *p != '=') ++p;
  char* key_end = p;
  while (is_blank(*p)) ++p;
  *value = empty;
  if (*p != '=') {
    *key_end = '\0';
    ZINERR(g, "zdatardkan 0010 (%s)\n", "ファイル(%s)の記述形式が間違っています(項目名=値)\n",
           g.fpath.c_str());
    return 0;
  }
  ++p;
  while (is_blank(*p)) ++p;
  *value = p;
  while (!ends_token(*p)) ++p;
  *p = '\0';
  *key_end = '\0';
  if (**key == '\0' || **value == '\0') {
    ZINERR(g, "zdatardkan 0020 (%s)\n", "ファイル(%s)の記述形式が間違っています(項目名=値)\n",
           g.fpath.c_str());
    return 0;
  }
  return 2;
}

int zrdKANRI01(G& g, const char* fname) {
  if (DBGFLAG[50]) {
    ZTRACE(kTraceIn);
    zlog("zrdKANRI01 fname(%s)\n", fname);
  }
  Kanri kn;
  g.year0 = 0;
  g.sys.indir = lbuf_str(0, "");
  g.sys.outdir = g.sys.indir;
  g.sys.pastdays = 40;
  g.sys.futuredays = 180;
  zclock_today(&kn.year, &kn.month, &kn.day);
  g.sys.eattype = 1;
  g.sys.yearend = 331;
  g.sys.seasons = 1;
  const bool named = !g.fpath.empty();
  if (!named) g.fpath = std::string("./") + fname;
  read_control_file(g, kn, named);

  g.delim = kn.delim;
  bunkatu_setdelim(g.delim);
  g.year0 = kn.year - g.sys.pastdays / 365 - 1;
  g.sys.base_y = kn.year - g.year0;
  g.sys.base_m = kn.month;
  g.sys.base_d = kn.day;
  if (g.sys.base_y < 0) CHK(1, 0, g.sys.base_y, g.sys.base_y);
  g.endtd = g.sys.pastdays + g.sys.futuredays - 1;
  if (DBGFLAG[50]) {
    ZTRACE(kTraceOut);
    zlog("zrdKANRI01 rc(%d)\n", 0);
  }
  return 0;
}

void zdEchoKanri(const char* caption, const char* path) {
  ZdLines in(path);
  if (!in.ok()) return;
  zlog("%s\n", caption);
  std::string line;
  while (in.next(line)) {
    // A NUL byte cannot reach the log; the text around it does.
    for (size_t at = 0; at < line.size();) {
      zlog_text(line.c_str() + at);
      at += std::strlen(line.c_str() + at) + 1;
    }
  }
  zlog("\n");
}
