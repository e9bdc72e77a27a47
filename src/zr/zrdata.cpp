// The data of the planner's report as one JSON object.
#include "zr/zrdata.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "ze/zmrpvrn.h"
#include "zr/zrerrors.h"
#include "zr/zrfigures.h"
#include "zr/zrtext.h"

namespace {

// A JSON value written into a string: members and array elements get their
// separators by themselves.
class Json {
 public:
  Json(std::string& out, ZrText& text) : out_(out), text_(text) {}
  Json& open(char c) {
    sep();
    out_ += c;
    first_ = true;
    return *this;
  }
  Json& close(char c) {
    out_ += c;
    first_ = false;
    return *this;
  }
  Json& key(const char* k) {
    sep();
    zrJsonString(out_, k);
    out_ += ':';
    first_ = true;
    return *this;
  }
  Json& num(long long v) {
    sep();
    zrJsonInt(out_, v);
    return *this;
  }
  Json& qty(double v) {
    sep();
    zrJsonQty(out_, v);
    return *this;
  }
  Json& boolean(bool v) {
    sep();
    out_ += v ? "true" : "false";
    return *this;
  }
  Json& null() {
    sep();
    out_ += "null";
    return *this;
  }
  // A member named by a text of the run's files (Shift-JIS).
  Json& key_text(std::string_view k) {
    text(k);
    out_ += ':';
    first_ = true;
    return *this;
  }
  // A text of the run's files (Shift-JIS).
  Json& text(std::string_view s) {
    sep();
    scratch_.clear();
    text_.utf8(s, scratch_);
    zrJsonString(out_, scratch_);
    return *this;
  }
  Json& text(const char* s) { return text(std::string_view(s != nullptr ? s : "")); }

