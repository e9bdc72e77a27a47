// Supply-shop gross and net steps: FRP1 from orders, moves, planned moves and
// forecasts, FRP2 from open orders, and the netting against forecasts, stock
// and open orders.
#include <gtest/gtest.h>

#include <vector>

#include "planworld.h"
#include "testutil.h"
#include "ze/zf1sub.h"
#include "ze/zmrpvrn.h"
#include "zf/zfnodes.h"

namespace {

// Each test gets a fresh world with item A, shops F and U, and a single item-shop row, A at F. U
// has no such row for A, so it can serve as the destination of moves and as the node that finds
// nothing to plan.
class SupplySteps : public ::testing::Test {
 protected:
  SupplySteps() {
    zvrn_openlog(kLogName);
    a = w.item("A");
    f = w.shop("F");
    u = w.shop("U");
    fa = w.fsh(a, f);
  }
  std::string log() const { return read_file(dir.path() / "ZMRPDBG.TXT"); }
  // An FRP1 of the row standing for an order of its own.
  int frp1(int due, int useday, double gross) {
    Frp1 buf{};
    int lot = w.odm(kOdmRod);
    // The new order number goes in both as lot and as source lot, and -1 says that no planned move
    // stands behind the requirement. Net starts equal to gross, so the whole quantity is open to
    // netting.
    return zfAddFrp1(w.g, buf, lot, fa, gross, due, -1, lot, useday);
  }
  int drp2(int d, double size, int iday, int oday, bool stop) {
    Drp2 r{};
    r.lot = w.odm(kOdmRod);
    r.dlm = d;
    r.size = size;
    r.iday = iday;
    r.oday = oday;
    r.useday = iday;
    r.stop = stop ? 1 : 0;
    // The row goes to the head of the chain, so the move added last is met first. The old head has
    // to be read before idrp2 is overwritten, or the rows already chained would be lost.
    r.inext = w.g.dlm[d].idrp2;
    int i = w.g.drp2.push_back(r);
    w.g.dlm[d].idrp2 = i;
    return i;
  }

  TempDir dir;
  PlanWorld w;
  int a = -1, f = -1, u = -1, fa = -1;
};

}  // namespace

TEST_F(SupplySteps, CustomerOrdersBecomeRequirementsDueOnTheirDueDay) {
  int r0 = w.rod(fa, 7, 20);
  int r1 = w.rod(fa, 3, 15);
  ASSERT_EQ(zfSMSGMA1(w.g, 46, f, a, -1), 0);
  ASSERT_EQ(w.g.frp1.n, 2);
  // Each order is followed through its own link, so the check does not depend on which order the
  // node handles first. Due day and day of use coincide for a customer order: both are 20 for r0
  // and 15 for r1.
  for (int r : {r0, r1}) {
    SCOPED_TRACE(r);
    const Rod& rod = w.g.rod[r];
    ASSERT_GE(rod.frp1, 0);
    const Frp1& req = w.g.frp1[rod.frp1];
    EXPECT_EQ(req.fsh, fa);
    EXPECT_EQ(req.lot, rod.odm);
    EXPECT_EQ(req.srclot, rod.odm);
    EXPECT_EQ(req.pdrp2, -1);
    EXPECT_DOUBLE_EQ(req.gross, rod.inzu);
    EXPECT_DOUBLE_EQ(req.net, rod.inzu);
    EXPECT_EQ(req.due, rod.due);
    EXPECT_EQ(req.useday, rod.due);
  }
}

TEST_F(SupplySteps, WarehouseTwinMakesTheSameRequirements) {
  int s = w.shop("S", 2);
  int fs = w.fsh(a, s);
  w.rod(fs, 4, 30);
  ASSERT_EQ(zfSWSGMA1(w.g, 25, s, a, -1), 0);
  ASSERT_EQ(w.g.frp1.n, 1);
  EXPECT_EQ(w.g.frp1[0].fsh, fs);
  EXPECT_EQ(w.g.frp1[0].due, 30);
}

