// Serial days, working-day offsets and period ends.
#include <gtest/gtest.h>

#include <string>

#include "testutil.h"
#include "ze/zcalend.h"
#include "ze/zmrpvrn.h"

namespace {

// Horizon of 2019-12-02 with PASTDAYS 40 and FUTUREDAYS 180.
struct Horizon : testing::Test {
  TempDir t;
  G g;
  void SetUp() override { ASSERT_EQ(make_horizon(g, 2019, 12, 2, 40, 180), 220); }
  // A calendar with Saturdays and Sundays off (index 0).
  void add_weekday_calendar() {
    Clm c;
    c.code = "WD";
    c.day = static_cast<uint8_t*>(std::malloc(g.endtd + 1));
    for (int td = 0; td <= g.endtd; ++td) {
      int w = (g.yobi0 + td) % 7;
      c.day[td] = (w == 0 || w == 6) ? 0 : 1;
    }
    g.clm.push_back(c);
  }
};

}  // namespace

TEST_F(Horizon, DayTable) {
  EXPECT_EQ(g.today, 40);
  EXPECT_EQ(g.endtd, 219);
  EXPECT_EQ(g.year0, 2018);
  EXPECT_STREQ(zmd_td2str(g, nullptr, 0), "20191023");
  EXPECT_STREQ(zmd_td2str(g, nullptr, 219), "20200529");
  EXPECT_EQ(g.cal[99].y, 2);
  EXPECT_EQ(g.cal[99].m, 1);
  EXPECT_EQ(g.cal[99].d, 30);
  EXPECT_STREQ(g.cal[99].text, "20200130");
  EXPECT_STREQ(zmd_td2str(g, nullptr, -1), "        ");
}

TEST_F(Horizon, TextToSerialDay) {
  zvrn_openlog(kLogName);
  int td = 5;
  EXPECT_EQ(zmd_str2td(g, "20200130", &td, -1), 0);
  EXPECT_EQ(td, 99);
  int before = zvrn_chkcount();
  EXPECT_EQ(zmd_str2td(g, "20200230", &td, -1), -1);
  EXPECT_EQ(td, -1);
  EXPECT_EQ(zvrn_chkcount(), before + 1);  // the back-conversion of day -1
  EXPECT_EQ(zmd_str2td(g, "20300101", &td, -1), -2);
  EXPECT_EQ(td, 220);
  EXPECT_EQ(zmd_str2td(g, "20190101", &td, -1), -2);
  EXPECT_EQ(td, -1);
  EXPECT_EQ(zmd_str2td(g, "", &td, -1), -1);
  EXPECT_EQ(td, -1);
  EXPECT_EQ(zmd_str2td(g, "", &td, 7), 0);
  EXPECT_EQ(td, 7);
  EXPECT_EQ(zmd_str2td(g, "2020xx", &td, 3), -1);
  EXPECT_EQ(td, 3);
}

// Every day of the table reads back as its serial day (a year end and a leap
// day inside), and the days just outside it end where the search ends.
TEST_F(Horizon, EveryDayReadsBack) {
  zvrn_openlog(kLogName);
  const int before = zvrn_chkcount();
  for (int day = 0; day <= g.endtd; ++day) {
    int td = -5;
    ASSERT_EQ(zmd_str2td(g, g.cal[day].text, &td, -1), 0) << g.cal[day].text;
    EXPECT_EQ(td, day) << g.cal[day].text;
  }
  int td = 0;
  EXPECT_EQ(zmd_str2td(g, "20200229", &td, -1), 0);
  EXPECT_STREQ(g.cal[td].text, "20200229");
  EXPECT_EQ(zmd_str2td(g, "20191022", &td, -1), -2);  // the day before day 0
  EXPECT_EQ(td, -1);
  EXPECT_EQ(zmd_str2td(g, "20200530", &td, -1), -2);  // the day after the last
  EXPECT_EQ(td, g.endtd + 1);
  EXPECT_EQ(zmd_td1(g, &td, 2019, 10, 23), 0);  // a full year
  EXPECT_EQ(td, 0);
  EXPECT_EQ(zmd_td1(g, &td, 2, 5, 29), 0);  // a year offset
  EXPECT_EQ(td, g.endtd);
  EXPECT_EQ(zvrn_chkcount(), before);
  // Not a day of any calendar: before the table, inside it, after it.
  EXPECT_EQ(zmd_str2td(g, "20190931", &td, -1), -2);
  EXPECT_EQ(td, -1);
  EXPECT_EQ(zmd_str2td(g, "20200431", &td, 0), -1);
  EXPECT_EQ(td, -1);
  EXPECT_EQ(zmd_str2td(g, "20200631", &td, -1), -2);
  EXPECT_EQ(td, g.endtd + 1);
}

