// Serial days and working calendars.
#include "ze/zcalend.h"

#include <cstdio>
#include <cstring>

#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"

namespace {

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Days before each month in a common year; zmd_yobi adds the leap day itself for months from March
// on.
constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool leap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// month must be 1..12, since it indexes the table unchecked.
int month_length(int year, int month) {
  if (month == 2) return leap(year) ? 29 : 28;
  return kMonthDays[month - 1];
}

// y is an offset from g.year0, but text holds the full year: year0 2024 with y 1, m 3, d 5 gives
// "20250305". The nine bytes with the terminator are what zmd_td2str copies.
void store_day(G& g, int td, int y, int m, int d) {
  Cal& c = g.cal[td];
  c.y = y;
  c.m = static_cast<int8_t>(m);
  c.d = static_cast<int8_t>(d);
  const int year = g.year0 + y;
  const int digits[8] = {year / 1000 % 10, year / 100 % 10, year / 10 % 10, year % 10,
                         m / 10 % 10,      m % 10,          d / 10 % 10,    d % 10};
  for (int i = 0; i < 8; ++i) c.text[i] = static_cast<char>('0' + digits[i]);
  c.text[8] = '\0';
}

struct Ymd {
  int y, m, d;
};

// Orders by year, then month, then day. Dates that do not exist, such as 30 February, also get a
// place in the order, so the search can look for them and simply not find them.
int compare(const Ymd& a, const Ymd& b) {
  if (a.y != b.y) return a.y < b.y ? -1 : 1;
  if (a.m != b.m) return a.m < b.m ? -1 : 1;
  if (a.d != b.d) return a.d < b.d ? -1 : 1;
  return 0;
}

// The caller keeps td within g.cal.n; nothing is checked here.
Ymd ymd_of(const G& g, int td) {
  const Cal& c = g.cal[td];
  return {c.y, c.m, c.d};
}

// A day number of a date of the proleptic Gregorian calendar (year >= 1),
// counting years from March so that a leap day ends its year.
int day_number(int year, int month, int day) {
  const int y = month <= 2 ? year - 1 : year;
  const int m = month <= 2 ? month + 9 : month - 3;
  // (153 * m + 2) / 5 is the number of days before month m counted from March: 0 for March, 31 for
  // April, 61 for May, 337 for February. So 28 February 2024 and 1 March 2024 come out two apart.
  return 365 * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + day;
}

// The search of zmd_td1 for a real date (year offset off, month, day) without
// searching: the day table holds consecutive days in ascending order from
// g.cal[0] on, so the serial day is the distance from that day. The answer is
// taken only when the table confirms it (the day found, or the date before the
// first or after the last day, where the search ends). Returns false when the
// date is not a real one or the table does not confirm; the search decides then.
bool direct_td(const G& g, int off, int month, int day, int* td, int* rc) {
  // The limits on year and offset also keep the day arithmetic well inside int.
  if (g.year0 < 1 || g.year0 > 100000 || off < 0 || off > 9999) return false;
  // Without the month-length test 30 February would share its number with a day in March.
  if (month < 1 || month > 12 || day < 1 || day > month_length(g.year0 + off, month)) return false;
  // The table must reach g.endtd, because the checks below read its last day.
  if (g.endtd < 0 || g.cal.n <= g.endtd) return false;
  const Cal& first = g.cal[0];
  if (first.y < 0 || first.y > 9999 || first.m < 1 || first.m > 12) return false;
  const Ymd key{off, month, day};
  // With a first day of 30 December 2024, 2 January 2025 gives 3.
  const int t =
      day_number(g.year0 + off, month, day) - day_number(g.year0 + first.y, first.m, first.d);
  if (t < 0) {
    if (compare(key, ymd_of(g, 0)) >= 0) return false;
    *td = -1;
    *rc = -2;
    return true;
  }
  if (t > g.endtd) {
    if (compare(key, ymd_of(g, g.endtd)) <= 0) return false;
    *td = g.endtd + 1;
    *rc = -2;
    return true;
  }
  if (compare(key, ymd_of(g, t)) != 0) return false;
  *td = t;
  *rc = 0;
  return true;
}

}  // namespace

