// Pegging: work links and their merge, the use-by step, the removal of
// intermediate records, the list order of pegs, use-up requirements, links
// left without supply, and the item order failing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "use_world.h"
#include "zf/zfpegging1.h"

namespace {

struct PegWorld : UseWorld {
  S& s = zmrp_s();

  void SetUp() override {
    UseWorld::SetUp();
    zfPEGGING01_reset(g);
  }
  void TearDown() override { zfPEGGING01_reset(g); }

  // Records of the plan tables, only to be named by the links.
  void records(int kind, int n) {
    for (int i = 0; i < n; ++i) {
      switch (kind) {
        case kKindDrp2:
          g.drp2.push_back(Drp2{});
          break;
        case kKindFrp2:
          g.frp2.push_back(Frp2{});
          break;
        case kKindOnh:
          g.onh.push_back(Onh{});
          break;
        case kKindTrp1:
          g.trp1.push_back(Trp1{});
          break;
        case kKindTrp2:
          g.trp2.push_back(Trp2{});
          break;
        case kKindDrp1:
          g.drp1.push_back(Drp1{});
          break;
        case kKindFrp1:
          g.frp1.push_back(Frp1{});
          break;
      }
    }
  }
  struct Link {
    int pkind, pidx;
    double pqty;
    int ckind, cidx;
    double cqty;
    bool operator==(const Link& o) const {
      return pkind == o.pkind && pidx == o.pidx && ckind == o.ckind && cidx == o.cidx &&
             std::fabs(pqty - o.pqty) < 1e-9 && std::fabs(cqty - o.cqty) < 1e-9;
    }
  };
  std::vector<Link> live() const {
    std::vector<Link> out;
    for (int k = 0; k < s.wpeg.n; ++k) {
      const Wpeg& w = s.wpeg[k];
      if (w.state == 0) out.push_back({w.pkind, w.pidx, w.pqty, w.ckind, w.cidx, w.cqty});
    }
    return out;
  }
  std::vector<Link> pegs() const {
    std::vector<Link> out;
    for (int k = 0; k < s.peg.n; ++k) {
      const Peg& p = s.peg[k];
      out.push_back({p.pkind, p.pidx, p.pqty, p.ckind, p.cidx, p.cqty});
    }
    return out;
  }
  int link(int pkind, int pidx, double pqty, int ckind, int cidx, double cqty) {
    return zfPEGGING01_link(g, pidx, pkind, pqty, ckind, cidx, cqty);
  }
  std::string errors() { return read_file("ZMRPERR.TXT"); }
};

void PrintTo(const PegWorld::Link& l, std::ostream* os) {
  *os << l.pkind << "[" << l.pidx << "](" << l.pqty << ")->" << l.ckind << "[" << l.cidx << "]("
      << l.cqty << ")";
}

TEST_F(PegWorld, RepeatedPairMergesIntoOneLink) {
  records(kKindFrp2, 1);
  records(kKindOnh, 2);
  EXPECT_EQ(link(kKindFrp2, 0, 2, kKindOnh, 0, 4), 0);
  EXPECT_EQ(link(kKindFrp2, 0, 1, kKindOnh, 1, 2), 1);
  EXPECT_EQ(link(kKindFrp2, 0, 3, kKindOnh, 0, 6), 0);  // the same pair again
  EXPECT_EQ(live(), (std::vector<Link>{{kKindFrp2, 0, 5, kKindOnh, 0, 10},
                                       {kKindFrp2, 0, 1, kKindOnh, 1, 2}}));
  const Wpegnode& plan = s.wpegnode[g.frp2[0].pegnode];
  EXPECT_EQ(plan.nchild, 2);
  EXPECT_EQ(plan.day, g.endtd);
  EXPECT_EQ(s.wpegnode[g.onh[0].pegnode].nchild, 0);
  EXPECT_EQ(s.wpegnode[g.onh[0].pegnode].topchi, 0);
  // Kinds outside the codes and indexes outside the tables make no link.
  EXPECT_LT(link(12, 0, 1, kKindOnh, 0, 1), 0);
  EXPECT_LT(link(kKindFrp2, 5, 1, kKindOnh, 0, 1), 0);
  EXPECT_EQ(s.wpeg.n, 2);
}

// The pegs of one record: the first stays first, each later one goes right
// after it (first, newest, ..., second).
TEST_F(PegWorld, ListOrderOfThreePegsOfOneParent) {
  records(kKindFrp2, 1);
  records(kKindOnh, 3);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(zfPEGGING01_add(0, kKindFrp2, g, 1, kKindOnh, c, 1), c);
  EXPECT_EQ(g.frp2[0].pegpar, 0);
  EXPECT_EQ(s.peg[0].nextko, 2);
  EXPECT_EQ(s.peg[2].nextko, 1);
  EXPECT_EQ(s.peg[1].nextko, -1);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(s.peg[k].topko, 0);
    EXPECT_EQ(s.peg[k].topoya, k);  // each stock record has this one peg
    EXPECT_EQ(s.peg[k].nextoya, -1);
    EXPECT_EQ(g.onh[k].pegchi, k);
  }
  // An intermediate kind is no peg.
  EXPECT_EQ(zfPEGGING01_add(0, kKindTrp1, g, 1, kKindOnh, 0, 1), -1);
  EXPECT_NE(errors().find("zfpegging1 0180"), std::string::npos);
  EXPECT_EQ(s.peg.n, 3);
}

