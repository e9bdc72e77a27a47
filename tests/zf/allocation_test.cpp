// Supply-source allocation: each method's main path and edge cases, by a
// table of hand-made worlds: B's requirements (TRP2) at F given to supply
// masters from vendors and out-only warehouses.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "use_world.h"
#include "zf/zfdabgn.h"
#include "zf/zfnodes.h"

namespace {

struct Row {
  int bgn = 0, end = -1;  // -1: the horizon's end
  double ratio = 100, maxq = 0, insp = 0;
};
struct Master {
  std::vector<Row> rows = {Row{}};
  bool out_only = false;  // an out-only warehouse instead of a vendor
  double stock = 0;       // stock of B at the supplying shop
  double capacity = -1;   // capacity per working day of the supplying shop (-1: no code)
};
struct Need {
  double size;
  int due;
};
struct Drp1Want {
  int master;  // index into the case's masters
  double size;
  int due;
};
struct AllocCase {
  const char* name;
  int8_t alloc_kind = 0, lotsplit = 0, capflag = 0, maxflag = 0, unalloc = 0;
  std::vector<Master> masters;
  std::vector<Need> needs;
  std::vector<Drp1Want> want;
  const char* message = nullptr;  // expected in the error file
  int digits = 0;                 // B's rounding digits
};

const std::vector<AllocCase>& alloc_cases() {
  static const std::vector<AllocCase> cases = {
      {.name = "standard: the smaller ratio, grossed up by the inspection defect rate",
       .masters = {{.rows = {{.ratio = 30, .insp = 20}}}, {.rows = {{.ratio = 70}}}},
       .needs = {{10, jan(14)}},
       .want = {{0, 12.5, jan(14)}},
       .digits = 1},
      {.name = "standard: of equal ratios the later master in the ordered chain",
       .masters = {{.rows = {{.ratio = 50}}}, {.rows = {{.ratio = 50}}}},
       .needs = {{10, jan(14)}},
       .want = {{1, 10, jan(14)}}},
      {.name = "standard: a master whose period starts later serves from then on",
       .masters = {{.rows = {{.bgn = jan(20), .ratio = 10}}}, {.rows = {{.ratio = 50}}}},
       .needs = {{10, jan(14)}, {5, jan(20)}},
       .want = {{1, 10, jan(14)}, {0, 5, jan(20)}}},
      {.name = "standard: a window cut by the end of a master's period",
       .masters = {{.rows = {{.end = jan(15), .ratio = 10}, {.bgn = jan(16), .ratio = 90}}},
                   {.rows = {{.ratio = 50}}}},
       .needs = {{10, jan(14)}, {5, jan(21)}},
       .want = {{0, 10, jan(14)}, {1, 5, jan(21)}}},
      {.name = "standard: no master on the day",
       .masters = {{.rows = {{.end = jan(10)}}}},
       .needs = {{10, jan(14)}},
       .want = {},
       .message = "zfsmuasa3 0010 (F) (B) (20250114)"},
      {.name = "distribution: 60 and 40",
       .alloc_kind = 1,
       .lotsplit = 1,
       .masters = {{.rows = {{.ratio = 60}}}, {.rows = {{.ratio = 40}}}},
       .needs = {{10, jan(14)}},
       .want = {{1, 4, jan(14)}, {0, 6, jan(14)}}},
      {.name = "distribution: three equal ratios, shares rounded up, the last takes the rest",
       .alloc_kind = 1,
       .lotsplit = 1,
       .masters = {{.rows = {{.ratio = 30}}}, {.rows = {{.ratio = 30}}}, {.rows = {{.ratio = 30}}}},
       .needs = {{10, jan(14)}},
       .want = {{2, 4, jan(14)}, {1, 3, jan(14)}, {0, 3, jan(14)}}},
      {.name = "distribution: an out-only master leaves the whole to the others",
       .alloc_kind = 1,
       .lotsplit = 1,
       .masters = {{.rows = {{.ratio = 60}}}, {.rows = {{.ratio = 40}}, .out_only = true}},
       .needs = {{10, jan(14)}},
       .want = {{0, 10, jan(14)}}},
      {.name = "distribution: no master with a ratio",
       .alloc_kind = 1,
       .lotsplit = 1,
       .masters = {{.rows = {{.ratio = 0}}}},
       .needs = {{10, jan(14)}},
       .want = {},
       .message = "対象割付ショップ(使用ショップ：F)品目(B)(所要日：20250114)"},
      {.name = "balancing: equal ratios alternate, the later master first",
       .alloc_kind = 1,
       .masters = {{.rows = {{.ratio = 50}}}, {.rows = {{.ratio = 50}}}},
       .needs = {{10, jan(14)}, {10, jan(15)}, {10, jan(16)}},
       .want = {{0, 10, jan(14)}, {1, 10, jan(15)}, {0, 10, jan(16)}}},
      {.name = "stock first: the warehouse's stock, then the standard method",
       .unalloc = 1,
       .masters = {{.rows = {{.ratio = 10}}, .out_only = true, .stock = 100},
                   {.rows = {{.ratio = 20}}}},
       .needs = {{60, jan(14)}, {60, jan(16)}},
       .want = {{0, 60, jan(14)}, {0, 40, jan(16)}, {1, 20, jan(16)}}},
      {.name = "stock first: a warehouse without stock offers none",
       .unalloc = 1,
       .masters = {{.rows = {{.ratio = 10}}, .out_only = true}, {.rows = {{.ratio = 20}}}},
       .needs = {{60, jan(14)}},
       .want = {{1, 60, jan(14)}}},
      {.name = "maximum quantity: the smallest maximum that covers it, else no maximum",
       .maxflag = 1,
       .masters = {{.rows = {{.maxq = 50}}}, {.rows = {{.maxq = 40}}}, {.rows = {{.maxq = 0}}}},
       .needs = {{30, jan(14)}, {45, jan(15)}, {60, jan(16)}},
       .want = {{1, 30, jan(14)}, {0, 45, jan(15)}, {2, 60, jan(16)}}},
      {.name = "maximum quantity: none covers it",
       .maxflag = 1,
       .masters = {{.rows = {{.maxq = 50}}}, {.rows = {{.maxq = 40}}}},
       .needs = {{60, jan(16)}},
       .want = {},
       .message = "zfsmuasa2 0010 (F) (B) (20250116)"},
      {.name = "capacity: a shop without the capacity by the day is passed",
       .capflag = 1,
       .masters = {{.rows = {{.ratio = 10}}, .capacity = 1},
                   {.rows = {{.ratio = 20}}, .capacity = 100}},
       .needs = {{10, jan(14)}},
       .want = {{1, 10, jan(14)}}},
      {.name = "capacity: when no shop has it, the smallest ratio still",
       .capflag = 1,
       .masters = {{.rows = {{.ratio = 10}}, .capacity = 1},
                   {.rows = {{.ratio = 20}}, .capacity = 1}},
       .needs = {{10, jan(14)}},
       .want = {{0, 10, jan(14)}}},
  };
  return cases;
}

struct AllocWorld : UseWorld {
  std::vector<int> masters;  // of the case, in its order
  std::vector<int> shops;

