// Supply-source allocation, the standard method: every requirement goes whole
// to the master of the smallest ratio ("配分率", a priority here; among equal
// ratios the later master in the ordered chain). With capacity, the masters
// whose supplying shop can do the work by the day come first, and the work is
// booked into the shop's load. A master whose production lot rule splits
// equally into lots the requirement cannot make is passed over.
#include <algorithm>

#include "ze/zmrpvrn.h"
#include "zf/zfdabgn.h"
#include "zf/zfnodes.h"
#include "zf/zfsmslsa1.h"
#include "zf/zfsmuasa.h"

namespace zfasa {

namespace {

// Whether the production lot rule of master d's supply-shop info lets it take
// requirement r: a rule that splits equally must give a lot within its minimum
// and maximum.
bool lot_rule_takes(G& g, int d, const Trp2& r) {
  const int f = g.dlm[d].fsh;
  const int ifls = g.fsh[f].fls;
  if (!g.fls.valid(ifls)) return true;
  const int k = g.fls[ifls].topfls2;
  if (!g.fls2.valid(k)) return true;
  const LotRule& rule = g.fls2[k];
  if (r.due < rule.bgn || r.due >= rule.end) CHKB(1, rule.bgn, r.due, rule.end);
  if (rule.eqsplit != 1) return true;
  const double m = rule.lotmin, M = rule.lotmax, u = rule.lotsize;
  if (m < 0 || M <= m || u <= 0) CHKF(1, m, M, u);
  const int item = g.tsh[r.tsh].itm;
  const int digits = g.itm.valid(item) ? g.itm[item].rnd_digits : 0;
  const double x = zfLotEqualSplit(r.rest, digits, u, m, M, g.tol);
  return !(x < m - kEps || x > M + kEps);
}

// The better of the current choice and master d: the smaller ratio, the
// later master among equal ones.
void choose(G& g, int d, int* choice) {
  if (*choice < 0 || g.shm[supply_shop(g, d)].dwk2 <= g.shm[supply_shop(g, *choice)].dwk2) {
    *choice = d;
  }
}

int allocate(G& g, int itsh, int r, bool capacity) {
  const Trp2 req = g.trp2[r];
  if (req.rest <= kEps) return 0;
  int choice = -1;    // with capacity: a master whose shop can do the work
  int fallback = -1;  // with capacity: the others
  int left = g.dlm.n;
  for (int d = g.tsh[itsh].topdlm; g.dlm.valid(d) && --left >= 0; d = g.dlm[d].nexttsh) {
    if (supply_shop(g, d) < 0 || current_row(g, d, req.due) < 0 || out_only(g, d, req.due)) {
      continue;
    }
    if (!lot_rule_takes(g, d, req)) continue;
    if (!capacity || zfASA_CapaChkSet(g, g.dlm[d].fsh, req.rest, req.due, false) == 0) {
      choose(g, d, &choice);
    } else {
      choose(g, d, &fallback);
    }
  }
  const int chosen = choice >= 0 ? choice : fallback;
  if (chosen < 0) {
    no_master(g, itsh, req.due, Method::kStandard);
    return 0;
  }
  // A master chosen without the capacity has its work booked as far as it goes.
  if (capacity) zfASA_CapaChkSet(g, g.dlm[chosen].fsh, req.rest, req.due, true);
  const int x = make_drp1(g, r, chosen, req.rest, true);
  return x < 0 ? x : 0;
}

}  // namespace

int standard_method(G& g, int itsh, bool capacity) {
  start_cursors(g, itsh);
  return each_requirement(
      g, itsh, [&](int day) { return window_values_by_ratio(g, itsh, day); },
      [&](int r) { return allocate(g, itsh, r, capacity); });
}

}  // namespace zfasa

namespace {

void list_load(G& g, int ashm) {
  const int at = g.shm[ashm].capa_row;
  if (!g.capa.valid(at) || !g.fuka.valid(at + g.endtd)) return;
  zlog("zfASA_CapaChkSet (capa):(fuka) shm=%d\n", ashm);
  zlog("td=000 ");
  for (int t = 0; t <= g.endtd; ++t) {
    zlog("(%d):(%d) ", static_cast<int>(g.capa[at + t]),
         static_cast<int>(g.fuka[g.shm[ashm].fuka_row + t]));
    if (t % 10 == 9 && t < g.endtd) zlog("\ntd=%03d ", t + 1);
  }
  zlog("\n");
}

}  // namespace

int zfASA_CapaChkSet(G& g, int ifsh, double q, int day, bool commit) {
  const int s = g.fsh[ifsh].shm;
  const Shm& shop = g.shm[s];
  if (shop.cpm == -1) {
    CHK(0, 0, shop.cpm, g.cpm.n);
    return -1;
  }
  if (shop.interrupt < 0 || shop.interrupt > 2) CHK(1, 0, shop.interrupt, 2);
  if (shop.opo_fday < -1 || shop.opo_fday > g.endtd) CHK(1, -1, shop.opo_fday, g.endtd);
  int b = g.today;
  if (shop.interrupt == 1) b = std::max(shop.opo_fday, g.today) + 1;
  if (shop.interrupt == 2) b = std::max(shop.opo_fday, g.today);
  double work = 0;
  if (zfWorkTime(g, ifsh, g.fsh[ifsh].topfsh2, q, b, &work) < 0) return -1;
  int e = day;
  zfCapaBook(g, s, &work, &b, &e, false, commit);
  if (commit && DBGFLAG[109] == 8) list_load(g, s);
  return work > zfasa::kEps ? -1 : 0;
}
