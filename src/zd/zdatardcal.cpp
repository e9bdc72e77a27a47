// Working calendars CALEND.TXT: one g.clm record per calendar code (hash
// g.h_clm) with a day flag per serial day of the plan, 1 working, 0 holiday.
// The calendar-day calendar "!REKIJITU" is always index 0; the default
// calendar "!DEFCLM" serves the shops without a calendar code (g.defclm).
// A calendar starts with every day working; the file's rows set single days.
#include <cstdlib>
#include <cstring>

#include "zd/zdatard.h"
#include "zd/zdrdsub.h"
#include "ze/zcalend.h"

namespace {

constexpr int kFields = 6;
constexpr const char* kCalendarDays = "!REKIJITU";
constexpr const char* kDefaultKey = "!DEFCLM";

// One row: calendar code, flag, date. Rows dated outside the plan change
// nothing; a date that is not one (empty, not eight digits, or no day of the
// year such as 20250230) is reported and its row rejected, so that no
// holiday is lost without a word.
int calend_row(G& g, char** f) {
  int td = -1;
  const int rc = zdFileDay(g, f[2], &td, -1);
  if (rc == -1) {
    ZINERR(g, "zdatardcal 0030 (%s:%d) (%s)\n",
           "カレンダマスタファイル(%s:%d)の日付(%s)が不正です\n", g.fpath.c_str(), g.lineno, f[2]);
    return 0;
  }
  if (rc < 0 || td < 0 || td > g.endtd) return 0;
  if (!zdCodeFits(g, f[0], "カレンダコード")) return 0;
  const int iclm = zadCALEND01(g, f[0]);
  if (iclm < 0) return iclm;
  int flag = 0;
  zdGetInt(g, f[1], &flag, 0, 1, 0, "識別子");
  g.clm[iclm].day[td] = static_cast<uint8_t>(flag);
  return iclm;
}

// Registers the default calendar when it does not exist yet. Returns its
// index, or a negative code.
int ensure_default(G& g) {
  if (g.defclm >= 0) return g.defclm;
  const int rc = zadCALEND01(g, "");
  if (rc >= 0 && g.defclm < 0) CHK(0, 0, g.defclm, g.clm.n);
  return rc;
}

}  // namespace

int zadCALEND01(G& g, const char* code) {
  const bool is_default = code[0] == '\0';
  const char* key = is_default ? kDefaultKey : code;
  if (int iclm = chash3g_find(g.h_clm, key); iclm >= 0) return iclm;
  Clm clm;
  if (int rc = chash3g_add(g.h_clm, key, 0, static_cast<uint32_t>(g.clm.n), &clm.code); rc != 0) {
    ZINERR(g, "zdatardcal 0010 \n", "カレンダコードのハッシュ表登録エラー\n");
    return rc < 0 ? rc : -1;
  }
  const int iclm = g.clm.push_back(clm);
  if (iclm < 0) return iclm;
  auto* day = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(g.endtd) + 1));
  if (day == nullptr) {
    ZINERR(g, "zdatardcal 0020 \n", "カレンダマスタテーブルのメモリー確保エラー\n");
    return -1;
  }
  std::memset(day, 1, static_cast<size_t>(g.endtd) + 1);
  g.clm[iclm].day = day;
  if (is_default) g.defclm = iclm;
  return iclm;
}

int zrdCALEND01(G& g, const char* fname) {
  if (DBGFLAG[54]) {
    ZTRACE(kTraceIn);
    zlog("zrdCALEND01 fname(%s)\n", fname);
  }
  int rc = zadCALEND01(g, kCalendarDays);
  if (rc > 0) CHK(1, 0, rc, 0);
  if (rc >= 0) {
    ZdOpen how = ZdOpen::kMissing;
    rc = zdReadFile(g, fname, kFields, calend_row, nullptr, &how);
    if (rc >= 0) {
      switch (how) {
        case ZdOpen::kMissing:
        case ZdOpen::kUnreadable:  // reported by the frame
        case ZdOpen::kEmpty:       // a file of zero bytes counts as no file
          rc = ensure_default(g);
          break;
        case ZdOpen::kBadVersion:
          rc = 0;  // no default calendar: the shops without a code are rejected
          break;
        case ZdOpen::kRead:
          rc = ensure_default(g);
          if (rc >= 0) rc = g.clm.n;
          break;
      }
    }
  }
  if (DBGFLAG[54]) {
    ZTRACE(kTraceOut);
    zlog("zrdCALEND01 rc(%d)\n", rc);
  }
  return rc;
}