TEST_F(SupplySteps, ScheduledMoveWithoutIssueDayMakesNoRequirement) {
  int t = w.tsh(a, u);
  int d = w.dlm(fa, t);
  // The move of 5 has issue day -1 and keeps its link at -1. The move of 6 is issued on day 8 and
  // received on day 12, so F must have the goods by 8 although they are used on 12.
  int shipped = w.fto(d, 5, -1, 12);
  int open = w.fto(d, 6, 8, 12);
  ASSERT_EQ(zfSMSGOA1(w.g, 44, f, a, -1), 0);
  ASSERT_EQ(w.g.frp1.n, 1);
  EXPECT_EQ(w.g.fto[shipped].frp1, -1);
  ASSERT_EQ(w.g.fto[open].frp1, 0);
  EXPECT_EQ(w.g.frp1[0].due, 8);
  EXPECT_EQ(w.g.frp1[0].useday, 12);
  EXPECT_DOUBLE_EQ(w.g.frp1[0].gross, 6);
  EXPECT_EQ(w.g.frp1[0].srclot, w.g.fto[open].odm);
}

TEST_F(SupplySteps, StoppedPlannedMoveMakesNoRequirement) {
  int t = w.tsh(a, u);
  int d = w.dlm(fa, t);
  int stopped = drp2(d, 5, 20, 18, true);
  int moving = drp2(d, 9, 22, 19, false);
  ASSERT_EQ(zfSMSGRA1(w.g, 43, f, a, -1), 0);
  ASSERT_EQ(w.g.frp1.n, 1);
  EXPECT_EQ(w.g.drp2[stopped].cfrp1, -1);
  ASSERT_EQ(w.g.drp2[moving].cfrp1, 0);
  // The requirement is due on the issue day, 19, and used on the receipt day, 22. It points back
  // to the planned move through pdrp2, and srclot stays -1 because no order is its direct source.
  const Frp1& req = w.g.frp1[0];
  EXPECT_EQ(req.pdrp2, moving);
  EXPECT_EQ(req.srclot, -1);
  EXPECT_EQ(req.lot, w.g.drp2[moving].lot);
  EXPECT_EQ(req.due, 19);
  EXPECT_EQ(req.useday, 22);
  EXPECT_DOUBLE_EQ(req.gross, 9);
}

TEST_F(SupplySteps, ForecastRequirementTakesTheFullQuantityAndTheRaisedDayOfUse) {
  int p = w.pln(fa, 10, 20, 60);
  // This requirement takes 4 of the forecast's 10 and is used on day 40, which raises the
  // forecast's day of use to 40. Netting has to run before the forecast requirement is made, since
  // that row copies the raised day. Row 0 is taken by this requirement, so the new one is row 1.
  frp1(25, 40, 4);
  ASSERT_EQ(zfSMSNMA1(w.g, 47, f, a, -1), 0);
  EXPECT_EQ(w.g.pln[p].useday, 40);
  ASSERT_EQ(zfSMSGPA1(w.g, 48, f, a, -1), 0);
  ASSERT_EQ(w.g.frp1.n, 2);
  ASSERT_EQ(w.g.pln[p].frp1, 1);
  EXPECT_DOUBLE_EQ(w.g.frp1[1].gross, 10);  // whatever the netting consumed
  EXPECT_EQ(w.g.frp1[1].due, 20);
  EXPECT_EQ(w.g.frp1[1].useday, 40);
}

TEST_F(SupplySteps, OpenOrdersBecomePlansOfTheirOwn) {
  int o = w.opo(fa, 12, 30, 80);
  // These three values differ from each other and from the finish day, so a mix-up between the
  // copied fields would show.
  w.g.opo[o].fwdday = 25;
  w.g.opo[o].ftime = 600;
  w.g.opo[o].stime = 480;
  ASSERT_EQ(zfSMSLAA1(w.g, 52, f, a, -1), 0);
  ASSERT_EQ(w.g.frp2.n, 1);
  ASSERT_EQ(w.g.opo[o].frp2, 0);
  const Frp2& plan = w.g.frp2[0];
  EXPECT_EQ(plan.lot, w.g.opo[o].odm);
  EXPECT_EQ(plan.olot, w.g.opo[o].odm);
  EXPECT_DOUBLE_EQ(plan.size, 12);
  EXPECT_EQ(plan.due, 30);
  EXPECT_EQ(plan.fday, 30);
  EXPECT_EQ(plan.relday, 29);
  EXPECT_EQ(plan.sday, 29);
  EXPECT_EQ(plan.fwdday, 25);
  EXPECT_EQ(plan.ftime, 600);
  EXPECT_EQ(plan.stime, 480);
  EXPECT_EQ(plan.useday, 30);
}

