// Transport masters found by shop pair while YUSOM.TXT is read: the master of
// a pair is the first of the source shop's chain, also among many
// destinations, and a chain that cannot be indexed is walked as before.
#include <string>
#include <vector>

#include "zdworld.h"

namespace {

class TransportPairs : public World {
 protected:
  std::vector<int> shops;
  void SetUp() override {
    World::SetUp();
    for (int i = 0; i < 40; ++i) {
      std::string code = std::to_string(i);
      code.insert(0, 1, 'S');
      shops.push_back(add_shop(code.c_str(), 2));
    }
  }
  int yusom(int dst, int src) {
    Row r(13, {{1, g.shm[dst].code}, {2, g.shm[src].code}, {3, "1"}});
    return zadYUSOM01(g, r.f());
  }
  // The masters of the source's chain, in chain order.
  std::vector<int> supplied(int src) {
    return chain(g.tpm, g.shm[src].toptpm_src, [](const Tpm& t) { return t.nextsrc; });
  }
};

TEST_F(TransportPairs, EveryPairKeepsOneMasterWithAllItsPeriods) {
  // Source S0 supplies 39 destinations, each row twice, in two rounds.
  for (int round = 0; round < 2; ++round) {
    for (int d = 1; d < 40; ++d) ASSERT_GE(yusom(shops[d], shops[0]), 0) << d;
  }
  ASSERT_GE(yusom(shops[0], shops[5]), 0);
  EXPECT_EQ(g.tpm.n, 40);
  EXPECT_EQ(g.tpm2.n, 79);
  EXPECT_EQ(supplied(shops[0]).size(), 39u);
  for (int d = 1; d < 40; ++d) {
    const int itpm = 39 - d;  // the chain holds the newest first
    EXPECT_EQ(supplied(shops[0])[static_cast<size_t>(itpm)], d - 1);
    const Tpm& t = g.tpm[d - 1];
    EXPECT_EQ(t.dst, shops[d]);
    EXPECT_EQ(t.src, shops[0]);
    // Both rows of the pair are periods of its one master.
    const std::vector<int> periods = chain(g.tpm2, t.toptpm2, [](const Tpm2& p) { return p.next; });
    EXPECT_EQ(periods, (std::vector<int>{d - 1 + 39, d - 1})) << d;
  }
  EXPECT_EQ(g.nerr, 0);
  EXPECT_EQ(zvrn_chkcount(), 0);
}

TEST_F(TransportPairs, MastersAddedBesideTheReaderAndBrokenChainsAreFound) {
  ASSERT_GE(yusom(shops[1], shops[0]), 0);
  // A master of S0 -> S2 put in front of S0's chain by hand: the next row of
  // the pair finds it.
  Tpm t;
  t.dst = shops[2];
  t.src = shops[0];
  t.nextsrc = g.shm[shops[0]].toptpm_src;
  const int hand = g.tpm.push_back(t);
  g.shm[shops[0]].toptpm_src = hand;
  ASSERT_GE(yusom(shops[2], shops[0]), 0);
  EXPECT_EQ(g.tpm.n, 2);
  EXPECT_EQ(g.tpm2[g.tpm2.n - 1].tpm, hand);
  // A link out of the table (found when masters were added beside the reader
  // again) ends the walk with a CHK, and the pair gets a new master.
  g.tpm[0].nextsrc = 99;
  g.tpm.push_back(Tpm{});
  const int chk = zvrn_chkcount();
  ASSERT_GE(yusom(shops[3], shops[0]), 0);
  EXPECT_EQ(zvrn_chkcount(), chk + 1);
  EXPECT_EQ(g.tpm.n, 4);
  EXPECT_EQ(g.tpm[3].dst, shops[3]);
  EXPECT_EQ(g.shm[shops[0]].toptpm_src, 3);
}

}  // namespace
