// The planning data object `g`: the header fields of a run, the control values,
// the seven hash indexes, every master, transaction and plan table, and the
// index queue. The run driver owns the one instance for the whole run and
// passes it to every phase. Also the pegging work object `s`.
//
// Records are plain structs held in growable tables (Vrnvect) and refer to one
// another by 32-bit index, -1 meaning none. Every field has its start value
// (links and days -1, quantities and flags 0) unless a reader sets it.
// Each field carries the caption the table dumps and messages use.
#pragma once

#include <cstdint>
#include <string>

#include "ze/chash3g.h"
#include "ze/records.h"
#include "ze/vrnvect.h"
#include "ze/zidxq.h"
#include "ze/zpairidx.h"

// Control values of the control file (KANRI.TXT).
struct Sys {
  const char* indir = "";   // 入力フォルダ (string pool 0)
  const char* outdir = "";  // 出力フォルダ (string pool 0)
  int32_t pastdays = 0;     // 過去日数 PASTDAYS
  int32_t futuredays = 0;   // 未来日数 FUTUREDAYS
  int32_t base_y = 0;       // 基準日: year offset from g.year0
  int32_t base_m = 0;       // 基準日: month
  int32_t base_d = 0;       // 基準日: day
  int32_t eattype = 0;      // 引当タイプ allocation type
  int32_t yearend = 0;      // 年度末日付 fiscal-year end, month * 100 + day
  int32_t seasons = 0;      // 期末回数 period ends per year
};

struct G {
  // --- header ---
  double tol = 0;        // quantity tolerance, 0.001
  int32_t msg2 = 0;      // write the Japanese message after each coded line
  int32_t nerr = 0;      // input format errors of the reading phase
  std::string msg;       // message buffer (grows; never overrun)
  std::string line;      // line of the file being read
  int32_t defclm = -1;   // default calendar in g.clm, -1 none
  std::string fpath;     // path of the file being read or tested
  int32_t lineno = 0;    // line number in the file being read
  int32_t year0 = -1;    // reference year of all year offsets
  int32_t today = 0;     // serial day of the base day
  int32_t endtd = 0;     // last serial day of the horizon
  int32_t yobi0 = 0;     // weekday of serial day 0 (0 Sunday .. 6 Saturday)
  int32_t delim = '\t';  // field delimiter of the input files

  Sys sys;

  // --- hash indexes ---
  Chash3g h_clm;  // calendar code -> g.clm
  Chash3g h_org;  // organisation code -> g.org
  Chash3g h_shm;  // shop code -> g.shm
  Chash3g h_itm;  // item code -> g.itm
  Chash3g h_odm;  // lot / order number -> g.odm
  Chash3g h_cpm;  // capacity code -> g.cpm
  Chash3g h_grm;  // group code -> g.grm

