// Supply-source allocation by maximum quantity: every requirement goes whole
// to the master with the smallest maximum ("最大数量") that covers it, else to
// the first master without a maximum; masters whose maximum is too small are
// passed over.
#include "zf/zfsmuasa.h"

namespace zfasa {

namespace {

// Each master's maximum (0: none, or no current row) and yield for the window.
void window_values(G& g, int itsh, int day) {
  int left = g.dlm.n;
  for (int d = g.tsh[itsh].topdlm; g.dlm.valid(d) && --left >= 0; d = g.dlm[d].nexttsh) {
    const int s = supply_shop(g, d);
    if (s < 0) continue;
    const int row = current_row(g, d, day);
    g.shm[s].dwk2 = row >= 0 ? g.dlm2[row].t.maxq : 0;
    if (row >= 0) g.shm[s].dwk3 = yield_of(g.dlm2[row].t.inspbad);
  }
}

int allocate(G& g, int itsh, int r) {
  const Trp2 req = g.trp2[r];
  if (req.rest < kEps) CHKF(0, kEps, req.rest, 1e300);
  int chosen = -1;
  double chosen_max = 0;  // 0: no master with a maximum chosen yet
  int left = g.dlm.n;
  for (int d = g.tsh[itsh].topdlm; g.dlm.valid(d) && --left >= 0; d = g.dlm[d].nexttsh) {
    const int s = supply_shop(g, d);
    if (s < 0 || current_row(g, d, req.due) < 0 || out_only(g, d, req.due)) continue;
    const double most = g.shm[s].dwk2;
    if (most == 0) {
      if (chosen < 0) chosen = d;
    } else if (most >= req.rest && (chosen_max == 0 || most < chosen_max)) {
      chosen = d;
      chosen_max = most;
    }
  }
  if (chosen < 0) {
    no_master(g, itsh, req.due, Method::kMaxQuantity);
    return 0;
  }
  const int x = make_drp1(g, r, chosen, req.rest, false);
  return x < 0 ? x : 0;
}

}  // namespace

int max_quantity_method(G& g, int itsh) {
  start_cursors(g, itsh);
  return each_requirement(
      g, itsh,
      [&](int day) {
        window_values(g, itsh, day);
        return 0;
      },
      [&](int r) { return allocate(g, itsh, r); });
}

}  // namespace zfasa
