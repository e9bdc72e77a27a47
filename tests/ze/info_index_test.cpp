// Indexes of the supply network's rows by pair: every answer is the walk's
// (the first row of the pair along the owner's chain, -1 for none), with rows
// added after lookups, hints, unknown pairs; and where an index cannot
// describe its table (rows it never saw, a pair held twice, a broken chain)
// it gives no answer and the lookups walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan_world.h"
#include "testutil.h"
#include "ze/zf1sub.h"
#include "ze/zinfoidx.h"
#include "ze/zmrpvrn.h"
#include "ze/zsortlink.h"

namespace {

// The walks the indexes stand for: the first row at shop along the item's
// chain, the first supply master of fsh along the use-shop info's chain.
int walk_fsh(const G& g, int item, int shop) {
  for (int k = g.itm[item].topfsh; k != -1; k = g.fsh[k].nextitm) {
    if (g.fsh[k].shm == shop) return k;
  }
  return -1;
}
int walk_tsh(const G& g, int item, int shop) {
  for (int k = g.itm[item].toptsh; k != -1; k = g.tsh[k].nextitm) {
    if (g.tsh[k].shm == shop) return k;
  }
  return -1;
}
int walk_dlm(const G& g, int fsh, int tsh) {
  for (int k = g.tsh[tsh].topdlm; k != -1; k = g.dlm[k].nexttsh) {
    if (g.dlm[k].fsh == fsh) return k;
  }
  return -1;
}

// Rows made the way the readers make them: appended, linked in front of
// their chains, then registered.
int add_fsh(G& g, int item, int shop) {
  const int k = world::fsh(g, item, shop);
  zixAddFsh(g, k);
  return k;
}
int add_tsh(G& g, int item, int shop) {
  const int k = world::tsh(g, item, shop);
  zixAddTsh(g, k);
  return k;
}
int add_dlm(G& g, int fsh, int tsh) {
  Dlm d;
  d.itm = g.fsh[fsh].itm;
  d.fsh = fsh;
  d.tsh = tsh;
  d.nextfsh = g.fsh[fsh].topdlm;
  d.nexttsh = g.tsh[tsh].topdlm;
  const int k = g.dlm.push_back(d);
  g.fsh[fsh].topdlm = g.tsh[tsh].topdlm = k;
  zixAddDlm(g, k);
  return k;
}

// Every lookup of items x shops (and one shop beyond the table) against the
// walk; each mismatch is named.
void expect_as_walked(G& g, const std::string& when) {
  for (int i = 0; i < g.itm.n; ++i) {
    for (int s = 0; s <= g.shm.n; ++s) {
      SCOPED_TRACE(when + ": item " + std::to_string(i) + " shop " + std::to_string(s));
      const int f = s < g.shm.n ? walk_fsh(g, i, s) : -1;
      const int t = s < g.shm.n ? walk_tsh(g, i, s) : -1;
      EXPECT_EQ(zfGetFsh(g, i, s, -1), f);
      EXPECT_EQ(zfGetTsh(g, i, s, -1), t);
      EXPECT_EQ(zixFsh(g, i, s), f);  // answered by the index, not walked
      EXPECT_EQ(zixTsh(g, i, s), t);
      if (t < 0) continue;
      for (int k = 0; k < g.fsh.n; ++k) EXPECT_EQ(zixDlm(g, k, t), walk_dlm(g, k, t));
    }
  }
}

TEST(InfoIndex, AnswersAsTheWalkWhileRowsComeInAfterLookups) {
  TempDir dir;
  G g;
  for (int i = 0; i < 3; ++i) world::item(g);
  for (int s = 0; s < 5; ++s) world::shop(g);
  expect_as_walked(g, "no rows");
  // Rows in no order of item or shop; the lookups run after every one.
  const int rows[][2] = {{1, 3}, {0, 0}, {1, 0}, {2, 4}, {0, 3}, {1, 1}, {0, 4}, {2, 0}};
  std::vector<int> fshs, tshs;
  for (const auto& r : rows) {
    fshs.push_back(add_fsh(g, r[0], r[1]));
    expect_as_walked(g, "after supply-shop info " + std::to_string(fshs.back()));
    tshs.push_back(add_tsh(g, r[0], (r[1] + 2) % 5));
    expect_as_walked(g, "after use-shop info " + std::to_string(tshs.back()));
  }
  // Supply masters into use-shop infos of the same item, some infos with several.
  const int masters[][2] = {{0, 0}, {2, 0}, {1, 1}, {4, 1}, {6, 1}, {3, 3}, {7, 3}};
  for (const auto& m : masters) {
    add_dlm(g, fshs[m[0]], tshs[m[1]]);
    expect_as_walked(g, "after supply master " + std::to_string(g.dlm.n - 1));
  }
  EXPECT_EQ(zvrn_chkcount(), 0);
  EXPECT_EQ(g.ix_fsh.rows, g.fsh.n);
}

TEST(InfoIndex, HintsAndArgumentsOutsideTheTablesAsBefore) {
  TempDir dir;
  G g;
  const int a = world::item(g), b = world::item(g);
  const int s0 = world::shop(g), s1 = world::shop(g);
  const int fa1 = add_fsh(g, a, s1), fb0 = add_fsh(g, b, s0);
  const int ta0 = add_tsh(g, a, s0);
  struct Case {
    const char* name;
    bool supply;  // zfGetFsh, else zfGetTsh
    int item, shop, hint;
    int want, chks;
  };
  const Case cases[] = {
      {"matching hint", true, a, s1, fa1, fa1, 0},
      {"hint of another item", true, a, s1, fb0, fa1, 1},
      {"hint of another shop", true, b, s1, fb0, -1, 1},
      {"hint outside the table", true, b, s0, 99, fb0, 0},
      {"no row at the shop", true, a, s0, -1, -1, 0},
      {"shop beyond the table", true, a, 7, -1, -1, 0},
      {"item outside the table", true, 5, s0, -1, -1, 1},
      {"negative item", false, -1, s0, -1, -1, 1},
      {"use-shop info by hint", false, a, s0, ta0, ta0, 0},
      {"use-shop hint of another shop", false, a, s1, ta0, -1, 1},
      {"no use-shop info of the item", false, b, s0, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = zvrn_chkcount();
    const int got =
        c.supply ? zfGetFsh(g, c.item, c.shop, c.hint) : zfGetTsh(g, c.item, c.shop, c.hint);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(zvrn_chkcount() - before, c.chks);
  }
}

// Rows the index never saw, a pair held by two rows, chains that leave the
// table or run into themselves: the index stops answering, the lookups walk
// (the first row along the chain, the newest of a pair held twice), and a
// build from the chains answers again only where the chains allow it.
TEST(InfoIndex, GivesNoAnswerWhereItCannotDescribeTheTable) {
  TempDir dir;
  struct Case {
    const char* name;
    void (*spoil)(G& g);
    bool sound;          // the chains end at -1, so the walks may run
    bool built_answers;  // after zixBuildFsh
  };
  const Case cases[] = {
      {"a row appended and linked without registration", [](G& g) { world::fsh(g, 0, 2); }, true,
       true},
      {"a row appended elsewhere, then one registered",
       [](G& g) {
         world::fsh(g, 0, 2);
         add_fsh(g, 1, 2);
       },
       true, true},
      {"a pair held by two rows", [](G& g) { add_fsh(g, 0, 1); }, true, false},
      {"a chain that leaves the table",
       [](G& g) {
         world::fsh(g, 1, 3);
         g.fsh[g.fsh.n - 1].nextitm = 40;
       },
       false, false},
      {"a chain that runs into itself",
       [](G& g) {
         world::fsh(g, 1, 3);
         g.fsh[g.fsh.n - 1].nextitm = g.fsh.n - 1;
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G g;
    for (int i = 0; i < 2; ++i) world::item(g);
    for (int s = 0; s < 4; ++s) world::shop(g);
    add_fsh(g, 0, 1);
    add_fsh(g, 1, 1);
    add_fsh(g, 0, 0);
    ASSERT_EQ(zixFsh(g, 0, 1), 0);
    c.spoil(g);
    for (int shop = 0; shop < 4; ++shop) EXPECT_EQ(zixFsh(g, 0, shop), kPairWalk);
    if (c.sound) {
      for (int shop = 0; shop < 4; ++shop)
        EXPECT_EQ(zfGetFsh(g, 0, shop, -1), walk_fsh(g, 0, shop));
    }
    zixBuildFsh(g);
    EXPECT_EQ(g.ix_fsh.rows, c.built_answers ? g.fsh.n : -1);
    EXPECT_EQ(zixFsh(g, 0, 1) != kPairWalk, c.built_answers);
    if (c.built_answers) {
      for (int item = 0; item < 2; ++item) {
        for (int shop = 0; shop < 4; ++shop) {
          EXPECT_EQ(zixFsh(g, item, shop), walk_fsh(g, item, shop));
        }
      }
    }
  }
}

// The newest of a pair held twice is the first along the chain: the walk
// answers it once the index gave up.
TEST(InfoIndex, PairHeldTwiceIsWalkedToTheNewerRow) {
  TempDir dir;
  G g;
  const int a = world::item(g);
  const int s = world::shop(g);
  add_tsh(g, a, s);
  const int newer = add_tsh(g, a, s);
  EXPECT_EQ(zixTsh(g, a, s), kPairWalk);
  EXPECT_EQ(zfGetTsh(g, a, s, -1), newer);
  EXPECT_EQ(g.ix_tsh.slot.n, 0);  // its memory given back
}

// Allocation sorts the supply masters of a use-shop info; the pair of a
// master is unique, so the index's answers hold in any order of the chain.
TEST(InfoIndex, SupplyMasterAnswersHoldAfterTheChainIsSorted) {
  TempDir dir;
  G g;
  const int a = world::item(g);
  const int use = world::shop(g);
  const int t = add_tsh(g, a, use);
  std::vector<int> fshs;
  for (int k = 0; k < 6; ++k) {
    const int s = world::shop(g);
    g.shm[s].dwk2 = (k * 7) % 6;  // the sort key of its master
    fshs.push_back(add_fsh(g, a, s));
    add_dlm(g, fshs.back(), t);
  }
  const std::vector<int> before = world::walk(g.dlm, g.tsh[t].topdlm, &Dlm::nexttsh);
  ASSERT_EQ(zSortTshDlm(g, t), 0);
  ASSERT_NE(world::walk(g.dlm, g.tsh[t].topdlm, &Dlm::nexttsh), before);
  for (int f : fshs) EXPECT_EQ(zixDlm(g, f, t), walk_dlm(g, f, t));
  EXPECT_EQ(zixDlm(g, fshs[0], 99), -1);  // no such use-shop info
}

// One item at thousands of shops, and thousands of items at one shop: the
// slots grow as the rows come in, and every row stays found.
TEST(InfoIndex, ManyShopsOfOneItemAndManyItemsOfOneShop) {
  TempDir dir;
  G g;
  constexpr int kMany = 5000;
  const int a = world::item(g);
  for (int s = 0; s < kMany; ++s) world::shop(g);
  for (int i = 1; i < kMany; ++i) world::item(g);
  for (int s = 0; s < kMany; ++s) add_fsh(g, a, s);
  for (int i = 1; i < kMany; ++i) add_fsh(g, i, 0);
  ASSERT_EQ(g.ix_fsh.rows, g.fsh.n);
  EXPECT_GT(g.ix_fsh.slot.n, 2 * g.fsh.n);
  int wrong = 0;
  for (int s = 0; s < kMany; ++s) wrong += zfGetFsh(g, a, s, -1) != s;
  for (int i = 1; i < kMany; ++i) wrong += zfGetFsh(g, i, 0, -1) != kMany + i - 1;
  for (int i = 1; i < kMany; ++i) wrong += zfGetFsh(g, i, 1, -1) != -1;
  EXPECT_EQ(wrong, 0);
}

}  // namespace