TEST_F(Horizon, WorkingDayOffsets) {
  g.yobi0 = zmd_yobi(2019, 10, 23);
  add_weekday_calendar();
  const int friday = 30;  // 2019-11-22
  ASSERT_EQ(zmd_yobi(2019, 11, 22), 5);
  EXPECT_EQ(zmd_wdadd(g, 0, friday, 1), friday + 3);
  EXPECT_EQ(zmd_wdadd(g, 0, friday + 3, -1), friday);
  EXPECT_EQ(zmd_wdadd(g, 0, friday + 2, 0), friday + 2);  // a Sunday stays
  EXPECT_EQ(zmd_wdadd(g, 0, friday, 5), friday + 7);
  EXPECT_EQ(zmd_wdadd(g, 0, 1, -10), 0);
  EXPECT_EQ(zmd_wdadd(g, 0, g.endtd - 1, 10), g.endtd);
  EXPECT_EQ(zmd_wdadd(g, 7, 12, 3), 12);  // unknown calendar: unchanged
}

TEST(Calendar, Weekdays) {
  EXPECT_EQ(zmd_yobi(2000, 1, 1), 6);
  EXPECT_EQ(zmd_yobi(2019, 12, 2), 1);
  EXPECT_EQ(zmd_yobi(2024, 2, 29), 4);
  EXPECT_EQ(zmd_mdays(2024, 2), 29);
  EXPECT_EQ(zmd_mdays(2100, 2), 28);
  EXPECT_EQ(zmd_mdays(2000, 2), 29);
}

TEST_F(Horizon, PeriodEndsOfTwoShops) {
  Shm quarterly;
  quarterly.yearend = 331;
  quarterly.seasons = 4;
  Shm outside;  // fiscal-year end whose period ends all fall outside the horizon
  outside.yearend = 1231;
  outside.seasons = 1;
  g.shm.push_back(quarterly);
  g.shm.push_back(outside);
  // 2019-12-31 is inside, so make the horizon miss it: base 2020-01-10, 5 past days.
  G h;
  ASSERT_GT(make_horizon(h, 2020, 1, 10, 5, 30), 0);
  h.shm.push_back(quarterly);
  h.shm.push_back(outside);
  ASSERT_EQ(zmd_kimatu(h), 0);
  EXPECT_EQ(h.shm[1].kimatu_first, h.shm[1].kimatu_last);
  EXPECT_EQ(h.kimatu[h.shm[1].kimatu_first], h.endtd);

  ASSERT_EQ(zmd_kimatu(g), 0);
  std::string ends;
  for (int k = g.shm[0].kimatu_first; k <= g.shm[0].kimatu_last; ++k) {
    ends += std::string(zmd_td2str(g, nullptr, g.kimatu[k])) + " ";
  }
  EXPECT_EQ(ends, "20191231 20200331 ");
  EXPECT_EQ(g.kimatu[g.shm[1].kimatu_first], 69);  // 2019-12-31
}

TEST_F(Horizon, QuarterEndsOverALongerHorizon) {
  G h;
  ASSERT_GT(make_horizon(h, 2020, 1, 1, 100, 366), 0);
  ASSERT_EQ(zmd_kimatu1(h, 3, 31, 4), 6);
  std::string ends;
  for (int k = 0; k < h.kimatu.n; ++k)
    ends += std::string(zmd_td2str(h, nullptr, h.kimatu[k])) + " ";
  EXPECT_EQ(ends, "20190930 20191231 20200331 20200630 20200930 20201231 ");
}

TEST(Calendar, EmptyHorizonIsRefused) {
  TempDir t;
  zvrn_openlog(kLogName);
  G g;
  EXPECT_LT(make_horizon(g, 2020, 1, 1, 5, 0), 0);
}
