// The network's copy of the topological ordering: arcs as (from, to) pairs and
// the network's loop texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testutil.h"
#include "ze/zmrpvrn.h"
#include "zg/zgsortpl.h"

namespace {

using V = std::vector<int>;

TEST(NetworkTsortpl, LoopReportedWithTheNetworkTexts) {
  TempDir dir;
  G g;
  g.msg2 = 1;
  const int arcs[] = {0, 1, 1, 2, 2, 1};
  V order(3, -7);
  EXPECT_EQ(tsortpl(g, 3, arcs, 3, order.data(), 0), -2);
  EXPECT_EQ(order, (V{0, 1, 2}));
  EXPECT_EQ(read_file(kErrName),
            "*** tsortpl : loopError(0) node(1)1->2->1\r\n"
            "zgsortpl 0010 *** tsortpl : arc(2)(2,1)\r\n"
            "*** tsortpl : arc[2](2,1)はloopErrorの原因となるので読み込みません\r\n"
            "zgsortpl 0020 *** tsortpl : LoopError 1\r\n"
            "*** tsortpl : LoopErrorあり　全1件\r\n");
}

TEST(NetworkTsortpl, PairsOrderLikeParallelArrays) {
  TempDir dir;
  G g;
  // Arcs 3->1, 1->0, 2->0: the second of each pair is the later node.
  const int arcs[] = {3, 1, 1, 0, 2, 0};
  V order(4, -7);
  EXPECT_EQ(tsortpl(g, 3, arcs, 4, order.data(), 0), 0);
  EXPECT_EQ(order, (V{2, 3, 1, 0}));
  const int bad[] = {0, 4};
  EXPECT_EQ(tsortpl(g, 1, bad, 4, order.data(), 0), -1);
  EXPECT_EQ(zvrn_chkcount(), 1);
  EXPECT_FALSE(std::filesystem::exists(kErrName));
}

}  // namespace