  // --- tables, in the order they are held ---
  Vrnvect<int32_t> kimatu;     // period-end serial days, one ascending run per shop
  Vrnvect<Cal> cal;            // day table, one record per serial day
  Vrnvect<Clm> clm;            // working calendars
  Vrnvect<Org> org;            // organisations
  Vrnvect<Itm> itm;            // items
  Vrnvect<Bom> bom;            // bill-of-material rows
  Vrnvect<Shm> shm;            // shops
  Vrnvect<Fsh> fsh;            // supply-shop info
  Vrnvect<Fsh2> fsh2;          // supply-shop periods
  Vrnvect<Tsh> tsh;            // use-shop info
  Vrnvect<Dlm> dlm;            // supply masters
  Vrnvect<Dlm2> dlm2;          // supply-master periods
  Vrnvect<Dlm3> dlm3;          // supply-master order-number entries
  Vrnvect<Fls> fls;            // production lot-grouping heads
  Vrnvect<LotRule> fls2;       // production lot-grouping periods
  Vrnvect<Dls> dls;            // receiving lot-grouping heads
  Vrnvect<LotRule> dls2;       // receiving lot-grouping periods
  Vrnvect<Odm> odm;            // order numbers
  Vrnvect<Rod> rod;            // customer orders
  Vrnvect<Pln> pln;            // forecast production plans
  Vrnvect<Fto> fto;            // scheduled moves
  Vrnvect<Opo> opo;            // open production orders
  Vrnvect<Onh> onh;            // on-hand stock
  Vrnvect<Saf> saf;            // safety stock
  Vrnvect<Cpm> cpm;            // capacity codes
  Vrnvect<Cap> cap;            // capacity periods
  Vrnvect<Tpm> tpm;            // transport masters
  Vrnvect<Tpm2> tpm2;          // transport periods
  Vrnvect<Grm> grm;            // groups
  Vrnvect<Igm> igm;            // item-group members
  Vrnvect<Sgm> sgm;            // shop-group members
  Vrnvect<Isg> isg;            // item-shop-group members
  Vrnvect<Ubm> ubm;            // use-up pairs
  Vrnvect<int32_t> sortw;      // sort work vector of the chain sorts
  PairIndex ix_fsh;            // (item, shop) -> supply-shop info, kept by FRSHOP.TXT's reader
  PairIndex ix_tsh;            // (item, shop) -> use-shop info, kept by FROMTOM.TXT's reader
  PairIndex ix_dlm;            // (use-shop info, supply-shop info) -> supply master, likewise
  Vrnvect<TpmPair> tpmpair;    // transport masters by shop pair (open addressing)
  int32_t tpmpair_for = -1;    // g.tpm.n that tpmpair was built for; -1: not built
  Vrnvect<TpmPair> rdtpm;      // reading: transport masters by shop pair (open addressing)
  int32_t rdtpm_for = -1;      // g.tpm.n that rdtpm describes; -1 not built, -2 walk the chains
  Vrnvect<DlmRoute> dlmroute;  // per supply master: use shop and transport periods (with tpmpair)
  Vrnvect<int32_t> fshdlm;     // the supply masters of each supply-shop info in chain order (with
                               // dlmroute; the transport step's lists)
  Vrnvect<int32_t> fshdlm_at;  // per supply-shop info (and one more): its first place in fshdlm
  Vrnvect<int32_t> rodseq;     // the orders of each supply-shop info, index descending (read-ahead
                               // list of the gross from orders)
  Vrnvect<int32_t> rodseq_at;  // per supply-shop info (and one more): its first place in rodseq
  Vrnvect<int32_t> tsw_eda1;   // item ordering: arc from-items
  Vrnvect<int32_t> tsw_eda2;   // item ordering: arc to-items
  Vrnvect<double> capa;        // capacity per shop and day (rows of g.endtd + 1 days)
  Vrnvect<double> fuka;        // load per shop and day
  Vrnvect<Zhi> zhi;            // allocations
  Vrnvect<Lsz> lsz;            // lot links
  Vrnvect<Trp1> trp1;
  Vrnvect<Trp2> trp2;
  Vrnvect<Drp1> drp1;
  Vrnvect<Drp2> drp2;
  Vrnvect<Frp1> frp1;
  Vrnvect<Frp2> frp2;
  Vrnvect<Wmrp> wmrp;       // load-leveling work list
  Vrnvect<double> capasum;  // load leveling: cumulative capacity of the shop per day
  Vrnvect<double> lvlwork;  // load-leveling float work table

  Zidxq idxq;  // the index queue

  G();
  ~G();
  G(const G&) = delete;
  G& operator=(const G&) = delete;
};

// Pegging work object `s`.
struct S {
  Vrnvect<Wpeg> wpeg;
  Vrnvect<Wpegnode> wpegnode;
  Vrnvect<int32_t> wmachi;
  Vrnvect<Peg> peg;
  Chash3g h_wpeg;

  S() = default;
  ~S();
  S(const S&) = delete;
  S& operator=(const S&) = delete;
};

// The pegging work object of the run (owned by pegging, reported at shut-down).
S& zmrp_s();

// Writes the memory report of the tables of g and s to the log; returns the
// total in kilobytes.
int zmrp_memreport(G& g, S& s);

// Releases every table array and hash index of g (last table first).
void zmrp_release(G& g);
