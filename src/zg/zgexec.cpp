// Execution of the planning network: the parent count (an explicit-stack
// depth-first search) and the walk over the ready heap. Owns the visit states,
// the parent counters of the nodes and the ready heap.
#include "zg/zgexec.h"

#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"
#include "ze/zsortdt.h"
#include "zg/zgmake.h"
#include "zg/zgnew.h"
#include "zg/zgvrndbg.h"

namespace {

// A node that some counted parent has released and that no other may release again.
constexpr uint8_t kVisitReadyNow = 4;

bool has_item(const ZgNod& n) { return n.ptm >= 0 && n.ptm < zg.ptm.n; }

// Ready-heap order: smaller item priority first, then smaller shop; nodes
// without an item come after every item node.
int node_cmp(void*, int32_t a, int32_t b) {
  const ZgNod& na = zg.snod[a];
  const ZgNod& nb = zg.snod[b];
  bool ia = has_item(na);
  bool ib = has_item(nb);
  if (ia != ib) return ia ? -1 : 1;
  if (ia) {
    if (int c = zcmp(zg.ptm[na.ptm].ord, zg.ptm[nb.ptm].ord); c != 0) return c;
  }
  return zcmp(na.shp, nb.shp);
}

// Starts visiting node n: on the search path, with a frame for its child
// edges. A node without children (other than the global end) is reported and
// done at once. Returns 0, or -1 when the stack cannot grow.
int enter(G& g, int n) {
  ZgNod& nod = zg.snod[n];
  nod.visitf = kVisitOnPath;
  if (DBG[13] > 1) zlog("oyacount: nod(%d)\n", n);
  if (nod.edgko == -1) {
    if (nod.type != zgtype_int(ZgType::DAEND)) {
      CHK(0, 0, n, -1);
      ZMSG(g, "zgexec 0010  nod(%d) type(%d %s)\n",
           "*** oyacount: BUG!!! 子ノードが無し nod(%d) type(%d %s)\n", n, nod.type,
           zgtype_name(nod.type));
    }
    nod.visitf = kVisitDone;
    return 0;
  }
  int k = zgnew_com(g, zg.dfs, 1024, 1024, "zg.dfs", false);
  if (k < 0) return -1;
  zg.dfs[k] = ZgDfs{n, nod.edgko};
  return 0;
}

void report_loop(G& g, int e) {
  const ZgEdg& edg = zg.sedg[e];
  const char* oya = zgtype_name(zg.snod[edg.nodoya].type);
  const char* ko = zgtype_name(zg.snod[edg.nodko].type);
  ZMSG(g, "*** oyacount: BUG!!! edg(%d) oyanod(%d:%s)->konod(%d:%s) loop\n",
       "*** oyacount: BUG!!! edg[%d] oyanod(%d:%s)->konod(%d:%s)が loop\n", e, edg.nodoya, oya,
       edg.nodko, ko);
}

// Lowers the parent count of every child of x; marks those that became ready
// now. Returns their number; *only is the one when there is exactly one.
int release_children(int x, int* only) {
  int ready = 0;
  for (int e = zg.snod[x].edgko; e != -1; e = zg.sedg[e].nextko) {
    const ZgEdg& edg = zg.sedg[e];
    if (edg.loop) continue;
    ZgNod& c = zg.snod[edg.nodko];
    --c.oynum;
    if (c.oynum < 1 && c.visitf != kVisitQueued && c.visitf != kVisitReadyNow) {
      c.visitf = kVisitReadyNow;
      *only = edg.nodko;
      ++ready;
    }
  }
  return ready;
}

// Pushes the children of x that became ready now, in x's child-edge order.
int push_ready_children(int x) {
  for (int e = zg.snod[x].edgko; e != -1; e = zg.sedg[e].nextko) {
    int c = zg.sedg[e].nodko;
    if (zg.sedg[e].loop || zg.snod[c].visitf != kVisitReadyNow) continue;
    zg.snod[c].visitf = kVisitQueued;
    if (cxheap_push(zg.zgheap, c) < 0) return -1;
  }
  return 0;
}

int call_node(G& g, int inod, int tdbgn, int tdend, void*) {
  return zgcall_func(g, inod, tdbgn, tdend);
}

}  // namespace

