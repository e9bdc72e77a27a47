// Figures of the planner's report.
#include "zr/zrfigures.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kZeroQty = 0.0001;  // a quantity not above it counts as zero

// Walks a chain from head by next(), at most `limit` steps (a chain that does
// not end stops there), calling f for every valid member.
template <class T, class Next, class F>
void walk(const Vrnvect<T>& t, int head, Next next, F f) {
  int steps = 0;
  for (int i = head; t.valid(i) && steps <= t.n; i = next(t[i]), ++steps) f(i, t[i]);
}

int clamp_day(int d, int ndays) { return std::clamp(d, 0, std::max(ndays - 1, 0)); }

}  // namespace

// ------------------------------------------------------------ capacity and load

double zrWorkTime(const G& g, int ifsh, double q, int d) {
  if (!g.fsh.valid(ifsh)) return 0;
  int row = -1;
  walk(
      g.fsh2, g.fsh[ifsh].topfsh2, [](const Fsh2& r) { return r.next; },
      [&](int k, const Fsh2& r) {
        if (row < 0 && r.bgn <= d && d <= r.end) row = k;
      });
  if (row < 0) return 0;
  const Fsh2& p = g.fsh2[row];
  const double unit = p.unit > 0 ? p.unit : 1;  // a batch of no units counts as one unit
  const double work = p.stdwork + std::ceil((q - kZeroQty) / unit) * p.cycle;
  return work > 0 ? work : 0;
}

void zrLayWork(const double* capa, int ndays, int sday, int fday, double offset, double work,
               double* load) {
  if (ndays <= 0 || !(work > 0)) return;
  const int s = clamp_day(sday, ndays);
  const int f = std::max(s, clamp_day(fday, ndays));
  double rest = work;
  for (int d = s; d <= f; ++d) {
    if (d == f) {
      load[d] += rest;
      return;
    }
    const double free = std::max(capa[d] - (d == s ? offset : 0.0), 0.0);
    const double take = std::min(rest, free);
    load[d] += take;
    rest -= take;
    if (rest <= kZeroQty) return;
  }
}

bool zrShopLoad(const G& g, int ashm, ZrShopLoad* out) {
  if (!g.shm.valid(ashm)) return false;
  const Shm& shm = g.shm[ashm];
  const int ndays = g.endtd + 1;
  if (shm.capa_row < 0 || static_cast<long long>(shm.capa_row) + ndays > g.capa.n) return false;
  out->shm = ashm;
  out->capa.assign(g.capa.v + shm.capa_row, g.capa.v + shm.capa_row + ndays);
  out->open.assign(ndays, 0.0);
  out->plan.assign(ndays, 0.0);
  walk(
      g.fsh, shm.topfsh, [](const Fsh& r) { return r.nextshm; },
      [&](int ifsh, const Fsh&) {
        walk(
            g.frp2, g.fsh[ifsh].frp2, [](const Frp2& r) { return r.next; },
            [&](int, const Frp2& f) {
              const int start = f.sday >= 0 ? f.sday : f.due;
              const int finish = f.fday >= 0 ? f.fday : start;
              const bool leveled = f.wtime > 0;
              const double work =
                  leveled ? f.wtime : zrWorkTime(g, ifsh, f.size, clamp_day(start, ndays));
              double* load = f.olot >= 0 ? out->open.data() : out->plan.data();
              zrLayWork(out->capa.data(), ndays, start, finish, leveled ? f.stime : 0.0, work,
                        load);
            });
      });
  return true;
}

void zrMovedPlans(const G& g, int ashm, std::vector<ZrMove>* out) {
  out->clear();
  if (!g.shm.valid(ashm) || g.shm[ashm].kuzusi <= 0 || g.shm[ashm].cpm < 0) return;
  walk(
      g.fsh, g.shm[ashm].topfsh, [](const Fsh& r) { return r.nextshm; },
      [&](int, const Fsh& r) {
        walk(
            g.frp2, r.frp2, [](const Frp2& f) { return f.next; },
            [&](int ifrp2, const Frp2& f) {
              if (!(f.wtime > 0)) return;  // not placed by the leveling
              ZrMove m;
              m.frp2 = ifrp2;
              if (f.olot >= 0) {
                if (!g.odm.valid(f.olot) || g.odm[f.olot].kind != kOdmOpo) return;
                const int iopo = g.odm[f.olot].pos;
                if (!g.opo.valid(iopo)) return;
                m.before_s = g.opo[iopo].sday;
                m.before_f = g.opo[iopo].fday;
              } else {
                m.before_s = f.relday;
                m.before_f = f.due;
              }
              m.after_s = f.sday;
              m.after_f = f.fday;
              if (m.before_s != m.after_s || m.before_f != m.after_f) out->push_back(m);
            });
      });
}

