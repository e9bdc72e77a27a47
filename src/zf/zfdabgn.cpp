// Capacity and load tables: set-up, the global start node, work time and the
// forward booking of work into the load.
#include "zf/zfdabgn.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"
#include "ze/zsortdt.h"
#include "ze/zsortlink.h"

namespace {

constexpr double kEps = 0.0001;

int days(const G& g) { return g.endtd + 1; }

// The capacity and load rows of shop ashm, or null (a CHK) when it has none.
double* capa_row(G& g, int ashm) {
  const int at = g.shm[ashm].capa_row;
  if (!g.capa.valid(at) || at + g.endtd >= g.capa.n) {
    CHK(0, 0, at, g.capa.n);
    return nullptr;
  }
  return &g.capa[at];
}
double* fuka_row(G& g, int ashm) {
  const int at = g.shm[ashm].fuka_row;
  if (!g.fuka.valid(at) || at + g.endtd >= g.fuka.n) {
    CHK(0, 0, at, g.fuka.n);
    return nullptr;
  }
  return &g.fuka[at];
}

// The open orders of every supply-shop info of the shop, by planned start.
void open_orders_by_start(G& g, int ashm, std::vector<int32_t>& orders) {
  orders.clear();
  int steps = 0;
  for (int f = g.shm[ashm].topfsh; f != -1; f = g.fsh[f].nextshm) {
    if (!CHK_RANGE(0, 0, f, g.fsh.n) || ++steps > g.fsh.n) break;
    int left = g.opo.n;
    for (int o = g.fsh[f].topopo; o != -1; o = g.opo[o].next) {
      if (!CHK_RANGE(0, 0, o, g.opo.n) || --left < 0) break;
      orders.push_back(o);
    }
  }
  zQsort(g, orders.data(), static_cast<int>(orders.size()), 4, zcmpOpoStart);
}

void list_shop(G& g, int ashm) {
  const double* capa = capa_row(g, ashm);
  const double* fuka = fuka_row(g, ashm);
  if (capa == nullptr || fuka == nullptr) return;
  zlog("zfDABGN (capa):(fuka) shm=%d\n", ashm);
  zlog("td=000 ");
  for (int t = 0; t <= g.endtd; ++t) {
    zlog("(%d):(%d) ", static_cast<int>(capa[t]), static_cast<int>(fuka[t]));
    if (t % 10 == 9 && t < g.endtd) zlog("\ntd=%03d ", t + 1);
  }
  zlog("\n");
}

}  // namespace

int zfukaini(G& g) {
  int shops = 0;
  for (int s = 0; s < g.shm.n; ++s) shops += g.shm[s].cpm != -1;
  const long long entries = static_cast<long long>(shops) * days(g);
  if (entries > INT32_MAX) {
    CHK(1, 0, entries, INT32_MAX);
    return -1;
  }
  const int n = static_cast<int>(entries);
  if (g.capa.resize_fill(n, 0.0) < 0 || g.fuka.resize_fill(n, 0.0) < 0) return -1;
  int at = 0;
  for (int s = 0; s < g.shm.n; ++s) {
    Shm& shop = g.shm[s];
    shop.opo_fday = -1;
    if (shop.cpm == -1) {
      shop.capa_row = shop.fuka_row = -1;
      continue;
    }
    shop.capa_row = shop.fuka_row = at;
    at += days(g);
  }
  return 0;
}

int zfCapaFill(G& g, int ashm, int icpm, int iclm) {
  double* capa = capa_row(g, ashm);
  if (capa == nullptr || !CHK_RANGE(0, 0, icpm, g.cpm.n)) return 0;
  const bool calendar = iclm >= 0 && iclm < g.clm.n && g.clm[iclm].day != nullptr;
  if (!calendar) CHK(0, 0, iclm, g.clm.n);
  int left = g.cap.n;
  for (int k = g.cpm[icpm].topcap; k != -1; k = g.cap[k].next) {
    if (!CHK_RANGE(0, 0, k, g.cap.n) || --left < 0) break;
    const Cap& cap = g.cap[k];
    if (cap.bgn < 0 || cap.bgn > cap.end || cap.end > g.endtd) CHK(1, cap.bgn, cap.end, g.endtd);
    const int from = std::max(cap.bgn, 0);
    const int to = std::min(cap.end, g.endtd);
    for (int t = from; t <= to; ++t) {
      capa[t] = calendar && g.clm[iclm].day[t] == 1 ? cap.regular : 0.0;
    }
  }
  return 0;
}

