// Plan output: the planned production order file and the planned move file.
#include "zd/zdataout.h"
#include "zd/zdatard.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "ze/zcalend.h"
#include "ze/zfmtqty.h"
#include "ze/zmrpvrn.h"

namespace {

constexpr const char* kOderCaptions[] = {
    "行No",     "オーダNo",   "品目",     "設計番号",   "供給ショップ", "供給ショップ区分",
    "命令数",   "完成数",     "納期日",   "着可日",     "前倒日",       "工完予定日",
    "工完時刻", "着手予定日", "着手時刻", "完了フラグ", "予１",         "予２",
    "予３",     "代表製番"};
constexpr const char* kFtodCaptions[] = {"行No",           "発注オーダNo",
                                         "品目",           "設計番号",
                                         "使用先ショップ", "使用先ショップ区分",
                                         "供給元ショップ", "供給元ショップ区分",
                                         "命令数",         "完成数",
                                         "使用先入庫日",   "供給元出庫日",
                                         "使用期限",       "完了フラグ",
                                         "予備１",         "予備２",
                                         "予備３",         "代表製番"};

// A result file of the output folder, created anew in binary mode. Lines are
// composed straight into a block buffer that is written whole when full and
// at the close.
class ResultFile {
 public:
  // The same path as the output check at data input made the file on: the
  // working folder when no output folder is given.
  ResultFile(G& g, const char* fname) {
    g.fpath = zdPath(g.sys.outdir, fname);
    f_ = std::fopen(g.fpath.c_str(), "wb");
  }
  ~ResultFile() { close(); }
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  bool is_open() const { return f_ != nullptr; }
  void put(const char* s, size_t n) {
    if (n > sizeof buf_ - len_) {
      flush();
      if (n > sizeof buf_) {
        std::fwrite(s, 1, n, f_);
        return;
      }
    }
    std::memcpy(buf_ + len_, s, n);
    len_ += n;
  }
  void put(char c) {
    if (len_ == sizeof buf_) flush();
    buf_[len_++] = c;
  }
  void put(const char* s) { put(s, std::strlen(s)); }

  // Composing in place: the free part of the block is [free_start(), block_end()).
  char* free_start() { return buf_ + len_; }
  char* block_end() { return buf_ + sizeof buf_; }
  // The block is filled up to p.
  void filled_to(const char* p) { len_ = static_cast<size_t>(p - buf_); }
  // Writes the block filled up to p and returns its start: a whole free block.
  char* spill(const char* p) {
    filled_to(p);
    flush();
    return buf_;
  }

  // Closes the file; false when anything could not be written.
  bool close() {
    if (f_ == nullptr) return ok_;
    flush();
    ok_ = std::ferror(f_) == 0;
    if (std::fclose(f_) != 0) ok_ = false;
    f_ = nullptr;
    return ok_;
  }

 private:
  void flush() {
    if (len_ > 0) std::fwrite(buf_, 1, len_, f_);
    len_ = 0;
  }
  FILE* f_ = nullptr;
  bool ok_ = true;
  size_t len_ = 0;
  char buf_[1 << 16];
};

// One line of a result file, composed field by field straight into the
// file's block, each field's text made in place (a run writes millions of
// fields); the line end follows when the line is done.
class Line {
 public:
  Line(G& g, ResultFile& out)
      : g_(g), out_(out), p_(out.free_start()), end_(out.block_end()), delim_(g.delim) {}
  ~Line() {
    room(2);
    *p_++ = '\r';
    *p_++ = '\n';
    out_.filled_to(p_);
  }
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;
  Line& text(const char* s) {
    separate();
    for (; *s != '\0'; ++s) {
      room(1);
      *p_++ = *s;
    }
    return *this;
  }
  Line& empty() {
    separate();
    return *this;
  }
  Line& num(long long v) {
    separate();
    room(kNumTextSize);
    p_ = std::to_chars(p_, p_ + kNumTextSize, v).ptr;  // the text of "%lld"
    return *this;
  }
  Line& qty(double v) {
    separate();
    room(kQtyTextSize);
    p_ += zfmtqty_len(p_, v);
    return *this;
  }
  // A day's text is always eight characters ("yyyymmdd" or blanks). A day of
  // the plan is copied from the day table, as zmd_td2str would; any other
  // day, and every day while its trace is on, is left to zmd_td2str.
  Line& day(int td) {
    separate();
    room(kDayTextSize);
    if (DBGFLAG[101] || td < 0 || td > g_.endtd || td >= g_.cal.n) {
      zmd_td2str(g_, p_, td);
    } else {
      std::memcpy(p_, g_.cal.v[td].text, 8);
    }
    p_ += 8;
    return *this;
  }

