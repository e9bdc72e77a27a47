// A small planning world for the record-function tests of the readers that
// follow the shop master: a horizon of 150 days (2024-12-07 to 2025-05-05,
// base day 2025-01-06, a Monday, serial day 30), the calendar-day calendar and
// a working calendar "WK" without Saturdays and Sundays, and items and shops
// registered straight into their tables.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "testutil.h"
#include "zd/zdatard.h"
#include "zd/zdrdfiles.h"
#include "ze/zbunkatu.h"
#include "ze/zcalend.h"
#include "ze/zmrp.h"

// One data row of exactly n fields, given as "a|b||d" (the rest empty).
class Row {
 public:
  Row(int n, const std::string& text) : texts_(static_cast<size_t>(n)) {
    size_t col = 0, start = 0;
    while (col < texts_.size()) {
      size_t bar = text.find('|', start);
      texts_[col++] =
          text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    for (std::string& s : texts_) ptrs_.push_back(s.data());
  }
  // The given columns (numbered from 1) set, the others empty.
  Row(int n, std::initializer_list<std::pair<int, const char*>> cols)
      : texts_(static_cast<size_t>(n)) {
    for (const auto& [col, text] : cols) texts_.at(static_cast<size_t>(col - 1)) = text;
    for (std::string& s : texts_) ptrs_.push_back(s.data());
  }
  char** f() { return ptrs_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> ptrs_;
};

class World : public testing::Test {
 protected:
  static constexpr int kToday = 30;  // 2025-01-06, a Monday
  static constexpr int kEnd = 149;   // 2025-05-05
  static constexpr int kWk = 1;      // calendar without Saturdays and Sundays

  TempDir dir;
  G g;

  void SetUp() override {
    zvrn_openlog(kLogName);
    g.msg2 = 1;
    g.tol = 0.001;
    ASSERT_EQ(make_horizon(g, 2025, 1, 6, 30, 120), kEnd + 1);
    for (Chash3g* h : {&g.h_clm, &g.h_org, &g.h_shm, &g.h_itm, &g.h_odm, &g.h_cpm, &g.h_grm}) {
      ASSERT_EQ(chash3g_open(*h), 0);
    }
    bunkatu_setdelim('\t');
    add_calendar("!REKIJITU", false);
    add_calendar("WK", true);
    g.fpath = "in/T.TXT";
    g.lineno = 2;
  }

  // Registers a calendar, every day working, or without weekends.
  int add_calendar(const char* code, bool weekends_off) {
    Clm c;
    EXPECT_EQ(chash3g_add(g.h_clm, code, 0, static_cast<uint32_t>(g.clm.n), &c.code), 0);
    c.day = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(g.endtd + 1)));
    for (int td = 0; td <= g.endtd; ++td) {
      const int weekday = ((td - kToday) % 7 + 7 + 1) % 7;  // 0 Sunday .. 6 Saturday
      c.day[td] = weekends_off && (weekday == 0 || weekday == 6) ? 0 : 1;
    }
    return g.clm.push_back(c);
  }

  int add_item(const char* code, int shelf = 0) {
    Itm it;
    EXPECT_EQ(chash3g_add(g.h_itm, code, 0, static_cast<uint32_t>(g.itm.n), &it.code), 0);
    it.name = it.code;
    it.shelf = shelf == 0 ? g.endtd : shelf;
    return g.itm.push_back(it);
  }

  int add_shop(const char* code, int kind, int clm = kWk) {
    Shm s;
    EXPECT_EQ(chash3g_add(g.h_shm, code, 0, static_cast<uint32_t>(g.shm.n), &s.code), 0);
    s.name = s.code;
    s.kind = static_cast<int8_t>(kind);
    s.clm = clm;
    return g.shm.push_back(s);
  }

  // The serial day of a date inside the horizon.
  int day(int y, int m, int d) {
    int td = -1;
    zmd_td1(g, &td, y, m, d);
    return td;
  }

  std::string err() { return read_file(kErrName); }
  bool reported(const std::string& text) { return err().find(text) != std::string::npos; }
  int count(const std::string& needle) {
    const std::string e = err();
    int n = 0;
    for (size_t at = e.find(needle); at != std::string::npos; at = e.find(needle, at + 1)) ++n;
    return n;
  }

  // Chain members from head by next, in chain order.
  template <class T, class Next>
  std::vector<int> chain(const Vrnvect<T>& t, int head, Next next) {
    std::vector<int> out;
    for (int i = head; i >= 0 && static_cast<int>(out.size()) <= t.n; i = next(t[i])) {
      out.push_back(i);
    }
    return out;
  }
};