 private:
  void sep() {
    if (!first_) out_ += ',';
    first_ = false;
  }
  std::string& out_;
  ZrText& text_;
  std::string scratch_;
  bool first_ = true;
};

int item_of_fsh(const G& g, int ifsh) { return g.fsh.valid(ifsh) ? g.fsh[ifsh].itm : -1; }
int shop_of_fsh(const G& g, int ifsh) { return g.fsh.valid(ifsh) ? g.fsh[ifsh].shm : -1; }
int item_of_tsh(const G& g, int itsh) { return g.tsh.valid(itsh) ? g.tsh[itsh].itm : -1; }
int shop_of_tsh(const G& g, int itsh) { return g.tsh.valid(itsh) ? g.tsh[itsh].shm : -1; }
int fsh_of_dlm(const G& g, int idlm) { return g.dlm.valid(idlm) ? g.dlm[idlm].fsh : -1; }
int tsh_of_dlm(const G& g, int idlm) { return g.dlm.valid(idlm) ? g.dlm[idlm].tsh : -1; }

// One record of a pegging tree as the page shows it.
struct NodeView {
  int kind = 0;
  long long ref = 0;  // its line in PLANODER.TXT / PLANFTOD.TXT, or its input row
  int lot = -1;       // order number (g.odm)
  int item = -1;
  int shop = -1;   // where it is (a move: its use shop)
  int shop2 = -1;  // a move's supply shop
  int d1 = -1;     // start (a move: its issue day)
  int d2 = -1;     // finish (a move: its receipt day; stock: its use-by day)
  int d3 = -1;     // due day
  double size = 0;
  int fsh = -1;  // the supply-shop info and use-shop info it belongs to
  int tsh = -1;
};

// What an order of the input files shows (an open order, a customer order, a
// forecast): its input row, order number, item, shop, due day and quantity.
template <class Order>
void order_view(const G& g, const Order& o, NodeView* v) {
  v->ref = o.lineno;
  v->lot = o.odm;
  v->fsh = o.fsh;
  v->item = item_of_fsh(g, o.fsh);
  v->shop = shop_of_fsh(g, o.fsh);
  v->d3 = o.due;
  v->size = o.inzu;
}

NodeView node_view(const G& g, int kind, int i) {
  NodeView v;
  v.kind = kind;
  switch (kind) {
    case kKindDrp2: {
      const Drp2& d = g.drp2[i];
      v.ref = d.outline;
      v.lot = d.lot;
      v.fsh = fsh_of_dlm(g, d.dlm);
      v.tsh = tsh_of_dlm(g, d.dlm);
      v.item = item_of_tsh(g, v.tsh);
      v.shop = shop_of_tsh(g, v.tsh);
      v.shop2 = shop_of_fsh(g, v.fsh);
      v.d1 = d.oday;
      v.d2 = d.iday;
      v.size = d.size;
      break;
    }
    case kKindFrp2: {
      const Frp2& f = g.frp2[i];
      v.ref = f.outline;
      v.lot = f.lot;
      v.fsh = f.fsh;
      v.item = item_of_fsh(g, f.fsh);
      v.shop = shop_of_fsh(g, f.fsh);
      v.d1 = f.sday;
      v.d2 = f.fday;
      v.d3 = f.due;
      v.size = f.size;
      break;
    }
    case kKindOpo:
      order_view(g, g.opo[i], &v);
      v.d1 = g.opo[i].sday;
      v.d2 = g.opo[i].fday;
      break;
    case kKindRod:
      order_view(g, g.rod[i], &v);
      break;
    case kKindPln:
      order_view(g, g.pln[i], &v);
      break;
    case kKindOnh: {
      const Onh& o = g.onh[i];
      v.ref = o.lineno;
      v.fsh = o.fsh;
      v.tsh = o.tsh;
      v.item = o.fsh >= 0 ? item_of_fsh(g, o.fsh) : item_of_tsh(g, o.tsh);
      v.shop = o.fsh >= 0 ? shop_of_fsh(g, o.fsh) : shop_of_tsh(g, o.tsh);
      v.d2 = o.expiry;
      v.size = o.qty;
      break;
    }
    case kKindFto: {
      const Fto& t = g.fto[i];
      v.ref = t.lineno;
      v.lot = t.odm;
      v.tsh = t.tsh;
      v.fsh = fsh_of_dlm(g, t.dlm);
      v.item = item_of_tsh(g, t.tsh);
      v.shop = shop_of_tsh(g, t.tsh);
      v.shop2 = shop_of_fsh(g, v.fsh);
      v.d1 = t.oday;
      v.d2 = t.iday;
      v.size = t.inzu;
      break;
    }
    default:
      break;
  }
  return v;
}

// Order numbers as the page lists them: each one used gets the next entry.
class Lots {
 public:
  explicit Lots(const G& g) : g_(g), entry_(static_cast<size_t>(std::max(g.odm.n, 0)), -1) {}
  int entry(int iodm) {
    if (!g_.odm.valid(iodm)) return -1;
    int32_t& e = entry_[static_cast<size_t>(iodm)];
    if (e < 0) {
      e = static_cast<int32_t>(used_.size());
      used_.push_back(iodm);
    }
    return e;
  }
  const std::vector<int32_t>& used() const { return used_; }

 private:
  const G& g_;
  std::vector<int32_t> entry_;
  std::vector<int32_t> used_;
};

// The pegging trees of the demands in list order, whole, as far as the
// limits go: the records met first by a tree are numbered in the page's
// table of records, the trees after share them.
class Trees {
 public:
  Trees(ZrPegs& pegs, const ZrLimits& lim)
      : pegs_(pegs), lim_(lim), page_(static_cast<size_t>(pegs.nodes()), -1) {}

