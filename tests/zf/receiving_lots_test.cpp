// Receiving lot grouping: the move requirements (DRP1) of a supply master
// into planned moves (DRP2) by its receiving rule, on the supplying shop's
// working days.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "use_world.h"
#include "zf/zfnodes.h"

namespace {

struct Move {
  double size;
  int iday;
  bool operator==(const Move& o) const {
    return iday == o.iday && size - o.size < 1e-9 && o.size - size < 1e-9;
  }
};
void PrintTo(const Move& m, std::ostream* os) { *os << "{" << m.size << " @" << m.iday << "}"; }

struct RecvRule {
  int8_t base = 0, base_day = 0, tehai = 0;
  double u = 0, m = 0, M = 0;
};
struct RecvCase {
  const char* name;
  bool rule = true;
  RecvRule r = {};
  std::vector<Move> drp1;  // size and receipt day
  std::vector<Move> want;
  std::string report = {};  // the coded line expected in the error file, if any
};

const std::vector<RecvCase>& recv_cases() {
  static const std::vector<RecvCase> cases = {
      {.name = "no rule: one move per requirement in chain order, a Saturday receipt on Friday",
       .rule = false,
       .drp1 = {{4, jan(14)}, {3, jan(11)}},
       .want = {{3, jan(10)}, {4, jan(14)}}},
      {.name = "a weekly window from Monday, received on its first working day",
       .r = {.base = 3, .base_day = 2},
       .drp1 = {{4, jan(14)}, {3, jan(16)}, {5, jan(21)}},
       .want = {{7, jan(13)}, {5, jan(20)}}},
      {.name = "a weekly window arranged on its first requirement's day",
       .r = {.base = 3, .base_day = 2, .tehai = 1},
       .drp1 = {{4, jan(14)}, {3, jan(16)}},
       .want = {{7, jan(14)}}},
      {.name = "minimum: the last lot rounded up to it",
       .r = {.m = 30},
       .drp1 = {{10, jan(14)}, {5, jan(15)}},
       .want = {{30, jan(14)}}},
      {.name = "unit: the lot's target fixed on the next requirement",
       .r = {.u = 10},
       .drp1 = {{12, jan(14)}, {7, jan(15)}, {3, jan(16)}},
       .want = {{20, jan(14)}, {10, jan(16)}}},
      {.name = "maximum: a month's requirements split at it",
       .r = {.base = 1, .base_day = 1, .M = 100},
       .drp1 = {{60, feb(10)}, {60, feb(17)}, {60, feb(24)}},
       .want = {{100, feb(3)}, {80, feb(3)}}},
      {.name = "before the base day every requirement is its own move",
       .r = {.base = 3, .base_day = 2},
       .drp1 = {{4, jan(2)}, {3, jan(3)}, {5, jan(14)}},
       .want = {{4, jan(2)}, {3, jan(3)}, {5, jan(13)}}},
      {.name = "a requirement without receipt day makes no move",
       .r = {.base = 3, .base_day = 2},
       .drp1 = {{4, -1}, {3, jan(14)}},
       .want = {{3, jan(13)}}},
      // Absurd quantities and maxima: the pass ends in bounded moves.
      {.name = "no maximum: 1e36 stays one move with the week's other requirement",
       .r = {.base = 3, .base_day = 2},
       .drp1 = {{1e36, jan(14)}, {3, jan(16)}},
       .want = {{1e36, jan(13)}}},
      {.name = "a maximum of 0.000001 is none",
       .r = {.base = 3, .base_day = 2, .M = 0.000001},
       .drp1 = {{1000, jan(14)}, {3, jan(16)}},
       .want = {{1003, jan(13)}}},
      {.name = "a maximum of -1 is none",
       .r = {.base = 3, .base_day = 2, .M = -1},
       .drp1 = {{1000, jan(14)}, {3, jan(16)}},
       .want = {{1003, jan(13)}}},
      {.name = "too many lots: one move of its own, reported; the week's lot goes on",
       .r = {.base = 3, .base_day = 2, .M = 1000},
       .drp1 = {{600, jan(14)}, {1234567890123456789.0, jan(15)}, {600, jan(16)}},
       .want = {{1000, jan(13)}, {1234567890123456789.0, jan(15)}, {200, jan(13)}},
       .report = "zfsmsloa1 0010 (B) (F) (V) (20250115) (1.23457e+18)\r\n"},
  };
  return cases;
}

struct RecvWorld : UseWorld {
  int kV = -1, vfsh = -1, idlm = -1;