// A parent plan of 5 needing 10 (two a piece): 4 from stock, 6 moved in. The
// requirement, its lot, the move requirement go; the plan is pegged to the
// stock with 2 and 4 and to the move with 3 and 6.
TEST_F(PegWorld, RemovalOfAChainWithProportionalQuantities) {
  records(kKindFrp2, 1);
  records(kKindOnh, 1);
  records(kKindTrp1, 1);
  records(kKindTrp2, 1);
  records(kKindDrp1, 1);
  records(kKindDrp2, 1);
  link(kKindFrp2, 0, 5, kKindTrp1, 0, 10);
  link(kKindTrp1, 0, 4, kKindOnh, 0, 4);
  link(kKindTrp1, 0, 6, kKindTrp2, 0, 6);
  link(kKindTrp2, 0, 6, kKindDrp1, 0, 6);
  link(kKindDrp1, 0, 6, kKindDrp2, 0, 6);
  ASSERT_EQ(zfPEGGING01_proc2(0, kB, g, s.wpeg.n), 0);
  EXPECT_EQ(live(), (std::vector<Link>{{kKindFrp2, 0, 2, kKindOnh, 0, 4},
                                       {kKindFrp2, 0, 3, kKindDrp2, 0, 6}}));
}

// A link that carries nothing of its intermediate record (a share of 0)
// scales its parent to 0, never to a NaN.
TEST_F(PegWorld, ZeroShareGivesAZeroParentQuantity) {
  records(kKindFrp2, 1);
  records(kKindOnh, 1);
  records(kKindTrp1, 1);
  link(kKindFrp2, 0, 5, kKindTrp1, 0, 0);
  link(kKindTrp1, 0, 3, kKindOnh, 0, 3);
  ASSERT_EQ(zfPEGGING01_proc2(0, kB, g, s.wpeg.n), 0);
  EXPECT_EQ(live(), (std::vector<Link>{{kKindFrp2, 0, 0, kKindOnh, 0, 3}}));
}

// Use-by days come up from what lies below: stock's expiry, a move's day of
// use, a plan's due day plus shelf life; they are written into moves, plans,
// open orders and forecasts.
TEST_F(PegWorld, UseByDaysFromBelow) {
  g.itm[kA].shelf = 20;
  Frp2 buf;
  const int parent =
      zfAddFrp2(g, buf, lot, ifsh, 5, jan(20), jan(17), -1, jan(20), 0, jan(17), 0, -1, jan(20));
  const int made =
      zfAddFrp2(g, buf, lot, ifsh, 4, jan(15), jan(14), -1, jan(15), 0, jan(14), 0, -1, jan(15));
  const int stock = add_stock(4, jan(30));
  const int expiring = add_stock(2, jan(25));
  Drp2 d;
  d.useday = jan(18);
  const int leaf_move = g.drp2.push_back(d);
  const int move = g.drp2.push_back(d);
  records(kKindFrp1, 1);
  Opo o;
  const int open = g.opo.push_back(o);
  Pln p;
  const int forecast = g.pln.push_back(p);
  link(kKindFrp2, parent, 2, kKindOnh, stock, 4);
  link(kKindFrp2, parent, 1, kKindDrp2, leaf_move, 2);
  link(kKindOpo, open, 4, kKindFrp2, made, 4);
  link(kKindPln, forecast, 2, kKindOnh, expiring, 2);
  link(kKindDrp2, move, 2, kKindFrp1, 0, 2);
  link(kKindFrp1, 0, 2, kKindOnh, expiring, 2);
  EXPECT_GE(zfPEGGING01_limit(g, kB), 0);
  EXPECT_EQ(g.drp2[leaf_move].pegday, jan(18));  // its day of use
  EXPECT_EQ(g.frp2[made].pegday, jan(15) + 20);  // due day plus shelf life
  EXPECT_EQ(g.opo[open].expiry, jan(15) + 20);   // what it makes
  EXPECT_EQ(g.pln[forecast].expiry, jan(25));    // the stock it took
  EXPECT_EQ(g.drp2[move].pegday, jan(25));       // through the supplier's requirement
  // A parent item's plan takes its own shelf life once all its children are
  // in, within the horizon.
  EXPECT_EQ(g.frp2[parent].pegday, std::min(jan(20) + 20, g.endtd));
  EXPECT_EQ(errors(), "");
}

