// Capacity and load tables: the rows of the shops with a capacity code, the
// capacity from the capacity master, the work time of a quantity, the forward
// booking of work and the booking of the open production orders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "supply_world.h"
#include "zf/zfdabgn.h"

namespace {

struct CapacityWorld : SupplyWorld {
  int icpm = -1;
  int kG = -1;  // a shop without a capacity code

  void SetUp() override {
    SupplyWorld::SetUp();
    Cpm c;
    c.code = "K1";
    icpm = g.cpm.push_back(c);
    g.shm[kF].cpm = icpm;
    kG = add_shop("G", 1, 1);
  }
  // A capacity period of the code, appended at the end of its chain.
  void add_period(int bgn, int end, double regular) {
    Cap p;
    p.cpm = icpm;
    p.bgn = bgn;
    p.end = end;
    p.regular = regular;
    const int i = g.cap.push_back(p);
    int last = g.cpm[icpm].topcap;
    if (last < 0) {
      g.cpm[icpm].topcap = i;
      return;
    }
    while (g.cap[last].next >= 0) last = g.cap[last].next;
    g.cap[last].next = i;
  }
  double& capa(int td) { return g.capa[g.shm[kF].capa_row + td]; }
  double& fuka(int td) { return g.fuka[g.shm[kF].fuka_row + td]; }
};

TEST_F(CapacityWorld, RowsOnlyForShopsWithACode) {
  ASSERT_EQ(zfukaini(g), 0);
  EXPECT_EQ(g.capa.n, g.endtd + 1);
  EXPECT_EQ(g.fuka.n, g.endtd + 1);
  EXPECT_EQ(g.shm[kF].capa_row, 0);
  EXPECT_EQ(g.shm[kG].capa_row, -1);
  EXPECT_EQ(g.shm[kG].fuka_row, -1);
  EXPECT_EQ(g.shm[kF].opo_fday, -1);
}

// Regular capacity on the calendar's working days, 0 on its holidays and on
// days of no period; a later period overwrites an earlier one.
TEST_F(CapacityWorld, CapacityFromThePeriodsOnTheCalendar) {
  add_period(jan(6), jan(17), 8);
  add_period(jan(15), jan(21), 6);
  ASSERT_EQ(zfukaini(g), 0);
  ASSERT_EQ(zfDABGN(g, 64, -1, -1, -1), 0);
  EXPECT_EQ(capa(jan(5)), 0);
  EXPECT_EQ(capa(jan(6)), 8);   // Monday
  EXPECT_EQ(capa(jan(11)), 0);  // Saturday
  EXPECT_EQ(capa(jan(14)), 8);  // Tuesday
  EXPECT_EQ(capa(jan(15)), 6);  // the later period
  EXPECT_EQ(capa(jan(21)), 6);
  EXPECT_EQ(capa(jan(22)), 0);
}

TEST_F(CapacityWorld, WorkTime) {
  Fsh2& p = g.fsh2[ifsh2];
  p.stdwork = 5;
  p.cycle = 3;
  p.unit = 4;
  double w = -1;
  EXPECT_EQ(zfWorkTime(g, ifsh, -1, 10, jan(13), &w), ifsh2);
  EXPECT_DOUBLE_EQ(w, 14);  // 5 + ceil(9.9999 / 4) x 3
  EXPECT_EQ(zfWorkTime(g, ifsh, ifsh2, 8, jan(13), &w), ifsh2);
  EXPECT_DOUBLE_EQ(w, 11);
  // A batch of no units counts as one unit (and is reported).
  p.unit = 0;
  const int chk = zvrn_chkcount();
  EXPECT_EQ(zfWorkTime(g, ifsh, -1, 10, jan(13), &w), ifsh2);
  EXPECT_DOUBLE_EQ(w, 35);
  EXPECT_EQ(zvrn_chkcount(), chk + 1);
  // No period row covers the day.
  p.end = jan(10);
  EXPECT_EQ(zfWorkTime(g, ifsh, -1, 10, jan(13), &w), -1);
  EXPECT_DOUBLE_EQ(w, 0);
}

struct BookCase {
  const char* name;
  std::vector<double> capa;  // days 0.. of the row
  std::vector<double> load;
  double work;
  int sday, eday;
  bool to_horizon = false;
  bool book = true;
  double want_left;
  int want_sday, want_eday;
  std::vector<double> want_load;
};

const std::vector<BookCase>& book_cases() {
  static const std::vector<BookCase> cases = {
      {.name = "day by day, a day without capacity passed",
       .capa = {8, 0, 8},
       .load = {0, 0, 0},
       .work = 14,
       .sday = 0,
       .eday = 2,
       .want_left = 0,
       .want_sday = 0,
       .want_eday = 2,
       .want_load = {8, 0, 6}},
      {.name = "from the first day with free capacity",
       .capa = {8, 8, 8},
       .load = {8, 3, 0},
       .work = 7,
       .sday = 0,
       .eday = 2,
       .want_left = 0,
       .want_sday = 1,
       .want_eday = 2,
       .want_load = {8, 8, 2}},
      {.name = "within the tolerance of the free capacity the day is full",
       .capa = {8, 8},
       .load = {0, 0},
       .work = 8.00005,
       .sday = 0,
       .eday = 1,
       .want_left = 0,
       .want_sday = 0,
       .want_eday = 0,
       .want_load = {8, 0}},
      {.name = "an end day without capacity is not passed",
       .capa = {8, 0, 8},
       .load = {0, 0, 0},
       .work = 10,
       .sday = 0,
       .eday = 1,
       .want_left = 2,
       .want_sday = 0,
       .want_eday = 2,
       .want_load = {8, 0, 0}},
      {.name = "to the horizon, past the end day",
       .capa = {8, 0, 8},
       .load = {0, 0, 0},
       .work = 10,
       .sday = 0,
       .eday = 1,
       .to_horizon = true,
       .want_left = 0,
       .want_sday = 0,
       .want_eday = 2,
       .want_load = {8, 0, 2}},
      {.name = "no free day up to the end",
       .capa = {8, 8, 8},
       .load = {8, 8, 0},
       .work = 5,
       .sday = 0,
       .eday = 1,
       .want_left = 5,
       .want_sday = 2,
       .want_eday = 2,
       .want_load = {8, 8, 0}},
      {.name = "without booking nothing changes",
       .capa = {8, 0, 8},
       .load = {0, 0, 0},
       .work = 14,
       .sday = 0,
       .eday = 2,
       .book = false,
       .want_left = 0,
       .want_sday = 0,
       .want_eday = 2,
       .want_load = {0, 0, 0}},
  };
  return cases;
}

TEST_F(CapacityWorld, ForwardBooking) {
  ASSERT_EQ(zfukaini(g), 0);
  for (const BookCase& c : book_cases()) {
    SCOPED_TRACE(c.name);
    const int from = jan(6);  // the rows' day 0 of the case
    for (int t = 0; t <= g.endtd; ++t) capa(t) = fuka(t) = 0;
    for (size_t i = 0; i < c.capa.size(); ++i) {
      capa(from + static_cast<int>(i)) = c.capa[i];
      fuka(from + static_cast<int>(i)) = c.load[i];
    }
    double work = c.work;
    int s = from + c.sday;
    int e = from + c.eday;
    const int rc = zfCapaBook(g, kF, &work, &s, &e, c.to_horizon, c.book);
    EXPECT_NEAR(work, c.want_left, 1e-9);
    EXPECT_EQ(s, from + c.want_sday);
    EXPECT_EQ(e, from + c.want_eday);
    EXPECT_EQ(rc, c.want_eday - c.eday);
    for (size_t i = 0; i < c.want_load.size(); ++i) {
      EXPECT_NEAR(fuka(from + static_cast<int>(i)), c.want_load[i], 1e-9) << "day " << i;
    }
  }
}

// Work beyond the horizon's capacity fills every free day to the end.
TEST_F(CapacityWorld, BookingPastTheLastDay) {
  ASSERT_EQ(zfukaini(g), 0);
  capa(g.endtd - 1) = 4;
  capa(g.endtd) = 4;
  double work = 10;
  int s = g.endtd - 1;
  int e = g.endtd - 1;
  EXPECT_EQ(zfCapaBook(g, kF, &work, &s, &e, true, true), 2);
  EXPECT_EQ(e, g.endtd + 1);
  EXPECT_DOUBLE_EQ(work, 2);
  EXPECT_DOUBLE_EQ(fuka(g.endtd), 4);
}

// Open orders are booked by planned start, not before the base day; an order
// that the horizon cannot hold is reported and keeps what could be booked.
TEST_F(CapacityWorld, OpenOrdersBooked) {
  add_period(0, g.endtd, 8);
  Fsh2& p = g.fsh2[ifsh2];
  p.cycle = 1;
  p.unit = 1;
  const int early = add_open_order("O1");
  const int late = add_open_order("O2");
  auto set = [&](int lot, double inzu, int sday, int due) {
    Opo& o = g.opo[g.odm[lot].pos];
    o.inzu = inzu;
    o.sday = sday;
    o.due = due;
  };
  set(early, 12, jan(2), jan(8));  // starts before the base day (Monday jan 6)
  set(late, 4, jan(7), jan(9));
  g.fsh[ifsh].topopo = g.odm[late].pos;
  g.opo[g.odm[late].pos].next = g.odm[early].pos;
  ASSERT_EQ(zfukaini(g), 0);
  ASSERT_EQ(zfDABGN(g, 64, -1, -1, -1), 0);
  EXPECT_DOUBLE_EQ(fuka(jan(3)), 0);
  EXPECT_DOUBLE_EQ(fuka(jan(6)), 8);
  EXPECT_DOUBLE_EQ(fuka(jan(7)), 8);  // 4 of the first, then 4 of the second
  EXPECT_DOUBLE_EQ(fuka(jan(8)), 0);
  EXPECT_EQ(g.shm[kF].opo_fday, jan(7));
  EXPECT_EQ(read_file("ZMRPERR.TXT"), "");

  // A third order the horizon cannot hold.
  const int huge = add_open_order("O3");
  set(huge, 10000, jan(8), jan(9));
  g.fsh[ifsh].topopo = g.odm[early].pos;
  g.opo[g.odm[early].pos].next = g.odm[huge].pos;
  g.opo[g.odm[huge].pos].next = -1;
  ASSERT_EQ(zfukaini(g), 0);
  ASSERT_EQ(zfDABGN(g, 64, -1, -1, -1), 0);
  EXPECT_DOUBLE_EQ(fuka(g.endtd), 8);
  const std::string err = read_file("ZMRPERR.TXT");
  EXPECT_NE(err.find("zfdabgn 0010 (opoNo:" + std::to_string(huge) + ")(F)(10000.0)\r\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(g.shm[kF].opo_fday, jan(7));
}

}  // namespace
