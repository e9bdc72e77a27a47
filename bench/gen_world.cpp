// gen_world — deterministic generator of planning worlds for zmrp benchmarks.
//
//   gen_world <preset> <outdir>
//   gen_world --items N [--orders M] [options] <outdir>
//
// Writes <outdir>/KANRI.TXT, the 22 input files into <outdir>/in and an empty
// <outdir>/out. The whole world is built in memory first so that every rule
// that ties the files together holds by construction (a supply master only
// between existing supply and use rows, a BOM row only where its parent is made
// and its child is received, one allocation method per use row, periods that
// cover the horizon without gaps, ...); each file is then written in one pass.
//
// Same preset and options give the same bytes: one fixed seed, a splitmix64
// generator of our own with one stream per part of the world, no unordered
// container is ever iterated, and all quantities are fixed-point integers.
//
// All texts are written as Shift-JIS: the Japanese literals below are UTF-8 in
// the source and the compiler emits them as CP932 (-fexec-charset=CP932).

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;

// Ends the process with status 2. std::exit does not unwind the stack, so a TsvFile that is open
// in a caller is not destroyed and its half-written file stays on disk.
[[noreturn]] void die(const std::string& msg) {
  std::fprintf(stderr, "gen_world: %s\n", msg.c_str());
  std::exit(2);
}

// ---------------------------------------------------------------------------
// Random numbers: splitmix64, one independent stream per part of the world so
// that a change in one part does not shift the numbers of the others.