  // The page's record of node root with its whole tree, or -1 when it would
  // pass the limits (then no later tree is added either).
  int add(int root) {
    if (full_ || root < 0) return -1;
    if (page_[root] >= 0) return page_[root];
    const size_t first = order_.size();
    long long pegs = 0;
    std::vector<int32_t> stack{root};
    page_[root] = kPending;
    bool fits = true;
    while (!stack.empty() && fits) {
      const int n = stack.back();
      stack.pop_back();
      order_.push_back(n);
      int steps = 0;
      for (int p = pegs_.first_peg(n); p >= 0 && steps <= pegs_.pegs(); p = pegs_.next_peg(p)) {
        ++steps;
        ++pegs;
        const int c = pegs_.child(p);
        if (c >= 0 && page_[c] == -1) {
          page_[c] = kPending;
          stack.push_back(c);
        }
      }
      fits = static_cast<long long>(order_.size()) <= lim_.tree_records &&
             pegs_used_ + pegs <= lim_.tree_pegs;
    }
    if (!fits) {
      for (size_t k = first; k < order_.size(); ++k) page_[order_[k]] = -1;
      for (const int n : stack) page_[n] = -1;
      order_.resize(first);
      full_ = true;
      return -1;
    }
    for (size_t k = first; k < order_.size(); ++k) page_[order_[k]] = static_cast<int32_t>(k);
    pegs_used_ += pegs;
    ++trees_;
    return page_[root];
  }
  const std::vector<int32_t>& order() const { return order_; }  // nodes in page order
  int page(int node) const { return node >= 0 ? page_[node] : -1; }
  int trees() const { return trees_; }

