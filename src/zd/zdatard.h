// Data input: the reading phase and the frame that every input file goes
// through.
//
// The phase reads the control file, creates the three result files empty,
// builds the day table and reads the input files in their fixed order. The
// frame builds the path of an input file, checks its "!V01" version line,
// skips "!" lines, splits every data row into its fields (checking the field
// count) and hands the fields to the file's record function. The field parsers
// and row lookups report their own errors (a coded line and the Japanese
// message) and count them in g.nerr.
//
// Lines are read whole, of any length, and a large file is read and split
// ahead of its records on a second thread (see zdrowfeed.h); a record
// function's fields are valid until it returns.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"

// An input error: counted in g.nerr, then the coded line and the message.
#define ZINERR(g, code_fmt, msg_fmt, ...)                    \
  do {                                                       \
    ++(g).nerr;                                              \
    ZMSG((g), code_fmt, msg_fmt __VA_OPT__(, ) __VA_ARGS__); \
  } while (0)

// The reading phase: 0, 1 when input errors were counted, or a negative code.
int zdatard(G& g);
// The name of the i-th input file in reading order (0 is the first), or null
// past the last.
const char* zdInputFile(int i);

// Reads the control file (g.fpath names it; empty means "./" + fname). Returns 0.
int zrdKANRI01(G& g, const char* fname);
// Splits a control line "key = value" in place. Returns 2 with *key and
// *value, or 0 after a counted report (*key and *value then hold what was found).
int zdKeyValue(G& g, char* line, char** key, char** value);
// Copies the control file at path to the log, headed by the caption line.
void zdEchoKanri(const char* caption, const char* path);
// Creates PLANODER.TXT, PLANFTOD.TXT and PEGGING.TXT empty in the output
// folder; the first that cannot be created is reported ("zdatard 0140"). Returns 0.
// The files are emptied on a thread of their own: zdOutFilesEmpty waits until
// they are, and the reading phase does before it ends.
int zdChkOutFiles(G& g);
void zdOutFilesEmpty();

// "folder/name", or the bare name when the folder is empty (the working folder).
std::string zdPath(const char* folder, const char* name);

// An input file opened for reading line by line (binary, buffered).
//
// Only a regular file is read. Anything else at the path (a folder, a FIFO,
// a device) is never read from, and a FIFO is opened without waiting for a
// writer, so that no path can hold the run.
//
// A line ends at an LF, at a CR LF pair, or at a CR that no LF follows; the
// line end stays part of the line.
class ZdLines {
 public:
  explicit ZdLines(const char* path);
  ~ZdLines();
  ZdLines(const ZdLines&) = delete;
  ZdLines& operator=(const ZdLines&) = delete;
  bool ok() const { return f_ != nullptr; }
  // The path names something that cannot be read: not a regular file, or a
  // file without read permission (false when there is nothing at the path).
  bool unreadable() const { return unreadable_; }
  // Reads the next line, its line end included, into line (any length, NUL
  // bytes kept). Returns false at the end of the file.
  bool next(std::string& line);

 private:
  // Reads the next part of the file into buf_; false at its end.
  bool refill();

  std::FILE* f_ = nullptr;
  char* buf_ = nullptr;
  size_t pos_ = 0;
  size_t len_ = 0;
  // Where the next LF of buf_ lies at or after pos_ (len_ when none), known
  // while lf_ >= pos_: a file of CR-only line ends is searched for LFs once
  // per buffer, not once per line.
  size_t lf_ = 0;
  bool lf_known_ = false;
  bool unreadable_ = false;
};

// A record function receives the fields of one data row (exactly the file's
// field count; missing fields are empty texts) and returns the index of the
// record it added, 0 for a rejected row, or a negative code that ends the run.
using ZdRecordFn = int (*)(G& g, char** f);

// What zdReadFile found.
enum class ZdOpen {
  kMissing,     // there is no file at the path
  kUnreadable,  // the path names something that cannot be read (see ZdLines)
  kEmpty,       // the file has no first line
  kBadVersion,  // the first line is not "!V01" (reported)
  kRead,        // the rows were read
};