// ------------------------------------------------------------------ lateness

uint8_t zrOwnLate(const G& g, int kind, int idx) {
  if (kind == kKindFrp2 && g.frp2.valid(idx)) {
    const Frp2& f = g.frp2[idx];
    const bool planned = f.olot < 0;
    if (planned && f.sday >= 0 && f.sday < g.today) return kZrEarlyStart;
    if (f.fday >= 0 && f.due >= 0 && f.fday > f.due) return kZrAfterDue;
    if (planned && f.stop) return kZrStopped;
  } else if (kind == kKindDrp2 && g.drp2.valid(idx)) {
    const Drp2& d = g.drp2[idx];
    const int start = d.oday >= 0 ? d.oday : d.iday;
    if (start >= 0 && start < g.today) return kZrEarlyStart;
    if (d.stop) return kZrStopped;
  }
  return kZrOnTime;
}

ZrPegs::ZrPegs(const G& g, const S& s) : g_(g), s_(s) {
  const int counts[8] = {0, g.drp2.n, g.frp2.n, g.opo.n, g.rod.n, g.pln.n, g.onh.n, g.fto.n};
  base_[0] = base_[1] = 0;
  for (int k = 1; k <= 7; ++k) base_[k + 1] = base_[k] + counts[k];
}

int ZrPegs::id(int kind, int idx) const {
  if (kind < 1 || kind > 7 || idx < 0 || idx >= base_[kind + 1] - base_[kind]) return -1;
  return base_[kind] + idx;
}

int ZrPegs::kind(int id) const {
  int k = 1;
  while (k < 7 && id >= base_[k + 1]) ++k;
  return k;
}

int ZrPegs::first_peg(int id) const {
  if (id < 0 || id >= nodes()) return -1;
  const int i = idx(id);
  switch (kind(id)) {
    case kKindDrp2:
      return g_.drp2[i].pegpar;
    case kKindFrp2:
      return g_.frp2[i].pegpar;
    case kKindOpo:
      return g_.opo[i].pegpar;
    case kKindRod:
      return g_.rod[i].pegpar;
    case kKindPln:
      return g_.pln[i].pegpar;
    case kKindOnh:
      return g_.onh[i].pegpar;
    case kKindFto:
      return g_.fto[i].pegpar;
    default:
      return -1;
  }
}

int ZrPegs::child(int peg) const {
  if (!s_.peg.valid(peg)) return -1;
  return id(s_.peg[peg].ckind, s_.peg[peg].cidx);
}

// Every node's own reason first (only plans and moves have one), then the
// pegs, repeatedly, give each parent that is not late the reason of a late
// child, until a pass changes nothing. Pegs are made item by item from the
// top of the bills down, so going through them from the last one most
// reasons come up in the first pass; a chain within one item takes one pass
// a link at most. The walk is linear in the pegs per pass and never deeper
// than the tables, whatever their links (a loop of pegs changes nothing).
void ZrPegs::settle() {
  settled_ = true;
  reason_.assign(static_cast<size_t>(nodes()), kZrOnTime);
  at_.assign(static_cast<size_t>(nodes()), -1);
  for (int kind : {kKindDrp2, kKindFrp2}) {
    for (int i = 0; i < base_[kind + 1] - base_[kind]; ++i) {
      const uint8_t own = zrOwnLate(g_, kind, i);
      if (own == kZrOnTime) continue;
      reason_[base_[kind] + i] = own;
      at_[base_[kind] + i] = base_[kind] + i;
    }
  }
  for (int pass = 0; pass < 1000; ++pass) {
    bool changed = false;
    for (int p = s_.peg.n - 1; p >= 0; --p) {
      const Peg& peg = s_.peg[p];
      const int c = id(peg.ckind, peg.cidx);
      if (c < 0 || reason_[c] == kZrOnTime) continue;
      const int n = id(peg.pkind, peg.pidx);
      if (n < 0 || reason_[n] != kZrOnTime) continue;
      reason_[n] = reason_[c];
      at_[n] = at_[c];
      changed = true;
    }
    if (!changed) break;
  }
}

uint8_t ZrPegs::late(int node, int* at) {
  if (!settled_) settle();
  *at = -1;
  if (node < 0 || node >= nodes()) return kZrOnTime;
  *at = at_[node];
  return reason_[node];
}