 private:
  static constexpr int32_t kPending = -2;
  ZrPegs& pegs_;
  const ZrLimits& lim_;
  std::vector<int32_t> page_;   // per node: its page record, -1 none
  std::vector<int32_t> order_;  // page record -> node
  long long pegs_used_ = 0;
  int trees_ = 0;
  bool full_ = false;
};

void put_run(Json& j, G& g, const ZrPhaseTime* phases, int nphases) {
  long long planned = 0, open = 0;
  for (int i = 0; i < g.frp2.n; ++i) (g.frp2[i].olot >= 0 ? open : planned) += 1;
  j.key("run").open('{');
  j.key("indir").text(g.sys.indir);
  j.key("outdir").text(g.sys.outdir);
  j.key("nerr").num(g.nerr);
  j.key("chk").num(zvrn_chkcount());
  j.key("phases").open('[');
  for (int i = 0; i < nphases; ++i) {
    j.open('[').text(phases[i].name).num(phases[i].rc).qty(phases[i].secs).close(']');
  }
  j.close(']');
  j.key("n").open('{');
  j.key("items").num(g.itm.n);
  j.key("shops").num(g.shm.n);
  j.key("rod").num(g.rod.n);
  j.key("pln").num(g.pln.n);
  j.key("opo").num(g.opo.n);
  j.key("fto").num(g.fto.n);
  j.key("onh").num(g.onh.n);
  j.key("planned").num(planned);
  j.key("open").num(open);
  j.key("moves").num(g.drp2.n);
  j.key("pegs").num(zmrp_s().peg.n);
  j.close('}');
  j.close('}');
}

void put_errors(Json& j, G& g, const ZrLimits& lim) {
  ZrErrors errs;
  zrReadErrors(kErrName, lim.error_lines, lim.error_groups, &errs);
  zrReadErrorRows(g.delim, &errs);
  j.key("errs").open('{');
  j.key("read").boolean(errs.read);
  j.key("messages").num(errs.messages);
  j.key("leftOut").num(errs.left_out);
  j.key("groups").open('[');
  for (const ZrErrGroup& grp : errs.groups) {
    j.open('[').text(grp.file).text(grp.code).num(grp.count).open('[');
    for (const ZrErrLine& e : grp.first) {
      j.open('[').text(e.coded).text(e.message).text(e.path).num(e.line);
      if (e.has_row) {
        j.open('[');
        for (const std::string& f : e.fields) j.text(f);
        j.close(']');
      } else {
        j.null();
      }
      j.close(']');
    }
    j.close(']').close(']');
  }
  j.close(']');
  j.key("captions").open('{');
  for (const auto& [path, caps] : errs.captions) {
    j.key_text(path).open('[');
    for (const std::string& c : caps) j.text(c);
    j.close(']');
  }
  j.close('}');
  j.close('}');
}

void put_masters(Json& j, const G& g) {
  j.key("items").open('[');
  for (int i = 0; i < g.itm.n; ++i) j.open('[').text(g.itm[i].code).text(g.itm[i].name).close(']');
  j.close(']');
  j.key("shops").open('[');
  for (int i = 0; i < g.shm.n; ++i) {
    const Shm& shm = g.shm[i];
    j.open('[').text(shm.code).text(shm.name).num(shm.kind).close(']');
  }
  j.close(']');
  j.key("days").open('[');
  for (int d = 0; d <= g.endtd && d < g.cal.n; ++d) j.text(std::string_view(g.cal[d].text, 8));
  j.close(']');
}

// Capacity and load of every shop with a capacity, with the plans its
// leveling moved.
void put_capacity(Json& j, const G& g, const ZrLimits& lim) {
  int moved_left = lim.moved;
  ZrShopLoad load;
  std::vector<ZrMove> moved;
  j.key("cap").open('[');
  for (int ishm = 0; ishm < g.shm.n; ++ishm) {
    if (!zrShopLoad(g, ishm, &load)) continue;
    zrMovedPlans(g, ishm, &moved);
    j.open('{');
    j.key("s").num(ishm);
    j.key("lev").num(g.shm[ishm].kuzusi);
    j.key("capa").open('[');
    for (const double v : load.capa) j.qty(v);
    j.close(']');
    j.key("open").open('[');
    for (const double v : load.open) j.qty(v);
    j.close(']');
    j.key("plan").open('[');
    for (const double v : load.plan) j.qty(v);
    j.close(']');
    j.key("movedAll").num(static_cast<long long>(moved.size()));
    j.key("moved").open('[');
    for (const ZrMove& m : moved) {
      if (moved_left <= 0) break;
      --moved_left;
      const Frp2& f = g.frp2[m.frp2];
      j.open('[')
          .num(item_of_fsh(g, f.fsh))
          .text(g.odm.valid(f.lot) ? g.odm[f.lot].code : "")
          .num(f.outline)
          .qty(f.size)
          .num(f.olot >= 0 ? 1 : 0)
          .num(m.before_s)
          .num(m.before_f)
          .num(m.after_s)
          .num(m.after_f)
          .num(f.due)
          .close(']');
    }
    j.close(']');
    j.close('}');
  }
  j.close(']');
}

// The time-phased views: the rows the trees' records lie on first, in the
// trees' order, then every other row in table order, whole rows as far as
// the limit of days goes.
void put_rows(Json& j, const G& g, const ZrPegs& pegs, const Trees& trees, const ZrLimits& lim) {
  std::vector<uint8_t> seen_f(static_cast<size_t>(std::max(g.fsh.n, 0)), 0);
  std::vector<uint8_t> seen_t(static_cast<size_t>(std::max(g.tsh.n, 0)), 0);
  long long days_left = lim.row_days;
  long long rows = 0;
  bool full = false;
  ZrRowView view;
  auto put = [&](int side, int row) {
    std::vector<uint8_t>& seen = side == 0 ? seen_f : seen_t;
    if (full || row < 0 || row >= static_cast<int>(seen.size()) || seen[row]) return;
    seen[row] = 1;
    zrRowView(g, side, row, &view);
    if (view.days.empty() && !(view.stock != 0)) return;
    if (static_cast<long long>(view.days.size()) > days_left) {
      full = true;
      return;
    }
    days_left -= static_cast<long long>(view.days.size());
    ++rows;
    const int item = side == 0 ? item_of_fsh(g, row) : item_of_tsh(g, row);
    const int shop = side == 0 ? shop_of_fsh(g, row) : shop_of_tsh(g, row);
    j.open('[').num(side).num(item).num(shop).qty(view.stock).open('[');
    for (const ZrBucket& b : view.days) {
      j.num(b.day).qty(b.gross).qty(b.sched).qty(b.net).qty(b.receipt).qty(b.release);
    }
    j.close(']').close(']');
  };
  j.key("rows").open('[');
  for (const int node : trees.order()) {
    const NodeView v = node_view(g, pegs.kind(node), pegs.idx(node));
    put(0, v.fsh);
    put(1, v.tsh);
  }
  for (int i = 0; i < g.fsh.n; ++i) put(0, i);
  for (int i = 0; i < g.tsh.n; ++i) put(1, i);
  j.close(']');
  j.key("rowsIn").num(rows);
  j.key("rowsAll").num(static_cast<long long>(g.fsh.n) + g.tsh.n);
  j.key("rowsFull").boolean(full);
}

}  // namespace

