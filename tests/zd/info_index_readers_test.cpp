// The readers of FRSHOP.TXT and FROMTOM.TXT keep the indexes of the supply
// network's rows as they add them: after every row each lookup answers from
// its index, and what it answers is the walk's; a later row of a pair finds
// the row an earlier one made; a miss is reported as without the index.
#include <string>

#include "zdworld.h"
#include "ze/zinfoidx.h"

namespace {

class InfoIndexReaders : public World {
 protected:
  void SetUp() override {
    World::SetUp();
    for (const char* code : {"A", "B", "C"}) add_item(code);
    add_shop("F1", 1);
    add_shop("F2", 1);
    add_shop("W1", 2);
    add_shop("V1", 3, 0);
    add_shop("V2", 3, 0);
  }
  int frshop(const std::string& text) {
    Row r(23, text);
    return zadFRSHOP01(g, r.f());
  }
  int fromtom(const std::string& text) {
    Row r(23, text);
    return zadFROMTOM01(g, r.f());
  }
  int walk_fsh(int item, int shop) {
    for (int k = g.itm[item].topfsh; k != -1; k = g.fsh[k].nextitm) {
      if (g.fsh[k].shm == shop) return k;
    }
    return -1;
  }
  int walk_tsh(int item, int shop) {
    for (int k = g.itm[item].toptsh; k != -1; k = g.tsh[k].nextitm) {
      if (g.tsh[k].shm == shop) return k;
    }
    return -1;
  }
  int walk_dlm(int fsh, int tsh) {
    for (int k = g.tsh[tsh].topdlm; k != -1; k = g.dlm[k].nexttsh) {
      if (g.dlm[k].fsh == fsh) return k;
    }
    return -1;
  }
  // Every lookup of the readers' tables, from the index and as walked.
  void expect_indexed_as_walked(const std::string& after) {
    SCOPED_TRACE("after " + after);
    for (int i = 0; i < g.itm.n; ++i) {
      for (int s = 0; s < g.shm.n; ++s) {
        SCOPED_TRACE(std::string(g.itm[i].code) + " at " + g.shm[s].code);
        EXPECT_EQ(zixFsh(g, i, s), walk_fsh(i, s));
        EXPECT_EQ(zixTsh(g, i, s), walk_tsh(i, s));
        EXPECT_EQ(zdGetFsh(g, i, s, "X", 0), walk_fsh(i, s));
        EXPECT_EQ(zdGetTsh(g, i, s, "X", 0), walk_tsh(i, s));
      }
    }
    for (int t = 0; t < g.tsh.n; ++t) {
      for (int f = 0; f < g.fsh.n; ++f) {
        EXPECT_EQ(zixDlm(g, f, t), walk_dlm(f, t)) << "infos " << f << " into " << t;
        EXPECT_EQ(zdGetDlm(g, f, t, "X", 0), walk_dlm(f, t)) << "infos " << f << " into " << t;
      }
    }
  }
};

TEST_F(InfoIndexReaders, EveryRowIsFoundByTheRowsAfterIt) {
  // Supply-shop infos: a second period of A at F1 keeps its info.
  const char* const supply_rows[] = {"A||V1",          "A||F1", "B||F1", "A||V2",
                                     "A||F1|20250301", "A||W1", "B||V1", "C||F2"};
  for (const char* row : supply_rows) {
    frshop(row);
    expect_indexed_as_walked(row);
  }
  EXPECT_EQ(g.fsh.n, 7);
  EXPECT_EQ(g.fsh2.n, 8);
  zdIndexSupplyShopInfos(g);  // what the phase does after the file: nothing left to build
  EXPECT_EQ(g.ix_fsh.rows, g.fsh.n);
  // Supply masters: a second row of A from V1 into F1 adds a period to its
  // master; a row whose supply shop has no info is rejected and makes nothing.
  const char* const master_rows[] = {
      "1|A||F1|V1", "1|A||F1|V2", "1|B||F1|V1", "1|A||W1|F1", "1|A||F1|V1|||||||20250301",
      "1|A||F2|V1", "1|C||F1|V1", "1|C||W1|F2"};
  for (const char* row : master_rows) {
    fromtom(row);
    expect_indexed_as_walked(row);
  }
  EXPECT_EQ(g.tsh.n, 5);  // A at F1, W1, F2; B at F1; C at W1
  EXPECT_EQ(g.dlm.n, 6);
  EXPECT_EQ(g.dlm2.n, 7);
  EXPECT_EQ(g.nerr, 1);  // C from V1
  zdIndexUseShopInfos(g);
  EXPECT_EQ(g.ix_tsh.rows, g.tsh.n);
  EXPECT_EQ(g.ix_dlm.rows, g.dlm.n);
  EXPECT_EQ(zvrn_chkcount(), 0);
}

TEST_F(InfoIndexReaders, MissesAreReportedAsWithoutTheIndex) {
  frshop("A||V1");
  frshop("A||F1");
  fromtom("1|A||F1|V1");
  const int a = 0, f1 = 0, v2 = 4;
  ASSERT_NE(zixFsh(g, a, v2), kPairWalk);
  EXPECT_EQ(zdGetFsh(g, a, v2, "受注オーダ情報", 1), -1);
  EXPECT_EQ(zdGetTsh(g, 1, f1, "安全在庫", 1), -1);
  // The info of A at F1 (row 1) does not feed A's use-shop info at F1.
  EXPECT_EQ(zdGetDlm(g, 1, 0, "入出庫予定", 1), -1);
  EXPECT_EQ(g.nerr, 3);
  EXPECT_EQ(err(),
            "zdatard 0110 受注オーダ情報 (in/T.TXT:2) (A) (V2)\r\n"
            "受注オーダ情報ファイル(in/T.TXT:2)の品目コード(A)ショップコード(V2)"
            "の供給元ショップ情報が未登録です\r\n"
            "zdatard 0120 安全在庫 (in/T.TXT:2) (B) (F1)\r\n"
            "安全在庫ファイル(in/T.TXT:2)の品目コード(B)ショップコード(F1)"
            "の使用先ショップ情報が未登録です\r\n"
            "zdatard 0130 入出庫予定 (in/T.TXT:2) (A) (F1) (F1)\r\n"
            "入出庫予定ファイル(in/T.TXT:2)の品目コード(A)使用先ショップ(F1)供給元ショップ(F1)"
            "の供給マスタ情報が未登録です\r\n");
}

}  // namespace