TEST_F(SupplySteps, NodeWithoutSupplyShopInfoDoesNothing) {
  int before = zvrn_chkcount();
  EXPECT_EQ(zfSMSGMA1(w.g, 46, u, a, -1), 0);
  EXPECT_EQ(zfSWSNEA1(w.g, 28, u, a, -1), 0);
  EXPECT_EQ(w.g.frp1.n, 0);
  // Each of the two calls adds one to the check count but still returns 0: a missing item-shop row
  // is reported, not treated as an error.
  EXPECT_EQ(zvrn_chkcount(), before + 2);
}

TEST_F(SupplySteps, TraceLinesFollowTheNodeFlag) {
  // Entry 149 switches the trace of node type 49. The table is global, so it is set back to 0
  // right after the call to keep later tests quiet.
  DBGFLAG[149] = 1;
  ASSERT_EQ(zfSMSNEA1(w.g, 49, f, a, -1), 0);
  DBGFLAG[149] = 0;
  std::string text = log();
  EXPECT_NE(text.find("zfSMSNEA1 nodtyp(49) ashm(0) aitm(0) afsh(-1)\r\n"), std::string::npos);
  // The supply-shop node and its warehouse twin share one body, so its trace line carries the
  // zfSWSNEA1 name even when zfSMSNEA1 was called.
  EXPECT_NE(text.find("zfSWSNEA1_proc nodtyp(49) ashm(0) aitm(0) afsh(-1)\r\n"), std::string::npos);
  EXPECT_NE(text.find("zfSMSNEA1 rc(0)\r\n"), std::string::npos);
  EXPECT_EQ(text.find("=========="), std::string::npos);  // listings only above level 8
}

TEST_F(SupplySteps, HighTraceLevelListsTheTablesAroundTheNetting) {
  w.onh(fa, 5, 99);
  frp1(20, 20, 3);
  DBGFLAG[149] = 9;
  ASSERT_EQ(zfSMSNEA1(w.g, 49, f, a, -1), 0);
  DBGFLAG[149] = 0;
  std::string text = log();
  size_t counts = text.find("g.frp1.n(1) g.onh.n(1) g.opo.n(0)\r\n");
  // Each search starts where the previous one matched, which proves the order: counts,
  // requirements, allocations, then requirements again after netting. Once a search fails, the
  // ones after it fail too, because they start at npos.
  size_t before = text.find("frp1_td\t1\r\n", counts);
  size_t sep = text.find("==========\r\nzhi_td\t1\r\n", before);
  size_t after = text.find("==========\r\nfrp1_td\t1\r\n", sep);
  EXPECT_NE(counts, std::string::npos);
  EXPECT_NE(before, std::string::npos);
  EXPECT_NE(sep, std::string::npos);
  EXPECT_NE(after, std::string::npos);
}

