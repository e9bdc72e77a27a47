// Result files: the planned production order file and the planned move file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testutil.h"
#include "zd/zdataout.h"
#include "ze/zcalend.h"
#include "ze/zmrpvrn.h"

namespace {

constexpr const char* kOderHead =
    "!V01\r\n!"
    "行No\tオーダNo\t品目\t設計番号\t供給ショップ\t供給ショップ区分\t命令数\t完成数\t納期日"
    "\t着可日\t前倒日\t工完予定日\t工完時刻\t着手予定日\t着手時刻\t完了フラグ\t予１\t予２\t予３"
    "\t代表製番\r\n";
constexpr const char* kFtodHead =
    "!V01\r\n!"
    "行No\t発注オーダNo\t品目\t設計番号\t使用先ショップ\t使用先ショップ区分\t供給元ショップ"
    "\t供給元ショップ区分\t命令数\t完成数\t使用先入庫日\t供給元出庫日\t使用期限\t完了フラグ\t予備１"
    "\t予備２\t予備３\t代表製番\r\n";

// Item A made at factory F (kind 1) and moved to warehouse W (kind 2); the
// horizon starts 2024-12-27, the base day is 2025-01-06.
struct Output : testing::Test {
  TempDir tmp;
  G g;
  int ifsh = -1;
  int idlm = -1;

  void SetUp() override {
    ASSERT_EQ(make_horizon(g, 2025, 1, 6, 10, 120), 130);
    g.tol = 0.001;
    g.msg2 = 1;
    g.sys.outdir = "out";
    std::filesystem::create_directory("out");
    add_shop("F", 1);
    add_shop("W", 2);
    Itm a;
    a.code = "A";
    g.itm.push_back(a);
    Fsh f;
    f.itm = 0;
    f.shm = 0;
    ifsh = g.fsh.push_back(f);
    g.itm[0].topfsh = ifsh;
    Tsh t;
    t.itm = 0;
    t.shm = 1;
    const int itsh = g.tsh.push_back(t);
    Dlm d;
    d.itm = 0;
    d.fsh = ifsh;
    d.tsh = itsh;
    idlm = g.dlm.push_back(d);
    g.fsh[ifsh].topdlm = g.tsh[itsh].topdlm = idlm;
  }
  void add_shop(const char* code, int kind) {
    Shm s;
    s.code = code;
    s.kind = static_cast<int8_t>(kind);
    g.shm.push_back(s);
  }
  int add_odm(const char* code, int8_t kind, int pos) {
    Odm o;
    o.code = code;
    o.kind = kind;
    o.pos = pos;
    return g.odm.push_back(o);
  }
  // A production plan put at the head of the row's due chain.
  int add_frp2(int lot, double size, int due, int relday, int fwdday, int fday, int ftime, int sday,
               int stime, int olot) {
    Frp2 f;
    f.lot = lot;
    f.fsh = ifsh;
    f.size = size;
    f.due = due;
    f.relday = relday;
    f.fwdday = fwdday;
    f.fday = fday;
    f.ftime = ftime;
    f.sday = sday;
    f.stime = stime;
    f.olot = olot;
    f.next = g.fsh[ifsh].frp2;
    const int i = g.frp2.push_back(f);
    g.fsh[ifsh].frp2 = i;
    return i;
  }
  // A planned move put at the head of the supply master's receipt-day chain.
  int add_drp2(int lot, double size, int iday, int oday) {
    Drp2 d;
    d.lot = lot;
    d.dlm = idlm;
    d.size = size;
    d.iday = iday;
    d.oday = oday;
    d.inext = g.dlm[idlm].idrp2;
    const int i = g.drp2.push_back(d);
    g.dlm[idlm].idrp2 = i;
    return i;
  }
  std::string oder() { return read_file("out/PLANODER.TXT"); }
  std::string ftod() { return read_file("out/PLANFTOD.TXT"); }
};

}  // namespace

TEST_F(Output, NoPlansLeavesVersionAndCaptions) {
  ASSERT_EQ(zdataout(g), 0);
  EXPECT_EQ(oder(), kOderHead);
  EXPECT_EQ(ftod(), kFtodHead);
}