 private:
  static constexpr int kNumTextSize = 24;  // any long long
  static constexpr int kDayTextSize = 9;   // the text and its terminator
  // At least n bytes free from p_ (a block holds far more than one field).
  void room(int n) {
    if (end_ - p_ < n) {
      p_ = out_.spill(p_);
      end_ = out_.block_end();
    }
  }
  void separate() {
    if (first_) {
      first_ = false;
      return;
    }
    room(1);
    *p_++ = static_cast<char>(delim_);
  }
  G& g_;
  ResultFile& out_;
  char* p_;
  char* end_;
  const int delim_;
  bool first_ = true;
};

// Version line and caption line.
template <size_t N>
void put_head(G& g, ResultFile& out, const char* const (&captions)[N]) {
  out.put("!V01\r\n");
  if (!g.msg2) return;
  out.put('!');
  for (size_t i = 0; i < N; ++i) {
    if (i > 0) out.put(static_cast<char>(g.delim));
    out.put(captions[i]);
  }
  out.put("\r\n", 2);
}

const char* lot_text(const G& g, int lot) { return g.odm.valid(lot) ? g.odm[lot].code : ""; }
const char* item_text(const G& g, int itm) { return g.itm.valid(itm) ? g.itm[itm].code : ""; }
const char* shop_text(const G& g, int shm) { return g.shm.valid(shm) ? g.shm[shm].code : ""; }
int shop_kind(const G& g, int shm) { return g.shm.valid(shm) ? g.shm[shm].kind : 0; }

// Ordered quantity of a production plan: an open order's 命令数, else its size.
double ordered_qty(const G& g, const Frp2& f) {
  if (f.olot < 0 || !g.odm.valid(f.lot) || g.odm[f.lot].pos < 0) return f.size;
  const Odm& odm = g.odm[f.lot];
  if (odm.kind != kOdmOpo || !g.opo.valid(odm.pos)) {
    CHK(0, 0, odm.pos, g.opo.n);
    return f.size;
  }
  return g.opo[odm.pos].qty;
}

// A line of the production plan file as the walk over the rows finds it: the
// row and the plan.
struct PlanLine {
  int32_t fsh;
  int32_t frp2;
};

void plan_line(G& g, ResultFile& out, int lineno, const PlanLine& line) {
  const Fsh& fsh = g.fsh[line.fsh];
  const Frp2& f = g.frp2[line.frp2];
  const bool open_order = f.olot >= 0;
  const double ordered = ordered_qty(g, f);
  Line(g, out)
      .num(lineno)
      .text(open_order ? lot_text(g, f.lot) : "")
      .text(item_text(g, fsh.itm))
      .empty()
      .text(shop_text(g, fsh.shm))
      .num(shop_kind(g, fsh.shm))
      .qty(ordered)
      .qty(ordered - f.size)
      .day(f.due)
      .day(f.relday)
      .day(f.fwdday)
      .day(f.fday)
      .num(f.ftime)
      .day(f.sday)
      .num(f.stime)
      .num(0)
      .empty()
      .empty()
      .empty()
      .text(lot_text(g, f.lot));
}

void move_line(G& g, ResultFile& out, const Tsh& tsh, int supply_shop, int lineno, const Drp2& d) {
  Line(g, out)
      .num(lineno)
      .empty()
      .text(item_text(g, tsh.itm))
      .empty()
      .text(shop_text(g, tsh.shm))
      .num(shop_kind(g, tsh.shm))
      .text(shop_text(g, supply_shop))
      .num(shop_kind(g, supply_shop))
      .qty(d.size)
      .num(0)
      .day(d.iday)
      .day(d.oday)
      .day(d.pegday)
      .num(0)
      .empty()
      .empty()
      .empty()
      .text(lot_text(g, d.lot));
}

// The production plans in output order: the rows of the supply-shop info in
// table order, each row's due chain from its head.
// A member outside the table is handed out as it is (the writer reports it)
// and ends its row's chain.
class PlanWalk {
  static constexpr int kRowsAhead = 8;