std::vector<ZrDemand> zrDemands(const G& g, ZrPegs& pegs) {
  std::vector<ZrDemand> out;
  out.reserve(static_cast<size_t>(g.rod.n) + static_cast<size_t>(g.pln.n));
  for (int i = 0; i < g.rod.n; ++i) {
    ZrDemand d;
    d.kind = kKindRod;
    d.idx = i;
    d.qty = g.rod[i].inzu;
    d.due = g.rod[i].due;
    out.push_back(d);
  }
  for (int i = 0; i < g.pln.n; ++i) {
    ZrDemand d;
    d.kind = kKindPln;
    d.idx = i;
    d.qty = g.pln[i].inzu;
    d.due = g.pln[i].due;
    out.push_back(d);
  }
  // The pegs in which a demand is the parent, in one pass.
  for (int p = 0; p < pegs.pegs(); ++p) {
    const Peg& peg = pegs.peg(p);
    if (peg.pkind == kKindRod && g.rod.valid(peg.pidx)) {
      out[static_cast<size_t>(peg.pidx)].pegged += peg.pqty;
    } else if (peg.pkind == kKindPln && g.pln.valid(peg.pidx)) {
      out[static_cast<size_t>(g.rod.n) + static_cast<size_t>(peg.pidx)].pegged += peg.pqty;
    }
  }
  for (ZrDemand& d : out) {
    d.late = pegs.late(pegs.id(d.kind, d.idx), &d.late_at);
    d.short_of = d.qty - d.pegged > g.tol;
  }
  return out;
}

void zrSortDemands(std::vector<ZrDemand>& demands) {
  auto rank = [](const ZrDemand& d) { return d.late != kZrOnTime ? 0 : d.short_of ? 1 : 2; };
  std::stable_sort(demands.begin(), demands.end(), [&](const ZrDemand& a, const ZrDemand& b) {
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb;
    if (a.due != b.due) return a.due < b.due;
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.idx < b.idx;
  });
}

// ----------------------------------------------------------- time-phased view

namespace {

enum Field { kGross, kSched, kNet, kReceipt, kRelease };

struct Event {
  int day;
  int field;
  double qty;
};

}  // namespace

void zrRowView(const G& g, int side, int row, ZrRowView* out) {
  out->side = side;
  out->row = row;
  out->stock = 0;
  out->days.clear();
  std::vector<Event> ev;
  auto add = [&](int day, int field, double qty) {
    if (day < 0 || !(std::fabs(qty) > kZeroQty)) return;
    ev.push_back(Event{std::min(day, g.endtd), field, qty});
  };
  auto stock = [&](int head) {
    walk(
        g.onh, head, [](const Onh& r) { return r.next; },
        [&](int, const Onh& r) { out->stock += r.qty; });
  };
  if (side == 0) {
    if (!g.fsh.valid(row)) return;
    const Fsh& fsh = g.fsh[row];
    stock(fsh.toponh);
    walk(
        g.frp1, fsh.frp1, [](const Frp1& r) { return r.next; },
        [&](int, const Frp1& r) {
          add(r.due, kGross, r.gross);
          add(r.due, kNet, r.net);
        });
    walk(
        g.frp2, fsh.frp2, [](const Frp2& r) { return r.next; },
        [&](int, const Frp2& r) {
          if (r.olot >= 0) {
            add(r.due, kSched, r.size);
          } else {
            add(r.due, kReceipt, r.size);
            add(r.sday >= 0 ? r.sday : r.due, kRelease, r.size);
          }
        });
  } else {
    if (!g.tsh.valid(row)) return;
    const Tsh& tsh = g.tsh[row];
    stock(tsh.toponh);
    walk(
        g.trp1, tsh.trp1, [](const Trp1& r) { return r.next; },
        [&](int, const Trp1& r) {
          add(r.due, kGross, r.gross);
          add(r.due, kNet, r.net);
        });
    walk(
        g.fto, tsh.topfto, [](const Fto& r) { return r.next; },
        [&](int, const Fto& r) { add(r.iday, kSched, r.inzu); });
    walk(
        g.dlm, tsh.topdlm, [](const Dlm& r) { return r.nexttsh; },
        [&](int, const Dlm& m) {
          walk(
              g.drp2, m.idrp2, [](const Drp2& r) { return r.inext; },
              [&](int, const Drp2& r) {
                add(r.iday, kReceipt, r.size);
                add(r.oday >= 0 ? r.oday : r.iday, kRelease, r.size);
              });
        });
  }
  std::stable_sort(ev.begin(), ev.end(),
                   [](const Event& a, const Event& b) { return a.day < b.day; });
  for (const Event& e : ev) {
    if (out->days.empty() || out->days.back().day != e.day) out->days.push_back(ZrBucket{e.day});
    ZrBucket& b = out->days.back();
    double* field[] = {&b.gross, &b.sched, &b.net, &b.receipt, &b.release};
    *field[e.field] += e.qty;
  }
}
