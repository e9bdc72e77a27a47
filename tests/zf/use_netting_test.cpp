// Netting at a use shop: stock and scheduled moves under both allocation
// types, receiving lead times, expiry, exact cover and tiny remainders, moves
// that are late or expired for one requirement and serve a later one, and
// the use-up rule.
#include <gtest/gtest.h>

#include "use_world.h"
#include "zf/zfnodes.h"

namespace {

struct Stock {
  double qty;
  int expiry;
};
struct Move {
  double qty;
  int iday;
  int expiry = -1;  // -1: the horizon's end
  int rcvlt = 0;    // receiving lead time of its supply master (0: no master)
};
struct Need {
  double gross;
  int due;
  int useday = -1;  // -1: the due day
};
struct Got {
  double net;
  double from_stock;
  double from_moves;
};
struct NetCase {
  const char* name;
  int type;
  std::vector<Stock> stock = {};
  std::vector<Move> moves = {};
  std::vector<Need> needs;
  std::vector<Got> want;
  bool useup = false;  // B is the old item of a use-up bill at every shop
};

const std::vector<NetCase>& net_cases() {
  static const std::vector<NetCase> cases = {
      {.name = "type 1: stock serves the requirements in day order",
       .type = 1,
       .stock = {{10, 100}},
       .needs = {{4, 5}, {8, 9}},
       .want = {{0, 4, 0}, {2, 6, 0}}},
      {.name = "type 1: a move after the stock",
       .type = 1,
       .stock = {{2, 100}},
       .moves = {{5, 3}},
       .needs = {{8, 6}},
       .want = {{1, 2, 5}}},
      {.name = "type 2: the latest move received by the day first, then stock",
       .type = 2,
       .stock = {{1, 100}},
       .moves = {{5, 2}, {5, 6}},
       .needs = {{7, 7}, {4, 8}},
       .want = {{0, 0, 7}, {0, 1, 3}}},
      {.name = "type 2: a move received after the day is not taken",
       .type = 2,
       .moves = {{5, 8}},
       .needs = {{3, 7}, {3, 9}},
       .want = {{3, 0, 0}, {0, 0, 3}}},
      {.name = "type 2: used-up moves are passed on the way back",
       .type = 2,
       .moves = {{2, 1}, {2, 2}, {2, 3}},
       .needs = {{3, 3}, {3, 3}},
       .want = {{0, 0, 3}, {0, 0, 3}}},
      {.name = "the receiving lead time of the period holding the day",
       .type = 2,
       .moves = {{5, 5, -1, 3}},
       .needs = {{5, 6}, {5, 8}},
       .want = {{5, 0, 0}, {0, 0, 5}}},
      {.name = "type 1: the receiving lead time too",
       .type = 1,
       .moves = {{5, 5, -1, 3}},
       .needs = {{5, 6}, {5, 8}},
       .want = {{5, 0, 0}, {0, 0, 5}}},
      {.name = "stock that expires before the day of use is not taken",
       .type = 1,
       .stock = {{5, 7}, {5, 100}},
       .needs = {{3, 5, 6}, {4, 6, 9}},
       .want = {{0, 3, 0}, {0, 4, 0}}},
      {.name = "type 1: a move late for one requirement serves the next",
       .type = 1,
       .moves = {{5, 8}},
       .needs = {{3, 6}, {4, 10}},
       .want = {{3, 0, 0}, {0, 0, 4}}},
      {.name = "type 1: a move expired for one requirement serves the next",
       .type = 1,
       .moves = {{5, 4, 10}},
       .needs = {{3, 6, 12}, {4, 8}},
       .want = {{3, 0, 0}, {0, 0, 4}}},
      {.name = "type 1: a requirement the moves cannot cover leaves them to the next",
       .type = 1,
       .moves = {{2, 3}, {6, 7}},
       .needs = {{5, 4}, {5, 9}},
       .want = {{3, 0, 2}, {0, 0, 5}}},
      {.name = "exact cover leaves nothing",
       .type = 1,
       .stock = {{6, 100}},
       .needs = {{6, 5}},
       .want = {{0, 6, 0}}},
      {.name = "a remainder of 0.00005 counts as nothing",
       .type = 1,
       .stock = {{5.99995, 100}},
       .needs = {{6, 5}},
       .want = {{0, 5.99995, 0}}},
      {.name = "the old item of a use-up bill: what is left is use-up",
       .type = 1,
       .stock = {{2, 100}},
       .needs = {{5, 5}},
       .want = {{0, 2, 0}},
       .useup = true},
  };
  return cases;
}

TEST_F(UseWorld, NettingCases) {
  Ubm u;
  u.shm = -1;
  u.olditm = kB;
  u.newitm = kA;
  const int iubm = g.ubm.push_back(u);
  for (const NetCase& c : net_cases()) {
    SCOPED_TRACE(c.name);
    g.trp1.n = g.onh.n = g.fto.n = g.zhi.n = g.dlm.n = g.dlm2.n = 0;
    Tsh& t = g.tsh[itsh];
    t.trp1 = t.trp1t = t.toponh = t.topfto = t.lastfto = t.topdlm = -1;
    if (g.frp2.n > 0) g.frp2[0].ctrp1 = -1;  // the parent plan of the requirements
    g.itm[kB].topnewubm = c.useup ? iubm : -1;
    g.sys.eattype = c.type;
    for (const Stock& s : c.stock) add_stock(s.qty, s.expiry);
    for (const Move& m : c.moves) {
      const int dlm = m.rcvlt > 0 ? add_master(ifsh, m.rcvlt) : -1;
      add_move(m.qty, m.iday, m.expiry, dlm);
    }
    std::vector<int> reqs;
    for (const Need& n : c.needs) reqs.push_back(add_req(n.gross, n.due, n.useday));
    const int chk = zvrn_chkcount();
    ASSERT_EQ(zfSMUNEA1(g, 5, kF, kB, -1), 0);
    EXPECT_EQ(zvrn_chkcount(), chk);
    ASSERT_EQ(reqs.size(), c.want.size());
    for (size_t i = 0; i < reqs.size(); ++i) {
      SCOPED_TRACE(i);
      const Trp1& r = g.trp1[reqs[i]];
      EXPECT_NEAR(r.net, c.want[i].net, 1e-9);
      EXPECT_NEAR(taken(reqs[i], kZhiOnhUse), c.want[i].from_stock, 1e-9);
      EXPECT_NEAR(taken(reqs[i], kZhiFto), c.want[i].from_moves, 1e-9);
      const double left = c.needs[i].gross - c.want[i].from_stock - c.want[i].from_moves;
      EXPECT_NEAR(r.useup, c.useup ? left : 0, 1e-9);
    }
  }
}

// A move's day of use rises to that of the requirements it serves, and a
// second run of the step starts again from the input quantities.
TEST_F(UseWorld, NettingRaisesTheMovesDayOfUseAndStartsAfresh) {
  g.sys.eattype = 1;
  const int m = add_move(10, 3);
  const int r = add_req(4, 6, 9);
  ASSERT_EQ(zfSMUNEA1(g, 5, kF, kB, -1), 0);
  EXPECT_EQ(g.fto[m].useday, 9);
  EXPECT_DOUBLE_EQ(g.fto[m].rest, 6);
  ASSERT_EQ(zfSWUNEA1(g, 34, kF, kB, -1), 0);
  EXPECT_DOUBLE_EQ(g.fto[m].rest, 6);
  EXPECT_DOUBLE_EQ(g.trp1[r].net, 0);
}

}  // namespace