// The base day lands at index PASTDAYS. The table is filled forward from it to g.endtd, then
// backward to day 0, so PASTDAYS may not exceed g.endtd.
int zmd_calinit(G& g) {
  if (g.endtd < 0 || g.sys.pastdays < 0 || g.sys.pastdays > g.endtd) {
    CHK(1, 0, g.sys.pastdays, g.endtd);
    return -1;
  }
  // With n at 0, resize value-initialises every record, including those left from an earlier
  // build.
  g.cal.n = 0;
  if (g.cal.resize(g.endtd + 1) < 0) return -1;
  g.today = g.sys.pastdays;
  int y = g.sys.base_y, m = g.sys.base_m, d = g.sys.base_d;
  for (int td = g.today; td <= g.endtd; ++td) {
    store_day(g, td, y, m, d);
    if (++d > month_length(g.year0 + y, m)) {
      d = 1;
      if (++m > 12) {
        m = 1;
        ++y;
      }
    }
  }
  y = g.sys.base_y, m = g.sys.base_m, d = g.sys.base_d;
  // The base day is already stored, so this pass steps back before it stores.
  for (int td = g.today - 1; td >= 0; --td) {
    if (--d < 1) {
      if (--m < 1) {
        m = 12;
        --y;
      }
      // Taken after month and year have moved, so 1 March steps back to 29 February in a leap
      // year.
      d = month_length(g.year0 + y, m);
    }
    store_day(g, td, y, m, d);
  }
  return g.endtd + 1;
}

int td2ymd1(G& g, int td, int* y, int* m, int* d) {
  if (td < 0 || td > g.endtd) {
    CHK(1, 0, td, g.endtd);
    td = td < 0 ? 0 : g.endtd;
  }
  *y = *m = *d = 0;
  // The table can be shorter than the horizon; the date then stays 0/0/0.
  if (td >= 0 && td < g.cal.n) {
    const Cal& c = g.cal[td];
    *y = c.y;
    *m = c.m;
    *d = c.d;
    if (c.m < 1 || c.m > 12) CHK(1, 1, c.m, 12);
    if (c.d < 1 || c.d > 31) CHK(1, 1, c.d, 31);
  }
  if (DBGFLAG[101]) {
    ZTRACE(kTraceOut);
    zlog("td2ymd1 rc(%d) t(%d) y(%d) m(%d) d(%d)\n", 0, td, *y, *m, *d);
  }
  return 0;
}

int zmd_td1(G& g, int* td, int year, int month, int day) {
  if (DBGFLAG[101]) {
    ZTRACE(kTraceIn);
    zlog("zmd_td1 y(%d)m(%d)d(%d)\n", year, month, day);
  }
  // A year below g.year0 is taken as an offset: with year0 2024, both 2025 and 1 mean offset 1.
  int off = year >= g.year0 ? year - g.year0 : year;
  if (off < 0) CHK(1, 0, off, off);
  if (month < 1 || month > 12) CHK(1, 1, month, 12);
  if (day < 1 || day > 31) CHK(1, 1, day, 31);
  // The trace run keeps the search and its day check, which trace themselves.
  if (int rc = 0; !DBGFLAG[101] && direct_td(g, off, month, day, td, &rc)) return rc;
  const Ymd key{off, month, day};
  int low = 0, high = g.endtd, rc = 0;
  bool found = false;
  // The test against g.cal.n keeps the search from reading records the table does not hold.
  while (low <= high && high < g.cal.n) {
    int mid = low + (high - low) / 2;
    int c = compare(key, ymd_of(g, mid));
    if (c == 0) {
      *td = mid;
      found = true;
      break;
    }
    if (c < 0) {
      high = mid - 1;
    } else {
      low = mid + 1;
    }
  }
  if (!found && high < 0) {
    *td = high;
    rc = -2;
  } else if (!found && low > g.endtd) {
    *td = low;
    rc = -2;
  }
  if (rc < -2) CHK(1, -2, rc, 0);
  // A date missing inside the horizon also arrives here with rc 0 and *td as the caller set it, so
  // *td must be initialised before the call. The comparison then fails and gives -1.
  if (rc >= 0) {
    int y, m, d;
    td2ymd1(g, *td, &y, &m, &d);
    if (y != off || m != month || d != day) {
      *td = -1;
      rc = -1;
    }
  }
  if (DBGFLAG[101]) {
    ZTRACE(kTraceOut);
    zlog("zmd_td1 t(%d)rc(%d)\n", *td, rc);
  }
  return rc;
}

