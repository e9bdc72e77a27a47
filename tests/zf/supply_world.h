// A hand-made supply-side world for the node tests: a horizon from 2024-12-27
// (serial day 0) with the base day Monday 2025-01-06 (day 10), the calendar-day
// calendar (0) and a calendar with Saturdays and Sundays off (1), one making
// shop F on calendar 1, one item A made at F with one period row, and helpers
// for lot rules, orders, requirements and moves.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "testutil.h"
#include "ze/zcalend.h"
#include "ze/zf1sub.h"
#include "ze/zmrpvrn.h"

// Serial days of 2025 dates in the test horizon (day 0 is 2024-12-27).
constexpr int jan(int d) { return 4 + d; }
constexpr int feb(int d) { return 35 + d; }
constexpr int mar(int d) { return 63 + d; }

struct SupplyWorld : testing::Test {
  TempDir tmp;
  G g;
  int ifsh = -1;   // A at F
  int ifsh2 = -1;  // its period row

  static constexpr int kF = 0;  // shop F
  static constexpr int kA = 0;  // item A

  void SetUp() override {
    ASSERT_EQ(make_horizon(g, 2025, 1, 6, 10, 120), 130);
    g.tol = 0.001;
    g.msg2 = 1;
    int y = 0, m = 0, d = 0;
    td2ymd1(g, 0, &y, &m, &d);
    g.yobi0 = zmd_yobi(g.year0 + y, m, d);
    add_calendar("!REKIJITU", false);
    add_calendar("WD", true);
    add_shop("F", 1, 1);
    Itm a;
    a.code = "A";
    g.itm.push_back(a);
    ifsh = add_fsh(kA, kF);
    ifsh2 = add_fsh2(ifsh, 0, g.endtd);
  }

  // Serial day of a date in the horizon.
  int day(int y, int m, int d) {
    int td = -1;
    EXPECT_EQ(zmd_td1(g, &td, y, m, d), 0);
    return td;
  }

  int add_calendar(const char* code, bool weekends_off) {
    Clm c;
    c.code = code;
    c.day = static_cast<uint8_t*>(std::malloc(g.endtd + 1));
    for (int td = 0; td <= g.endtd; ++td) {
      const int w = (g.yobi0 + td) % 7;
      c.day[td] = weekends_off && (w == 0 || w == 6) ? 0 : 1;
    }
    return g.clm.push_back(c);
  }

  int add_shop(const char* code, int kind, int clm) {
    Shm s;
    s.code = code;
    s.kind = static_cast<int8_t>(kind);
    s.clm = clm;
    return g.shm.push_back(s);
  }

  int add_fsh(int itm, int shm) {
    Fsh f;
    f.itm = itm;
    f.shm = shm;
    f.nextitm = g.itm[itm].topfsh;
    f.nextshm = g.shm[shm].topfsh;
    const int i = g.fsh.push_back(f);
    g.itm[itm].topfsh = i;
    g.shm[shm].topfsh = i;
    return i;
  }

  // A period row appended at the end of the row's chain (start-day order).
  int add_fsh2(int fsh, int bgn, int end) {
    Fsh2 r;
    r.fsh = fsh;
    r.bgn = bgn;
    r.end = end;
    r.lt_clm = 1;
    r.unit = 1;
    const int i = g.fsh2.push_back(r);
    int last = g.fsh[fsh].topfsh2;
    if (last < 0) {
      g.fsh[fsh].topfsh2 = i;
    } else {
      while (g.fsh2[last].next >= 0) last = g.fsh2[last].next;
      g.fsh2[last].next = i;
      g.fsh2[i].prev = last;
    }
    return i;
  }

  // A lot rule valid over [bgn, end], appended to the row's rule chain.
  LotRule& add_rule(int bgn, int end) {
    int ifls = g.fsh[ifsh].fls;
    if (ifls < 0) {
      Fls f;
      f.fsh = ifsh;
      ifls = g.fls.push_back(f);
      g.fsh[ifsh].fls = ifls;
    }
    LotRule r;
    r.head = ifls;
    r.bgn = bgn;
    r.end = end;
    r.day_clm = 1;
    const int i = g.fls2.push_back(r);
    int last = g.fls[ifls].topfls2;
    if (last < 0) {
      g.fls[ifls].topfls2 = i;
    } else {
      while (g.fls2[last].next >= 0) last = g.fls2[last].next;
      g.fls2[last].next = i;
      g.fls2[i].prev = last;
    }
    return g.fls2[i];
  }
  LotRule& add_rule() { return add_rule(0, g.endtd); }

  // A customer order number (kind 1) with its order row; returns the lot.
  int add_order(const char* code, int8_t lotfc = 0) {
    Rod r;
    r.fsh = ifsh;
    r.lotfc = lotfc;
    Odm o;
    o.code = code;
    o.kind = kOdmRod;
    o.pos = g.rod.n;
    r.odm = g.odm.push_back(o);
    g.rod.push_back(r);
    return r.odm;
  }

  // An open production order number (kind 4) with its order row; returns the lot.
  int add_open_order(const char* code) {
    Opo o;
    o.fsh = ifsh;
    Odm n;
    n.code = code;
    n.kind = kOdmOpo;
    n.pos = g.opo.n;
    o.odm = g.odm.push_back(n);
    g.opo.push_back(o);
    return o.odm;
  }

  // A requirement at A/F (net = gross) for lot on day.
  int add_frp1(int lot, double qty, int due) {
    Frp1 buf;
    return zfAddFrp1(g, buf, lot, ifsh, qty, due, -1, lot, due);
  }

  // The lots made, in creation order.
  struct Lot {
    double size;
    int due;
    bool operator==(const Lot&) const = default;
  };
  std::vector<Lot> lots() const {
    std::vector<Lot> out;
    for (int i = 0; i < g.frp2.n; ++i) out.push_back({g.frp2[i].size, g.frp2[i].due});
    return out;
  }

  // Quantity linked from an FRP1 into its lots.
  double linked(int ifrp1) const {
    double sum = 0;
    for (int l = g.frp1[ifrp1].lsz; l >= 0; l = g.lsz[l].cnext) sum += g.lsz[l].size;
    return sum;
  }
  // Quantity linked into a lot.
  double linked_into(int ifrp2) const {
    double sum = 0;
    for (int l = g.frp2[ifrp2].lsz; l >= 0; l = g.lsz[l].pnext) sum += g.lsz[l].size;
    return sum;
  }
};

inline void PrintTo(const SupplyWorld::Lot& l, std::ostream* os) {
  *os << "{" << l.size << " @" << l.due << "}";
}
