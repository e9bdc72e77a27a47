// Transport time lag: the shared worker of the making-shop and
// non-making-shop transport steps, and the making-shop node function.
//
// Every planned move from this supply shop is issued the transport lead time
// of the (use shop, supply shop) transport master before its receipt day, on
// the master's calendar; a use shop without a transport master from this shop
// receives on the issue day. Moves issued before the base day are stopped (no
// requirement is made from them at the supply shop).
#include "zf/zfsmstoa1.h"

#include <cstdint>

#include "ze/zcalend.h"
#include "ze/zf1sub.h"
#include "ze/zmrpvrn.h"
#include "ze/zsortlink.h"
#include "zf/zfltback.h"

namespace {

// The use shop of a supply master, or -1.
int use_shop_of(const G& g, int idlm) {
  const int itsh = g.dlm[idlm].tsh;
  return g.tsh.valid(itsh) && g.shm.valid(g.tsh[itsh].shm) ? g.tsh[itsh].shm : -1;
}

// Slot of the shop pair in g.tpmpair (a power of two in size, never full):
// the pair's slot, or the free slot where it would go.
int pair_slot(const G& g, int src, int dst) {
  const uint32_t mask = static_cast<uint32_t>(g.tpmpair.n - 1);
  uint32_t h =
      (static_cast<uint32_t>(src) * 0x9E3779B1u + static_cast<uint32_t>(dst)) * 0x85EBCA77u;
  h ^= h >> 15;
  for (h &= mask;; h = (h + 1) & mask) {
    const TpmPair& p = g.tpmpair[static_cast<int>(h)];
    if (p.tpm < 0 || (p.src == src && p.dst == dst)) return static_cast<int>(h);
  }
}

// Builds the lookup of the transport masters by (source, destination) from
// every shop's chain of masters it supplies, in chain order: a pair met twice
// keeps the later master, as a walk of the chain setting each destination
// would. The masters do not change while the network runs, so the lookup is
// built once. Returns 0, or -1 when it cannot be allocated.
int build_pairs(G& g) {
  int size = 16;
  while (size < 2 * g.tpm.n + 2) size *= 2;
  g.tpmpair.n = 0;
  if (g.tpmpair.resize_fill(size, TpmPair{}) < 0) return -1;
  for (int s = 0; s < g.shm.n; ++s) {
    int steps = 0;
    for (int k = g.shm[s].toptpm_src; g.tpm.valid(k) && steps < g.tpm.n; k = g.tpm[k].nextsrc) {
      ++steps;
      const int dst = g.tpm[k].dst;
      if (g.shm.valid(dst)) g.tpmpair[pair_slot(g, s, dst)] = TpmPair{s, dst, k};
    }
  }
  g.tpmpair_for = g.tpm.n;
  return 0;
}

// The transport master from src to dst, or -1.
int find_pair(const G& g, int src, int dst) {
  if (g.tpmpair.n == 0) return -1;
  return g.tpmpair[pair_slot(g, src, dst)].tpm;
}

// The first period row of the transport master from shop src to use shop u, or -1.
int transport_periods(const G& g, int src, int u) {
  const int tpm = find_pair(g, src, u);
  return tpm >= 0 ? g.tpm[tpm].toptpm2 : -1;
}

// The route of every supply master from the shop of its supply-shop info, in
// master order: the lookups of the masters are independent of each other, so
// they overlap instead of waiting one by one along the chains. Built with the
// pair lookup. Returns 0, or -1 when it cannot be allocated.
int build_routes(G& g) {
  if (g.dlmroute.resize(g.dlm.n) < 0) return -1;
  for (int m = 0; m < g.dlm.n; ++m) {
    const int u = use_shop_of(g, m);
    const int f = g.dlm[m].fsh;
    const int src = g.fsh.valid(f) ? g.fsh[f].shm : -1;
    g.dlmroute[m] = DlmRoute{u, u >= 0 && src >= 0 ? transport_periods(g, src, u) : -1};
  }
  return 0;
}

// The supply masters of every supply-shop info in chain order, one run per
// info: the step goes through them from an array, fetching masters some
// places ahead, instead of waiting for each one along the chain (a busy
// supply shop has hundreds). The chains do not change once read. A chain
// longer than the masters can make (it would run into itself) leaves the runs
// unmade, and the step walks the chains. Returns 0, or -1 when they cannot be
// allocated.
int build_master_runs(G& g) {
  g.fshdlm.n = 0;
  g.fshdlm_at.n = 0;
  if (g.fshdlm.reserve(g.dlm.n) < 0 || g.fshdlm_at.reserve(g.fsh.n + 1) < 0) return -1;
  for (int f = 0; f < g.fsh.n; ++f) {
    if (g.fshdlm_at.push_back(g.fshdlm.n) < 0) return -1;
    for (int m = g.fsh[f].topdlm; g.dlm.valid(m); m = g.dlm[m].nextfsh) {
      if (g.fshdlm.n == g.dlm.n) {  // more places than masters: a chain loops
        g.fshdlm_at.n = 0;
        return 0;
      }
      if (g.fshdlm.push_back(m) < 0) return -1;
    }
  }
  return g.fshdlm_at.push_back(g.fshdlm.n) < 0 ? -1 : 0;
}

bool master_runs_made(const G& g) { return g.fshdlm_at.n == g.fsh.n + 1; }

// The supply masters of info ifsh in chain order, as a run of the built
// lists or along the chain: f(m) for each, in order, fetching masters ahead
// on a run. Stops at the first negative code of f and returns it, else 0.
template <class F>
int each_master(G& g, int ifsh, F f) {
  if (!master_runs_made(g)) {
    for (int m = g.fsh[ifsh].topdlm; g.dlm.valid(m); m = g.dlm[m].nextfsh) {
      if (int rc = f(m); rc < 0) return rc;
    }
    return 0;
  }
  constexpr int kAhead = 8;
  const int* run = g.fshdlm.v + g.fshdlm_at[ifsh];
  const int n = g.fshdlm_at[ifsh + 1] - g.fshdlm_at[ifsh];
  for (int i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(&g.dlm.v[run[i + kAhead]]);
    if (int rc = f(run[i]); rc < 0) return rc;
  }
  return 0;
}

// The route of supply master m of supply-shop info ifsh at shop ashm: from the
// built routes when the master belongs to the info, else looked up.
DlmRoute route_of(const G& g, int m, int ifsh, int ashm) {
  if (g.dlm[m].fsh == ifsh && g.fsh[ifsh].shm == ashm) return g.dlmroute[m];
  const int u = use_shop_of(g, m);
  return DlmRoute{u, u >= 0 ? transport_periods(g, ashm, u) : -1};
}

// Starts the transport memory of every use shop this row supplies: no receipt
// day looked up yet, and the search from the first period row of the
// transport master from this shop (none without one).
int reset_use_shops(G& g, int ifsh, int ashm) {
  if (g.tpmpair_for != g.tpm.n || g.dlmroute.n != g.dlm.n) {
    if (build_pairs(g) < 0 || build_routes(g) < 0 || build_master_runs(g) < 0) return -1;
  }
  return each_master(g, ifsh, [&](int k) {
    const DlmRoute r = route_of(g, k, ifsh, ashm);
    if (r.use < 0) return 0;
    g.shm[r.use].wtpm2 = r.toptpm2;
    g.shm[r.use].widay = -1;
    g.shm[r.use].woday = 0;
    return 0;
  });
}

// Transport lead time of period row k in days; only whole days (unit 0) are
// known, and a negative lead time (left by a field error) counts as none.
int transport_lt(const G& g, int k) {
  const Tpm2& row = g.tpm2[k];
  if (row.trlt_unit != 0) CHK(1, 0, row.trlt_unit, 0);
  if (row.trlt < 0) {
    CHK(1, 0, row.trlt, 366);
    return 0;
  }
  return row.trlt;
}

// Issue day of a move received on iday at use shop u: the first period row
// from u's search start that ends on or after iday, when it has begun by then.
int issue_day(G& g, Shm& u, int iday) {
  int k = u.wtpm2;
  while (g.tpm2.valid(k) && g.tpm2[k].end < iday) k = g.tpm2[k].next;
  u.wtpm2 = g.tpm2.valid(k) ? k : -1;
  if (u.wtpm2 < 0 || g.tpm2[k].bgn > iday) return iday;
  const int lt = transport_lt(g, k);
  auto offset = [&g, iday](int row, int n) { return zmd_wdadd(g, g.tpm2[row].trlt_clm, iday, -n); };
  auto lead_time = [&g](int row) { return transport_lt(g, row); };
  return zfLtWalkBack(g.tpm2, k, lt, offset(k, lt), lead_time, offset).day;
}

void date_move(G& g, int idlm, int u, int idrp2) {
  Drp2& drp2 = g.drp2[idrp2];
  drp2.oday = drp2.iday;
  drp2.stop = drp2.iday < g.today ? 1 : 0;
  if (drp2.iday < 0 || drp2.iday > g.endtd) CHK(1, 0, drp2.iday, g.endtd);
  if (drp2.dlm != idlm) CHK(1, idlm, drp2.dlm, idlm);
  if (u < 0 || !g.tpm2.valid(g.shm[u].wtpm2)) return;
  Shm& shop = g.shm[u];
  if (drp2.iday >= 0 && drp2.iday == shop.widay) {
    drp2.oday = shop.woday;
  } else {
    drp2.oday = issue_day(g, shop, drp2.iday);
    shop.widay = drp2.iday;
    shop.woday = drp2.oday;
  }
  if (drp2.oday < g.today) drp2.stop = 1;
}

void list_moves(G& g, int ifsh) {
  const Fsh& fsh = g.fsh[ifsh];
  const char* itm = g.itm.valid(fsh.itm) ? g.itm[fsh.itm].code : "";
  const char* src = g.shm.valid(fsh.shm) ? g.shm[fsh.shm].code : "";
  for (int m = fsh.topdlm; g.dlm.valid(m); m = g.dlm[m].nextfsh) {
    const int u = use_shop_of(g, m);
    const char* dst = u >= 0 ? g.shm[u].code : "";
    if (g.msg2) zlog("\n      代表製番 品目 使用ショップ 供給ショップ 数量 入庫日 出庫日\n");
    for (int k = g.dlm[m].idrp2; g.drp2.valid(k); k = g.drp2[k].inext) {
      const Drp2& d = g.drp2[k];
      zlog("drp2(%4d) %d %s %s %s %g %s %s\n", k, d.lot, itm, dst, src, d.size,
           zmd_td2str(g, nullptr, d.iday), zmd_td2str(g, nullptr, d.oday));
    }
  }
}

}  // namespace