  void build(const AllocCase& c) {
    g.itm[kB].rnd_digits = c.digits;
    for (size_t k = 0; k < c.masters.size(); ++k) {
      const Master& m = c.masters[k];
      std::string code = m.out_only ? "W" : "V";
      code += std::to_string(k);
      codes_.push_back(code);
      const int shop = add_shop(codes_.back().c_str(), m.out_only ? 2 : 3, 1);
      const int fsh = add_fsh(kB, shop);
      const int row = add_fsh2(fsh, 0, g.endtd);
      g.fsh2[row].inout = m.out_only ? 1 : 0;
      g.fsh2[row].cycle = 1;
      if (m.stock > 0) {
        Onh o;
        o.fsh = fsh;
        o.qty = o.rest = m.stock;
        o.expiry = g.endtd;
        g.fsh[fsh].toponh = g.onh.push_back(o);
      }
      if (m.capacity >= 0) {
        Cpm cpm;
        cpm.code = "K";
        g.shm[shop].cpm = g.cpm.push_back(cpm);
        capacity_.push_back({shop, m.capacity});
      }
      const Row& first = m.rows[0];
      const int d = add_master(fsh, 0, first.bgn, first.end < 0 ? g.endtd : first.end);
      for (size_t r = 1; r < m.rows.size(); ++r) {
        add_master_row(d, 0, m.rows[r].bgn, m.rows[r].end < 0 ? g.endtd : m.rows[r].end);
      }
      int k2 = g.dlm[d].topdlm2;
      for (const Row& r : m.rows) {
        DlmTerms& t = g.dlm2[k2].t;
        t.ratio = r.ratio;
        t.maxq = r.maxq;
        t.inspbad = r.insp;
        t.alloc_kind = c.alloc_kind;
        t.lotsplit = c.lotsplit;
        t.capflag = c.capflag;
        t.maxflag = c.maxflag;
        t.unalloc = c.unalloc;
        k2 = g.dlm2[k2].next;
      }
      masters.push_back(d);
      shops.push_back(shop);
    }
    if (!capacity_.empty()) {
      ASSERT_EQ(zfukaini(g), 0);
      for (auto [shop, per_day] : capacity_) {
        for (int t = 0; t <= g.endtd; ++t) {
          g.capa[g.shm[shop].capa_row + t] = zmd_isworkday(g, 1, t) ? per_day : 0;
        }
      }
    }
    Trp2 buf;
    for (const Need& n : c.needs) zfAddTrp2(g, buf, lot, itsh, n.size, n.due, n.due);
  }