// ---------------------------------------------------------------- netting
namespace {

struct Req {
  int due, useday;
  double gross;
  bool netted = false;  // starts with net 0
};
// 'P' forecast (day: due day), 'S' stock (day unused), 'O' open order (day: finish day).
struct Receipt {
  char kind;
  double qty;
  int day, expiry;
};
// One expected allocation row. Receipts are counted per kind, so the first open order is 0 even
// when stock is listed before it; frp1 is the position in reqs, not the row in the table.
struct Alloc {
  int ityp, receipt, frp1;  // receipt: index in its own table
  double size;
};
// nets follows the order of reqs, while allocs follows the order in which the node writes its
// rows. An empty allocs means that no allocation may be made.
struct NetCase {
  const char* name;
  std::vector<Req> reqs;
  std::vector<Receipt> receipts;
  std::vector<double> nets;
  std::vector<Alloc> allocs;
};

// Requirements and forecasts are both walked by due day, and the forecast cursor does not go back.
// In the expired case the first requirement is used on day 20, past expiry 18, so the forecast is
// dropped; the second, used on day 10, could have taken it but still keeps net 5. In the last case
// forecast 1 (due 10) gives 6 and then its remaining 2, and forecast 0 adds 4.
const NetCase kForecastCases[] = {
    {.name = "forecast due after the requirement serves a later one",
     .reqs = {{20, 20, 10}, {30, 30, 10}},
     .receipts = {{'P', 15, 25, 99}},
     .nets = {10, 0},
     .allocs = {{kZhiPln, 0, 1, 10}}},
    {.name = "expired forecast is passed for good",
     .reqs = {{20, 20, 5}, {30, 10, 5}},
     .receipts = {{'P', 10, 15, 18}},
     .nets = {5, 5},
     .allocs = {}},
    {.name = "exact cover leaves net 0",
     .reqs = {{20, 20, 10}},
     .receipts = {{'P', 4, 10, 99}, {'P', 6, 15, 99}},
     .nets = {0},
     .allocs = {{kZhiPln, 0, 0, 4}, {kZhiPln, 1, 0, 6}}},
    {.name = "residue of 0.0001 or less becomes 0",
     .reqs = {{20, 20, 10.00005}},
     .receipts = {{'P', 10, 10, 99}},
     .nets = {0},
     .allocs = {{kZhiPln, 0, 0, 10}}},
    {.name = "requirement already at 0 keeps the cursor",
     .reqs = {{10, 10, 5, true}, {20, 20, 5}},
     .receipts = {{'P', 5, 5, 99}},
     .nets = {0, 0},
     .allocs = {{kZhiPln, 0, 1, 5}}},
    {.name = "forecasts in due-day order, a partial one serves the next",
     .reqs = {{20, 20, 6}, {40, 40, 6}},
     .receipts = {{'P', 8, 30, 99}, {'P', 8, 10, 99}},
     .nets = {0, 0},
     .allocs = {{kZhiPln, 1, 0, 6}, {kZhiPln, 1, 1, 2}, {kZhiPln, 0, 1, 4}}},
};

// Stock is held against the day of use: expiry 20 still serves use on day 20, expiry 19 does not.
// An open order is held against the due day, so finishing on 20 serves a requirement due on 20. In
// the mixed case 10 is covered by 3 expiring on day 30, 4 expiring on day 50, and 3 of the open
// order's 10.
const NetCase kStockCases[] = {
    {.name = "stock expiring on the day of use is allocated",
     .reqs = {{20, 20, 5}},
     .receipts = {{'S', 5, 0, 20}},
     .nets = {0},
     .allocs = {{kZhiOnhSup, 0, 0, 5}}},
    {.name = "stock expiring the day before is not",
     .reqs = {{20, 20, 5}},
     .receipts = {{'S', 5, 0, 19}},
     .nets = {5},
     .allocs = {}},
    {.name = "open order finishing on the due day is allocated",
     .reqs = {{20, 25, 5}},
     .receipts = {{'O', 5, 20, 99}},
     .nets = {0},
     .allocs = {{kZhiOpo, 0, 0, 5}}},
    {.name = "open order finishing a day later serves a later requirement",
     .reqs = {{20, 20, 5}, {30, 30, 5}},
     .receipts = {{'O', 5, 21, 99}},
     .nets = {5, 0},
     .allocs = {{kZhiOpo, 0, 1, 5}}},
    {.name = "stock first, earliest expiry first, then open orders",
     .reqs = {{20, 20, 10}},
     .receipts = {{'S', 4, 0, 50}, {'S', 3, 0, 30}, {'O', 10, 10, 99}},
     .nets = {0},
     .allocs = {{kZhiOnhSup, 1, 0, 3}, {kZhiOnhSup, 0, 0, 4}, {kZhiOpo, 0, 0, 3}}},
    {.name = "exact cover by stock leaves net 0 and the order untouched",
     .reqs = {{20, 20, 7}},
     .receipts = {{'S', 7, 0, 99}, {'O', 5, 10, 99}},
     .nets = {0},
     .allocs = {{kZhiOnhSup, 0, 0, 7}}},
};

// A new world per case keeps table indices starting at 0. A failed ASSERT leaves only this
// function, so the caller's loop goes on with the next case.
void run_net_case(const NetCase& c, bool forecasts) {
  SCOPED_TRACE(c.name);
  TempDir dir;
  zvrn_openlog(kLogName);
  PlanWorld w;
  int a = w.item("A");
  int f = w.shop("F");
  int fa = w.fsh(a, f);
  // Requirements in reverse so that the node's sort has something to do.
  for (int k = static_cast<int>(c.reqs.size()) - 1; k >= 0; --k) {
    const Req& r = c.reqs[k];
    Frp1 buf{};
    int lot = w.odm(kOdmRod);
    ASSERT_EQ(zfAddFrp1(w.g, buf, lot, fa, r.gross, r.due, -1, lot, r.useday),
              static_cast<int>(c.reqs.size()) - 1 - k);
  }
  // Maps a position in reqs to its table row: with two requirements, position 0 is row 1 and
  // position 1 is row 0.
  auto req_index = [&](int k) { return static_cast<int>(c.reqs.size()) - 1 - k; };
  for (size_t k = 0; k < c.reqs.size(); ++k) {
    // This must follow the adding, which sets net to gross.
    if (c.reqs[k].netted) w.g.frp1[req_index(static_cast<int>(k))].net = 0;
  }
  for (const Receipt& r : c.receipts) {
    if (r.kind == 'P') w.pln(fa, r.qty, r.day, r.expiry);
    if (r.kind == 'S') w.onh(fa, r.qty, r.expiry);
    if (r.kind == 'O') w.opo(fa, r.qty, r.day, r.expiry);
  }
  int rc = forecasts ? zfSMSNMA1(w.g, 47, f, a, -1) : zfSMSNEA1(w.g, 49, f, a, -1);
  ASSERT_EQ(rc, 0);
  for (size_t k = 0; k < c.nets.size(); ++k) {
    // Compared exactly, since a covered requirement must end at 0 and not at a small residue.
    EXPECT_EQ(w.g.frp1[req_index(static_cast<int>(k))].net, c.nets[k]) << "requirement " << k;
  }
  // Fatal on a mismatch, because the loop below reads as many rows as are expected.
  ASSERT_EQ(w.g.zhi.n, static_cast<int>(c.allocs.size()));
  for (size_t k = 0; k < c.allocs.size(); ++k) {
    SCOPED_TRACE(k);
    const Zhi& z = w.g.zhi[static_cast<int>(k)];
    EXPECT_EQ(z.ityp, c.allocs[k].ityp);
    EXPECT_EQ(z.otyp, kZhiFrp1);
    EXPECT_EQ(z.iidx, c.allocs[k].receipt);
    EXPECT_EQ(z.oidx, req_index(c.allocs[k].frp1));
    EXPECT_DOUBLE_EQ(z.size, c.allocs[k].size);
  }
}

}  // namespace