class Rng {
 public:
  // Multiplication binds tighter than ^, so the state starts as the mixed seed XOR the mixed
  // stream number. Adding 1 keeps stream 0 from contributing nothing. Stream numbers must stay
  // unique: the builders use 1 to 12 and the writers 20 to 23, and reusing one would make two
  // parts of the world draw the same numbers.
  Rng(u64 seed, u64 stream)
      : s_(seed * 0x9E3779B97F4A7C15ULL ^ (stream + 1) * 0xD1B54A32D192ED03ULL) {
    // The first output is thrown away, so the first number a caller sees comes from the second
    // step of the state.
    next();
  }
  // Steps the state by a constant and returns a scrambled copy, leaving the state itself
  // unscrambled. All arithmetic is on unsigned 64-bit values, where wrap-around is defined, so a
  // seed gives the same sequence on any platform. Adding or removing one call shifts every later
  // number of the same stream.
  u64 next() {
    u64 z = (s_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n).
  i64 below(i64 n) { return n <= 1 ? 0 : static_cast<i64>(next() % static_cast<u64>(n)); }
  // Uniform in [lo, hi]; hi < lo gives lo.
  int range(int lo, int hi) { return hi <= lo ? lo : lo + static_cast<int>(below(hi - lo + 1)); }
  // True with probability p percent.
  bool pct(int p) { return below(100) < p; }
  // N is deduced from the array itself, so a longer word list needs no other change here. It does
  // change which entry a given random number selects, and with it the generated bytes.
  template <class T, std::size_t N>
  const T& pick(const T (&a)[N]) {
    return a[below(static_cast<i64>(N))];
  }

 private:
  // The whole state of the generator. A copied Rng would replay the same numbers, which is why
  // helpers such as splitHorizon, fillFsh and randomQty take it by reference.
  u64 s_;
};

// ---------------------------------------------------------------------------
// Dates: absolute day numbers (days since 1970-01-01) and civil dates.

i64 daysFromCivil(int y, int m, int d) {
  // Counts the year from March, so January and February belong to the year before and a leap day
  // falls at the very end. For 6 January 2025 this gives y = 2024.
  y -= m <= 2;
  // Rounds the 400-year block down for negative years too, where plain integer division would
  // round towards zero. For y = 2024 the block is 5 and the year within it 24.
  const i64 era = (y >= 0 ? y : y - 399) / 400;
  const i64 yoe = y - era * 400;
  // Day within the March-based year, with 1 March as 0. The factor 153 / 5 reproduces the 31 and
  // 30 day pattern of the months. 6 January is month 10 in this count: (153 * 10 + 2) / 5 + 6 - 1
  // = 311.
  const i64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const i64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year block has 146097 days, and 719468 moves the origin to 1970-01-01. For 6 January
  // 2025: 5 * 146097 + 9077 - 719468 = 20094.
  return era * 146097 + doe - 719468;
}

// Exact inverse of daysFromCivil, using the same March-based years and 400-year blocks. Day 0
// gives back 1970, 1, 1. The main function relies on the pair to reject impossible dates, because
// a day that does not exist comes back as a different one.
void civilFromDays(i64 z, int& y, int& m, int& d) {
  z += 719468;
  const i64 era = (z >= 0 ? z : z - 146096) / 146097;
  const i64 doe = z - era * 146097;
  // The three small terms take out the leap days before dividing by 365. Without them the last
  // days of a block would be counted into a year that has not begun.
  const i64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const i64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const i64 mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// 0 = Sunday .. 6 = Saturday.
int weekday(i64 z) { return static_cast<int>(((z % 7) + 11) % 7); }

bool fixedHoliday(int m, int d) {
  // Month and day are packed into one number, so 211 is 11 February and 1103 is 3 November.
  switch (m * 100 + d) {
    case 101:
    case 211:
    case 223:
    case 429:
    case 503:
    case 504:
    case 505:
    case 811:
    case 1103:
    case 1123:
      return true;
    default:
      return false;
  }
}

// National holidays: fixed days, the Monday holidays, the equinoxes (taken as
// 20 March and 23 September) and the Monday after a fixed holiday on Sunday.
bool nationalHoliday(int m, int d, int wd) {
  if (fixedHoliday(m, d)) return true;
  if ((m == 3 && d == 20) || (m == 9 && d == 23)) return true;
  if (wd == 1) {
    // Tells which Monday of the month this is: days 1 to 7 give 1, days 8 to 14 give 2. 13 January
    // 2025 gives 12 / 7 + 1 = 2, the second Monday, and is a holiday.
    const int nth = (d - 1) / 7 + 1;
    if ((m == 1 && nth == 2) || (m == 7 && nth == 3) || (m == 9 && nth == 3) ||
        (m == 10 && nth == 2))
      return true;
    // Example: 23 February 2025 is a Sunday, so Monday the 24th is off. The test d >= 2 avoids
    // asking for day 0. No fixed holiday in the list falls on the last day of a month, so a Monday
    // the 1st has nothing to take over.
    if (d >= 2 && fixedHoliday(m, d - 1)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Calendars of the world. Index 3 is the default calendar (empty code).

constexpr int kCalendars = 4;
// Must stay the index of the empty code in kCalCode and match the default branch of calendarWorks.
constexpr int kDefaultCal = 3;
const char* const kCalCode[kCalendars] = {"CAL01", "CAL02", "CAL03", ""};

// The one rule for working days. buildHorizon uses it for the table in memory and writeCalendars
// for CALEND.TXT, so the two agree. It takes no year, since the weekday passed in already carries
// all that depends on it.
bool calendarWorks(int cal, int m, int d, int wd) {
  const bool nat = nationalHoliday(m, d, wd);
  const bool yearEnd = (m == 1 && d <= 3) || (m == 12 && d >= 29);
  const bool summer = m == 8 && d >= 13 && d <= 16;
  switch (cal) {
    case 0:  // five-day week; the first Saturday of each quarter-end month is worked
      // Tested before the holiday rules, so this Saturday is worked even when it is a holiday. A
      // Saturday with d <= 7 is the first of its month, and m % 3 == 0 picks March, June,
      // September and December; 7 June 2025 is an example.
      if (wd == 6 && d <= 7 && m % 3 == 0) return true;
      return !(wd == 0 || wd == 6 || nat || yearEnd || summer);
    case 1:  // six-day week
      return !(wd == 0 || nat || yearEnd || summer);
    case 2:  // open every day but New Year's Day
      return !(m == 1 && d == 1);
    default:  // default calendar: five-day week, short year-end break
      return !(wd == 0 || wd == 6 || nat || (m == 1 && d <= 3) || (m == 12 && d >= 30));
  }
}

// ---------------------------------------------------------------------------
// Tab-separated file writer: version line, caption line, rows with a checked
// field count, LF line ends.

class TsvFile {
 public:
  // The caption list fixes the field count that end() demands of each row, so adding a column
  // means adding both a caption and a field. Mode "wb" keeps line ends as a bare LF on every
  // platform.
  TsvFile(const std::filesystem::path& path, std::initializer_list<std::string_view> captions)
      : path_(path.string()), nfields_(static_cast<int>(captions.size())) {
    fp_ = std::fopen(path_.c_str(), "wb");
    if (!fp_) die("cannot create " + path_);
    // The extra 4096 bytes leave room for the row that crosses the flush limit, so the buffer
    // normally does not have to grow.
    buf_.reserve(kFlushAt + 4096);
    buf_ += "!V01\n!";
    bool first = true;
    for (std::string_view c : captions) {
      if (!first) buf_ += '\t';
      buf_ += c;
      first = false;
    }
    buf_ += '\n';
  }
  TsvFile(const TsvFile&) = delete;
  TsvFile& operator=(const TsvFile&) = delete;
  // Closing the file is tied to leaving the scope. A row left without end() stops the program. The
  // buffer is flushed before fclose, and the result of fclose is checked because write errors can
  // surface only when the C library empties its own buffer.
  ~TsvFile() {
    if (count_ != 0) die(path_ + ": unfinished row");
    flush();
    if (std::fclose(fp_) != 0) die("cannot write " + path_);
  }

  // Text goes out as it is, without quoting or escaping, so a value must hold neither a tab nor a
  // line feed. Like the other field methods it returns the object, which lets a row be written as
  // one chain closed by end().
  TsvFile& s(std::string_view v) {
    sep();
    buf_ += v;
    return *this;
  }
  // An empty field still counts as a field: only the separator is written and the counter moves
  // on.
  TsvFile& e() {
    sep();
    return *this;
  }
  TsvFile& n(i64 v) {
    sep();
    // A 64-bit integer needs at most 20 characters with its sign, so 24 bytes are enough and the
    // conversion cannot run out of room.
    char tmp[24];
    const auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
    buf_.append(tmp, r.ptr);
    return *this;
  }
  // Fixed-point quantity in thousandths, written without trailing zeros.
  TsvFile& q(i64 milli) {
    sep();
    appendMilli(buf_, milli);
    return *this;
  }
  // Absolute day as yyyymmdd.
  TsvFile& date(i64 z) {
    sep();
    appendDate(buf_, z);
    return *this;
  }
  // Checks the field count, so a writer that forgets or doubles a field fails at its first such
  // row instead of shifting columns silently. Setting the counter back to 0 marks the state
  // between rows that the destructor looks for.
  void end() {
    if (count_ != nfields_) {
      die(path_ + ": row with " + std::to_string(count_) + " fields, expected " +
          std::to_string(nfields_));
    }
    buf_ += '\n';
    count_ = 0;
    ++rows_;
    if (buf_.size() >= kFlushAt) flush();
  }
  i64 rows() const { return rows_; }

  // The sign is written first and the rest is worked out on the positive value, so that -500
  // becomes -0.5 and does not lose its minus in the whole part 0. Other examples: 1500 gives 1.5,
  // 1050 gives 1.05 and 2000 gives 2.
  static void appendMilli(std::string& out, i64 milli) {
    if (milli < 0) {
      out += '-';
      milli = -milli;
    }
    char tmp[32];
    auto r = std::to_chars(tmp, tmp + sizeof tmp, milli / 1000);
    out.append(tmp, r.ptr);
    i64 frac = milli % 1000;
    if (frac != 0) {
      char f[4] = {static_cast<char>('0' + frac / 100), static_cast<char>('0' + frac / 10 % 10),
                   static_cast<char>('0' + frac % 10), 0};
      // Cuts zeros from the right. The fraction is not 0 here, so at least one digit stays and the
      // decimal point is never left alone at the end.
      int len = 3;
      while (len > 0 && f[len - 1] == '0') --len;
      out += '.';
      out.append(f, static_cast<std::size_t>(len));
    }
  }
  // Appends exactly eight digits and no separator. That is why writeControl can use it on a plain
  // string, while date() adds the tab first. Years must fit in four digits.
  static void appendDate(std::string& out, i64 z) {
    int y, m, d;
    civilFromDays(z, y, m, d);
    char tmp[9] = {static_cast<char>('0' + y / 1000 % 10),
                   static_cast<char>('0' + y / 100 % 10),
                   static_cast<char>('0' + y / 10 % 10),
                   static_cast<char>('0' + y % 10),
                   static_cast<char>('0' + m / 10),
                   static_cast<char>('0' + m % 10),
                   static_cast<char>('0' + d / 10),
                   static_cast<char>('0' + d % 10),
                   0};
    out.append(tmp, 8);
  }

 private:
  static constexpr std::size_t kFlushAt = 1 << 20;
  // count_ holds the fields begun in the current row. The first field finds 0 and gets no tab,
  // each later one is preceded by a tab.
  void sep() {
    if (count_++ > 0) buf_ += '\t';
  }
  void flush() {
    if (!buf_.empty() && std::fwrite(buf_.data(), 1, buf_.size(), fp_) != buf_.size()) {
      die("cannot write " + path_);
    }
    buf_.clear();
  }

  std::string path_;
  int nfields_;
  int count_ = 0;
  i64 rows_ = 0;
  std::FILE* fp_ = nullptr;
  std::string buf_;
};

// Full-width decimal digits, for shop names.
std::string fullWidth(i64 v) {
  static const char* const kDigits[10] = {"０", "１", "２", "３", "４",
                                          "５", "６", "７", "８", "９"};
  std::string digits = std::to_string(v);
  std::string out;
  for (char c : digits) out += kDigits[c - '0'];
  return out;
}

// Fills with zeros up to width: prefix FAC with 7 and width 4 gives FAC0007. A number wider than
// that is kept whole, so codes get longer in huge worlds but stay distinct.
std::string padded(const char* prefix, i64 v, int width) {
  std::string num = std::to_string(v);
  std::string out = prefix;
  if (static_cast<int>(num.size()) < width)
    out.append(static_cast<std::size_t>(width) - num.size(), '0');
  out += num;
  return out;
}

// ---------------------------------------------------------------------------
// Word lists for names.

const char* const kRegions[] = {"東京", "大阪", "名古屋", "福岡", "札幌", "仙台", "広島", "横浜",
                                "神戸", "京都", "新潟",   "静岡", "熊本", "金沢", "岡山", "浜松"};
const char* const kProductPrefix[] = {"高効率", "標準", "小型",   "大型",   "業務用",
                                      "家庭用", "静音", "省エネ", "多機能", "薄型"};
const char* const kProducts[] = {"エアコン",   "冷蔵庫", "洗濯機",         "掃除機",
                                 "電子レンジ", "炊飯器", "空気清浄機",     "加湿器",
                                 "除湿機",     "扇風機", "食器洗い乾燥機", "照明器具",
                                 "給湯器",     "換気扇", "電気ケトル",     "ホットプレート"};
const char* const kAssemblies[] = {"本体組立",     "制御基板",   "電源ユニット", "モータ組立",
                                   "外装パネル",   "熱交換器",   "配線ハーネス", "操作パネル",
                                   "送風ユニット", "駆動部組立", "フレーム組立", "冷却ユニット",
                                   "表示基板",     "ポンプ組立", "扉組立",       "センサユニット"};
const char* const kPieces[] = {
    "六角ボルト", "六角ナット", "平ワッシャ",       "ばね座金",     "小ねじ",
    "抵抗器",     "コンデンサ", "ダイオード",       "トランジスタ", "ゴムパッキン",
    "段ボール箱", "緩衝材",     "銘板ラベル",       "軸受",         "ヒューズ",
    "端子台",     "コネクタ",   "ケーブルクランプ", "取扱説明書",   "電源コード"};
// buildItems copies digits and shelf into the item and caps the shelf life at the last serial day.
struct Material {
  const char* name;
  int digits;  // quantity rounding digits
  int shelf;   // shelf life in days, 0 for none
};
const Material kMaterials[] = {{"鋼板", 2, 0},       {"樹脂ペレット", 1, 0}, {"銅線", 1, 0},
                               {"接着剤", 3, 120},   {"塗料", 2, 90},        {"アルミ板", 2, 0},
                               {"絶縁テープ", 1, 0}, {"グリス", 3, 150}};
const char* const kSurnames[] = {"山田", "佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "中村",
                                 "小林", "加藤", "吉田", "松本", "井上", "木村", "林",   "清水"};
const char* const kTrades[] = {"精工", "製作所", "電機", "化成", "金属", "工業", "商事", "電子"};
const char* const kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};

// ---------------------------------------------------------------------------
// Configuration and presets.

struct Config {
  std::string preset = "custom";
  i64 items = 0;
  i64 orders = -1;
  int levels = 0;
  u64 seed = 20250106;
  int past = 30;
  int future = 240;
  int baseY = 2025, baseM = 1, baseD = 6;
  int eattype = 1;
  int leveled = 0;  // capacity-leveled factories; 0: a third of the end-item factories
};

struct Preset {
  const char* name;
  i64 items;
  i64 orders;
  int levels;
};
const Preset kPresets[] = {{"tiny", 10, 40, 3},
                           {"small", 1000, 10000, 4},
                           {"medium", 10000, 100000, 4},
                           {"large", 50000, 500000, 5},
                           {"huge", 200000, 2000000, 5}};

// ---------------------------------------------------------------------------
// The world in memory.

enum class Role : std::uint8_t {
  // The role decides lead times, lot rules, sources and sales points in the builders. The files
  // receive only the coarser kind of the shop, so several roles share one kind.
  Leveled,   // capacity-leveled factory making end items sold at the factory
  Product,   // factory making end items
  Part,      // factory making sub-assemblies of one BOM level
  Central,   // central distribution warehouse
  Regional,  // regional warehouse supplied by a central one
  PartsWh,   // parts warehouse between vendors and factories
  OutOnly,   // warehouse that only issues from stock
  Vendor
};

// Chosen once per use row by buildSupplyMasters and turned into five separate flag fields by
// methodFlags when it is written.
enum class Method : std::uint8_t {
  Standard,      // whole requirement to the master with the smallest ratio
  StandardCapa,  // the same, preferring suppliers with free capacity
  RatioSplit,    // requirement split by ratio
  RatioBalance,  // requirement to the master furthest behind its ratio
  MaxQty,        // smallest maximum quantity that covers the requirement
  StockFirst     // stock of out-only warehouses first
};

// Shops, items and rows refer to each other by index into the vectors of World, with -1 for none.
// Indexes stay valid while the vectors grow, which pointers or references would not.
struct Shop {
  std::string code, name;
  Role role;
  int kind;       // 1 factory, 2 warehouse, 3 vendor
  int group = 0;  // BOM level made (factories)
  int cal = 0;
  // Stays -1 for shops without a capacity code. A leveled factory must have one, since
  // fitLeveledLoad uses the index without a test.
  int cap = -1;  // capacity code index
  int yama = 0;  // leveling kind
  int org = -1;
  int frozen = 0, interrupt = 1, childSel = 0;
  int attr[3] = {0, 0, 0};
  int central = -1;  // supplying central warehouse of a regional one
};

// The last level holds the bought items. Spare parts carry that level too but are missing from
// World::byLevel, so code that walks the levels does not meet them.
struct Item {
  std::string code, name;
  int level = 0;
  bool spare = false;  // service part that no order reaches
  bool material = false;
  bool phantom = false;
  int digits = 0, rkind = 0, prio = 0, lotOverride = 0, shelf = 0;
  int attr[5] = {0, 0, 0, 0, 0};
  // The order counts: the first entry is the maker used for use-up pairs and for direct supply
  // beside a parts warehouse. assignMakers picks the entries so that no shop appears twice.
  std::vector<int> makers;  // shops with a supply row that make or buy the item
  std::vector<int> children;
  // Parts warehouse and out-only warehouse that carry the item, or -1. assignMakers sets at most
  // one of the two.
  int pwh = -1, owh = -1;
  // Base for order, stock and lot quantities, so that the quantities of one item stay in
  // proportion to each other.
  i64 scale = 1;  // typical order quantity in units
  bool leveled = false;
};

// One lot rule for a span of days, used both for supply rows and for supply masters. A freshly
// made one has empty dates and no base, and lotFields writes it for both files.
struct LotPeriod {
  int start = -1, end = -1;  // serial days; -1 writes an empty field
  int lotdays = 0, dayKind = 0;
  i64 lotsize = 0, lotmin = 0, lotmax = 0;  // thousandths
  char base = 0;                            // 0, 'M', 'J', 'W' or 'R'
  // Day of the month for base M, or day of the week for base W. Other bases leave it unused and
  // its field is written empty.
  int baseDay = 0;
  int tehai = 0, yend = 0, yendR = 0, equal = 0;
};

// A supply row: one item that a shop can make, buy or issue. The pair of item and shop is unique,
// because World::addFsh returns the row that exists.
struct Fsh {
  int item = 0, shop = 0;
  // Holds one entry fewer than there are periods, so an empty list means one period over the whole
  // horizon. Each period ends the day before the next bound.
  std::vector<int> bounds;  // period start days after the first
  int firstStyle = 0, lastStyle = 0;
  int defect = 0;  // thousandths of a percent
  // 35 stands for 3.5 days. The writer multiplies by 100 to reach the thousandths that q()
  // expects.
  int lt10 = 0;    // standard lead time in tenths of a day (first period)
  int varLt = 0;   // variable lead time, thousandths of a day per unit
  int ltKind = 1, childKind = 1, roundKind = 0;
  i64 setup = 0, cycle = 0;  // work time in hundredths of a minute
  i64 unit = 1000;           // unit quantity, thousandths
  int pull = 0, daySplit = 0, prio = 0, inout = 0;
  std::vector<LotPeriod> lots;
};

// A supply master: it joins a use row to one supply row of the same item. ratio and maxq hold one
// entry per period, so each is one longer than bounds.
struct Dlm {
  int tsh, fsh;
  std::vector<int> ratio;  // per period
  std::vector<i64> maxq;   // per period, thousandths
  std::vector<int> bounds;
  int firstStyle = 0, lastStyle = 0;
  i64 cum = 0;
  int insp = 0;  // thousandths of a percent
  int rlt = 0, rltKind = 0;
  std::vector<LotPeriod> lots;
};

// A use row: an item needed at a shop, either by a BOM row there or as goods carried by a
// warehouse. Item and shop form a unique pair here as well.
struct Tsh {
  int item = 0, shop = 0;
  Method method = Method::Standard;
  std::vector<int> dlms;
};

struct BomRow {
  int shop, parent, child;
  i64 qty;     // thousandths
  int defect;  // thousandths of a percent
  int offKind, off;
  int start = -1, end = -1;  // serial days or -1
  // buildBom also sets 3 for the two rows of an engineering change; these are written with their
  // own start and end days.
  int style = 0;             // 0 empty dates, 1 horizon dates, 2 open-ended dates
};

struct Useup {
  int shop, newItem, oldItem;
  i64 qty;
};

// Serves customer orders and forecasts alike; writeOrderFile gives each list its own number
// prefix. Item and shop are reached through the supply row in fsh.
struct Order {
  int fsh;
  int due;
  i64 qty, done;
  int prio;
  std::uint8_t suppress, complete;
};

// The day fields are serial days. pull and start may be -1, which writes an empty field.
struct OpenOrder {
  int fsh;
  i64 qty, done;
  int due, release, pull, finish, finishTime, start, startTime;
};

struct Move {
  int dlm;
  i64 qty, done;
  int receipt, ship, expiry;
};

struct Stock {
  int item, shop;
  int expiry;  // serial day or -1
  i64 qty;
};

struct Safety {
  int method, item, shop;
  i64 qty;
  int shift, kind;
};

// Both days are inclusive. Capacities are in thousandths, so 960000 is written as 960.
struct CapPeriod {
  int start, end;
  i64 regular, overtime;
};

struct CapCode {
  std::string code, name;
  std::vector<CapPeriod> periods;
  int firstStyle = 0, lastStyle = 0;
};

// The four lead time lists run in parallel, with one entry per period and therefore one more than
// bounds.
struct Transport {
  int dest, src;
  std::vector<int> bounds;
  std::vector<int> lt, ltKind, plt, pltKind;
  int firstStyle = 0, lastStyle = 0;
};

struct Group {
  std::string code, name;
  int load, level;
};

struct Org {
  const char* code;
  const char* name;
  int yearEnd;  // 0 writes an empty field
  int seasons;  // 0 writes an empty field
  int kind;
};
// The position in this table matters: buildShops gives factories entries 0 to 2 in turn,
// warehouses entry 3 and vendors entry 4 or none.
const Org kOrgs[] = {{"ORG01", "本社製造部", 331, 2, 1},
                     {"ORG02", "東日本事業部", 1231, 4, 1},
                     {"ORG03", "西日本事業部", 0, 0, 1},
                     {"ORG04", "物流本部", 331, 12, 2},
                     {"ORG05", "購買本部", 930, 0, 2}};

// Packs two indexes into one map key, the first in the upper half. Going through the unsigned
// 32-bit type stops a negative second value from spreading ones over the first. key(1, 2) is
// 4294967298.
inline u64 key(int a, int b) {
  return (static_cast<u64>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

struct World {
  Config cfg;
  // horizon
  i64 day0 = 0;  // absolute day of serial day 0
  // today is the serial day of the base day and endtd the last day of the horizon, inclusive.
  // Tables by day therefore need endtd + 1 entries.
  int today = 0, endtd = 0;
  std::vector<std::vector<std::uint8_t>> work;  // per calendar, per serial day

  std::vector<Item> items;
  std::vector<std::vector<int>> byLevel;  // non-spare items per level
  std::vector<Shop> shops;
  std::size_t leveledShare = 1;  // the share of leveled end items: this many of the factories
  std::vector<int> leveledShops, productShops, centralShops, regionalShops, partsWh, outOnlyWh,
      vendors;
  std::vector<std::vector<int>> partShops;  // per level
  std::vector<CapCode> caps;
  std::vector<Fsh> fsh;
  std::vector<Tsh> tsh;
  std::vector<Dlm> dlm;
  // Lookup from item and shop to a row index. They are used for finding and adding, and the files
  // are written from the vectors, so hash order has no effect on the output.
  std::unordered_map<u64, int> fshOf, tshOf;
  std::vector<BomRow> bom;
  std::vector<Useup> useups;
  std::vector<int> salesPoints;  // supply rows that take customer orders
  std::vector<int> forecastPoints;
  std::vector<Order> orders, forecasts;
  std::vector<OpenOrder> openOrders;
  std::vector<Move> moves;
  std::vector<Stock> stocks;
  std::vector<Safety> safeties;
  std::vector<Transport> transports;
  std::vector<Group> groups;
  std::vector<std::pair<int, int>> grpItems;    // item, group
  std::vector<std::pair<int, int>> grpShops;    // shop, group
  std::vector<std::pair<int, int>> grpDetails;  // supply row, group
  std::vector<int> spareDlm;                    // supply masters that take order-number rows

  i64 absDay(int t) const { return day0 + t; }

  int findFsh(int item, int shop) const {
    auto it = fshOf.find(key(item, shop));
    return it == fshOf.end() ? -1 : it->second;
  }
  int findTsh(int item, int shop) const {
    auto it = tshOf.find(key(item, shop));
    return it == tshOf.end() ? -1 : it->second;
  }
  // Asking twice for the same pair gives the same row, so callers need not check for duplicates. A
  // new row may move the whole vector, so no reference to an element of fsh may be held across
  // this call.
  int addFsh(int item, int shop) {
    int f = findFsh(item, shop);
    if (f >= 0) return f;
    f = static_cast<int>(fsh.size());
    Fsh r;
    r.item = item;
    r.shop = shop;
    fsh.push_back(std::move(r));
    fshOf.emplace(key(item, shop), f);
    return f;
  }
  // buildBom calls this for each BOM row, and a child used by many parents at one factory still
  // gets a single use row. The order of first calls decides the order of the rows, and so the
  // random numbers that buildSupplyMasters gives them.
  int addTsh(int item, int shop) {
    int t = findTsh(item, shop);
    if (t >= 0) return t;
    t = static_cast<int>(tsh.size());
    Tsh u;
    u.item = item;
    u.shop = shop;
    tsh.push_back(std::move(u));
    tshOf.emplace(key(item, shop), t);
    return t;
  }
};

// ---------------------------------------------------------------------------
// Building.

// Splits the horizon into n contiguous periods: returns the start days of the
// periods after the first, ascending, each at least 10 days after the previous.
std::vector<int> splitHorizon(Rng& rng, int n, int today, int endtd) {
  std::vector<int> out;
  int lo = today + 5;
  for (int k = 1; k < n; ++k) {
    // Leaves at least 10 days for each period still to come. With today = 30, endtd = 269 and n =
    // 2 the bound falls between 35 and 259.
    const int hi = endtd - 10 * (n - k);
    // A short horizon can yield fewer periods than asked for. Callers must therefore go by the
    // size of the result and not by n. With endtd = 89 and n = 3, a first bound of 69 leaves no
    // room for a second one.
    if (hi <= lo) break;
    const int b = rng.range(lo, hi);
    out.push_back(b);
    lo = b + 10;
  }
  return out;
}

// Fixes the mapping between serial days and dates that all later steps use. With the default
// settings day 0 is 7 December 2024 and day 30 is the base day, 6 January 2025. Writers turn
// serial days back into dates through absDay.
void buildHorizon(World& w) {
  const Config& c = w.cfg;
  const i64 base = daysFromCivil(c.baseY, c.baseM, c.baseD);
  w.day0 = base - c.past;
  w.today = c.past;
  w.endtd = c.past + c.future - 1;
  w.work.assign(kCalendars, std::vector<std::uint8_t>(static_cast<std::size_t>(w.endtd + 1), 0));
  for (int t = 0; t <= w.endtd; ++t) {
    int y, m, d;
    civilFromDays(w.absDay(t), y, m, d);
    const int wd = weekday(w.absDay(t));
    for (int cal = 0; cal < kCalendars; ++cal)
      w.work[cal][t] = calendarWorks(cal, m, d, wd) ? 1 : 0;
  }
}

// Shares n items over the levels with weights that rise downwards and an extra step for the bought
// items. With 4 levels the weights are 1, 2, 3 and 5, so 999 items give 90, 181, 272 and 454, and
// the 2 left over by rounding go to the last level.
std::vector<i64> levelCounts(i64 n, int levels) {
  std::vector<i64> weight(static_cast<std::size_t>(levels));
  i64 total = 0;
  for (int l = 0; l < levels; ++l) {
    weight[l] = l + 1 < levels ? l + 1 : levels + 1;
    total += weight[l];
  }
  std::vector<i64> cnt(static_cast<std::size_t>(levels));
  i64 used = 0;
  for (int l = 0; l < levels; ++l) {
    cnt[l] = n * weight[l] / total;
    used += cnt[l];
  }
  cnt[levels - 1] += n - used;
  // at least two end items (one leveled, one not) and one item per other level
  for (int l = 0; l < levels - 1; ++l) {
    const i64 need = l == 0 ? 2 : 1;
    // Moves items up from the last level until the minimum is met. With 9 items on 3 levels, the
    // counts 1, 2, 6 become 2, 2, 5; the total does not change.
    while (cnt[l] < need) {
      ++cnt[l];
      --cnt[levels - 1];
    }
  }
  if (cnt[levels - 1] < 1) die("too few items for the number of levels");
  return cnt;
}

// Rounds the quotient up, for a >= 0 and b > 0: ceilDiv(101, 50) is 3.
i64 ceilDiv(i64 a, i64 b) { return (a + b - 1) / b; }

void buildItems(World& w) {
  Rng rng(w.cfg.seed, 1);
  const int levels = w.cfg.levels;
  const i64 n = w.cfg.items;
  // One item in a thousand is a spare part, and at least one. They are taken off before the levels
  // are filled, so the total stays the number asked for.
  const i64 spares = n >= 1000 ? n / 1000 : 1;
  const std::vector<i64> cnt = levelCounts(n - spares, levels);
  w.byLevel.assign(static_cast<std::size_t>(levels), {});
  for (int l = 0; l < levels; ++l) {
    for (i64 k = 1; k <= cnt[l]; ++k) {
      Item it;
      it.level = l;
      it.code = padded(("I" + std::to_string(l)).c_str(), k, 6);
      // With 2 levels there is nothing between end items and bought items, and the middle branch
      // below is not reached.
      const bool leaf = l == levels - 1;
      if (l == 0) {
        it.name =
            std::string(rng.pick(kProductPrefix)) + rng.pick(kProducts) + "-" + padded("", k, 6);
        it.scale = rng.range(5, 30);
      } else if (!leaf) {
        it.name = std::string(rng.pick(kAssemblies)) + "-" + std::to_string(l) + padded("", k, 6);
        it.scale = 20;
        it.phantom = rng.pct(3);
      } else if (rng.pct(15)) {
        const Material& mat = rng.pick(kMaterials);
        it.material = true;
        it.name = std::string(mat.name) + "-" + padded("", k, 6);
        it.digits = mat.digits;
        it.rkind = rng.range(0, 2);
        // Keeps the shelf life within the length of the horizon: a life of 150 days becomes 64
        // when the last serial day is 64.
        it.shelf = std::min(mat.shelf, w.endtd);
        it.scale = 100;
      } else {
        const char* piece = rng.pick(kPieces);
        it.name = std::string(piece);
        // Bolts and screws get a size in their name. Both sides of the comparison are literals in
        // the same character set, so comparing bytes works.
        if (std::strstr(piece, "ボルト") || std::strstr(piece, "ねじ")) {
          it.name +=
              "M" + std::to_string(rng.range(3, 12)) + "x" + std::to_string(rng.range(6, 60));
        }
        it.name += "-" + padded("", k, 6);
        it.scale = 50;
      }
      if (!it.material && rng.pct(5)) it.rkind = rng.range(1, 2);
      if (l > 0 && !it.material && it.shelf == 0 && rng.pct(2))
        it.shelf = rng.range(30, std::min(200, w.endtd));
      it.prio = rng.pct(50) ? static_cast<int>(rng.below(1000)) : 0;
      it.lotOverride = rng.pct(5) ? 1 : 0;
      for (int& a : it.attr) a = static_cast<int>(rng.below(1000));
      // The index is recorded before the item is appended, when the current size is still the
      // position it will get. Swapping this line with the next would make each entry point one too
      // far.
      w.byLevel[l].push_back(static_cast<int>(w.items.size()));
      w.items.push_back(std::move(it));
    }
  }
  for (i64 k = 1; k <= spares; ++k) {
    Item it;
    it.level = levels - 1;
    it.spare = true;
    it.code = padded("SP", k, 6);
    it.name = std::string("保守用") + rng.pick(kPieces) + "-" + padded("", k, 6);
    it.scale = 10;
    // Added to items but not to byLevel, so buildChildren cannot choose them and no BOM row names
    // them.
    w.items.push_back(std::move(it));
  }
}

// Returns the index of the new shop. Callers set further fields through that index, because adding
// another shop may move the vector.
int addShop(World& w, Role role, int kind, std::string code, std::string name) {
  Shop s;
  s.role = role;
  s.kind = kind;
  s.code = std::move(code);
  s.name = std::move(name);
  w.shops.push_back(std::move(s));
  return static_cast<int>(w.shops.size()) - 1;
}

void buildShops(World& w) {
  Rng rng(w.cfg.seed, 2);
  const int levels = w.cfg.levels;
  const i64 n0 = static_cast<i64>(w.byLevel[0].size());
  const i64 nF0 = std::max<i64>(2, ceilDiv(n0, 50));
  const i64 nLevShare = std::max<i64>(1, nF0 / 3);
  const i64 nLev = w.cfg.leveled > 0 ? w.cfg.leveled : nLevShare;
  const i64 nProd = nF0 - nLevShare;
  w.leveledShare = static_cast<std::size_t>(nLevShare);
  const i64 nLeaf = static_cast<i64>(w.byLevel[levels - 1].size());
  const i64 nVen = std::max<i64>(2, ceilDiv(nLeaf, 120));
  const i64 nCdc = std::max<i64>(1, ceilDiv(nProd, 8));
  const i64 nPwh = std::max<i64>(1, nVen / 15);
  const i64 nOwh = std::max<i64>(1, nVen / 30);

  int fno = 0;
  auto factoryName = [&](const char* kind) {
    const int k = fno++;
    const int regions = static_cast<int>(std::size(kRegions));
    return std::string(kRegions[k % regions]) + "第" + fullWidth(k / regions + 1) + kind;
  };
  auto factoryCode = [&]() { return padded("FAC", fno + 1, 4); };

  for (i64 k = 0; k < nLev; ++k) {
    std::string code = factoryCode();
    const int s = addShop(w, Role::Leveled, 1, code, factoryName("組立工場"));
    w.leveledShops.push_back(s);
  }
  for (i64 k = 0; k < nProd; ++k) {
    std::string code = factoryCode();
    const int s = addShop(w, Role::Product, 1, code, factoryName("製品工場"));
    w.productShops.push_back(s);
  }
  w.partShops.assign(static_cast<std::size_t>(levels), {});
  for (int l = 1; l + 1 < levels; ++l) {
    const i64 cnt = std::max<i64>(1, ceilDiv(static_cast<i64>(w.byLevel[l].size()), 120));
    for (i64 k = 0; k < cnt; ++k) {
      std::string code = factoryCode();
      const int s = addShop(w, Role::Part, 1, code, factoryName("部品工場"));
      w.shops[s].group = l;
      w.partShops[l].push_back(s);
    }
  }
  const int nr = static_cast<int>(std::size(kRegions));
  for (i64 k = 0; k < nCdc; ++k) {
    const int c = addShop(w, Role::Central, 2, padded("CDC", k + 1, 3),
                          std::string(kRegions[k % nr]) + "物流センター" + fullWidth(k / nr + 1));
    w.centralShops.push_back(c);
    const int r =
        addShop(w, Role::Regional, 2, padded("RDC", k + 1, 3),
                std::string(kRegions[(k + 5) % nr]) + "配送センター" + fullWidth(k / nr + 1));
    w.shops[r].central = c;
    w.regionalShops.push_back(r);
  }
  for (i64 k = 0; k < nPwh; ++k) {
    w.partsWh.push_back(
        addShop(w, Role::PartsWh, 2, padded("PWH", k + 1, 3),
                std::string(kRegions[(k + 3) % nr]) + "部品倉庫" + fullWidth(k / nr + 1)));
  }
  for (i64 k = 0; k < nOwh; ++k) {
    w.outOnlyWh.push_back(
        addShop(w, Role::OutOnly, 2, padded("OWH", k + 1, 3),
                std::string(kRegions[(k + 7) % nr]) + "払出専用倉庫" + fullWidth(k / nr + 1)));
  }
  const int ns = static_cast<int>(std::size(kSurnames)), nt = static_cast<int>(std::size(kTrades));
  for (i64 k = 0; k < nVen; ++k) {
    std::string name = std::string(kSurnames[k % ns]) + kTrades[(k / ns) % nt];
    if (k >= ns * nt) name += fullWidth(k / (ns * nt) + 1);
    name += "株式会社";
    w.vendors.push_back(addShop(w, Role::Vendor, 3, padded("V", k + 1, 5), name));
  }

  // attributes of every shop
  int factoryNo = 0;
  for (Shop& s : w.shops) {
    for (int& a : s.attr) a = static_cast<int>(rng.below(100));
    switch (s.role) {
      case Role::Leveled:
        s.cal = rng.pct(70) ? 0 : 1;
        s.yama = 2;
        s.frozen = rng.range(0, 2);
        s.interrupt = rng.range(0, 1);
        s.childSel = 0;
        s.org = factoryNo++ % 3;
        break;
      case Role::Product:
      case Role::Part:
        s.cal = rng.pct(70) ? 0 : 1;
        s.frozen = rng.range(0, 5);
        s.interrupt = rng.range(0, 2);
        s.childSel = rng.range(0, 1);
        s.org = factoryNo++ % 3;
        // a shop that asks for leveling without a capacity code is not leveled
        if (rng.pct(8)) s.yama = rng.range(1, 2);
        break;
      case Role::Central:
      case Role::Regional:
      case Role::PartsWh:
      case Role::OutOnly:
        s.cal = rng.pct(50) ? 1 : 2;
        s.org = 3;
        break;
      case Role::Vendor:
        s.cal = rng.pct(60) ? kDefaultCal : 0;
        s.org = rng.pct(70) ? 4 : -1;
        break;
    }
  }
}

// Capacity codes: every leveled factory, most other factories without a
// leveling request. Periods cover the whole horizon without gaps.
void buildCapacities(World& w) {
  Rng rng(w.cfg.seed, 3);
  for (std::size_t si = 0; si < w.shops.size(); ++si) {
    Shop& s = w.shops[si];
    const bool factory = s.role == Role::Leveled || s.role == Role::Product || s.role == Role::Part;
    if (!factory) continue;
    // Leveled factories pass this test without a draw and always get a code. For other factories a
    // leveling request rules a code out, and the rest get one in 60 percent of cases.
    if (s.role != Role::Leveled && (s.yama > 0 || !rng.pct(60))) continue;
    CapCode c;
    c.code = "CAP" + s.code;
    c.name = s.name + "能力";
    std::vector<int> bounds = splitHorizon(rng, rng.range(1, 3), w.today, w.endtd);
    int start = 0;
    for (std::size_t k = 0; k <= bounds.size(); ++k) {
      // One period more than there are bounds. Bounds 80 and 150 with endtd = 269 give 0 to 79, 80
      // to 149 and 150 to 269, without gap or overlap.
      const int end = k < bounds.size() ? bounds[k] - 1 : w.endtd;
      CapPeriod p;
      p.start = start;
      p.end = end;
      if (s.role == Role::Leveled) {
        p.regular = (rng.pct(50) ? 960 : 1200) * 1000;
        p.overtime = rng.pct(50) ? 120000 : 240000;
      } else {
        static const int kRegular[] = {480, 720, 960, 1440};
        p.regular = rng.pick(kRegular) * 1000;
        p.overtime = rng.range(0, 4) * 60000;
      }
      c.periods.push_back(p);
      start = end + 1;
    }
    c.firstStyle = rng.range(0, 2);
    c.lastStyle = rng.range(0, 2);
    s.cap = static_cast<int>(w.caps.size());
    w.caps.push_back(std::move(c));
  }
}

// Who makes or buys each item, and the warehouses that carry it.
void assignMakers(World& w) {
  Rng rng(w.cfg.seed, 4);
  const int levels = w.cfg.levels;
  const std::vector<int>& ends = w.byLevel[0];
  const std::size_t nLevItems = std::max<std::size_t>(
      1, std::min(ends.size() - 1, ends.size() * w.leveledShare /
                                       (w.leveledShare + w.productShops.size())));
  for (std::size_t k = 0; k < ends.size(); ++k) {
    Item& it = w.items[ends[k]];
    if (k < nLevItems) {
      it.leveled = true;
      it.shelf = 0;
      it.makers.push_back(w.leveledShops[k % w.leveledShops.size()]);
    } else {
      const std::size_t j = k - nLevItems;
      it.makers.push_back(w.productShops[j % w.productShops.size()]);
      if (w.productShops.size() > 1 && rng.pct(10)) {
        it.makers.push_back(
            w.productShops[(j + 1 + rng.below(static_cast<i64>(w.productShops.size()) - 1)) %
                           w.productShops.size()]);
      }
    }
  }
  for (int l = 1; l + 1 < levels; ++l) {
    const std::vector<int>& fs = w.partShops[l];
    for (std::size_t k = 0; k < w.byLevel[l].size(); ++k) {
      Item& it = w.items[w.byLevel[l][k]];
      it.makers.push_back(fs[k % fs.size()]);
      if (fs.size() > 1 && rng.pct(10)) {
        it.makers.push_back(fs[(k + 1 + rng.below(static_cast<i64>(fs.size()) - 1)) % fs.size()]);
      }
    }
  }
  const i64 nv = static_cast<i64>(w.vendors.size());
  std::size_t owhNo = 0, pwhNo = 0;
  for (std::size_t k = 0; k < w.byLevel[levels - 1].size(); ++k) {
    Item& it = w.items[w.byLevel[levels - 1][k]];
    const i64 first = static_cast<i64>(k) % nv;
    int extra = rng.pct(20) ? 1 : 0;
    if (extra && rng.pct(40)) extra = 2;
    extra = static_cast<int>(std::min<i64>(extra, nv - 1));
    it.makers.push_back(w.vendors[first]);
    for (int e = 1; e <= extra; ++e) it.makers.push_back(w.vendors[(first + e) % nv]);
    if (rng.pct(20)) {
      it.pwh = w.partsWh[pwhNo++ % w.partsWh.size()];
    } else if (!it.material && it.shelf == 0 && (k == 1 || rng.pct(4))) {
      it.owh = w.outOnlyWh[owhNo++ % w.outOnlyWh.size()];
      it.digits = 0;
      it.rkind = 0;
    }
  }
  for (Item& it : w.items) {
    if (it.spare) it.makers.push_back(w.vendors[rng.below(nv)]);
  }
}

// Children of every made item: each item below the top gets at least one
// parent one level up; then every parent is topped up to 2..5 children from
// lower levels. Children are always of a lower level, so there is no loop.
void buildChildren(World& w) {
  Rng rng(w.cfg.seed, 5);
  const int levels = w.cfg.levels;
  for (int l = 1; l < levels; ++l) {
    const std::vector<int>& parents = w.byLevel[l - 1];
    const std::vector<int>& kids = w.byLevel[l];
    // A random start and then one parent after the other: each item gets exactly one parent in
    // this pass, and the items are spread evenly over the parents.
    const i64 offset = rng.below(static_cast<i64>(parents.size()));
    for (std::size_t k = 0; k < kids.size(); ++k) {
      w.items[parents[(k + static_cast<std::size_t>(offset)) % parents.size()]].children.push_back(
          kids[k]);
    }
  }
  for (int l = 0; l + 1 < levels; ++l) {
    for (int p : w.byLevel[l]) {
      std::vector<int>& ch = w.items[p].children;
      const std::size_t target = static_cast<std::size_t>(rng.range(2, 5));
      // The number of tries is limited because a small level may not hold enough different items;
      // without the limit the loop could run forever. A parent that already has more children than
      // the target keeps them all.
      for (int tries = 0; ch.size() < target && tries < 30; ++tries) {
        int cl = l + 1;
        // In a quarter of the tries a child comes from further down, skipping one or more levels.
        // The level is still below that of the parent.
        if (l + 2 < levels && rng.pct(25)) cl = rng.range(l + 2, levels - 1);
        const std::vector<int>& pool = w.byLevel[cl];
        const int c = pool[rng.below(static_cast<i64>(pool.size()))];
        if (std::find(ch.begin(), ch.end(), c) == ch.end()) ch.push_back(c);
      }
    }
  }
}

// Supply rows and their periods. Lead times, work times and lot rules by the
// role of the shop.
void fillFsh(World& w, Rng& rng, Fsh& f) {
  const Item& it = w.items[f.item];
  const Shop& s = w.shops[f.shop];
  const int nper = rng.pct(60) ? 1 : (rng.pct(75) ? 2 : 3);
  f.bounds = splitHorizon(rng, nper, w.today, w.endtd);
  f.firstStyle = rng.range(0, 2);
  f.lastStyle = rng.range(0, 2);
  f.prio = rng.pct(60) ? 0 : rng.range(1, 99);
  switch (s.role) {
    case Role::Leveled:
      f.lt10 = rng.range(3, 6) * 10;
      f.ltKind = 1;
      f.childKind = rng.range(0, 2);
      f.setup = rng.range(20, 60) * 100;
      f.cycle = rng.range(100, 500);
      f.unit = (rng.pct(50) ? 1 : 5) * 1000;
      f.pull = rng.range(2, 5);
      f.defect = rng.pct(80) ? 0 : rng.range(1, 20) * 100;
      break;
    case Role::Product:
    case Role::Part:
      if (it.phantom) {
        f.lt10 = 0;
      } else {
        f.lt10 = rng.pct(80) ? rng.range(1, 10) * 10 : rng.range(10, 100);
        if (rng.pct(15)) f.varLt = rng.range(1, 3);
      }
      f.ltKind = rng.pct(80) ? 1 : 0;
      f.childKind = rng.range(0, 2);
      f.roundKind = rng.range(0, 2);
      f.setup = rng.range(10, 60) * 100;
      f.cycle = rng.range(50, 300);
      f.unit = (rng.pct(70) ? 1 : 10) * 1000;
      f.pull = rng.range(0, 5);
      f.daySplit = rng.pct(10) ? 1 : 0;
      f.defect = rng.pct(80) ? 0 : rng.range(1, 30) * 100;
      break;
    case Role::Vendor:
      f.lt10 = rng.range(3, 30) * 10;
      f.ltKind = rng.pct(70) ? 1 : 0;
      f.childKind = 1;
      f.roundKind = rng.range(0, 2);
      f.pull = rng.range(0, 3);
      break;
    case Role::Central:
    case Role::Regional:
    case Role::PartsWh:
      f.lt10 = rng.range(0, 1) * 10;
      f.ltKind = 1;
      f.inout = rng.pct(80) ? 0 : 2;
      break;
    case Role::OutOnly:
      f.lt10 = 0;
      f.inout = 1;
      break;
  }
  // production lot rules: components are grouped by windows most of the time
  // (lot for lot through every BOM level would multiply the plans by the
  // number of children at each level)
  const bool leveled = s.role == Role::Leveled;
  const bool component = it.level > 0;
  if (s.role != Role::OutOnly && (component || rng.pct(leveled ? 30 : 25))) {
    const int nlot = rng.pct(75) ? 1 : 2;
    std::vector<int> lb = splitHorizon(rng, nlot, w.today, w.endtd);
    const bool full = rng.pct(60);  // otherwise the rule starts on the base day
    int start = full ? (rng.pct(50) ? -1 : 0) : w.today;
    const i64 u = it.scale * 1000;
    for (std::size_t k = 0; k <= lb.size(); ++k) {
      LotPeriod p;
      p.start = start;
      p.end = k < lb.size() ? lb[k] - 1 : (rng.pct(50) ? -1 : w.endtd);
      start = p.end + 1;
      const int pickBase = component ? rng.range(2, 4) : rng.range(0, leveled ? 1 : 4);
      static const char kBases[] = {0, 'R', 'M', 'J', 'W'};
      p.base = kBases[pickBase];
      p.dayKind = rng.range(0, 1);
      p.tehai = rng.range(0, 1);
      p.yend = rng.range(0, 1);
      p.yendR = p.yend ? rng.range(0, 1) : 0;
      if (leveled) {
        p.lotsize = rng.range(1, 10) * 1000;
        p.lotmin = rng.range(0, 2) * p.lotsize;
      } else {
        p.lotsize = rng.pct(70) ? u * rng.range(1, 5) : 0;
        p.lotmin = rng.pct(50) ? 0 : u * rng.range(1, 3);
        // a component's demand grows with every level above it: no maximum
        p.lotmax = component || rng.pct(60) ? 0 : p.lotmin + u * rng.range(5, 20);
        if (p.lotmax > 0 && p.lotsize > 0 && rng.pct(30)) p.equal = 1;
      }
      switch (p.base) {
        case 'R':
          p.lotdays = rng.range(2, 10);
          break;
        case 'M':
          p.baseDay = rng.pct(10) ? 31 : rng.range(1, 28);
          break;
        case 'W':
          p.baseDay = rng.range(1, 7);
          break;
        default:
          break;
      }
      f.lots.push_back(p);
    }
  }
}

// Adds all supply rows first and fills them in a last pass. The row order, makers first and then
// warehouses, decides which random numbers each row receives.
void buildSupplyRows(World& w) {
  Rng rng(w.cfg.seed, 6);
  for (std::size_t i = 0; i < w.items.size(); ++i) {
    for (int s : w.items[i].makers) w.addFsh(static_cast<int>(i), s);
  }
  // end items at the warehouses: central, regional and the parts warehouses
  for (std::size_t i = 0; i < w.items.size(); ++i) {
    Item& it = w.items[i];
    if (it.level == 0 && !it.leveled) {
      const int c = w.centralShops[rng.below(static_cast<i64>(w.centralShops.size()))];
      w.addFsh(static_cast<int>(i), c);
      w.addTsh(static_cast<int>(i), c);
      // Half of these end items also go to the regional warehouse behind their central one. The
      // search stops at the first match, as each central warehouse has one regional partner.
      if (rng.pct(50)) {
        for (int r : w.regionalShops) {
          if (w.shops[r].central == c) {
            w.addFsh(static_cast<int>(i), r);
            w.addTsh(static_cast<int>(i), r);
            break;
          }
        }
      }
    }
    if (it.pwh >= 0) {
      w.addFsh(static_cast<int>(i), it.pwh);
      w.addTsh(static_cast<int>(i), it.pwh);
    }
    // An out-only warehouse gets a supply row but no use row, so nothing is supplied to it and it
    // lives on its stock.
    if (it.owh >= 0) w.addFsh(static_cast<int>(i), it.owh);
    // A spare part has a use row at the first parts warehouse but no supply row there.
    // buildSupplyMasters then joins it to its vendor.
    if (it.spare && !w.partsWh.empty()) w.addTsh(static_cast<int>(i), w.partsWh[0]);
  }
  for (Fsh& f : w.fsh) fillFsh(w, rng, f);
}

// Use-up pairs: two children of one parent, of one level, at the parent's
// factory. The old item is kept in stock there so that it covers its whole use.
void buildUseups(World& w) {
  Rng rng(w.cfg.seed, 7);
  const i64 want = std::max<i64>(1, w.cfg.items / 2000);
  // Marks items already in a pair, so an item is never both old in one pair and new in another.
  std::vector<std::uint8_t> used(w.items.size(), 0);
  const int levels = w.cfg.levels;
  // Stops after 50 attempts per wanted pair, since a small world may not hold enough suitable
  // parents. The list can then be shorter than wanted.
  for (int attempt = 0; attempt < 50 * want && static_cast<i64>(w.useups.size()) < want;
       ++attempt) {
    const int l = rng.range(0, levels - 2);
    const std::vector<int>& pool = w.byLevel[l];
    const int p = pool[rng.below(static_cast<i64>(pool.size()))];
    const Item& parent = w.items[p];
    int oldI = -1, newI = -1;
    for (std::size_t a = 0; a < parent.children.size() && newI < 0; ++a) {
      for (std::size_t b = a + 1; b < parent.children.size(); ++b) {
        const int x = parent.children[a], y = parent.children[b];
        const Item& ix = w.items[x];
        const Item& iy = w.items[y];
        if (used[x] || used[y] || ix.level != iy.level || ix.owh >= 0 || iy.owh >= 0) continue;
        oldI = x;
        newI = y;
        break;
      }
    }
    if (newI < 0) continue;
    used[oldI] = used[newI] = 1;
    Item& y = w.items[newI];
    // The new item takes over the rounding of the old one, so quantities of both are rounded in
    // the same way.
    y.digits = w.items[oldI].digits;
    y.rkind = w.items[oldI].rkind;
    w.useups.push_back(Useup{parent.makers[0], newI, oldI, rng.range(1, 2) * 1000});
  }
}

// Draws whole units from lo to hi and adds a fraction that fits the rounding digits. With 2 digits
// the step is 10 thousandths: 12 units plus 37 steps give 12370, written as 12.37. The fraction
// can lift the result above hi by less than one unit.
i64 randomQty(Rng& rng, const Item& it, i64 lo, i64 hi) {
  i64 q = (lo + rng.below(hi - lo + 1)) * 1000;
  if (it.digits > 0) {
    static const i64 kStep[] = {1000, 100, 10, 1};
    const int d = std::min(it.digits, 3);
    q += rng.below(1000 / kStep[d]) * kStep[d];
  }
  return q;
}

void buildBom(World& w) {
  Rng rng(w.cfg.seed, 8);
  for (std::size_t p = 0; p < w.items.size(); ++p) {
    Item& parent = w.items[p];
    if (parent.children.empty()) continue;
    // an engineering change: one child replaced by another of its level
    int ecFrom = -1, ecTo = -1, ecDay = -1;
    if (rng.pct(5)) {
      const int c = parent.children[rng.below(static_cast<i64>(parent.children.size()))];
      const std::vector<int>& pool = w.byLevel[w.items[c].level];
      const int a = pool[rng.below(static_cast<i64>(pool.size()))];
      // The replacement must not be a child already, which also rules out replacing an item by
      // itself. More than 60 days are needed so that the change day, from 20 days after today to
      // 30 days before the end, has a real range.
      if (std::find(parent.children.begin(), parent.children.end(), a) == parent.children.end() &&
          w.endtd - w.today > 60) {
        ecFrom = c;
        ecTo = a;
        ecDay = rng.range(w.today + 20, w.endtd - 30);
        // From here on the parent lists both items, so the loop below writes a row for each. They
        // are told apart by their periods.
        parent.children.push_back(a);
      }
    }
    for (int shop : parent.makers) {
      const Fsh& pf = w.fsh[w.findFsh(static_cast<int>(p), shop)];
      // A positive offset may not exceed the whole days of the lead time, nor 3 days. A lead time
      // of 2.5 days, stored as 25, allows at most 2.
      const int maxOff = parent.phantom ? 0 : std::min(3, pf.lt10 / 10);
      for (int c : parent.children) {
        const Item& child = w.items[c];
        BomRow r;
        r.shop = shop;
        r.parent = static_cast<int>(p);
        r.child = c;
        if (child.material) {
          // The step follows the rounding digits of the material. With 2 digits it is 10, so a
          // draw of 37 gives 370, or 0.37; with 3 digits quantities run from 0.001 to 0.5.
          r.qty = rng.range(1, 500) * (child.digits >= 3 ? 1 : (child.digits == 2 ? 10 : 100));
        } else {
          r.qty = (rng.pct(70) ? 1 : rng.range(2, 6)) * 1000;
        }
        r.defect = rng.pct(85) ? 0 : rng.range(1, 30) * 100;
        r.offKind = rng.range(0, 1);
        const int o = static_cast<int>(rng.below(100));
        // 80 percent have no offset, 12 percent are shifted by -1 or -2 and 8 percent by a
        // positive value, or by 0 where the lead time leaves no room.
        r.off = o < 80 ? 0 : (o < 92 ? -rng.range(1, 2) : (maxOff > 0 ? rng.range(1, maxOff) : 0));
        r.style = rng.pct(70) ? 0 : rng.range(1, 2);
        if (c == ecFrom) {
          r.start = 0;
          // Ends the day before the replacement starts, so on each day exactly one of the two is
          // valid.
          r.end = ecDay - 1;
          r.style = 3;
        } else if (c == ecTo) {
          r.start = ecDay;
          r.end = w.endtd;
          r.style = 3;
        }
        w.bom.push_back(r);
        // Records that the child is needed at this factory. buildSupplyMasters walks these rows,
        // so all of them must exist before it runs.
        w.addTsh(c, shop);
      }
    }
  }
}

// Supply masters of every use row, with one allocation method per use row.
void buildSupplyMasters(World& w) {
  Rng rng(w.cfg.seed, 9);
  for (std::size_t t = 0; t < w.tsh.size(); ++t) {
    Tsh& u = w.tsh[t];
    const Item& it = w.items[u.item];
    const Shop& us = w.shops[u.shop];
    std::vector<int> sources;  // supply rows
    bool viaOut = false;
    if (us.role == Role::Regional) {
      sources.push_back(w.findFsh(u.item, us.central));
    } else if (us.role == Role::Central || us.role == Role::PartsWh) {
      for (int m : it.makers) sources.push_back(w.findFsh(u.item, m));
    } else if (it.pwh >= 0) {
      sources.push_back(w.findFsh(u.item, it.pwh));
      if (rng.pct(40)) sources.push_back(w.findFsh(u.item, it.makers[0]));
    } else if (it.owh >= 0) {
      sources.push_back(w.findFsh(u.item, it.owh));
      for (int m : it.makers) sources.push_back(w.findFsh(u.item, m));
      viaOut = true;
    } else {
      for (int m : it.makers) sources.push_back(w.findFsh(u.item, m));
    }
    for (int f : sources) {
      if (f < 0) die("internal: supply master without supply row");
    }
    bool allCapa = true;
    for (int f : sources) allCapa = allCapa && w.shops[w.fsh[f].shop].cap >= 0;
    if (viaOut) {
      u.method = Method::StockFirst;
    } else if (sources.size() == 1) {
      u.method = allCapa && rng.pct(20) ? Method::StandardCapa : Method::Standard;
    } else {
      const int r = static_cast<int>(rng.below(100));
      if (r < 30)
        u.method = Method::Standard;
      else if (r < 50)
        u.method = Method::RatioSplit;
      else if (r < 65)
        u.method = Method::RatioBalance;
      else if (r < 85)
        u.method = Method::MaxQty;
      else
        u.method = allCapa ? Method::StandardCapa : Method::Standard;
    }
    const int nper = rng.pct(70) ? 1 : 2;
    std::vector<int> bounds = splitHorizon(rng, nper, w.today, w.endtd);
    const int firstStyle = rng.range(0, 2), lastStyle = rng.range(0, 2);
    for (std::size_t k = 0; k < sources.size(); ++k) {
      Dlm d;
      d.tsh = static_cast<int>(t);
      d.fsh = sources[k];
      d.bounds = bounds;
      d.firstStyle = firstStyle;
      d.lastStyle = lastStyle;
      const bool out = w.shops[w.fsh[d.fsh].shop].role == Role::OutOnly;
      for (std::size_t p = 0; p <= bounds.size(); ++p) {
        int ratio = 100;
        i64 maxq = 0;
        switch (u.method) {
          case Method::RatioSplit:
          case Method::RatioBalance:
            ratio = k + 1 == sources.size()
                        ? 100 - static_cast<int>(60 / sources.size()) * static_cast<int>(k)
                        : static_cast<int>(60 / sources.size()) + rng.range(0, 5);
            ratio = std::clamp(ratio, 5, 100);
            break;
          case Method::Standard:
          case Method::StandardCapa:
          case Method::StockFirst:
            ratio = sources.size() == 1 ? 100 : static_cast<int>(k + 1) * 10 + rng.range(0, 4);
            break;
          case Method::MaxQty:
            maxq = k == 0 ? 0 : it.scale * 1000 * rng.range(2, 10);
            break;
        }
        d.ratio.push_back(ratio);
        d.maxq.push_back(maxq);
      }
      if (u.method == Method::RatioBalance && rng.pct(50)) d.cum = rng.range(1, 500) * 1000;
      d.insp = out || rng.pct(90) ? 0 : rng.range(1, 20) * 100;
      d.rlt = out || rng.pct(70) ? 0 : rng.range(1, 2);
      d.rltKind = rng.pct(50) ? 0 : 2;
      // receiving lot rules, never on an out-only warehouse; components are
      // mostly received in windows
      const bool component = it.level > 0;
      if (!out && rng.pct(component ? 80 : 15)) {
        const i64 unit = it.scale * 1000;
        LotPeriod p;
        static const char kBases[] = {0, 'R', 'M', 'J', 'W'};
        p.base = kBases[component ? rng.range(2, 4) : rng.range(0, 4)];
        p.start = rng.pct(50) ? -1 : 0;
        p.end = -1;
        p.dayKind = rng.pct(50) ? 0 : 2;
        p.lotsize = rng.pct(60) ? unit * rng.range(1, 3) : 0;
        p.lotmin = rng.pct(50) ? 0 : unit;
        p.lotmax = component || rng.pct(60) ? 0 : p.lotmin + unit * rng.range(5, 10);
        p.tehai = rng.range(0, 1);
        p.yend = rng.range(0, 1);
        p.yendR = p.yend ? rng.range(0, 1) : 0;
        if (p.base == 'R') p.lotdays = rng.range(2, 7);
        if (p.base == 'M') p.baseDay = rng.range(1, 31);
        if (p.base == 'W') p.baseDay = rng.range(1, 7);
        d.lots.push_back(p);
      }
      u.dlms.push_back(static_cast<int>(w.dlm.size()));
      if (it.spare) w.spareDlm.push_back(static_cast<int>(w.dlm.size()));
      w.dlm.push_back(std::move(d));
    }
  }
}

// Transport masters for most pairs of shops that a supply master joins.
void buildTransports(World& w) {
  Rng rng(w.cfg.seed, 10);
  std::unordered_map<u64, int> seen;
  for (const Dlm& d : w.dlm) {
    const int dest = w.tsh[d.tsh].shop, src = w.fsh[d.fsh].shop;
    // A pair of shops is marked before the draw below, so it is decided once, however many items
    // run between the two shops. The map is only asked and never walked, which keeps the order of
    // the output fixed.
    if (!seen.emplace(key(dest, src), 1).second) continue;
    if (!rng.pct(60)) continue;
    Transport t;
    t.dest = dest;
    t.src = src;
    t.bounds = splitHorizon(rng, rng.pct(75) ? 1 : 2, w.today, w.endtd);
    t.firstStyle = rng.range(0, 2);
    t.lastStyle = rng.range(0, 2);
    const bool fromVendor = w.shops[src].kind == 3;
    for (std::size_t k = 0; k <= t.bounds.size(); ++k) {
      t.lt.push_back(rng.range(0, fromVendor ? 5 : 3));
      static const int kLtKinds[] = {0, 2, 3};
      t.ltKind.push_back(rng.pick(kLtKinds));
      // A purchasing lead time exists only where the source is a vendor; between own shops it is
      // 0.
      t.plt.push_back(fromVendor ? rng.range(3, 10) : 0);
      t.pltKind.push_back(rng.pct(50) ? 0 : 2);
    }
    w.transports.push_back(std::move(t));
  }
}

// Customer orders, forecasts, open orders, scheduled moves, stock, safety stock.
void buildOrders(World& w) {
  Rng rng(w.cfg.seed, 11);
  // sales points: end items at their leveled factory, at the warehouses that
  // carry them and sometimes at the factory; service parts at parts warehouses
  for (std::size_t f = 0; f < w.fsh.size(); ++f) {
    const Fsh& r = w.fsh[f];
    const Item& it = w.items[r.item];
    const Role role = w.shops[r.shop].role;
    bool sp = false;
    if (it.level == 0) {
      sp = role == Role::Leveled || role == Role::Central || role == Role::Regional ||
           (role == Role::Product && r.item % 3 == 0);
    } else if (role == Role::PartsWh && !it.spare) {
      sp = r.item % 10 == 0;
    }
    if (sp) w.salesPoints.push_back(static_cast<int>(f));
    // Regional warehouses take customer orders but no forecasts.
    if (it.level == 0 && sp && role != Role::Regional)
      w.forecastPoints.push_back(static_cast<int>(f));
  }
  if (w.salesPoints.empty()) die("internal: no sales point");

  auto orderDue = [&](bool leveled) {
    // Due dates at leveled factories start two weeks after the base day, which leaves time to make
    // the goods. Elsewhere 3 percent of the orders are already overdue.
    if (leveled) return rng.range(std::min(w.today + 14, w.endtd), w.endtd);
    if (rng.pct(3)) return rng.range(0, w.today - 1);
    return rng.range(w.today, w.endtd);
  };
  const i64 nOrders = w.cfg.orders;
  w.orders.reserve(static_cast<std::size_t>(nOrders));
  for (i64 k = 0; k < nOrders; ++k) {
    Order o;
    o.fsh = w.salesPoints[rng.below(static_cast<i64>(w.salesPoints.size()))];
    const Fsh& r = w.fsh[o.fsh];
    const Item& it = w.items[r.item];
    const bool lev = w.shops[r.shop].role == Role::Leveled;
    o.due = orderDue(lev);
    o.qty = randomQty(rng, it, 1, it.scale * (rng.pct(10) ? 5 : 1));
    o.done = 0;
    o.complete = 0;
    const int c = static_cast<int>(rng.below(100));
    if (c < 7) {
      // Delivers 10 to 90 percent in whole units: 20 units and a draw of 3 give 20 * 3 / 10 = 6.
      // Small orders can round down to 0 delivered.
      o.done = o.qty / 1000 * rng.range(1, 9) / 10 * 1000;  // partly delivered
    } else if (c < 8) {
      o.done = o.qty;  // delivered in full: no open quantity
    } else if (c < 10) {
      o.complete = 1;
    }
    o.prio = rng.pct(50) ? 0 : static_cast<int>(rng.below(10000000));
    o.suppress = rng.pct(5) ? 1 : 0;
    w.orders.push_back(o);
  }
  // At least two forecasts are made, also when no customer orders are asked for.
  const i64 nFc = std::max<i64>(2, nOrders / 10);
  for (i64 k = 0; k < nFc && !w.forecastPoints.empty(); ++k) {
    Order o;
    o.fsh = w.forecastPoints[rng.below(static_cast<i64>(w.forecastPoints.size()))];
    const Fsh& r = w.fsh[o.fsh];
    const Item& it = w.items[r.item];
    const bool lev = w.shops[r.shop].role == Role::Leveled;
    o.due = lev ? rng.range(std::min(w.today + 14, w.endtd), w.endtd) : rng.range(w.today, w.endtd);
    o.qty = randomQty(rng, it, it.scale, it.scale * 4);
    // Half of the quantity, rounded down to whole units: 5000 / 2000 * 1000 is 2000. Dividing
    // first is what does the rounding.
    o.done = rng.pct(5) ? o.qty / 2000 * 1000 : 0;
    o.complete = rng.pct(2) ? 1 : 0;
    o.prio = rng.pct(70) ? 0 : static_cast<int>(rng.below(10000000));
    o.suppress = rng.pct(3) ? 1 : 0;
    w.forecasts.push_back(o);
  }

  // open production orders at the factories (at least one)
  auto addOpenOrders = [&](std::size_t f, int cnt) {
    const Fsh& r = w.fsh[f];
    const Item& it = w.items[r.item];
    // Rounds tenths up to whole days, so 35 becomes 4.
    const int ltDays = (r.lt10 + 9) / 10;
    for (int k = 0; k < cnt; ++k) {
      OpenOrder o;
      o.fsh = static_cast<int>(f);
      o.qty = randomQty(rng, it, it.scale, it.scale * 3);
      o.done = rng.pct(30) ? o.qty / 4000 * 1000 : 0;
      if (w.shops[r.shop].role == Role::Leveled) {
        // released within the first days, so that planned orders may follow them
        o.release = rng.range(w.today, w.today + 2);
        o.finish = o.release + ltDays + rng.range(0, 2);
        // The dates of a leveled order are built forwards from the release, with the due day 7 to
        // 20 days after the finish. The other branch works backwards from the due day and stops at
        // day 0, so no date falls before the horizon.
        o.due = std::min(o.finish + rng.range(7, 20), w.endtd - 1);
      } else {
        o.due = rng.range(std::max(1, w.today - 10), w.endtd - 1);
        o.finish = std::max(0, o.due - rng.range(0, 1));
        o.release = std::max(0, o.finish - ltDays - rng.range(0, 2));
      }
      o.start = rng.pct(60) ? o.release : -1;  // an empty start day takes the release day
      o.startTime = rng.pct(50) ? 480 : 0;
      o.finishTime = rng.pct(50) ? 1020 : 0;
      o.pull = rng.pct(20) ? std::max(0, o.release - rng.range(0, 2)) : -1;
      w.openOrders.push_back(o);
    }
  };
  // Remembers the first row that a factory really makes. It starts beyond the end, which means
  // none, and serves as the fallback if chance gives no open order at all.
  std::size_t firstMade = w.fsh.size();
  for (std::size_t f = 0; f < w.fsh.size(); ++f) {
    const Fsh& r = w.fsh[f];
    if (w.shops[r.shop].kind != 1 || w.items[r.item].phantom) continue;
    firstMade = std::min(firstMade, f);
    if (rng.pct(25)) addOpenOrders(f, rng.pct(70) ? 1 : 2);
  }
  if (w.openOrders.empty() && firstMade < w.fsh.size()) addOpenOrders(firstMade, 1);

  // scheduled moves on the supply masters (never from an out-only warehouse)
  const i64 nMoves = std::max<i64>(3, w.cfg.items / 8 + nOrders / 100);
  // k counts the moves accepted and tries all draws. Skipped masters use up a try, and the limit
  // of four tries per move ends the loop even when few masters qualify.
  for (i64 k = 0, tries = 0; k < nMoves && tries < nMoves * 4; ++tries) {
    const int di = static_cast<int>(rng.below(static_cast<i64>(w.dlm.size())));
    const Dlm& d = w.dlm[di];
    const Fsh& src = w.fsh[d.fsh];
    const Item& it = w.items[src.item];
    if (w.shops[src.shop].role == Role::OutOnly || it.spare) continue;
    Move m;
    m.dlm = di;
    m.receipt = rng.range(std::max(0, w.today - 5), w.endtd - 1);
    m.ship = rng.pct(70) ? std::max(0, m.receipt - rng.range(0, 5)) : -1;
    m.qty = randomQty(rng, it, it.scale, it.scale * 5);
    m.done = rng.pct(10) ? m.qty / 2000 * 1000 : 0;
    m.expiry = -1;
    // An expiry is written only if it falls within the horizon; otherwise the field stays empty.
    if (it.shelf > 0 && m.receipt + it.shelf <= w.endtd) m.expiry = m.receipt + it.shelf;
    w.moves.push_back(m);
    ++k;
  }

  // on-hand stock
  auto stockExpiry = [&](const Item& it) {
    // Stock of items with a shelf life may already have expired by up to 10 days before the base
    // day.
    if (it.shelf > 0) return rng.range(std::max(0, w.today - 10), w.endtd);
    return rng.pct(70) ? -1 : w.endtd;
  };
  for (const Tsh& u : w.tsh) {
    const Item& it = w.items[u.item];
    if (it.spare) continue;
    const int p = w.shops[u.shop].kind == 1 ? 35 : 50;
    if (!rng.pct(p)) continue;
    const int lots = it.shelf > 0 ? rng.range(1, 3) : 1;
    for (int k = 0; k < lots; ++k) {
      w.stocks.push_back(
          Stock{u.item, u.shop, stockExpiry(it), randomQty(rng, it, 1, it.scale * 3)});
    }
  }
  for (const Fsh& r : w.fsh) {
    const Item& it = w.items[r.item];
    const Role role = w.shops[r.shop].role;
    // Pairs that are also use rows had their chance of stock in the loop above and are skipped, so
    // they are not given stock twice.
    if (w.findTsh(r.item, r.shop) >= 0 || it.spare) continue;
    if (role == Role::OutOnly) {
      // one stock row: an out-only warehouse offers the first row of its stock
      w.stocks.push_back(
          Stock{r.item, r.shop, -1, static_cast<i64>(rng.range(100, 2000)) * it.scale * 1000});
    } else if (rng.pct(role == Role::Vendor ? 5 : 15)) {
      w.stocks.push_back(
          Stock{r.item, r.shop, stockExpiry(it), randomQty(rng, it, 1, it.scale * 2)});
    }
  }
  for (const Useup& u : w.useups) {
    // Ten thousand million units, written in thousandths, far more than any demand on the old
    // item. It still fits easily in 64 bits.
    w.stocks.push_back(Stock{u.oldItem, u.shop, -1, static_cast<i64>(10000000000) * 1000});
  }

  // safety stock (at least one row)
  for (const Tsh& u : w.tsh) {
    // If no row was chosen by the time the last use row is reached, that one is taken. Use rows at
    // the end of the list come from buildBom, so the last one is not a spare part.
    if (w.items[u.item].spare || !(rng.pct(4) || (w.safeties.empty() && &u == &w.tsh.back())))
      continue;
    w.safeties.push_back(Safety{rng.range(1, 2), u.item, u.shop,
                                randomQty(rng, w.items[u.item], 1, 50), rng.range(0, 5),
                                rng.range(0, 1)});
  }
  for (const Fsh& r : w.fsh) {
    if (w.findTsh(r.item, r.shop) >= 0 || w.items[r.item].spare || !rng.pct(2)) continue;
    w.safeties.push_back(Safety{rng.range(1, 2), r.item, r.shop,
                                randomQty(rng, w.items[r.item], 1, 50), rng.range(0, 5),
                                rng.range(0, 1)});
  }
}

// Leveled factories get work times small enough that all their plans fit in a
// quarter of their capacity from the base day on.
void fitLeveledLoad(World& w) {
  std::vector<double> load(w.shops.size(), 0.0);
  auto addPlan = [&](int f, i64 qty) {
    const Fsh& r = w.fsh[f];
    if (w.shops[r.shop].role != Role::Leveled) return;
    i64 lotUp = 0;
    // Allows for the largest amount a lot rule may add to an order: the minimum plus one lot.
    for (const LotPeriod& p : r.lots) lotUp = std::max(lotUp, p.lotmin + p.lotsize);
    const double q = static_cast<double>(qty + lotUp) / 1000.0;
    const double unit = static_cast<double>(r.unit) / 1000.0;
    // One batch is added for rounding up. An order of 20 units in batches of 5 counts as 5
    // batches; with a setup of 3000 and a cycle of 200 it takes (3000 + 5 * 200) / 100 = 40
    // minutes.
    const double batches = q / unit + 1.0;
    load[r.shop] += (static_cast<double>(r.setup) + batches * static_cast<double>(r.cycle)) / 100.0;
  };
  for (const Order& o : w.orders) addPlan(o.fsh, o.qty);
  for (const Order& o : w.forecasts) addPlan(o.fsh, o.qty);
  for (const OpenOrder& o : w.openOrders) addPlan(o.fsh, o.qty);
  std::vector<double> factor(w.shops.size(), 1.0);
  for (int s : w.leveledShops) {
    const Shop& sh = w.shops[s];
    const CapCode& c = w.caps[sh.cap];
    double capa = 0;
    for (const CapPeriod& p : c.periods) {
      for (int t = std::max(p.start, w.today); t <= p.end; ++t) {
        // Counts regular capacity on working days from the base day on. Overtime is left out,
        // which makes the estimate more cautious.
        if (w.work[sh.cal][t]) capa += static_cast<double>(p.regular) / 1000.0;
      }
    }
    const double budget = 0.25 * capa;
    // A load of 1000 minutes against a budget of 250 gives a factor of 0.25. Setup and cycle are
    // scaled alike, so their proportion is kept for all rows of the factory.
    if (load[s] > budget) factor[s] = budget / load[s];
  }
  for (Fsh& r : w.fsh) {
    const double f = factor[r.shop];
    if (f >= 1.0) continue;
    // The cast cuts off the fraction, so rounding can only lower the load further.
    r.setup = static_cast<i64>(static_cast<double>(r.setup) * f);
    r.cycle = static_cast<i64>(static_cast<double>(r.cycle) * f);
  }
}

void buildGroups(World& w) {
  Rng rng(w.cfg.seed, 12);
  // One group per 2000 items, but at least two, so that an item can belong to a second group.
  const i64 ng = std::max<i64>(2, w.cfg.items / 2000);
  static const char* const kGroupNames[] = {"主力製品群", "季節品群", "重点管理部品", "共通部品",
                                            "輸入部品",   "長納期品", "内製品群",     "外注品群"};
  for (i64 k = 0; k < ng; ++k) {
    Group g;
    g.code = padded("GRP", k + 1, 3);
    g.name = std::string(kGroupNames[k % 8]) + fullWidth(k / 8 + 1);
    g.load = static_cast<int>(k % 2);
    g.level = rng.range(0, 1);
    w.groups.push_back(std::move(g));
  }
  for (std::size_t i = 0; i < w.items.size(); ++i) {
    if (!rng.pct(20)) continue;
    const int g1 = static_cast<int>(rng.below(ng));
    w.grpItems.emplace_back(static_cast<int>(i), g1);
    if (ng > 1 && rng.pct(5)) {
      w.grpItems.emplace_back(static_cast<int>(i),
                              static_cast<int>((g1 + 1 + rng.below(ng - 1)) % ng));
    }
  }
  for (std::size_t s = 0; s < w.shops.size(); ++s) {
    // Shop 0 is a leveled factory, as buildShops adds those first, so this fallback always finds a
    // factory and the list is not empty.
    if (w.shops[s].kind == 1 && (rng.pct(50) || (w.grpShops.empty() && s == 0))) {
      w.grpShops.emplace_back(static_cast<int>(s), static_cast<int>(rng.below(ng)));
    }
  }
  for (std::size_t f = 0; f < w.fsh.size(); ++f) {
    if (w.shops[w.fsh[f].shop].kind == 1 && rng.pct(10)) {
      w.grpDetails.emplace_back(static_cast<int>(f), static_cast<int>(rng.below(ng)));
    }
  }
}

// Every optional file gets at least one row, also in the smallest worlds.
void ensureCoverage(World& w) {
  bool anyLot = false, anyRecv = false;
  for (const Fsh& r : w.fsh) anyLot = anyLot || !r.lots.empty();
  for (const Dlm& d : w.dlm) anyRecv = anyRecv || !d.lots.empty();
  // Adds a single rule to the first suitable supply row when chance gave none. The new period has
  // empty dates, so no horizon day has to be worked out.
  if (!anyLot) {
    for (Fsh& r : w.fsh) {
      const Role role = w.shops[r.shop].role;
      if (role == Role::Product || role == Role::Part || role == Role::Vendor) {
        LotPeriod p;
        p.base = 'J';
        p.lotsize = w.items[r.item].scale * 1000;
        r.lots.push_back(p);
        break;
      }
    }
  }
  if (!anyRecv) {
    for (Dlm& d : w.dlm) {
      // Keeps two rules of the world: no receiving lots from an out-only warehouse and none for
      // spare parts.
      if (w.shops[w.fsh[d.fsh].shop].role != Role::OutOnly && !w.items[w.fsh[d.fsh].item].spare) {
        LotPeriod p;
        p.base = 'R';
        p.lotdays = 3;
        d.lots.push_back(p);
        break;
      }
    }
  }
}

// The order is part of the design. Makers need items and shops, supply rows need makers, the BOM
// needs supply rows for its lead times, and it creates use rows that the supply masters then walk.
// Orders need the supply masters for moves, and fitLeveledLoad needs the orders. Each step draws
// from its own stream.
void build(World& w) {
  buildHorizon(w);
  buildItems(w);
  buildShops(w);
  buildCapacities(w);
  assignMakers(w);
  buildChildren(w);
  buildSupplyRows(w);
  buildUseups(w);
  buildBom(w);
  buildSupplyMasters(w);
  ensureCoverage(w);
  buildTransports(w);
  buildOrders(w);
  fitLeveledLoad(w);
  buildGroups(w);
}

// ---------------------------------------------------------------------------
// Writing.

constexpr std::string_view kUpdated = "20241220";

// A period start or end written in one of three ways: 0 empty (the reader's
// default), 1 the exact horizon day, 2 a day outside the horizon that the
// reader clamps (the first of April of the year before, or the last day of 2099).
void startField(const World& w, TsvFile& f, int style, int t) {
  // The style matters only for a period that starts on day 0; later starts are written exactly. If
  // day 0 is 7 December 2024, style 2 writes 1 April 2023.
  if (t > 0 || style == 1) {
    f.date(w.absDay(t));
  } else if (style == 0) {
    f.e();
  } else {
    int y, m, d;
    civilFromDays(w.absDay(0), y, m, d);
    f.date(daysFromCivil(y - 1, 4, 1));
  }
}
void endField(const World& w, TsvFile& f, int style, int t) {
  // Mirror of startField: an end before the last day is written exactly whatever the style. Taking
  // the larger of 2099 and the following year keeps the date outside the horizon for late base
  // days too.
  if (t < w.endtd || style == 1) {
    f.date(w.absDay(t));
  } else if (style == 0) {
    f.e();
  } else {
    int y, m, d;
    civilFromDays(w.absDay(w.endtd), y, m, d);
    f.date(daysFromCivil(std::max(2099, y + 1), 12, 31));
  }
}
// A serial day that may be -1 (empty field).
void optDate(const World& w, TsvFile& f, int t) {
  if (t < 0)
    f.e();
  else
    f.date(w.absDay(t));
}

// Repeats the horizon settings used in memory, so that a reader works out the same serial days as
// the rows were made for. The comment line records the settings needed to produce the world again.
void writeControl(const World& w, const std::filesystem::path& dir) {
  const std::string path = (dir / "KANRI.TXT").string();
  std::FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) die("cannot create " + path);
  std::string s = "!V01\n";
  s += "! gen_world " + w.cfg.preset + " items=" + std::to_string(w.cfg.items) +
       " orders=" + std::to_string(w.cfg.orders) + " levels=" + std::to_string(w.cfg.levels) +
       " seed=" + std::to_string(w.cfg.seed) + "\n";
  // Relative names, matching the two folders that write() creates beside this file.
  s += "INDIR=in\nOUTDIR=out\n";
  s += "PASTDAYS=" + std::to_string(w.cfg.past) + "\n";
  s += "FUTUREDAYS=" + std::to_string(w.cfg.future) + "\n";
  s += "BASEDAY=";
  TsvFile::appendDate(s, daysFromCivil(w.cfg.baseY, w.cfg.baseM, w.cfg.baseD));
  s += "\n";
  s += "EATTYPE=" + std::to_string(w.cfg.eattype) + "\n";
  s += "YEAREND=331\nSEASONS=4\nDELIMITER=TAB\n";
  // The file is closed only if the write succeeded; after a short write the program ends anyway.
  if (std::fwrite(s.data(), 1, s.size(), fp) != s.size() || std::fclose(fp) != 0)
    die("cannot write " + path);
}

void writeItems(const World& w, const std::filesystem::path& in) {
  TsvFile f(in / "PTM.TXT",
            {"品目コード", "品目区分", "品目名称", "数量まるめ桁数", "数量まるめ種別",
             "順序付け優先順位", "ロットまとめ抑止無効フラグ", "使用期限日数", "属性１", "属性２",
             "属性３", "属性４", "属性５", "予備１", "予備２", "更新日"});
  const int levels = w.cfg.levels;
  for (const Item& it : w.items) {
    // Spare parts are tested first because they carry the level of the bought items and would
    // otherwise be named as such.
    const char* kind = it.spare                ? "保守部品"
                       : it.level == 0         ? "製品"
                       : it.level + 1 < levels ? "中間品"
                       : it.material           ? "材料"
                                               : "購入部品";
    f.s(it.code).s(kind).s(it.name).n(it.digits).n(it.rkind).n(it.prio).n(it.lotOverride);
    if (it.shelf > 0)
      f.n(it.shelf);
    else if (it.code.back() % 2)
      f.n(0);
    else
      f.e();
    for (int a : it.attr) f.n(a);
    f.e().e().s(kUpdated).end();
  }
}

void writeOrgs(const World& w, const std::filesystem::path& in) {
  (void)w;
  TsvFile f(in / "SOSIKIM.TXT", {"組織コード", "組織名称", "年度末日付", "期末回数", "組織種別",
                                 "予備１", "予備２", "更新日"});
  for (const Org& o : kOrgs) {
    f.s(o.code).s(o.name);
    if (o.yearEnd)
      f.n(o.yearEnd);
    else
      f.e();
    if (o.seasons)
      f.n(o.seasons);
    else
      f.e();
    f.n(o.kind).e().e().s(kUpdated).end();
  }
}

void writeCalendars(const World& w, const std::filesystem::path& in) {
  TsvFile f(in / "CALEND.TXT", {"カレンダコード", "識別子", "日付", "曜日", "区分名", "更新日"});
  int y0, m0, d0, y1, m1, d1;
  civilFromDays(w.absDay(0), y0, m0, d0);
  civilFromDays(w.absDay(w.endtd), y1, m1, d1);
  // Covers whole calendar years. A horizon from 7 December 2024 to 2 September 2025 gives 1
  // January 2024 to 31 December 2025, or 731 rows for each calendar.
  const i64 from = daysFromCivil(y0, 1, 1), to = daysFromCivil(y1, 12, 31);
  for (int cal = 0; cal < kCalendars; ++cal) {
    for (i64 z = from; z <= to; ++z) {
      int y, m, d;
      civilFromDays(z, y, m, d);
      const int wd = weekday(z);
      const bool works = calendarWorks(cal, m, d, wd);
      f.s(kCalCode[cal])
          .n(works ? 1 : 0)
          .date(z)
          .s(kWeekdays[wd])
          .s(works ? "稼働日" : "休日")
          .s(kUpdated)
          .end();
    }
  }
}

void writeCapacities(const World& w, const std::filesystem::path& in) {
  TsvFile f(in / "CAPACITY.TXT", {"能力コード", "定時能力", "残業能力", "有効開始日", "有効終了日",
                                  "能力名称", "予備", "更新日"});
  for (const CapCode& c : w.caps) {
    for (std::size_t k = 0; k < c.periods.size(); ++k) {
      const CapPeriod& p = c.periods[k];
      f.s(c.code).q(p.regular).q(p.overtime);
      // Only the outer edges of the horizon use the drawn style. Inner edges pass 1 and are exact,
      // so neighbouring periods still meet without a gap.
      startField(w, f, k == 0 ? c.firstStyle : 1, p.start);
      endField(w, f, k + 1 == c.periods.size() ? c.lastStyle : 1, p.end);
      f.s(c.name).e().s(kUpdated).end();
    }
  }
}

void writeShops(const World& w, const std::filesystem::path& in) {
  TsvFile f(in / "SHOPM.TXT",
            {"ショップコード", "ショップ名称", "ショップ区分", "カレンダコード", "能力コード",
             "山崩し種別", "組織コード", "前倒し禁止日数", "割込み可能種別", "子品目要求日選択種別",
             "属性１", "属性２", "属性３", "予備１", "予備２", "更新日"});
  for (const Shop& s : w.shops) {
    f.s(s.code).s(s.name).n(s.kind).s(kCalCode[s.cal]);
    if (s.cap >= 0)
      f.s(w.caps[s.cap].code);
    else
      f.e();
    f.n(s.yama);
    if (s.org >= 0)
      f.s(kOrgs[s.org].code);
    else
      f.e();
    f.n(s.frozen).n(s.interrupt).n(s.childSel);
    for (int a : s.attr) f.n(a);
    f.e().e().s(kUpdated).end();
  }
}

void writeSupplyRows(const World& w, const std::filesystem::path& in) {
  TsvFile f(in / "FRSHOP.TXT", {"品目コード",
                                "品目名称",
                                "ショップコード",
                                "有効開始日",
                                "有効終了日",
                                "ファントム品目識別フラグ",
                                "不良率",
                                "標準LT",
                                "変動LT",
                                "標準LT種別",
                                "子品目要求日種別",
                                "まるめ種別",
                                "標準作業時間",
                                "サイクルタイム",
                                "単位個数",
                                "前倒し可能日数",
                                "日またがりロット分割指定フラグ",
                                "優先順位",
                                "入/出オンリー種別",
                                "予備１",
                                "予備２",
                                "予備３",
                                "更新日"});
  // A stream of its own, so the draws made while writing do not disturb any builder.
  Rng rng(w.cfg.seed, 20);
  for (const Fsh& r : w.fsh) {
    const Item& it = w.items[r.item];
    const Shop& s = w.shops[r.shop];
    const bool leveled = s.role == Role::Leveled;
    int start = 0;
    for (std::size_t k = 0; k <= r.bounds.size(); ++k) {
      const int end = k < r.bounds.size() ? r.bounds[k] - 1 : w.endtd;
      // later periods may take a day more of lead time and other small changes
      const int lt10 = r.lt10 + (k > 0 && !it.phantom && rng.pct(30) ? 10 : 0);
      f.s(it.code).s(it.name).s(s.code);
      startField(w, f, k == 0 ? r.firstStyle : 1, start);
      endField(w, f, k == r.bounds.size() ? r.lastStyle : 1, end);
      // q() expects thousandths: a lead time of 35 tenths becomes 3500 and is written as 3.5. The
      // work times below are hundredths and are multiplied by 10 for the same reason.
      f.n(it.phantom ? 1 : 0).q(r.defect).q(lt10 * 100).q(r.varLt).n(r.ltKind);
      f.n(r.childKind).n(r.roundKind).q(r.setup * 10).q(r.cycle * 10).q(r.unit);
      f.n(r.pull).n(leveled ? 0 : r.daySplit).n(r.prio).n(r.inout);
      f.e().e().e().s(kUpdated).end();
      start = end + 1;
    }
  }
}

// Gives the value of one flag field for a method. RatioSplit yields 1, 1, 0, 0, 0 over the five
// fields, Standard yields five zeros. All masters of a use row share its method, so their flags
// agree.
int methodFlags(Method m, int which) {
  // which: 0 配分種別, 1 ロット分割, 2 能力考慮, 3 最大数量考慮, 4 未引当在庫考慮
  switch (m) {
    case Method::Standard:
      return 0;
    case Method::StandardCapa:
      return which == 2;
    case Method::RatioSplit:
      return which == 0 || which == 1;
    case Method::RatioBalance:
      return which == 0;
    case Method::MaxQty:
      return which == 3;
    case Method::StockFirst:
      return which == 4;
  }
  return 0;
}

void writeSupplyMasters(const World& w, const std::filesystem::path& in) {
  TsvFile f(in / "FROMTOM.TXT", {"供給マスタ 設定種別",
                                 "品目コード",
                                 "品目名称",
                                 "使用先ショップコード",
                                 "供給元ショップコード",
                                 "配分率",
                                 "累計供給数",
                                 "入庫検査不良率",
                                 "入庫処理LT",
                                 "入庫処理ＬＴ単位",
                                 "入庫処理ＬＴ種別",
                                 "有効開始日",
                                 "有効終了日",
                                 "製番／受注オーダNo",
                                 "最大数量",
                                 "配分種別",
                                 "ロット分割フラグ",
                                 "能力考慮フラグ",
                                 "最大数量考慮フラグ",
                                 "未引当在庫考慮フラグ",
                                 "予備１",
                                 "予備２",
                                 "更新日"});
  for (const Dlm& d : w.dlm) {
    const Tsh& u = w.tsh[d.tsh];
    const Item& it = w.items[u.item];
    const std::string& useCode = w.shops[u.shop].code;
    const std::string& srcCode = w.shops[w.fsh[d.fsh].shop].code;
    int start = 0;
    for (std::size_t k = 0; k <= d.bounds.size(); ++k) {
      const int end = k < d.bounds.size() ? d.bounds[k] - 1 : w.endtd;
      // The ratio is a plain percentage, so it is multiplied by 1000 before q() and 70 is written
      // as 70.
      f.n(1).s(it.code).s(it.name).s(useCode).s(srcCode).q(d.ratio[k] * 1000).q(d.cum).q(d.insp);
      f.n(d.rlt).n(0).n(d.rltKind);
      startField(w, f, k == 0 ? d.firstStyle : 1, start);
      endField(w, f, k == d.bounds.size() ? d.lastStyle : 1, end);
      f.e().q(d.maxq[k]);
      for (int which = 0; which < 5; ++which) f.n(methodFlags(u.method, which));
      f.e().e().s(kUpdated).end();
      start = end + 1;
    }
  }
  // order-number entries of the service parts, which no order reaches
  i64 no = 0;
  for (int di : w.spareDlm) {
    const Dlm& d = w.dlm[di];
    const Tsh& u = w.tsh[d.tsh];
    const Item& it = w.items[u.item];
    // Two rows for each spare master, of type 2 instead of 1. They differ in their lead time, 0
    // and 1, and in their order number, which counts on over all spare parts and stays unique.
    for (int k = 0; k < 2; ++k) {
      f.n(2).s(it.code).s(it.name).s(w.shops[u.shop].code).s(w.shops[w.fsh[d.fsh].shop].code);
      f.q(100000).q(0).q(0).n(k).n(0).n(2).e().e().s(padded("N", ++no, 8)).q(0);
      for (int which = 0; which < 5; ++which) f.n(0);
      f.e().e().s(kUpdated).end();
    }
  }
}

void writeBom(const World& w, const std::filesystem::path& in) {
  TsvFile f(in / "BOM.TXT",
            {"部品表No", "ショップコード", "親品目コード", "親品目名称", "子品目コード",
             "子品目名称", "員数", "子品目不良率", "手番ずらし種別", "手番ずらし単位",
             "手番ずらし時間", "有効開始日", "有効終了日", "予備１", "予備２", "更新日"});
  i64 no = 0;
  for (const BomRow& r : w.bom) {
    const Item& p = w.items[r.parent];
    const Item& c = w.items[r.child];
    f.n(++no).s(w.shops[r.shop].code).s(p.code).s(p.name).s(c.code).s(c.name).q(r.qty).q(r.defect);
    f.n(r.offKind).n(0).n(r.off);
    switch (r.style) {
      case 0:
        f.e().e();
        break;
      case 1:
        f.date(w.absDay(0)).date(w.absDay(w.endtd));
        break;
      case 2:
        startField(w, f, 2, 0);
        endField(w, f, 2, w.endtd);
        break;
      default:
        // The rows of an engineering change. The old item starts on day 0 and so gets an early
        // date, then ends exactly; the new one starts exactly and ends far in the future.
        startField(w, f, 2, r.start);
        endField(w, f, 2, r.end);
        break;
    }
    f.e().e().s(kUpdated).end();
  }
}

void writeStock(const World& w, const std::filesystem::path& in) {
  TsvFile f(in / "ONH.TXT", {"行番号", "品目コード", "品目名称", "ショップコード", "使用期限",
                             "在庫量", "ロットNo", "予備１", "予備２", "更新日"});
  i64 no = 0;
  for (const Stock& s : w.stocks) {
    const Item& it = w.items[s.item];
    ++no;
    f.n(no).s(it.code).s(it.name).s(w.shops[s.shop].code);
    optDate(w, f, s.expiry);
    // The lot number repeats the row number, so each stock row is a lot of its own.
    f.q(s.qty).s(padded("LOT", no, 8)).e().e().s(kUpdated).end();
  }
}

void writeSafety(const World& w, const std::filesystem::path& in) {
  TsvFile f(in / "SAFETY.TXT",
            {"安全在庫補充方式", "品目コード", "品目名称", "ショップコード", "安全在庫量",
             "補充MPSずらし日数", "補充MPSずらし日数稼働日考慮種別", "予備１", "予備２", "更新日"});
  for (const Safety& s : w.safeties) {
    const Item& it = w.items[s.item];
    f.n(s.method).s(it.code).s(it.name).s(w.shops[s.shop].code).q(s.qty).n(s.shift).n(s.kind);
    f.e().e().s(kUpdated).end();
  }
}

void writeTransports(const World& w, const std::filesystem::path& in) {
  TsvFile f(in / "YUSOM.TXT",
            {"使用先ショップコード", "供給元ショップコード", "輸送LT", "輸送ＬＴ単位",
             "輸送ＬＴ種別", "購買LT", "購買ＬＴ単位", "購買ＬＴ種別", "有効開始日", "有効終了日",
             "輸送手段", "予備", "更新日"});
  for (const Transport& t : w.transports) {
    int start = 0;
    const char* means = w.shops[t.src].kind == 3 ? "路線便" : "自社便";
    for (std::size_t k = 0; k <= t.bounds.size(); ++k) {
      const int end = k < t.bounds.size() ? t.bounds[k] - 1 : w.endtd;
      f.s(w.shops[t.dest].code).s(w.shops[t.src].code).n(t.lt[k]).n(0).n(t.ltKind[k]);
      f.n(t.plt[k]).n(0).n(t.pltKind[k]);
      startField(w, f, k == 0 ? t.firstStyle : 1, start);
      endField(w, f, k == t.bounds.size() ? t.lastStyle : 1, end);
      f.s(means).e().s(kUpdated).end();
      start = end + 1;
    }
  }
}

// Writes the 13 fields that both lot files share. The callers put 3 or 4 key fields before them
// and 3 closing fields after, which makes 19 and 20.
void lotFields(const World& w, TsvFile& f, const LotPeriod& p) {
  if (p.start < 0)
    f.e();
  else
    f.date(w.absDay(p.start));
  if (p.end < 0)
    f.e();
  else
    f.date(w.absDay(p.end));
  f.n(p.lotdays).n(p.dayKind).q(p.lotsize).q(p.lotmin).q(p.lotmax);
  if (p.base)
    f.s(std::string_view(&p.base, 1));
  else
    f.e();
  if (p.base == 'M' || p.base == 'W')
    f.n(p.baseDay);
  else
    f.e();
  f.n(p.tehai).n(p.yend).n(p.yendR).n(p.equal);
}

void writeLotRules(const World& w, const std::filesystem::path& in) {
  {
    TsvFile f(in / "MATOME.TXT",
              {"品目コード", "品目名称", "供給元ショップコード", "有効開始日", "有効終了日",
               "ロットまとめ日数", "ロットまとめ日数種別", "ロットまとめ単位数量",
               "ロットまとめ最小数量", "ロットまとめ最大数量", "ロットまとめ基準日タイプ",
               "ロットまとめ基準日", "ロット手配日種別", "期末まとめ種別", "期末切上げ種別",
               "均等分割フラグ", "予備１", "予備２", "更新日"});
    for (const Fsh& r : w.fsh) {
      for (const LotPeriod& p : r.lots) {
        const Item& it = w.items[r.item];
        f.s(it.code).s(it.name).s(w.shops[r.shop].code);
        lotFields(w, f, p);
        f.e().e().s(kUpdated).end();
      }
    }
  }
  TsvFile f(in / "FTMATOME.TXT", {"品目コード",
                                  "品目名称",
                                  "使用先ショップコード",
                                  "供給元ショップコード",
                                  "有効開始日",
                                  "有効終了日",
                                  "ロットまとめ日数",
                                  "ロットまとめ日数種別",
                                  "ロットまとめ単位数量",
                                  "ロットまとめ最小数量",
                                  "ロットまとめ最大数量",
                                  "ロットまとめ基準日タイプ",
                                  "ロットまとめ基準日",
                                  "ロット手配日種別",
                                  "期末まとめ種別",
                                  "期末切上げ種別",
                                  "均等分割フラグ",
                                  "予備１",
                                  "予備２",
                                  "更新日"});
  for (const Dlm& d : w.dlm) {
    for (const LotPeriod& p : d.lots) {
      const Tsh& u = w.tsh[d.tsh];
      const Item& it = w.items[u.item];
      f.s(it.code).s(it.name).s(w.shops[u.shop].code).s(w.shops[w.fsh[d.fsh].shop].code);
      lotFields(w, f, p);
      f.e().e().s(kUpdated).end();
    }
  }
}

void writeGroups(const World& w, const std::filesystem::path& in) {
  {
    TsvFile f(in / "GROUPM.TXT", {"グループコード", "グループ種別", "負荷割付種別", "山崩し種別",
                                  "グループ名称", "予備", "更新日"});
    for (const Group& g : w.groups)
      f.s(g.code).n(0).n(g.load).n(g.level).s(g.name).e().s(kUpdated).end();
  }
  {
    TsvFile f(in / "GRPITEM.TXT",
              {"品目コード", "品目名称", "グループコード", "優先度", "予備１", "予備２", "更新日"});
    Rng rng(w.cfg.seed, 21);
    for (const auto& [item, g] : w.grpItems) {
      const Item& it = w.items[item];
      f.s(it.code).s(it.name).s(w.groups[g].code);
      // One in five priorities is left empty, and such a row takes no second number from the
      // stream.
      if (rng.pct(20))
        f.e();
      else
        f.n(rng.below(10000000));
      f.e().e().s(kUpdated).end();
    }
  }
  {
    TsvFile f(in / "GRPSHOP.TXT",
              {"ショップコード", "グループコード", "優先度", "予備１", "予備２", "更新日"});
    Rng rng(w.cfg.seed, 22);
    for (const auto& [shop, g] : w.grpShops) {
      f.s(w.shops[shop].code).s(w.groups[g].code).n(rng.below(10000000)).e().e().s(kUpdated).end();
    }
  }
  TsvFile f(in / "GRPDTL.TXT", {"品目コード", "品目名称", "ショップコード", "グループコード",
                                "優先度", "予備１", "予備２", "更新日"});
  Rng rng(w.cfg.seed, 23);
  for (const auto& [fi, g] : w.grpDetails) {
    const Fsh& r = w.fsh[fi];
    const Item& it = w.items[r.item];
    f.s(it.code).s(it.name).s(w.shops[r.shop].code).s(w.groups[g].code).n(rng.below(10000000));
    f.e().e().s(kUpdated).end();
  }
}

void writeUseups(const World& w, const std::filesystem::path& in) {
  TsvFile f(in / "USEUPBOM.TXT",
            {"使用先ショップコード", "新品目コード", "新品目名称", "旧品目コード", "旧品目名称",
             "員数", "旧品目手配種別", "予備１", "予備２", "更新日"});
  for (const Useup& u : w.useups) {
    const Item& ni = w.items[u.newItem];
    const Item& oi = w.items[u.oldItem];
    f.s(w.shops[u.shop].code).s(ni.code).s(ni.name).s(oi.code).s(oi.name).q(u.qty).n(0);
    f.e().e().s(kUpdated).end();
  }
}

void writeOrderFile(const World& w, const std::filesystem::path& path,
                    const std::vector<Order>& list, const char* prefix, const char* noCaption) {
  TsvFile f(path, {"行番号", noCaption, "品目コード", "品目名称", "ショップコード", "命令数",
                   "完成数", "納期日", "優先順位", "ロットまとめ抑止フラグ", "完了フラグ",
                   "得意先コード", "予備", "更新日"});
  i64 no = 0;
  for (const Order& o : list) {
    const Fsh& r = w.fsh[o.fsh];
    const Item& it = w.items[r.item];
    ++no;
    f.n(no)
        .s(padded(prefix, no, 9))
        .s(it.code)
        .s(it.name)
        .s(w.shops[r.shop].code)
        .q(o.qty)
        .q(o.done);
    f.date(w.absDay(o.due)).n(o.prio).n(o.suppress).n(o.complete);
    // The customer follows from the item index, from 1 to 500, so all orders for one item name the
    // same customer.
    f.s(padded("C", 1 + static_cast<i64>(r.item % 500), 5)).e().s(kUpdated).end();
  }
}

void writeOpenOrders(const World& w, const std::filesystem::path& in) {
  TsvFile f(in / "OPENODER.TXT",
            {"行番号", "製造オーダNo", "品目コード", "品目名称", "ショップコード", "命令数",
             "完成数", "納期日", "着可日", "前倒し可能日", "工完予定日", "工完予定時刻",
             "着手予定日", "着手予定時刻", "完了フラグ", "予備１", "予備２", "更新日"});
  i64 no = 0;
  for (const OpenOrder& o : w.openOrders) {
    const Fsh& r = w.fsh[o.fsh];
    const Item& it = w.items[r.item];
    ++no;
    f.n(no).s(padded("P", no, 9)).s(it.code).s(it.name).s(w.shops[r.shop].code).q(o.qty).q(o.done);
    f.date(w.absDay(o.due)).date(w.absDay(o.release));
    optDate(w, f, o.pull);
    f.date(w.absDay(o.finish)).n(o.finishTime);
    optDate(w, f, o.start);
    f.n(o.startTime).n(0).e().e().s(kUpdated).end();
  }
}

void writeMoves(const World& w, const std::filesystem::path& in) {
  TsvFile f(in / "FTORDER.TXT",
            {"行番号", "発注オーダNo", "品目コード", "品目名称", "使用先ショップコード",
             "供給元ショップコード", "命令数", "完成数", "使用先入庫日", "供給元出庫日", "使用期限",
             "完了フラグ", "予備１", "予備２", "更新日"});
  i64 no = 0;
  for (const Move& m : w.moves) {
    const Dlm& d = w.dlm[m.dlm];
    const Tsh& u = w.tsh[d.tsh];
    const Item& it = w.items[u.item];
    ++no;
    f.n(no).s(padded("T", no, 9)).s(it.code).s(it.name).s(w.shops[u.shop].code);
    f.s(w.shops[w.fsh[d.fsh].shop].code).q(m.qty).q(m.done).date(w.absDay(m.receipt));
    optDate(w, f, m.ship);
    optDate(w, f, m.expiry);
    f.n(0).e().e().s(kUpdated).end();
  }
}

// The world is const here, so the writers cannot affect each other and their order is free.
// Folders that exist are accepted, and files of the same names are overwritten. The folders must
// be made first, since TsvFile does not create them.
void write(const World& w, const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir / "in", ec);
  if (ec) die("cannot create " + (dir / "in").string() + ": " + ec.message());
  std::filesystem::create_directories(dir / "out", ec);
  if (ec) die("cannot create " + (dir / "out").string() + ": " + ec.message());
  const std::filesystem::path in = dir / "in";
  writeControl(w, dir);
  writeItems(w, in);
  writeOrgs(w, in);
  writeCalendars(w, in);
  writeCapacities(w, in);
  writeShops(w, in);
  writeSupplyRows(w, in);
  writeSupplyMasters(w, in);
  writeBom(w, in);
  writeStock(w, in);
  writeSafety(w, in);
  writeTransports(w, in);
  writeLotRules(w, in);
  writeGroups(w, in);
  writeUseups(w, in);
  writeOrderFile(w, in / "REVORDER.TXT", w.orders, "R", "受注オーダNo");
  writeOrderFile(w, in / "MPSPLAN.TXT", w.forecasts, "M", "製番");
  writeOpenOrders(w, in);
  writeMoves(w, in);
}

// ---------------------------------------------------------------------------
// Command line.

void usage() {
  std::fprintf(
      stderr,
      "usage: gen_world <preset> [options] <outdir>\n"
      "       gen_world --items N [--orders M] [options] <outdir>\n"
      "presets: tiny small medium large huge\n"
      "options: --items N  --orders M  --levels L  --seed S\n"
      "         --past D (5..180)  --future D (14..366)  --baseday yyyymmdd  --eattype 1|2\n"
      "         --leveled-shops K (the leveled end items all made at K factories)\n");
  std::exit(2);
}

i64 parseNumber(const char* text, i64 lo, i64 hi, const char* what) {
  i64 v = 0;
  const char* end = text + std::strlen(text);
  auto r = std::from_chars(text, end, v);
  // The whole text must be a number within the inclusive limits. Comparing r.ptr with the end
  // rejects trailing characters such as 10x; leading blanks and a plus sign are refused by
  // from_chars itself.
  if (r.ec != std::errc() || r.ptr != end || v < lo || v > hi) {
    die(std::string("bad value for ") + what + ": " + text);
  }
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  Config cfg;
  std::string outdir;
  bool sized = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) usage();
      return argv[++i];
    };
    if (a == "--items") {
      cfg.items = parseNumber(value(), 1, 5000000, "--items");
      sized = true;
    } else if (a == "--orders") {
      cfg.orders = parseNumber(value(), 0, 50000000, "--orders");
    } else if (a == "--levels") {
      cfg.levels = static_cast<int>(parseNumber(value(), 2, 9, "--levels"));
    } else if (a == "--seed") {
      cfg.seed = static_cast<u64>(parseNumber(value(), 0, INT64_MAX, "--seed"));
    } else if (a == "--past") {
      cfg.past = static_cast<int>(parseNumber(value(), 5, 180, "--past"));
    } else if (a == "--future") {
      cfg.future = static_cast<int>(parseNumber(value(), 14, 366, "--future"));
    } else if (a == "--leveled-shops") {
      cfg.leveled = static_cast<int>(parseNumber(value(), 1, 1000, "--leveled-shops"));
    } else if (a == "--eattype") {
      cfg.eattype = static_cast<int>(parseNumber(value(), 1, 2, "--eattype"));
    } else if (a == "--baseday") {
      const i64 v = parseNumber(value(), 20040101, 21981231, "--baseday");
      cfg.baseY = static_cast<int>(v / 10000);
      cfg.baseM = static_cast<int>(v / 100 % 100);
      cfg.baseD = static_cast<int>(v % 100);
      int y, m, d;
      civilFromDays(daysFromCivil(cfg.baseY, cfg.baseM, cfg.baseD), y, m, d);
      if (y != cfg.baseY || m != cfg.baseM || d != cfg.baseD) die("bad value for --baseday");
    } else if (a == "-h" || a == "--help") {
      usage();
    } else if (!a.empty() && a[0] == '-') {
      die("unknown option " + a);
    } else {
      bool isPreset = false;
      for (const Preset& p : kPresets) {
        if (a == p.name && outdir.empty()) {
          cfg.preset = p.name;
          if (!sized) cfg.items = p.items;
          if (cfg.orders < 0) cfg.orders = p.orders;
          if (cfg.levels == 0) cfg.levels = p.levels;
          isPreset = true;
        }
      }
      if (!isPreset) {
        if (!outdir.empty()) usage();
        outdir = a;
      }
    }
  }
  if (outdir.empty() || cfg.items <= 0) usage();
  if (cfg.orders < 0) cfg.orders = cfg.items * 10;
  if (cfg.levels == 0) cfg.levels = cfg.items < 100 ? 3 : (cfg.items < 20000 ? 4 : 5);
  if (cfg.items < cfg.levels + 2) die("--items must be at least the number of levels + 2");
  if (cfg.future < 60) die("--future must be at least 60 days for this generator");

  World w;
  w.cfg = cfg;
  build(w);
  write(w, outdir);
  std::printf(
      "gen_world: %s items=%lld shops=%zu supply-rows=%zu use-rows=%zu supply-masters=%zu bom=%zu "
      "orders=%zu forecasts=%zu open=%zu moves=%zu stock=%zu\n",
      cfg.preset.c_str(), static_cast<long long>(w.items.size()), w.shops.size(), w.fsh.size(),
      w.tsh.size(), w.dlm.size(), w.bom.size(), w.orders.size(), w.forecasts.size(),
      w.openOrders.size(), w.moves.size(), w.stocks.size());
  return 0;
}