  std::vector<Drp1Want> got() const {
    std::vector<Drp1Want> out;
    for (int i = 0; i < g.drp1.n; ++i) {
      int k = 0;
      while (k < static_cast<int>(masters.size()) && masters[k] != g.drp1[i].dlm) ++k;
      out.push_back({k, g.drp1[i].size, g.drp1[i].due});
    }
    return out;
  }

 private:
  std::deque<std::string> codes_;  // the shops' codes, kept where they are
  std::vector<std::pair<int, double>> capacity_;
};

bool operator==(const Drp1Want& a, const Drp1Want& b) {
  return a.master == b.master && a.due == b.due && a.size - b.size < 1e-9 && b.size - a.size < 1e-9;
}
void PrintTo(const Drp1Want& d, std::ostream* os) {
  *os << "{m" << d.master << " " << d.size << " @" << d.due << "}";
}

TEST(Allocation, Cases) {
  for (const AllocCase& c : alloc_cases()) {
    SCOPED_TRACE(c.name);
    struct World : AllocWorld {
      void TestBody() override {}
    } w;
    w.SetUp();
    w.build(c);
    if (testing::Test::HasFatalFailure()) return;
    ASSERT_EQ(zfSMUASA1(w.g, 9, w.kF, w.kB, -1), 0);
    EXPECT_EQ(w.got(), c.want);
    const std::string err = read_file("ZMRPERR.TXT");
    if (c.message != nullptr) {
      EXPECT_NE(err.find(c.message), std::string::npos) << err;
    } else {
      EXPECT_EQ(err, "");
    }
    for (int i = 0; i < w.g.drp1.n; ++i) EXPECT_EQ(w.g.drp1[i].iday, -1);
  }
}

// With capacity the chosen master's work is booked into its shop's load: as
// far as the capacity goes when the shop lacks it.
TEST_F(AllocWorld, CapacityIsBookedEvenShort) {
  AllocCase c = alloc_cases()[15];
  build(c);
  ASSERT_EQ(zfSMUASA1(g, 9, kF, kB, -1), 0);
  const Shm& shop = g.shm[shops[0]];
  double booked = 0;
  for (int t = 0; t <= g.endtd; ++t) booked += g.fuka[shop.fuka_row + t];
  // From the base day (Monday jan 6) to the due day (Tuesday jan 14): 7 working days of 1.
  EXPECT_DOUBLE_EQ(booked, 7);
  EXPECT_DOUBLE_EQ(g.fuka[shop.fuka_row + jan(14)], 1);
  EXPECT_DOUBLE_EQ(g.fuka[shop.fuka_row + jan(15)], 0);
}

// A first master with order-number entries: nothing is allocated.
TEST_F(AllocWorld, OrderNumberMastersAreNotAllocated) {
  AllocCase c = alloc_cases()[0];
  build(c);
  Dlm3 e;
  e.dlm = g.tsh[itsh].topdlm;
  e.odm = lot;
  g.dlm[e.dlm].topdlm3 = g.dlm3.push_back(e);
  ASSERT_EQ(zfSMUASA1(g, 9, kF, kB, -1), 0);
  EXPECT_EQ(g.drp1.n, 0);
  EXPECT_NE(read_file("ZMRPERR.TXT").find("製番指定 ショップ割付は、未サポートです"),
            std::string::npos);
}

}  // namespace