int zfSMSTOA1_proc(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  (void)nodtyp;
  if (!CHK_RANGE(0, 0, aitm, g.itm.n) || !CHK_RANGE(0, 0, ashm, g.shm.n)) return 0;
  const int ifsh = zfGetFsh(g, aitm, ashm, afsh);
  if (ifsh < 0) {
    CHK(0, 0, ifsh, g.fsh.n);
    return 0;
  }
  if (int rc = reset_use_shops(g, ifsh, ashm); rc < 0) return rc;
  const int rc = each_master(g, ifsh, [&](int m) {
    if (int sorted = zSortDrp2Iday(g, m); sorted < 0) return sorted;
    const int u = g.dlmroute[m].use;  // the master's use shop, as route_of finds it
    for (int k = g.dlm[m].idrp2; g.drp2.valid(k); k = g.drp2[k].inext) date_move(g, m, u, k);
    return 0;
  });
  if (rc < 0) return rc;
  if (DBGFLAG[141] >= 2 || DBGFLAG[121] > 1) list_moves(g, ifsh);
  return 0;
}

int zfSMSTOA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  const bool trace = DBGFLAG[100 + 41] != 0;
  if (trace) {
    ZTRACE(kTraceIn);
    zlog("zfSMSTOA1 nodtyp(%d) ashm(%d) aitm(%d) afsh(%d)\n", nodtyp, ashm, aitm, afsh);
  }
  const int rc = zfSMSTOA1_proc(g, nodtyp, ashm, aitm, afsh);
  if (trace) {
    ZTRACE(kTraceOut);
    zlog("zfSMSTOA1 rc(%d)\n", rc);
  }
  return rc;
}