int oyacount(G& g, int node) {
  if (!CHK_RANGE(0, 0, node, zg.snod.n)) return 0;
  if (zg.snod[node].visitf != kVisitNew) return 0;
  zg.dfs.n = 0;
  if (enter(g, node) < 0) return -1;
  while (zg.dfs.n > 0) {
    ZgDfs& top = zg.dfs[zg.dfs.n - 1];
    int e = top.edg;
    if (e == -1) {
      zg.snod[top.nod].visitf = kVisitDone;
      --zg.dfs.n;
      continue;
    }
    top.edg = zg.sedg[e].nextko;
    int c = zg.sedg[e].nodko;
    if (!CHK_RANGE(0, 0, c, zg.snod.n)) continue;
    if (zg.snod[c].visitf == kVisitOnPath) {
      report_loop(g, e);
      zg.sedg[e].loop = 1;
      continue;
    }
    ++zg.snod[c].oynum;
    if (zg.snod[c].visitf == kVisitNew && enter(g, c) < 0) return -1;
  }
  return 0;
}

int exec_go(G& g, int startnod, int tdbgn, int tdend) {
  return exec_go_with(g, startnod, tdbgn, tdend, call_node, nullptr);
}

int exec_go_with(G& g, int startnod, int tdbgn, int tdend, ZgRunner run, void* ctx) {
  if (!CHK_RANGE(0, 0, startnod, zg.snod.n)) return -1;
  zg.zgheap.cmp = node_cmp;
  zg.zgheap.ctx = nullptr;
  if (zg.zgheap.a.resize(zg.numshp > 0 ? zg.numshp : 1) < 0) return -1;
  cxheap_clear(zg.zgheap);
  if (DBG[13]) zlog("exec_go:startnod(%d)\n", startnod);
  if (cxheap_push(zg.zgheap, startnod) < 0) return -1;
  zg.snod[startnod].visitf = kVisitQueued;
  int rc = 0;
  while (!cxheap_empty(zg.zgheap)) {
    int x = cxheap_top(zg.zgheap);
    cxheap_pop(zg.zgheap);
    for (;;) {
      rc = run(g, x, tdbgn, tdend, ctx);
      if (rc < 0) {
        if (DBG[13]) zlog("exec_go:rc(%d)\n", rc);
        return rc;
      }
      int only = -1;
      int ready = release_children(x, &only);
      if (ready == 1 && zg.snod[only].ptm == zg.snod[x].ptm &&
          zg.snod[only].shp == zg.snod[x].shp) {
        zg.snod[only].visitf = kVisitQueued;
        x = only;
        continue;
      }
      if (push_ready_children(x) < 0) return -1;
      break;
    }
  }
  if (DBG[13]) zlog("exec_go:rc(%d)\n", rc);
  return rc;
}

int zgexec_regen(G& g, int tdbgn, int tdend) {
  return zgexec_regen_with(g, tdbgn, tdend, call_node, nullptr);
}

int zgexec_regen_with(G& g, int tdbgn, int tdend, ZgRunner run, void* ctx) {
  if (DBG[13]) zlog("zgexec_regen:\n");
  if (zg.snod.n < 1 || zg.snod.n > zg.snod.max) CHK(1, 1, zg.snod.n, zg.snod.max);
  if (!CHK_RANGE(0, 0, zg.nDABGN, zg.snod.n)) return -1;
  for (int i = 0; i < zg.snod.n; ++i) {
    zg.snod[i].oynum = 0;
    zg.snod[i].visitf = kVisitNew;
  }
  for (int e = 0; e < zg.sedg.n; ++e) zg.sedg[e].loop = 0;
  int rc = oyacount(g, zg.nDABGN);
  if (rc >= 0) rc = exec_go_with(g, zg.nDABGN, tdbgn, tdend, run, ctx);
  Dpclose();
  if (DBG[13]) zlog("zgexec_regen:rc(%d)\n", rc);
  return rc;
}
