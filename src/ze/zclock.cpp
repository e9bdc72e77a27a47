// The one clock of the program.
#include "ze/zclock.h"

#include <ctime>

// (<chrono> is not used: its microsecond suffix has no code page 932 form.)
namespace {

int64_t monotonic_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

const int64_t process_start = monotonic_ms();

}  // namespace

int64_t zclock_time() { return static_cast<int64_t>(std::time(nullptr)); }

int64_t zclock_ms() { return monotonic_ms() - process_start; }

void zclock_local(int64_t t, int* year, int* month, int* day, int* hour, int* minute, int* second) {
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  *year = tm.tm_year + 1900;
  *month = tm.tm_mon + 1;
  *day = tm.tm_mday;
  *hour = tm.tm_hour;
  *minute = tm.tm_min;
  *second = tm.tm_sec;
}

void zclock_today(int* year, int* month, int* day) {
  int h, mi, s;
  zclock_local(zclock_time(), year, month, day, &h, &mi, &s);
}