 public:
  explicit PlanWalk(const G& g) : g_(g), end_(g.fsh.n) {}
  // The next (row, plan) pair; false after the last.
  bool next(int* ifsh, int* ifrp2) {
    while (k_ == -1) {
      if (++i_ >= end_) return false;
      k_ = g_.fsh[i_].frp2;
      // The first plan of a row some rows on is fetched as this row is entered.
      if (i_ + kRowsAhead < end_) {
        const int later = g_.fsh[i_ + kRowsAhead].frp2;
        if (g_.frp2.valid(later)) __builtin_prefetch(&g_.frp2.v[later]);
      }
    }
    *ifsh = i_;
    *ifrp2 = k_;
    k_ = g_.frp2.valid(k_) ? g_.frp2[k_].next : -1;
    return true;
  }

 private:
  const G& g_;
  int i_ = -1;
  const int end_;
  int k_ = -1;
};

// The plans sit anywhere in tables far larger than the caches, and each line
// reads its plan, the plan's order number and that number's text. The lines
// are therefore taken kAhead ahead of the one being written: a line's order
// number is fetched when it is taken, its text half way to its turn.
class PlanQueue {
 public:
  static constexpr int kAhead = 16;

  explicit PlanQueue(const G& g) : g_(g), walk_(g) {
    while (count_ < kAhead && take()) {
    }
  }
  // The next line's (row, plan) pair; false after the last.
  bool pop(int* ifsh, int* ifrp2) {
    if (count_ == 0) return false;
    const Entry e = ring_[head_];
    head_ = (head_ + 1) % kAhead;
    --count_;
    take();
    if (count_ >= kAhead / 2) {
      // (in place: GCC takes a helper whose only effect is a prefetch for a
      // pure function and drops its call)
      const int lot = lot_of(ring_[(head_ + kAhead / 2 - 1) % kAhead]);
      if (lot >= 0) __builtin_prefetch(g_.odm.v[lot].code);
    }
    *ifsh = e.fsh;
    *ifrp2 = e.frp2;
    return true;
  }

 private:
  struct Entry {
    int32_t fsh;
    int32_t frp2;
  };
  bool take() {
    Entry e{};
    if (!walk_.next(&e.fsh, &e.frp2)) return false;
    ring_[(head_ + count_) % kAhead] = e;
    ++count_;
    if (const int lot = lot_of(e); lot >= 0) __builtin_prefetch(&g_.odm.v[lot]);
    return true;
  }
  int lot_of(const Entry& e) const {
    if (!g_.frp2.valid(e.frp2)) return -1;
    const int lot = g_.frp2.v[e.frp2].lot;
    return g_.odm.valid(lot) ? lot : -1;
  }

  const G& g_;
  PlanWalk walk_;
  Entry ring_[kAhead] = {};
  int head_ = 0;
  int count_ = 0;
};

// The next line of the file from the queue, with the line's checks made in
// file order (so the log reads as the file does); false after the last line.
bool next_plan_line(const G& g, PlanQueue& queue, PlanLine* line) {
  int i = -1;
  int k = -1;
  while (queue.pop(&i, &k)) {
    if (!g.frp2.valid(k)) {
      CHKB(0, 0, k, g.frp2.n);
      continue;
    }
    const Frp2& f = g.frp2[k];
    if (f.olot >= 0 && f.olot != f.lot) CHK(1, f.olot, f.lot, f.olot);
    *line = PlanLine{i, k};
    return true;
  }
  return false;
}

void write_plans(G& g, ResultFile& out) {
  PlanQueue queue(g);
  int lineno = 0;
  PlanLine line{};
  while (next_plan_line(g, queue, &line)) {
    g.frp2[line.frp2].outline = ++lineno;
    plan_line(g, out, lineno, line);
  }
}

// Every use-shop row's supply masters are visited, most with no move at all:
// a row's first master is fetched kMastersAhead rows ahead, and a master's
// supply shop is read only when the master has moves.
constexpr int kMastersAhead = 8;

void write_moves(G& g, ResultFile& out) {
  int lineno = 0;
  for (int i = 0; i < g.tsh.n; ++i) {
    if (i + kMastersAhead < g.tsh.n) {
      const int ahead = g.tsh[i + kMastersAhead].topdlm;
      if (g.dlm.valid(ahead)) __builtin_prefetch(&g.dlm.v[ahead]);
    }
    const Tsh& tsh = g.tsh[i];
    for (int m = tsh.topdlm; m != -1; m = g.dlm[m].nexttsh) {
      if (!g.dlm.valid(m)) {
        CHK(0, 0, m, g.dlm.n);
        break;
      }
      const Dlm& dlm = g.dlm[m];
      if (dlm.idrp2 == -1) continue;
      const int supply_shop = g.fsh.valid(dlm.fsh) ? g.fsh[dlm.fsh].shm : -1;
      for (int k = dlm.idrp2; k != -1; k = g.drp2[k].inext) {
        if (!g.drp2.valid(k)) {
          CHK(0, 0, k, g.drp2.n);
          break;
        }
        Drp2& d = g.drp2[k];
        d.outline = ++lineno;
        move_line(g, out, tsh, supply_shop, lineno, d);
      }
    }
  }
}

// One result file: the version and caption lines, then the data lines that
// body writes; the writer's trace lines (with its name, when its flag is
// set) and its report when the file cannot be created or written. Returns 0
// or -1.
template <size_t N, class Body, class Report>
int write_result_file(G& g, const char* fname, bool trace, const char* name,
                      const char* const (&captions)[N], Body body, Report report) {
  if (trace) {
    ZTRACE(kTraceIn);
    zlog("%s fname(%s)\n", name, fname);
  }
  int rc = 0;
  ResultFile out(g, fname);
  const bool opened = out.is_open();
  if (opened) {
    put_head(g, out, captions);
    body(out);
  }
  if (!opened || !out.close()) {
    report();
    rc = -1;
  }
  if (trace) {
    ZTRACE(kTraceOut);
    zlog("%s rc(%d)\n", name, rc);
  }
  return rc;
}

}  // namespace