void zrData(G& g, const ZrPhaseTime* phases, int nphases, const ZrLimits& lim, std::string* json) {
  ZrText text;
  Json j(*json, text);
  j.open('{');
  j.key("v").num(1);
  j.key("today").num(g.today);
  j.key("endtd").num(g.endtd);
  j.key("tol").qty(g.tol);
  put_run(j, g, phases, nphases);
  put_errors(j, g, lim);
  put_masters(j, g);

  // Demands in list order, each with its tree as far as the limits go.
  ZrPegs pegs(g, zmrp_s());
  std::vector<ZrDemand> demands = zrDemands(g, pegs);
  zrSortDemands(demands);
  Trees trees(pegs, lim);
  Lots lots(g);
  std::unordered_map<int, int> late_entry;  // late node -> its entry in "late"
  std::vector<int> late_nodes;
  j.key("dem").open('[');
  for (const ZrDemand& d : demands) {
    const int node = pegs.id(d.kind, d.idx);
    const NodeView v = node_view(g, d.kind, d.idx);
    int late = -1;
    if (d.late_at >= 0) {
      auto [it, added] = late_entry.emplace(d.late_at, static_cast<int>(late_nodes.size()));
      if (added) late_nodes.push_back(d.late_at);
      late = it->second;
    }
    j.num(d.kind)
        .num(v.item)
        .num(v.shop)
        .num(v.d3)
        .qty(d.qty)
        .qty(d.pegged)
        .num(d.late)
        .num(late)
        .num(trees.add(node));
  }
  j.close(']');
  // Their order numbers, in the same order.
  j.key("demLot").open('[');
  for (const ZrDemand& d : demands) {
    const int iodm = d.kind == kKindRod ? g.rod[d.idx].odm : g.pln[d.idx].odm;
    j.text(g.odm.valid(iodm) ? g.odm[iodm].code : "");
  }
  j.close(']');
  j.key("trees").num(trees.trees());

  // The records that are late themselves, named by the demands they make late.
  j.key("late").open('[');
  for (const int node : late_nodes) {
    const int kind = pegs.kind(node);
    const NodeView v = node_view(g, kind, pegs.idx(node));
    j.num(kind).num(v.ref).num(v.item).num(v.shop).num(v.d1).num(v.d2).num(v.d3).num(
        zrOwnLate(g, kind, pegs.idx(node)));
  }
  j.close(']');

  // The records of the trees and their pegs.
  j.key("nodes").open('[');
  long long edge = 0;
  for (const int node : trees.order()) {
    const int kind = pegs.kind(node);
    const int i = pegs.idx(node);
    const NodeView v = node_view(g, kind, i);
    long long count = 0;
    int steps = 0;
    for (int p = pegs.first_peg(node); p >= 0 && steps <= pegs.pegs(); p = pegs.next_peg(p)) {
      ++steps;
      if (trees.page(pegs.child(p)) >= 0) ++count;
    }
    j.num(kind)
        .num(v.ref)
        .num(lots.entry(v.lot))
        .num(v.item)
        .num(v.shop)
        .num(v.shop2)
        .num(v.d1)
        .num(v.d2)
        .num(v.d3)
        .qty(v.size)
        .num(zrOwnLate(g, kind, i))
        .num(edge)
        .num(count);
    edge += count;
  }
  j.close(']');
  j.key("pegs").open('[');
  for (const int node : trees.order()) {
    int steps = 0;
    for (int p = pegs.first_peg(node); p >= 0 && steps <= pegs.pegs(); p = pegs.next_peg(p)) {
      ++steps;
      const int c = trees.page(pegs.child(p));
      if (c >= 0) j.num(c).qty(pegs.parent_qty(p)).qty(pegs.child_qty(p));
    }
  }
  j.close(']');

  j.key("lots").open('[');
  for (const int iodm : lots.used()) j.text(g.odm[iodm].code);
  j.close(']');

  put_capacity(j, g, lim);
  put_rows(j, g, pegs, trees, lim);
  j.close('}');
}