  void SetUp() override {
    UseWorld::SetUp();
    kV = add_shop("V", 3, 1);
    vfsh = add_fsh(kB, kV);
    add_fsh2(vfsh, 0, g.endtd);
    idlm = add_master(vfsh);
    g.fsh[vfsh].topdlm = idlm;
  }
  void rule(const RecvRule& r) {
    Dls d;
    d.dlm = idlm;
    const int idls = g.dls.push_back(d);
    g.dlm[idlm].dls = idls;
    LotRule lr;
    lr.head = idls;
    lr.bgn = 0;
    lr.end = g.endtd;
    lr.base_typ = r.base;
    lr.base_day = r.base_day;
    lr.tehai_typ = r.tehai;
    lr.lotsize = r.u;
    lr.lotmin = r.m;
    lr.lotmax = r.M;
    lr.day_clm = 1;
    g.dls[idls].topdls2 = g.dls2.push_back(lr);
  }
  int drp1(double size, int iday) {
    Trp2 t;
    const int parent = zfAddTrp2(g, t, lot, itsh, size, iday < 0 ? jan(20) : iday, jan(25));
    Drp1 buf;
    const int x = zfAddDrp1(g, buf, lot, idlm, size, iday < 0 ? jan(20) : iday, parent, jan(25));
    g.drp1[x].iday = iday;
    return x;
  }
  std::vector<Move> moves() const {
    std::vector<Move> out;
    for (int i = 0; i < g.drp2.n; ++i) out.push_back({g.drp2[i].size, g.drp2[i].iday});
    return out;
  }
};

TEST(ReceivingLots, Cases) {
  for (const RecvCase& c : recv_cases()) {
    SCOPED_TRACE(c.name);
    struct World : RecvWorld {
      void TestBody() override {}
    } w;
    w.SetUp();
    if (c.rule) w.rule(c.r);
    std::vector<int> reqs;
    for (const Move& m : c.drp1) reqs.push_back(w.drp1(m.size, m.iday));
    ASSERT_EQ(zfSMSLOA1(w.g, 40, w.kV, w.kB, -1), 0);
    EXPECT_EQ(w.moves(), c.want);
    const std::string errors = read_file(kErrName);
    if (c.report.empty()) {
      EXPECT_EQ(errors, "");
    } else {
      EXPECT_EQ(errors.compare(0, c.report.size(), c.report), 0) << errors;
      // The coded line and the message for the user, nothing else.
      EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
    }
    for (int i = 0; i < w.g.drp2.n; ++i) {
      const Drp2& d = w.g.drp2[i];
      EXPECT_EQ(d.oday, -1);
      EXPECT_EQ(d.dlm, w.idlm);
      EXPECT_EQ(d.useday, std::max(d.iday, jan(25)));  // raised to the requirements'
    }
    // Every requirement with a receipt day is carried whole, by links of kind 2.
    for (size_t k = 0; k < reqs.size(); ++k) {
      double carried = 0;
      for (int l = w.g.drp1[reqs[k]].lsz; l >= 0; l = w.g.lsz[l].cnext) {
        EXPECT_EQ(w.g.lsz[l].kind, kLszDrp);
        carried += w.g.lsz[l].size;
      }
      EXPECT_NEAR(carried, c.drp1[k].iday < 0 ? 0 : c.drp1[k].size, 1e-9) << k;
    }
  }
}

// The warehouse twin groups as the factory's does; a phantom item at the
// supplying shop is received lot for lot.
TEST_F(RecvWorld, PhantomAndWarehouse) {
  rule({.base = 3, .base_day = 2});
  drp1(4, jan(14));
  drp1(3, jan(16));
  g.fsh2[g.fsh[vfsh].topfsh2].fant = 1;
  ASSERT_EQ(zfSWSLOA1(g, 20, kV, kB, -1), 0);
  EXPECT_EQ(moves(), (std::vector<Move>{{3, jan(16)}, {4, jan(14)}}));  // chain order
}

}  // namespace