TEST_F(Output, ProductionPlanLines) {
  // An open order of 100 with 30 completed, then planned orders with and without a lot.
  Opo o;
  o.qty = 100;
  o.inzu = 70;
  g.opo.push_back(o);
  const int open = add_odm("OP1", kOdmOpo, 0);
  const int rod = add_odm("R1", kOdmRod, 0);
  const int planned = add_frp2(rod, 1234567, 30, 28, -1, 30, 0, 28, 0, -1);
  const int nolot = add_frp2(-1, 12.5, 20, 19, 18, 20, 0, 19, 0, -1);
  const int opo = add_frp2(open, 70, 15, 12, 11, 14, 600, 12, 480, open);
  ASSERT_EQ(zdataout(g), 0);
  // Lines follow the due chain.
  EXPECT_EQ(oder(), std::string(kOderHead) +
                        "1\tOP1\tA\t\tF\t1\t100\t30\t20250111\t20250108\t20250107\t20250110\t600"
                        "\t20250108\t480\t0\t\t\t\tOP1\r\n"
                        "2\t\tA\t\tF\t1\t12.5\t0\t20250116\t20250115\t20250114\t20250116\t0"
                        "\t20250115\t0\t0\t\t\t\t\r\n"
                        "3\t\tA\t\tF\t1\t1234567\t0\t20250126\t20250124\t        \t20250126\t0"
                        "\t20250124\t0\t0\t\t\t\tR1\r\n");
  EXPECT_EQ(g.frp2[opo].outline, 1);
  EXPECT_EQ(g.frp2[nolot].outline, 2);
  EXPECT_EQ(g.frp2[planned].outline, 3);
}

// Many rows and plans, more than the writer looks ahead: every line in row
// order and due-chain order, numbered throughout; a chain member outside the
// table ends its row's lines with one CHK line, and the next rows follow.
TEST_F(Output, LinesFollowRowsAndChainsAcrossManyRows) {
  zvrn_openlog(kLogName);
  add_odm("R1", kOdmRod, 0);
  std::string want = kOderHead;
  int lineno = 0;
  std::vector<int> plans;
  for (int row = 0; row < 40; ++row) {
    Fsh f;
    f.itm = 0;
    f.shm = 0;
    ifsh = g.fsh.push_back(f);
    const int count = row % 4;  // rows 0, 4, 8 ... have no plans
    for (int k = 0; k < count; ++k) {
      // Each put at the chain's head: the last added is written first.
      plans.push_back(add_frp2(k % 2 == 0 ? 0 : -1, row * 10 + k, 20, 20, 20, 20, 0, 20, 0, -1));
    }
    if (row == 21) g.frp2[g.fsh[ifsh].frp2].next = 9999;  // only the head is written
    const int written = row == 21 ? 1 : count;
    for (int k = count - 1; k >= count - written; --k) {
      want += std::to_string(++lineno) + "\t\tA\t\tF\t1\t" + std::to_string(row * 10 + k) +
              "\t0\t20250116\t20250116\t20250116\t20250116\t0\t20250116\t0\t0\t\t\t\t" +
              (k % 2 == 0 ? "R1" : "") + "\r\n";
    }
  }
  ASSERT_EQ(zwtPLANODER01(g, "PLANODER.TXT"), 0);
  EXPECT_EQ(oder(), want);
  const std::string log = read_file(kLogName);
  EXPECT_NE(log.find("zdataout.cpp("), std::string::npos) << log;
  EXPECT_NE(log.find("y(9999)"), std::string::npos) << log;
  // The last row's first plan is the end of its chain: the file's last line.
  EXPECT_EQ(g.frp2[plans[plans.size() - 3]].outline, lineno);
}

// Codes longer than any field buffer and lines that cross the writer's block
// come out whole.
TEST_F(Output, LongCodesAndLinesAcrossBlocks) {
  const std::string code(250, 'X');
  g.itm[0].code = code.c_str();
  for (int k = 0; k < 400; ++k) add_frp2(-1, 1, 20, 20, 20, 20, 0, 20, 0, -1);
  ASSERT_EQ(zwtPLANODER01(g, "PLANODER.TXT"), 0);
  const std::string text = oder();
  const std::string tail =
      "\tF\t1\t1\t0\t20250116\t20250116\t20250116\t20250116\t0\t20250116\t0\t0\t\t\t\t\r\n";
  std::string want = kOderHead;
  for (int k = 1; k <= 400; ++k) want += std::to_string(k) + "\t\t" + code + "\t" + tail;
  EXPECT_GT(text.size(), 65536u);
  EXPECT_EQ(text, want);
}