// A shelf life that would run past the horizon stops at its end.
TEST_F(PegWorld, UseByDayStopsAtTheHorizon) {
  g.itm[kA].shelf = INT32_MAX;
  const int plan = add_plan(4, jan(14), jan(15));
  Opo o;
  const int open = g.opo.push_back(o);
  link(kKindOpo, open, 4, kKindFrp2, plan, 4);
  EXPECT_GE(zfPEGGING01_limit(g, kA), 0);
  EXPECT_EQ(g.frp2[plan].pegday, g.endtd);
}

// The new item of a use-up bill pegs to the plan above the old item, with the
// share of the old requirement it carries (through two bills: 7 of 10, then
// 4 of 7); the old requirement used up entirely leaves nothing to report.
TEST_F(PegWorld, UseUpRequirementsPegToThePlanAboveTheOldItem) {
  auto item = [&](const char* code) {
    Itm i;
    i.code = code;
    i.shelf = g.endtd;
    const int k = g.itm.push_back(i);
    return std::pair{k, add_tsh(k, kF)};
  };
  const auto [mid, mid_tsh] = item("M");
  const auto [last, last_tsh] = item("N");
  const int plan = add_plan(5, jan(14), jan(15));
  Trp1 buf;
  const int old_req = zfAddTrp1(g, buf, lot, itsh, 10, jan(14), ibom, -1, plan, -1, jan(14));
  g.trp1[old_req].useup = 7;
  g.trp1[old_req].net = 7;
  const int mid_req = zfAddTrp1(g, buf, lot, mid_tsh, 7, jan(14), -1, 0, -1, old_req, jan(14));
  g.trp1[mid_req].useup = 4;
  const int stock = add_stock(3, jan(30));
  zfAddZhi(g, kZhiOnhUse, kZhiTrp1, stock, mid_req, 3);
  const int last_req = zfAddTrp1(g, buf, lot, last_tsh, 4, jan(14), -1, 0, -1, mid_req, jan(14));

  ASSERT_EQ(zfPEGGING01_proc1(g, last), 0);
  EXPECT_EQ(live(), (std::vector<Link>{{kKindFrp2, plan, 2, kKindTrp1, last_req, 4}}));
  ASSERT_EQ(zfPEGGING01_proc(mid, g), 0);
  // M's requirement of 7: 3 from stock (5 x 0.7 x 3/7 = 1.5 of the plan), 4
  // used up by N.
  EXPECT_EQ(pegs(), (std::vector<Link>{{kKindFrp2, plan, 1.5, kKindOnh, stock, 3}}));
  // B's requirement, used up entirely, has nothing below it.
  g.trp1[old_req].useup = 10;
  ASSERT_EQ(zfPEGGING01_proc(kB, g), 0);
  EXPECT_EQ(s.peg.n, 1);
  EXPECT_EQ(errors(), "");
}

// A requirement that no supply master takes (its TRP2 has no DRP1): reported
// once for the item and dropped; the stock it took is still pegged.
TEST_F(PegWorld, RequirementWithoutMoveIsReportedAndTheRestPegged) {
  const int req = add_req(10, jan(14));
  const int stock = add_stock(4, jan(30));
  zfAddZhi(g, kZhiOnhUse, kZhiTrp1, stock, req, 4);
  Trp2 t;
  const int lot2 = zfAddTrp2(g, t, lot, itsh, 6, jan(14), jan(14));
  zfAddLsz(g, kLszTrp, req, lot2, 6);
  ASSERT_EQ(zfPEGGING01_proc(kB, g), 0);
  EXPECT_EQ(pegs(), (std::vector<Link>{{kKindFrp2, 0, 4, kKindOnh, stock, 4}}));
  const std::string err = errors();
  EXPECT_NE(err.find("zfpegging1 0220 (B) (FRP2[0]->TRP2[0]) (1)"), std::string::npos) << err;
}

TEST_F(PegWorld, ItemsThatCannotBeOrderedArePeggedNot) {
  // A -> B -> A, both rows on their parents' child chains.
  add_tsh(kA, kF);
  const int back = add_bom(-1, kB, kA, 1);
  g.itm[kA].topkobom = ibom;
  g.itm[kB].topkobom = back;
  add_req(10, jan(14));
  EXPECT_EQ(zfPEGGING01(g), -2);
  EXPECT_EQ(s.peg.n, 0);
  EXPECT_NE(errors().find("zfpegging1 0010 (-2)"), std::string::npos);
}

}  // namespace