int zmd_scan_ymd(const char* text, int* y, int* m, int* d) {
  // Unsigned, so characters below '0' wrap to large values and one test catches both sides. The
  // terminator fails it too, which stops the loop at the end of a short text.
  auto digit = [text](int i) { return static_cast<unsigned>(text[i] - '0'); };
  for (int i = 0; i < 8; ++i) {
    if (digit(i) > 9) return std::sscanf(text, "%4d%2d%2d", y, m, d);
  }
  *y = static_cast<int>(digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3));
  *m = static_cast<int>(digit(4) * 10 + digit(5));
  *d = static_cast<int>(digit(6) * 10 + digit(7));
  return 3;
}

// Empty text succeeds with deftd when that is a day, and fails when it is negative. Text rejected
// before zmd_td1 leaves deftd in *td; zmd_td1 may replace it.
int zmd_str2td(G& g, const char* text, int* td, int deftd) {
  *td = deftd;
  int rc = -1;
  int y = 0, m = 0, d = 0;
  if (text == nullptr || text[0] == '\0') {
    rc = deftd >= 0 ? 0 : -1;
  } else if (zmd_scan_ymd(text, &y, &m, &d) < 3) {
    // Years before g.year0 must stop here, as zmd_td1 would read them as offsets.
    rc = -1;
  } else if (y < g.year0 || y > 2200) {
    rc = -1;
  } else {
    rc = zmd_td1(g, td, y, m, d);
  }
  if (DBGFLAG[101]) {
    ZTRACE(kTraceOut);
    zlog("zmd_str2td td(%d)rc(%d)\n", *td, rc);
  }
  return rc;
}

const char* zmd_td2str(G& g, char* buf, int td) {
  thread_local char bufs[5][16];  // each thread its own
  thread_local int turn = 0;
  char* out = bufs[turn];
  turn = (turn + 1) % 5;
  if (buf != nullptr) out = buf;
  if (td >= 0 && td <= g.endtd && td < g.cal.n) {
    std::memcpy(out, g.cal[td].text, 9);
  } else {
    std::memcpy(out, "        ", 9);
  }
  if (DBGFLAG[101]) {
    ZTRACE(kTraceOut);
    zlog("zmd_td2str s(%s) td(%d) \n", out, td);
  }
  return out;
}

int zmd_mdays(int year, int month) {
  if (year < 2000) CHK(1, 2000, 2000, year);
  if (month < 1 || month > 12) {
    CHK(1, 1, month, 12);
    return 30;
  }
  return month_length(year, month);
}

int zmd_yobi(int year, int month, int day) {
  if (year < 1000) CHK(1, 1000, year, year);
  if (month < 1 || month > 12) {
    CHK(1, 1, month, 12);
    return 0;
  }
  if (day > month_length(year, month)) return 0;
  const int l = leap(year) ? 1 : 0;
  // A year of 365 days moves the weekday by one, hence the plain year term, plus the leap days of
  // earlier years. 1 January 2024: 0 + 505 - 20 + 5 + 2024 + 1 + 6 = 2521, remainder 1, Monday.
  long long v = kDaysBefore[month - 1] + (year - 1) / 4 - (year - 1) / 100 + (year - 1) / 400 +
                year + day + 6;
  if (month >= 3) v += l;
  return static_cast<int>(((v % 7) + 7) % 7);
}

bool zmd_isworkday(const G& g, int clm, int td) {
  if (clm < 0 || clm >= g.clm.n || td < 0 || td > g.endtd) return false;
  const uint8_t* day = g.clm[clm].day;
  return day != nullptr && day[td] == 1;
}