// Reads fname from the input folder through the frame. *opened (when given)
// tells whether the file could be opened and read: the caller of a mandatory
// file asks so, and reports a file that could not be with its own
// mandatory-file message (g.fpath then holds the path). For any other caller
// a missing file is no error, and a path that names something unreadable is
// reported here ("zdatard 0160", counted) and read as no file. *how (when
// given) tells what was found. Returns the first negative result of record,
// else 0.
int zdReadFile(G& g, const char* fname, int nfields, ZdRecordFn record, bool* opened = nullptr,
               ZdOpen* how = nullptr);

// 1 when line starts with version, else 0 after reporting "zdatard 0070".
int zdChkVer(G& g, char* line, const char* version);
// Splits line in place into at most maximum fields (the rest set to ""),
// reporting a code error ("zdatard 0080") and a short row ("zdatard 0090/0100").
// Returns the number of fields, or 0 when fewer than minimum were found.
int zdSplit(G& g, char* line, char** fields, int minimum, int maximum);

// Field parsers: 0 when valid, 1 after a counted and reported error. A negative
// default makes the field mandatory. The output keeps the parsed value even
// when it is out of range. Each parser writes its first 10 errors of the run;
// later ones are only counted. The common fields (see zdPlainInt and
// zdPlainReal) are read inline; every other text, and a value out of range,
// goes to the general rules of zdParseInt / zdParseReal, which give the same
// value and report.
int zdParseInt(G& g, const char* text, int* out, int minimum, int maximum, int def,
               const char* caption);
int zdParseReal(G& g, const char* text, double* out, double minimum, double def,
                const char* caption);