int zfWorkTime(G& g, int ifsh, int ifsh2, double q, int d, double* work) {
  *work = 0;
  if (q < 0) CHKF(1, 0, q, 1e300);
  if (d < 0 || d > g.endtd) CHK(1, 0, d, g.endtd);
  if (!CHK_RANGE(0, 0, ifsh, g.fsh.n)) return -1;
  auto covers = [&](int k) { return g.fsh2[k].bgn <= d && d <= g.fsh2[k].end; };
  int row = -1;
  if (g.fsh2.valid(ifsh2) && g.fsh2[ifsh2].fsh == ifsh && covers(ifsh2)) {
    row = ifsh2;
  } else {
    int left = g.fsh2.n;
    for (int k = g.fsh[ifsh].topfsh2; k != -1; k = g.fsh2[k].next) {
      if (!CHK_RANGE(0, 0, k, g.fsh2.n) || --left < 0) break;
      if (covers(k)) {
        row = k;
        break;
      }
    }
  }
  if (row < 0) return -1;
  const Fsh2& p = g.fsh2[row];
  // A batch of no units (the reader takes 0) counts as one unit.
  double unit = p.unit;
  if (unit <= 0) {
    CHKF(0, kEps, unit, 1e300);
    unit = 1;
  }
  *work = p.stdwork + std::ceil((q - kEps) / unit) * p.cycle;
  return row;
}

int zfCapaBook(G& g, int ashm, double* work, int* sday, int* eday, bool to_horizon, bool book) {
  const int e0 = *eday;
  const double* capa = capa_row(g, ashm);
  double* fuka = fuka_row(g, ashm);
  if (capa == nullptr || fuka == nullptr) return 0;
  const int last = std::min(to_horizon ? g.endtd : e0, g.endtd);
  int t = std::max(*sday, 0);
  while (t <= last && !(capa[t] > 0 && capa[t] - fuka[t] > kEps)) ++t;
  *sday = t;
  // Every day is tested against the last one before it is read.
  for (; t <= last; ++t) {
    if (capa[t] <= 0) continue;
    const double free = capa[t] - fuka[t];
    if (free < 0 || free > capa[t]) CHKF(1, 0, free, capa[t]);
    if (free + kEps >= *work) {
      if (book) fuka[t] = std::fabs(*work - free) <= kEps ? capa[t] : fuka[t] + *work;
      *work = 0;
      *eday = t;
      return t - e0;
    }
    if (book) fuka[t] = capa[t];
    *work -= free;
  }
  *eday = t;
  return t - e0;
}

int zfOpoBook(G& g, int ashm) {
  Shm& shop = g.shm[ashm];
  std::vector<int32_t> orders;
  open_orders_by_start(g, ashm, orders);
  shop.opo_fday = -1;
  for (const int o : orders) {
    const Opo& opo = g.opo[o];
    const double q = opo.inzu;
    if (q <= 0) {
      CHKF(0, kEps, q, 1e300);
      continue;
    }
    int s = std::max(opo.sday, g.today);
    double work = 0;
    if (zfWorkTime(g, opo.fsh, -1, q, s, &work) < 0) continue;
    int e = opo.due;
    zfCapaBook(g, ashm, &work, &s, &e, true, true);
    if (work <= kEps) {
      shop.opo_fday = std::max(shop.opo_fday, e);
    } else {
      ZMSG(g, "zfdabgn 0010 (opoNo:%d)(%s)(%0.1f)\n",
           "製造オーダー能力不足エラー(opoNo: %d)(ショップ：%s)(員数：%0.1f)\n", opo.odm, shop.code,
           q);
    }
  }
  return 0;
}

int zfDABGN(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  const int level = DBGFLAG[164];
  if (level) {
    ZTRACE(kTraceIn);
    zlog("zfDABGN nodtyp(%d) ashm(%d) aitm(%d) afsh(%d)\n", nodtyp, ashm, aitm, afsh);
  }
  int rc = 0;
  for (int s = 0; s < g.shm.n && rc >= 0; ++s) {
    const Shm& shop = g.shm[s];
    if (shop.cpm == -1) continue;
    zfCapaFill(g, s, shop.cpm, shop.clm);
    rc = zfOpoBook(g, s);
    if (rc >= 0 && DBGFLAG[109] == 8) list_shop(g, s);
  }
  if (level) {
    ZTRACE(kTraceOut);
    zlog("zfDABGN rc(%d)\n", rc);
  }
  return rc;
}