// An unusable calendar returns td unchanged, and n = 0 returns td (clamped to the horizon) even on
// a day off.
int zmd_wdadd(G& g, int clm, int td, int n) {
  const bool clm_ok = clm >= 0 && clm < g.clm.n && g.clm[clm].day != nullptr;
  if (!(clm >= 0 && clm < g.clm.n)) CHK(0, 0, clm, g.clm.n);
  if (td < 0 || td > g.endtd) CHK(1, 0, td, g.endtd);
  if (n < -120 || n > 120) CHK(1, -120, n, 120);
  if (clm_ok && td >= 0 && td <= g.endtd && g.clm[clm].day[td] > 1) {
    CHK(1, 0, g.clm[clm].day[td], 1);
  }
  if (!clm_ok) return td;
  if (td < 0) return 0;
  if (td > g.endtd) return g.endtd;
  if (n == 0) return td;
  const uint8_t* day = g.clm[clm].day;
  if (n > 0) {
    for (int t = td + 1; t <= g.endtd; ++t) {
      // Only flag 1 counts: with flags 1,0,0,1,1 on days 10..14, day 10 plus 2 is day 14. If the
      // horizon ends first, its last day is returned, working or not.
      if (day[t] == 1 && --n == 0) return t;
    }
    return g.endtd;
  }
  for (int t = td - 1; t >= 0; --t) {
    if (day[t] == 1 && ++n == 0) return t;
  }
  return 0;
}

int zmd_kimatu1(G& g, int month, int day, int periods) {
  if (month < 1 || month > 12) CHK(1, 1, month, 12);
  if (day < 1 || day > 31) CHK(1, 1, day, 31);
  if (periods != 1 && periods != 2 && periods != 3 && periods != 4 && periods != 6 &&
      periods != 12) {
    CHK(1, 12, periods, 1);
    periods = 1;
  }
  if (g.cal.n <= 0) return 0;
  const int s = 12 / periods;
  const Ymd first = ymd_of(g, 0);
  const Ymd last = ymd_of(g, g.endtd < g.cal.n ? g.endtd : g.cal.n - 1);
  int appended = 0;
  // Each pass covers the periods following the year end in y0, up to the next year end. Starting a
  // year early catches ends early in the first year: month 3 with 4 periods gives 6, 9, 12, then 3
  // of the next year.
  for (int y0 = first.y - 1; y0 <= last.y; ++y0) {
    int y = y0, m = month;
    for (int k = 0; k < periods; ++k) {
      m += s;
      if (m > 12) {
        m -= 12;
        ++y;
      }
      int mlen = (m >= 1 && m <= 12) ? month_length(g.year0 + y, m) : 30;
      // Day 31 becomes 30 in June and the last day in February.
      const Ymd date{y, m, day < mlen ? day : mlen};
      if (compare(date, first) < 0) continue;
      // Dates are generated in ascending order, so the first one past the horizon ends the work.
      if (compare(date, last) > 0) return appended;
      int td = -1;
      if (zmd_td1(g, &td, g.year0 + date.y, date.m, date.d) < 0) continue;
      if (td < 0 || td > g.endtd) CHK(1, 0, td, g.endtd);
      if (g.kimatu.push_back(td) < 0) return -1;
      ++appended;
    }
  }
  return appended;
}

int zmd_kimatu(G& g) {
  g.kimatu.n = 0;
  for (int i = 0; i < g.shm.n; ++i) {
    Shm& shm = g.shm[i];
    shm.kimatu_first = g.kimatu.n;
    // yearend is month * 100 + day: 331 is 31 March.
    int rc = zmd_kimatu1(g, shm.yearend / 100, shm.yearend % 100, shm.seasons);
    if (rc < 0) return rc;
    // A shop with no period end in the horizon gets the last day, so its range, inclusive at both
    // ends, is not empty.
    if (rc == 0 && g.kimatu.push_back(g.endtd) < 0) return -1;
    g.shm[i].kimatu_last = g.kimatu.n - 1;
  }
  return 0;
}