int zwtPLANODER01(G& g, const char* fname) {
  return write_result_file(
      g, fname, DBGFLAG[51], "zwtPLANODER01", kOderCaptions,
      [&g](ResultFile& out) { write_plans(g, out); },
      [&g] {
        ZMSG(g, "zdataout 0020 (%s)\n", "製造計画情報ファイル(%s)が開けません\n", g.fpath.c_str());
      });
}

int zwtPLANFTOD01(G& g, const char* fname) {
  return write_result_file(
      g, fname, DBGFLAG[51], "zwtPLANFTOD01", kFtodCaptions,
      [&g](ResultFile& out) { write_moves(g, out); },
      [&g] {
        ZMSG(g, "zdataout 0010 (%s)\n", "入出庫計画情報ファイル(%s)が開けません\n",
             g.fpath.c_str());
      });
}

namespace {

constexpr const char* kPegCaptions[] = {"親種別", "親番号", "親数量", "子種別", "子番号",
                                        "子数量", "頭親",   "次親",   "頭子",   "次子"};

// The number of a record in the pegging file: the line of a move or a plan
// in its file, the table index + 1 of any other record.
long long peg_record_number(const G& g, int kind, int idx) {
  if (kind == kKindDrp2 || kind == kKindFrp2) {
    const bool move = kind == kKindDrp2;
    const int n = move ? g.drp2.n : g.frp2.n;
    if (idx >= 0 && idx < n) return move ? g.drp2[idx].outline : g.frp2[idx].outline;
    CHK(0, 0, idx, n);
  }
  return static_cast<long long>(idx) + 1;
}

long long peg_line(int peg) { return peg >= 0 ? peg + 1LL : -1; }

void write_pegs(G& g, ResultFile& out) {
  const S& s = zmrp_s();
  for (int i = 0; i < s.peg.n; ++i) {
    const Peg& p = s.peg[i];
    Line(g, out)
        .num(p.pkind)
        .num(peg_record_number(g, p.pkind, p.pidx))
        .qty(p.pqty)
        .num(p.ckind)
        .num(peg_record_number(g, p.ckind, p.cidx))
        .qty(p.cqty)
        .num(peg_line(p.topoya))
        .num(peg_line(p.nextoya))
        .num(peg_line(p.topko))
        .num(peg_line(p.nextko));
  }
}

}  // namespace

int zwtPEGGING01(G& g, const char* fname) {
  return write_result_file(
      g, fname, DBGFLAG[191], "91.zwtPEGGING01", kPegCaptions,
      [&g](ResultFile& out) { write_pegs(g, out); },
      [&g] {
        ZMSG(g, "zfpegging1 0210 zwtPEGGING01:(%s)\n",
             "zwtPEGGING01:情報ファイル(%s)が開けません\n", g.fpath.c_str());
      });
}

int zdataout(G& g) {
  const int oder = zwtPLANODER01(g, "PLANODER.TXT");
  const int ftod = zwtPLANFTOD01(g, "PLANFTOD.TXT");
  const int peg = zwtPEGGING01(g, "PEGGING.TXT");
  return oder < 0 || ftod < 0 || peg < 0 ? -1 : 0;
}