// The first and last days of the plan are dates, days outside it blanks;
// with the day trace on, the same line and a trace line per day.
TEST_F(Output, DaysAtTheEdgesOfThePlan) {
  add_frp2(-1, 1, g.endtd, g.endtd + 1, 0, -1, 0, -5, 0, -1);
  const std::string want =
      std::string(kOderHead) +
      "1\t\tA\t\tF\t1\t1\t0\t20250505\t        \t20241227\t        \t0\t        \t0\t0"
      "\t\t\t\t\r\n";
  ASSERT_EQ(zwtPLANODER01(g, "PLANODER.TXT"), 0);
  EXPECT_EQ(oder(), want);
  zvrn_openlog(kLogName);
  DBGFLAG[101] = 1;
  const int rc = zwtPLANODER01(g, "PLANODER.TXT");
  DBGFLAG[101] = 0;
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(oder(), want);
  const std::string log = read_file(kLogName);
  EXPECT_NE(log.find("zmd_td2str s(20250505) td(129) \r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("zmd_td2str s(        ) td(130) \r\n"), std::string::npos) << log;
}

TEST_F(Output, DelimiterOfTheInputFiles) {
  g.delim = '|';
  add_frp2(-1, 5, 20, 20, 20, 20, 0, 20, 0, -1);
  ASSERT_EQ(zwtPLANODER01(g, "PLANODER.TXT"), 0);
  const std::string text = oder();
  EXPECT_NE(text.find("\r\n!行No|オーダNo|品目|"), std::string::npos);
  EXPECT_NE(text.find("\r\n1||A||F|1|5|0|20250116|"), std::string::npos);
}

TEST_F(Output, PlannedMoveLines) {
  add_odm("R1", kOdmRod, 0);
  const int first = add_drp2(0, 40, 30, 28);
  g.drp2[first].pegday = 35;
  const int second = add_drp2(-1, 2.5, 20, -1);
  ASSERT_EQ(zdataout(g), 0);
  EXPECT_EQ(ftod(),
            std::string(kFtodHead) +
                "1\t\tA\t\tW\t2\tF\t1\t2.5\t0\t20250116\t        \t        \t0\t\t\t\t\r\n"
                "2\t\tA\t\tW\t2\tF\t1\t40\t0\t20250126\t20250124\t20250131\t0\t\t\t\tR1\r\n");
  EXPECT_EQ(g.drp2[second].outline, 1);
  EXPECT_EQ(g.drp2[first].outline, 2);
}

// Masters without moves are passed over; a broken master chain ends its row
// with a CHK line and the rows after it are still written.
TEST_F(Output, MovesOfEveryRowAfterMastersWithoutMoves) {
  zvrn_openlog(kLogName);
  add_odm("R1", kOdmRod, 0);
  const int itsh = g.dlm[idlm].tsh;
  Dlm empty;
  empty.itm = 0;
  empty.fsh = ifsh;
  empty.tsh = itsh;
  empty.nexttsh = g.tsh[itsh].topdlm;
  g.tsh[itsh].topdlm = g.dlm.push_back(empty);  // before the master with moves
  add_drp2(0, 40, 30, 28);
  Tsh broken = g.tsh[itsh];
  broken.topdlm = 77;
  g.tsh.push_back(broken);
  Tsh after = g.tsh[itsh];
  g.tsh.push_back(after);
  ASSERT_EQ(zdataout(g), 0);
  const std::string line =
      "\t\tA\t\tW\t2\tF\t1\t40\t0\t20250126\t20250124\t        \t0\t\t\t\tR1\r\n";
  EXPECT_EQ(ftod(), std::string(kFtodHead) + "1" + line + "2" + line);
  EXPECT_NE(read_file(kLogName).find("y(77)"), std::string::npos);
}

TEST_F(Output, FileThatCannotBeCreatedFailsTheRun) {
  g.sys.outdir = "missing";
  EXPECT_EQ(zdataout(g), -1);
  const std::string err = read_file(kErrName);
  EXPECT_NE(err.find("zdataout 0020 (missing/PLANODER.TXT)\r\n"), std::string::npos);
  EXPECT_NE(err.find("製造計画情報ファイル(missing/PLANODER.TXT)が開けません\r\n"),
            std::string::npos);
  // The second writer is still tried.
  EXPECT_NE(err.find("zdataout 0010 (missing/PLANFTOD.TXT)\r\n"), std::string::npos);
  EXPECT_NE(err.find("入出庫計画情報ファイル(missing/PLANFTOD.TXT)が開けません\r\n"),
            std::string::npos);
}

TEST_F(Output, OneFailedWriterFailsThePhase) {
  std::filesystem::create_directory("out/PLANFTOD.TXT");  // a folder cannot be written as a file
  EXPECT_EQ(zdataout(g), -1);
  EXPECT_EQ(oder(), kOderHead);
  EXPECT_EQ(read_file("out/PEGGING.TXT").substr(0, 6), "!V01\r\n");
}

// Pegs name plans and moves by their lines in the plan files, other records
// by table index + 1, and their list neighbours by peg line; a plan outside
// its table is reported and its line still written.
TEST_F(Output, PeggingLines) {
  const int rod = add_odm("R1", kOdmRod, 0);
  add_frp2(rod, 5, 30, 28, -1, 30, 0, 28, 0, -1);
  const int second =
      add_frp2(rod, 7, 20, 19, -1, 20, 0, 19, 0, -1);  // first line: its due chain head
  const int move = add_drp2(rod, 6, 25, 24);
  S& s = zmrp_s();
  s.peg.n = 0;
  auto peg = [&](int pk, int pi, double pq, int ck, int ci, double cq, int to, int no, int tk,
                 int nk) {
    Peg p;
    p.pkind = pk;
    p.pidx = pi;
    p.pqty = pq;
    p.ckind = ck;
    p.cidx = ci;
    p.cqty = cq;
    p.topoya = to;
    p.nextoya = no;
    p.topko = tk;
    p.nextko = nk;
    s.peg.push_back(p);
  };
  peg(kKindRod, 0, 7, kKindFrp2, second, 7, 0, -1, 0, 1);
  peg(kKindRod, 0, 2.5, kKindDrp2, move, 6, 1, -1, 0, -1);
  peg(kKindFrp2, 9, 1, kKindOnh, 3, 1, 2, -1, 2, -1);
  const int chks = zvrn_chkcount();
  ASSERT_EQ(zdataout(g), 0);
  s.peg.n = 0;
  EXPECT_EQ(read_file("out/PEGGING.TXT"),
            "!V01\r\n!\x90\x65\x8e\xed\x95\xca\t\x90\x65\x94\xd4\x8d\x86\t\x90\x65\x90\x94"
            "\x97\xca\t\x8e\x71\x8e\xed\x95\xca\t\x8e\x71\x94\xd4\x8d\x86\t\x8e\x71\x90\x94"
            "\x97\xca\t\x93\xaa\x90\x65\t\x8e\x9f\x90\x65\t\x93\xaa\x8e\x71\t\x8e\x9f\x8e\x71\r\n"
            "4\t1\t7\t2\t1\t7\t1\t-1\t1\t2\r\n"
            "4\t1\t2.5\t1\t1\t6\t2\t-1\t1\t-1\r\n"
            "2\t10\t1\t6\t4\t1\t3\t-1\t3\t-1\r\n");
  EXPECT_EQ(zvrn_chkcount(), chks + 1);
}

// The pegging file that cannot be written is reported; the plan files are.
TEST_F(Output, FailedPeggingFileFailsThePhase) {
  std::filesystem::create_directory("out/PEGGING.TXT");
  EXPECT_EQ(zdataout(g), -1);
  EXPECT_EQ(oder(), kOderHead);
  EXPECT_EQ(ftod(), kFtodHead);
  const std::string err = read_file(kErrName);
  EXPECT_NE(err.find("zfpegging1 0210 zwtPEGGING01:(out/PEGGING.TXT)"), std::string::npos) << err;
}

// A code longer than the writer's whole block (its representative lot
// number is written twice in an open order's line) comes out whole, between
// lines that stay whole too.
TEST_F(Output, CodeLongerThanTheWritersBlock) {
  const std::string lot(70000, 'L');
  Opo o;
  o.qty = 5;
  o.inzu = 5;
  g.opo.push_back(o);
  const int open = add_odm(lot.c_str(), kOdmOpo, 0);
  add_frp2(-1, 2, 20, 20, 20, 20, 0, 20, 0, -1);
  add_frp2(open, 5, 20, 20, 20, 20, 0, 20, 0, open);
  add_frp2(-1, 3, 20, 20, 20, 20, 0, 20, 0, -1);
  ASSERT_EQ(zwtPLANODER01(g, "PLANODER.TXT"), 0);
  const std::string days = "\t20250116\t20250116\t20250116\t20250116\t0\t20250116\t0\t0\t\t\t\t";
  EXPECT_EQ(oder(), std::string(kOderHead) + "1\t\tA\t\tF\t1\t3\t0" + days + "\r\n" + "2\t" + lot +
                        "\tA\t\tF\t1\t5\t0" + days + lot + "\r\n" + "3\t\tA\t\tF\t1\t2\t0" + days +
                        "\r\n");
}
