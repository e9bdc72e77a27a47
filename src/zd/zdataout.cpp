// Plan output: the planned production order file and the planned move file.
#include "zd/zdataout.h"

#include <charconv>
#include <cstdio>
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

// One data line, composed field by field in g.msg.
class Line {
 public:
  Line(G& g) : g_(g) { g_.msg.clear(); }
  Line& text(const char* s) {
    separate();
    g_.msg += s;
    return *this;
  }
  Line& num(long long v) {
    char b[24];
    *std::to_chars(b, b + sizeof b - 1, v).ptr = '\0';  // the text of "%lld"
    return text(b);
  }
  Line& qty(double v) {
    char b[kQtyTextSize];
    return text(zfmtqty(b, v));
  }
  Line& day(int td) {
    char b[16];
    return text(zmd_td2str(g_, b, td));
  }

 private:
  void separate() {
    if (fields_++ > 0) g_.msg += static_cast<char>(g_.delim);
  }
  G& g_;
  int fields_ = 0;
};

// A result file of the output folder, created anew in binary mode.
class ResultFile {
 public:
  ResultFile(G& g, const char* fname) : g_(g) {
    g.fpath = std::string(g.sys.outdir) + "/" + fname;
    f_ = std::fopen(g.fpath.c_str(), "wb");
  }
  ~ResultFile() { close(); }
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  bool is_open() const { return f_ != nullptr; }
  // Writes g.msg with a line end.
  void put_msg() {
    std::fwrite(g_.msg.data(), 1, g_.msg.size(), f_);
    std::fputs("\r\n", f_);
  }
  // Version line and caption line.
  template <size_t N>
  void put_head(const char* const (&captions)[N]) {
    std::fputs("!V01\r\n", f_);
    if (!g_.msg2) return;
    g_.msg.assign(1, '!');
    for (size_t i = 0; i < N; ++i) {
      if (i > 0) g_.msg += static_cast<char>(g_.delim);
      g_.msg += captions[i];
    }
    put_msg();
  }
  // Closes the file; false when anything could not be written.
  bool close() {
    if (f_ == nullptr) return ok_;
    ok_ = std::ferror(f_) == 0;
    if (std::fclose(f_) != 0) ok_ = false;
    f_ = nullptr;
    return ok_;
  }

 private:
  G& g_;
  FILE* f_ = nullptr;
  bool ok_ = true;
};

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

void plan_line(G& g, const Fsh& fsh, int lineno, const Frp2& f) {
  const bool open_order = f.olot >= 0;
  const double ordered = ordered_qty(g, f);
  Line(g)
      .num(lineno)
      .text(open_order ? lot_text(g, f.lot) : "")
      .text(item_text(g, fsh.itm))
      .text("")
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
      .text("")
      .text("")
      .text("")
      .text(lot_text(g, f.lot));
}

void move_line(G& g, const Tsh& tsh, int supply_shop, int lineno, const Drp2& d) {
  Line(g)
      .num(lineno)
      .text("")
      .text(item_text(g, tsh.itm))
      .text("")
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
      .text("")
      .text("")
      .text("")
      .text(lot_text(g, d.lot));
}

void write_plans(G& g, ResultFile& out) {
  int lineno = 0;
  for (int i = 0; i < g.fsh.n; ++i) {
    const Fsh& fsh = g.fsh[i];
    for (int k = fsh.frp2; k != -1; k = g.frp2[k].next) {
      if (!g.frp2.valid(k)) {
        CHKB(0, 0, k, g.frp2.n);
        break;
      }
      Frp2& f = g.frp2[k];
      if (f.olot >= 0 && f.olot != f.lot) CHK(1, f.olot, f.lot, f.olot);
      f.outline = ++lineno;
      plan_line(g, fsh, lineno, f);
      out.put_msg();
    }
  }
}

void write_moves(G& g, ResultFile& out) {
  int lineno = 0;
  for (int i = 0; i < g.tsh.n; ++i) {
    const Tsh& tsh = g.tsh[i];
    for (int m = tsh.topdlm; m != -1; m = g.dlm[m].nexttsh) {
      if (!g.dlm.valid(m)) {
        CHK(0, 0, m, g.dlm.n);
        break;
      }
      const Dlm& dlm = g.dlm[m];
      const int supply_shop = g.fsh.valid(dlm.fsh) ? g.fsh[dlm.fsh].shm : -1;
      for (int k = dlm.idrp2; k != -1; k = g.drp2[k].inext) {
        if (!g.drp2.valid(k)) {
          CHK(0, 0, k, g.drp2.n);
          break;
        }
        Drp2& d = g.drp2[k];
        d.outline = ++lineno;
        move_line(g, tsh, supply_shop, lineno, d);
        out.put_msg();
      }
    }
  }
}

}  // namespace

int zwtPLANODER01(G& g, const char* fname) {
  if (DBGFLAG[51]) {
    ZTRACE(kTraceIn);
    zlog("zwtPLANODER01 fname(%s)\n", fname);
  }
  int rc = 0;
  ResultFile out(g, fname);
  const bool opened = out.is_open();
  if (opened) {
    out.put_head(kOderCaptions);
    write_plans(g, out);
  }
  if (!opened || !out.close()) {
    ZMSG(g, "zdataout 0020 (%s)\n", "製造計画情報ファイル(%s)が開けません\n", g.fpath.c_str());
    rc = -1;
  }
  if (DBGFLAG[51]) {
    ZTRACE(kTraceOut);
    zlog("zwtPLANODER01 rc(%d)\n", rc);
  }
  return rc;
}

int zwtPLANFTOD01(G& g, const char* fname) {
  if (DBGFLAG[51]) {
    ZTRACE(kTraceIn);
    zlog("zwtPLANFTOD01 fname(%s)\n", fname);
  }
  int rc = 0;
  ResultFile out(g, fname);
  const bool opened = out.is_open();
  if (opened) {
    out.put_head(kFtodCaptions);
    write_moves(g, out);
  }
  if (!opened || !out.close()) {
    ZMSG(g, "zdataout 0010 (%s)\n", "入出庫計画情報ファイル(%s)が開けません\n", g.fpath.c_str());
    rc = -1;
  }
  if (DBGFLAG[51]) {
    ZTRACE(kTraceOut);
    zlog("zwtPLANFTOD01 rc(%d)\n", rc);
  }
  return rc;
}

int zdataout(G& g) {
  const int oder = zwtPLANODER01(g, "PLANODER.TXT");
  const int ftod = zwtPLANFTOD01(g, "PLANFTOD.TXT");
  return oder < 0 || ftod < 0 ? -1 : 0;
}