TEST(SupplyNetting, AgainstForecasts) {
  for (const NetCase& c : kForecastCases) run_net_case(c, true);
}

TEST(SupplyNetting, AgainstStockAndOpenOrders) {
  for (const NetCase& c : kStockCases) run_net_case(c, false);
}

TEST_F(SupplySteps, NettingRaisesTheDayOfUseOfWhatItAllocates) {
  int p = w.pln(fa, 10, 10, 99);
  int o = w.opo(fa, 10, 10, 99);
  frp1(20, 25, 4);
  ASSERT_EQ(zfSMSNMA1(w.g, 47, f, a, -1), 0);
  EXPECT_EQ(w.g.pln[p].useday, 25);
  EXPECT_DOUBLE_EQ(w.g.pln[p].rest, 6);
  // The first requirement was fully covered by the forecast, so only this one draws on the open
  // order: 10 - 4 leaves 6. If both drew on it, 2 would be left.
  frp1(30, 35, 4);
  ASSERT_EQ(zfSMSNEA1(w.g, 49, f, a, -1), 0);
  EXPECT_EQ(w.g.opo[o].useday, 35);
  EXPECT_DOUBLE_EQ(w.g.opo[o].rest, 6);
}

TEST_F(SupplySteps, NettingStartsFromTheFullQuantityOfEveryReceipt) {
  int s = w.onh(fa, 5, 99);
  // With this 1 taken as it stands, the requirement of 5 would end at net 4. Net 0 shows that the
  // node resets rest to the full quantity first.
  w.g.onh[s].rest = 1;  // left over from an earlier pass
  frp1(20, 20, 5);
  ASSERT_EQ(zfSWSNEA1(w.g, 28, f, a, -1), 0);
  EXPECT_EQ(w.g.frp1[0].net, 0);
  EXPECT_DOUBLE_EQ(w.g.onh[s].rest, 0);
}