// The value of a plain decimal "[+-]digits[.digits]" of at most 15 digits that
// ends the text or is followed by white space, as strtod gives it: both the
// digits and the power of ten are exact doubles, so their quotient is the
// correctly rounded value. Returns false for any other text; *end (when
// given) is just after the decimal.
inline bool zdPlainDecimal(const char* s, double* v, const char** end = nullptr) {
  static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const bool neg = *s == '-';
  if (*s == '+' || *s == '-') ++s;
  int64_t digits = 0;
  int ndigits = 0, decimals = 0;
  bool point = false;
  for (;; ++s) {
    if (*s >= '0' && *s <= '9') {
      if (++ndigits > 15) return false;
      digits = digits * 10 + (*s - '0');
      if (point) ++decimals;
    } else if (*s == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  const bool space = *s == ' ' || (*s >= '\t' && *s <= '\r');
  if (ndigits == 0 || (*s != '\0' && !space)) return false;
  const double value = static_cast<double>(digits) / kTens[decimals];
  *v = neg ? -value : value;
  if (end != nullptr) *end = s;
  return true;
}

// A common integer field: an empty text with a default (the default itself),
// or nothing but 1..9 digits (their value, which cannot overflow). False for
// any other text.
inline bool zdPlainInt(const char* text, int def, int* v) {
  if (*text == '\0') {
    *v = def;
    return def >= 0;
  }
  int value = 0;
  const char* p = text;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (p - text == 9) return false;
    value = value * 10 + (*p - '0');
  }
  if (p == text || *p != '\0') return false;
  *v = value;
  return true;
}

// A common quantity field: an empty text with a default, or a plain decimal
// that makes up the whole text.
inline bool zdPlainReal(const char* text, double def, double* v) {
  if (*text == '\0') {
    *v = def;
    return !(def < 0);
  }
  const char* end = nullptr;
  return zdPlainDecimal(text, v, &end) && *end == '\0';
}

inline int zdGetInt(G& g, const char* text, int* out, int minimum, int maximum, int def,
                    const char* caption) {
  if (zdPlainInt(text, def, out) && *out >= minimum && *out <= maximum) return 0;
  return zdParseInt(g, text, out, minimum, maximum, def, caption);
}
inline int zdGetReal(G& g, const char* text, double* out, double minimum, double def,
                     const char* caption) {
  if (zdPlainReal(text, def, out) && !(*out < minimum)) return 0;
  return zdParseReal(g, text, out, minimum, def, caption);
}
// What a date text holds. A date is exactly eight digits "yyyymmdd", blanks
// (spaces, TABs) around them aside; anything else is malformed, however much
// of it a scan would read as numbers.
enum class ZdDateText {
  kEmpty,      // nothing but blanks
  kDigits,     // eight digits, copied to digits without the blanks
  kMalformed,  // anything else
};
ZdDateText zdDateText(const char* text, char digits[9]);
// The base-day date "yyyymmdd": 3 when valid, -1 otherwise (CHK reports only;
// a text that is not eight digits is one, even where a scan finds three numbers).
int zdGetDate(G& g, const char* text, int* year, int* month, int* day);

// The longest code a hash index takes: its key holds the code and the
// terminating NUL.
inline constexpr int kZdMaxCode = kHashMaxKey - 1;
// Whether a code to be registered fits the hash index. A longer one is
// counted and reported ("zdatard 0170") with the file, the line and the
// column's caption; its row is then rejected by the caller.
bool zdCodeFits(G& g, const char* code, const char* caption);

// Row lookups along the item's chains; with report set, a miss is counted and
// reported with the file caption (the file's Japanese name).
int zdGetFsh(G& g, int item, int shop, const char* caption, int report);
// The same walks without a report of their own (a broken link is still a CHK).
int zdFindFsh(const G& g, int item, int shop);
int zdFindTsh(const G& g, int item, int shop);
// The lookups above answer from the indexes of the supply network's rows by
// pair (ze/zinfoidx.h), which FRSHOP.TXT's and FROMTOM.TXT's readers keep as
// they add the rows, and walk the chains (same answers, same reports) where
// an index does not describe its table. Once FRSHOP.TXT is read, and once
// FROMTOM.TXT is read, an index that does not is built from the chains.
void zdIndexSupplyShopInfos(G& g);
void zdIndexUseShopInfos(G& g);  // the use-shop infos and the supply masters
int zdGetTsh(G& g, int item, int shop, const char* caption, int report);
int zdGetDlm(G& g, int fsh, int tsh, const char* caption, int report);
// Starts fetching the first supply-shop and use-shop infos of a row's item
// (ignored when it is not a valid item), so that the walk of its chains that
// follows the row's other fields finds them at hand.
void zdFetchShopInfos(const G& g, int item);
// Starts fetching the record of a row's item (ignored when it is not valid).
inline void zdFetchItem(const G& g, int item) {
  if (g.itm.valid(item)) __builtin_prefetch(&g.itm[item].topfsh);
}

// --- readers of the input files, in reading order -----------------------------
// Each takes the file name, reads the file from the input folder and returns
// the record count of its table (or what its file states), or a negative code.
// Items, organisations, calendars, capacities and shops.
int zrdPTM01(G& g, const char* fname);
int zrdSOSIKIM01(G& g, const char* fname);
int zrdCALEND01(G& g, const char* fname);  // no file: the default calendar's index
int zrdCAPACITY01(G& g, const char* fname);
int zrdSHOPM01(G& g, const char* fname);

// Record functions: the index of the record added (a duplicate code: the
// existing record; a rejected row: 0), or a negative code.
int zadPTM01(G& g, char** f);
int zadSOSIKIM01(G& g, char** f);
int zadCAPACITY01(G& g, char** f);
int zadSHOPM01(G& g, char** f);
// The calendar of code (empty: the default calendar "!DEFCLM"), registered
// with every day working when it is new. Returns its index or a negative code.
int zadCALEND01(G& g, const char* code);

// A parsed value for an 8-bit field (a reported out-of-range value saturates
// instead of wrapping).
inline int8_t zdInt8(int v) {
  return static_cast<int8_t>(v < INT8_MIN ? INT8_MIN : (v > INT8_MAX ? INT8_MAX : v));
}
