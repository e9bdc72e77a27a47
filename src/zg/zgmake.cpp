// The network build phase and the release of the network: owns the network
// object `zg` of the run.
#include "zg/zgmake.h"

#include <algorithm>

#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"
#include "ze/zpolicy.h"
#include "zg/zgexec.h"
#include "zg/zgnew.h"
#include "zg/zgvrndbg.h"

// Runs set-up, zginit and zgnode in turn, each step only while the code so far is not negative,
// with all of them working on this one object. zgmake_shut empties its tables again.
Zg zg;

int zgmake_init(G& g) {
  bool first = !zg.inited;
  if (first) {
    // The execution's walk copy may have had its room reserved ahead.
    const auto wnod = zg.wnod;
    const auto wkid = zg.wkid;
    const auto visitf = zg.visitf;
    const auto worder = zg.worder;
    zg = Zg{};
    zg.wnod = wnod;
    zg.wkid = wkid;
    zg.visitf = visitf;
    zg.worder = worder;
    if (int rc = zgft_init(g); rc < 0) return rc;
    zg.inited = true;
  }
  zg.dbgfname = kZgDbgName;
  zgvrn_readflags(first);
  return 0;
}

void zgmake_prepare(const G& g, double part) {
  if (!zpolicy().memory_ahead) return;
  // What the build makes of a usual world: a reached item's frame is 7 or 8
  // nodes, a use shop's chain 5 and a supply shop's 12 (a warehouse's chain
  // comes on top), with about 1.1 edges per node; the shops' infos are taken
  // to be reached as often as the items. A tenth more is made ready: a walk
  // table that falls short of the network doubles, and its pages beyond the
  // room made ready are met fresh.
  int reached = 0;
  for (int i = 0; i < g.itm.n; ++i) reached += g.itm[i].unreached == 0;
  if (reached == 0) return;
  const double share = static_cast<double>(reached) / g.itm.n;
  constexpr double kMargin = 1.1;
  constexpr double kEdgesPerNode = 1.15;
  const double nodes = kMargin * (7.0 * reached + share * (5.0 * g.tsh.n + 12.0 * g.fsh.n));
  const double bytes = part * nodes * (sizeof(ZgNod) + kEdgesPerNode * sizeof(ZgEdg));
  // A network of a few chunks is built before any warming would be done.
  constexpr double kPrepareFrom = 4 << 20;
  if (bytes < kPrepareFrom) return;
  zgnew_prepare(static_cast<size_t>(std::min(bytes, 1e12)));
  // And the room of the execution's copy of it, after the network's own.
  const double most = 1e9;
  zgexec_reserve(static_cast<int>(std::min(part * nodes, most)),
                 static_cast<int>(std::min(kEdgesPerNode * part * nodes, most)));
}

int zgmake(G& g) {
  if (DBG[10]) zlog("zgmake:\n");
  int rc = zgmake_init(g);
  if (rc >= 0) rc = zginit(g);
  if (rc >= 0) rc = zgnode(g, 1);
  if (rc >= 0) {
    // A failed build skips this and leaves both counts as they were.
    zg.nsnod_regen = zg.snod.n;
    zg.nsedg_regen = zg.sedg.n;
  }
  zgchk_ptm(g);
  zgchk_usp(g);
  zgchk_nod(g);
  if (DBG[0]) zgdump(g);
  if (DBG[2]) zgmemreport(g);
  if (DBG[10]) zlog("zgmake:rc(%d) nod(%d) edg(%d)\n", rc, zg.snod.n, zg.sedg.n);
  return rc;
}

int zgmake_shut(G& g) {
  (void)g;
  if (DBG[10]) zlog("zgmake_shut:\n");
  zgvrn_closeout();
  Dpclose();
  zgnew_free(zg.ft);
  zgnew_free(zg.ptm);
  zgnew_free(zg.shp);
  zgnew_free(zg.usp);
  zgnew_free(zg.sok);
  zgnew_free(zg.ssp);
  zgnew_free_segments();
  zgnew_free(zg.eda);
  zgnew_free(zg.arshp);
  zgnew_free(zg.arptm);
  zgnew_free(zg.stk);
  zgnew_free(zg.kmark);
  zgnew_free(zg.dfs);
  zg.wnod.release();
  zg.wkid.release();
  zg.visitf.release();
  zg.worder.release();
  zg.zgheap.a.release();
  zg.zgheapkey.release();
  // The catalogue zg.ft was freed above; clearing the flag makes the next zgmake_init fill it
  // again.
  zg.inited = false;
  return 0;
}
