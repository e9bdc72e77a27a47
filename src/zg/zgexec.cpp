// Execution of the planning network: the parent count (an explicit-stack
// depth-first search) and the walk over the ready heap. Owns the walk copy of
// the network (each node's children in one contiguous run, so the hot loops
// read memory in order instead of following edge links), the visit states,
// the parent counters of the nodes and the ready heap.
#include "zg/zgexec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"
#include "ze/zpolicy.h"
#include "ze/zsortdt.h"
#include "zg/zgmake.h"
#include "zg/zgnew.h"
#include "zg/zgvrndbg.h"

namespace {

// A node that some counted parent has released and that no other may release again.
constexpr uint8_t kVisitReadyNow = 4;

bool has_item(const ZgWalkNod& n) { return n.ptm >= 0 && n.ptm < zg.ptm.n; }

// Ready-heap order: smaller item priority first, then smaller shop; nodes
// without an item come after every item node. The key is taken once, when the
// node is pushed (a node's item, shop and the item priorities never change
// during the walk): an item node's priority, or a value above every priority.
ZgReadyKey ready_key(int n) {
  const ZgWalkNod& nod = zg.wnod[n];
  const int64_t major = has_item(nod) ? zg.ptm[nod.ptm].ord : INT64_MAX;
  return ZgReadyKey{major, nod.shp, nod.first};
}

int key_cmp(const ZgReadyKey& a, const ZgReadyKey& b) {
  if (int c = zcmp(a.major, b.major); c != 0) return c;
  return zcmp(a.shp, b.shp);
}

// The ready heap: zg.zgheap.a holds the nodes, zg.zgheapkey the key of the
// node at the same position. The sift steps are those of the general heap
// (ze/cxheap) with the compare on the stored keys, so nodes of equal keys
// leave in the same order.
int ready_push(int node) {
  Vrnvect<int32_t>& a = zg.zgheap.a;
  Vrnvect<ZgReadyKey>& key = zg.zgheapkey;
  const ZgReadyKey k = ready_key(node);
  if (a.push_back(node) < 0) return -1;
  if (key.n < a.n && key.resize(a.n) < 0) return -1;
  int p = a.n - 1;
  while (p > 0) {
    int parent = (p - 1) / 2;
    if (key_cmp(key[parent], k) <= 0) break;
    a[p] = a[parent];
    key[p] = key[parent];
    p = parent;
  }
  a[p] = node;
  key[p] = k;
  return 0;
}

int ready_pop() {
  Vrnvect<int32_t>& a = zg.zgheap.a;
  Vrnvect<ZgReadyKey>& key = zg.zgheapkey;
  const int top = a[0];
  const int32_t last = a[--a.n];
  const ZgReadyKey lastkey = key[a.n];
  if (a.n <= 1) {
    if (a.n == 1) {
      a[0] = last;
      key[0] = lastkey;
    }
    return top;
  }
  int p = 0;
  for (;;) {
    int c = 2 * p + 1;
    if (c >= a.n) break;
    if (c + 1 < a.n && key_cmp(key[c], key[c + 1]) > 0) ++c;
    if (key_cmp(lastkey, key[c]) <= 0) break;
    a[p] = a[c];
    key[p] = key[c];
    p = c;
  }
  a[p] = last;
  key[p] = lastkey;
  return top;
}

// The child node of slot k of the walk copy, or -1 for the child of an edge
// that closes a loop.
inline int slot_child(int k) {
  const int c = zg.wkid[k];
  return c >= 0 ? c : -1;
}

// The edge of node n behind slot k of the walk copy: the k-th of n's child edges.
int slot_edge(int n, int k) {
  int e = zg.snod[n].edgko;
  for (int i = zg.wnod[n].first; i < k && e != -1; ++i) e = zg.sedg[e].nextko;
  return e;
}

// Starts visiting node n: on the search path, with a frame for its child
// slots. A node without children (other than the global end) is reported and
// done at once. Returns 0, or -1 when the stack cannot grow.
int enter(G& g, int n) {
  zg.visitf[n] = kVisitOnPath;
  if (DBG[13] > 1) zlog("oyacount: nod(%d)\n", n);
  if (zg.wnod[n].first == zg.wnod[n + 1].first) {
    const int type = zg.snod[n].type;
    if (type != zgtype_int(ZgType::DAEND)) {
      CHK(0, 0, n, -1);
      ZMSG(g, "zgexec 0010  nod(%d) type(%d %s)\n",
           "*** oyacount: BUG!!! 子ノードが無し nod(%d) type(%d %s)\n", n, type, zgtype_name(type));
    }
    zg.visitf[n] = kVisitDone;
    return 0;
  }
  int k = zgnew_com(g, zg.dfs, 1024, 1024, "zg.dfs", false);
  if (k < 0) return -1;
  zg.dfs[k] = ZgDfs{n, zg.wnod[n].first};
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

// Marks slot k of node n as the edge that closes a loop (in the walk copy and
// on the edge) and reports it.
void mark_loop(G& g, int n, int k) {
  const int e = slot_edge(n, k);
  zg.wkid[k] = -(zg.wkid[k] + 1);
  if (e == -1) return;
  report_loop(g, e);
  zg.sedg[e].loop = 1;
}

// Lowers the parent count of every child of x; marks those that became ready
// now. Returns their number; *only is the one when there is exactly one.
int release_children(int x, int* only) {
  int ready = 0;
  const int end = zg.wnod[x + 1].first;
  for (int k = zg.wnod[x].first; k < end; ++k) {
    const int c = slot_child(k);
    if (c < 0) continue;
    const int left = --zg.wnod[c].oynum;
    const uint8_t v = zg.visitf[c];
    if (left < 1 && v != kVisitQueued && v != kVisitReadyNow) {
      zg.visitf[c] = kVisitReadyNow;
      *only = c;
      ++ready;
    }
  }
  return ready;
}

// Pushes the children of x that became ready now, in x's child-edge order.
int push_ready_children(int x) {
  const int end = zg.wnod[x + 1].first;
  for (int k = zg.wnod[x].first; k < end; ++k) {
    const int c = slot_child(k);
    if (c < 0 || zg.visitf[c] != kVisitReadyNow) continue;
    zg.visitf[c] = kVisitQueued;
    if (ready_push(c) < 0) return -1;
    // Its child slots are read when it leaves the heap, or just before.
    __builtin_prefetch(&zg.wkid.v[zg.wnod[c].first]);
  }
  return 0;
}

// Loads the parent counts of the first children of node n, which is about to
// leave the heap (its child slots were fetched when it entered).
void fetch_children(int n) {
  constexpr int kMost = 4;
  const int first = zg.wnod[n].first;
  const int end = std::min(zg.wnod[n + 1].first, first + kMost);
  for (int k = first; k < end; ++k) {
    const int c = zg.wkid.v[k];
    if (c >= 0) __builtin_prefetch(&zg.wnod[c]);
  }
}

// Each node's item and shop, its child slots (in first, for now) and its
// parent edges; the loop marks of its child edges cleared. Returns the child
// slots of all nodes.
int64_t count_slots(int nnod) {
  ZgWalkNod* wn = zg.wnod.v;
  int64_t slots = 0;
  for (int n = 0; n < nnod; ++n) {
    const ZgNod& nod = zg.snod[n];
    int kids = 0;
    for (int e = nod.edgko; e != -1; e = zg.sedg[e].nextko) {
      ZgEdg& edg = zg.sedg[e];
      if (edg.loop != 0) edg.loop = 0;
      ++kids;
    }
    int parents = 0;
    for (int e = nod.edgoya; e != -1; e = zg.sedg[e].nextoya) ++parents;
    wn[n] = ZgWalkNod{kids, parents, nod.ptm, nod.shp};
    slots += kids;
  }
  return slots;
}

// Each node's first slot, and its children in the order of its child-edge list.
void fill_slots(int nnod) {
  ZgWalkNod* wn = zg.wnod.v;
  int32_t* kid = zg.wkid.v;
  int at = 0;
  for (int n = 0; n < nnod; ++n) {
    wn[n].first = at;
    for (int e = zg.snod[n].edgko; e != -1; e = zg.sedg[e].nextko) kid[at++] = zg.sedg[e].nodko;
  }
}

// Makes the walk copy of the network (child slots in the order of each node's
// child-edge list, newest edge first), clears the visit states and the loop
// marks of the edges, and sets each node's parent count to its number of
// parent edges. Returns 0, or -1 when a table cannot be had.
int make_walk_copy() {
  const int nnod = zg.snod.n;
  const int nedg = zg.sedg.n;
  // Tables of the standard growth: a large one gets pages of its own.
  if (zg.wnod.resize_for_overwrite(nnod + 1) < 0 || zg.wkid.resize_for_overwrite(nedg) < 0) {
    return -1;
  }
  if (zg.visitf.resize_fill(nnod, kVisitNew) < 0) return -1;
  const int64_t slots = count_slots(nnod);
  if (slots != nedg) {  // edge lists that do not hold every edge once
    CHK(0, 0, slots, nedg);
    return -1;
  }
  fill_slots(nnod);
  zg.wnod.v[nnod] = ZgWalkNod{nedg, 0, -1, -1};
  return 0;
}

// Clears the visit states and parent counts of the walk copy for the parent count.
void clear_counts() {
  for (int n = 0; n < zg.snod.n; ++n) zg.wnod[n].oynum = 0;
  std::memset(zg.visitf.v, kVisitNew, static_cast<size_t>(zg.visitf.n));
}

// Whether node n, whose child slots are first .. end, has no children though
// it is not the global end: the walk meets it (and the search reports it).
inline bool without_children(int n, int first, int end) {
  return first == end && zg.snod[n].type != zgtype_int(ZgType::DAEND);
}

// Appends node x to the run order.
inline void run_next(int x) { zg.worder.v[zg.worder.n++] = x; }

// Makes the run order's room and puts startnod alone in the ready heap.
// Returns 0, or -1 when a table cannot be had.
int start_walk(int startnod) {
  const int nnod = zg.snod.n;
  if (zg.worder.resize(nnod) < 0) return -1;
  zg.worder.n = 0;
  zg.zgheap.cmp = nullptr;  // the walk sifts with ready_push and ready_pop
  zg.zgheap.ctx = nullptr;
  const int room = zg.numshp > 0 ? zg.numshp : 1;
  if (zg.zgheap.a.resize(room) < 0 || zg.zgheapkey.resize(room) < 0) return -1;
  cxheap_clear(zg.zgheap);
  if (ready_push(startnod) < 0) return -1;
  zg.visitf[startnod] = kVisitQueued;
  return 0;
}

// The walk from the node start_walk queued, into zg.worder (the node
// functions never change the network, so the order does not depend on what
// they compute). Ready nodes wait in the heap; a single newly ready child at
// the same item and shop runs next, so a straight chain of steps runs as a
// unit. Returns the number of nodes, or -1 when a table cannot grow; *childless
// is set when a node without children other than the global end was met.
int walk_on(bool* childless) {
  *childless = false;
  while (!cxheap_empty(zg.zgheap)) {
    int x = ready_pop();
    if (!cxheap_empty(zg.zgheap)) {
      // The next node to leave the heap, unless its chain releases a smaller
      // one: its records are loaded while this node's chain is walked.
      fetch_children(zg.zgheap.a[0]);
    }
    for (;;) {
      run_next(x);
      if (without_children(x, zg.wnod[x].first, zg.wnod[x + 1].first)) *childless = true;
      int only = -1;
      int ready = release_children(x, &only);
      if (ready == 1 && zg.wnod[only].ptm == zg.wnod[x].ptm &&
          zg.wnod[only].shp == zg.wnod[x].shp) {
        zg.visitf[only] = kVisitQueued;
        x = only;
        continue;
      }
      if (push_ready_children(x) < 0) return -1;
      break;
    }
  }
  return zg.worder.n;
}

// The order in which the walk runs the nodes from startnod, into zg.worder.
// Returns as walk_on.
int walk_order(int startnod, bool* childless) {
  if (start_walk(startnod) < 0) return -1;
  return walk_on(childless);
}

inline void fetch_item(const G& g, int item) {
  if (g.itm.valid(item)) __builtin_prefetch(&g.itm.v[item].topfsh);
}
inline void fetch_first_fsh(const G& g, int item) {
  if (!g.itm.valid(item)) return;
  const int f = g.itm.v[item].topfsh;
  if (g.fsh.valid(f)) __builtin_prefetch(&g.fsh.v[f]);
}

// Loads, while the nodes before it run, what the node a few runs ahead in
// the order (of count entries) starts from: its record, and most node
// functions start from the node's item and its first supply-shop info: those
// of a node half as far on, once its record is at hand, and the info of a
// node nearer still, once its item is.
inline void fetch_for_run(const G& g, const int32_t* order, int i, int count) {
  constexpr int kAhead = 8;
  if (i + kAhead < count) __builtin_prefetch(&zg.snod[order[i + kAhead]]);
  if (i + kAhead / 2 < count) fetch_item(g, zg.snod[order[i + kAhead / 2]].ptm);
  if (i + kAhead / 4 < count) fetch_first_fsh(g, zg.snod[order[i + kAhead / 4]].ptm);
}

// Runs the first count nodes of the run order; stops at the first negative
// code. Returns the code of the last node run.
int run_in_order(G& g, int count, int tdbgn, int tdend, ZgRunner run, void* ctx) {
  const int32_t* order = zg.worder.v;
  int rc = 0;
  for (int i = 0; i < count; ++i) {
    fetch_for_run(g, order, i, count);
    rc = run(g, order[i], tdbgn, tdend, ctx);
    if (rc < 0) break;
  }
  if (DBG[13]) zlog("exec_go:rc(%d)\n", rc);
  return rc;
}

int call_node(G& g, int inod, int tdbgn, int tdend, void*) {
  return zgcall_func(g, inod, tdbgn, tdend);
}

}  // namespace

namespace {

// A walk copy table of a few megabytes is filled at once cheaply; a larger one
// has its room reserved, from the first time straight in a mapping of its own
// (a table grown from the heap would copy its records there). Failing here
// only leaves the room to the execution, which reports.
template <class T>
void reserve_large(Vrnvect<T>& t, int count) {
  constexpr size_t kReserveFrom = size_t{4} << 20;
  if (static_cast<size_t>(count) * sizeof(T) >= kReserveFrom) t.reserve(count);
}

}  // namespace

void zgexec_reserve(int nodes, int edges) {
  if (!zpolicy().memory_ahead) return;
  if (nodes > 0) {
    reserve_large(zg.wnod, nodes + 1);
    reserve_large(zg.visitf, nodes);
    reserve_large(zg.worder, nodes);
  }
  if (edges > 0) reserve_large(zg.wkid, edges);
}

int oyacount(G& g, int node) {
  if (!CHK_RANGE(0, 0, node, zg.snod.n)) return 0;
  if (zg.visitf[node] != kVisitNew) return 0;
  zg.dfs.n = 0;
  if (enter(g, node) < 0) return -1;
  while (zg.dfs.n > 0) {
    ZgDfs& top = zg.dfs[zg.dfs.n - 1];
    const int n = top.nod;
    const int k = top.edg;
    if (k == zg.wnod[n + 1].first) {
      zg.visitf[n] = kVisitDone;
      --zg.dfs.n;
      continue;
    }
    ++top.edg;
    const int c = zg.wkid[k];
    if (!CHK_RANGE(0, 0, c, zg.snod.n)) continue;
    const uint8_t v = zg.visitf[c];
    if (v == kVisitOnPath) {
      mark_loop(g, n, k);
      continue;
    }
    ++zg.wnod[c].oynum;
    if (v == kVisitNew && enter(g, c) < 0) return -1;
  }
  return 0;
}

int exec_go(G& g, int startnod, int tdbgn, int tdend) {
  return exec_go_with(g, startnod, tdbgn, tdend, call_node, nullptr);
}

int exec_go_with(G& g, int startnod, int tdbgn, int tdend, ZgRunner run, void* ctx) {
  if (!CHK_RANGE(0, 0, startnod, zg.snod.n)) return -1;
  if (DBG[13]) zlog("exec_go:startnod(%d)\n", startnod);
  bool childless = false;
  const int count = walk_order(startnod, &childless);
  if (count < 0) return -1;
  return run_in_order(g, count, tdbgn, tdend, run, ctx);
}

int zgexec_regen(G& g, int tdbgn, int tdend) {
  return zgexec_regen_with(g, tdbgn, tdend, call_node, nullptr);
}

int zgexec_regen_with(G& g, int tdbgn, int tdend, ZgRunner run, void* ctx) {
  if (DBG[13]) zlog("zgexec_regen:\n");
  if (zg.snod.n < 1 || zg.snod.n > zg.snod.max) CHK(1, 1, zg.snod.n, zg.snod.max);
  if (!CHK_RANGE(0, 0, zg.nDABGN, zg.snod.n)) return -1;
  // When the walk with every parent edge counted reaches every node, every
  // node is reachable from the start and no edge closes a loop, so the parent
  // count would count exactly these edges and mark none: its search is needed
  // only when the walk stops short, meets a node without children (reported
  // by the search), or the search is traced.
  int rc = make_walk_copy();
  int count = -1;
  bool childless = false;
  if (rc >= 0 && DBG[13] <= 1) {
    count = walk_order(zg.nDABGN, &childless);
    if (count < 0) rc = -1;
  }
  if (rc >= 0 && (count != zg.snod.n || childless)) {
    clear_counts();
    rc = oyacount(g, zg.nDABGN);
    if (rc >= 0) count = walk_order(zg.nDABGN, &childless);
    if (count < 0) rc = -1;
  }
  if (rc >= 0) {
    if (DBG[13]) zlog("exec_go:startnod(%d)\n", zg.nDABGN);
    rc = run_in_order(g, count, tdbgn, tdend, run, ctx);
  }
  Dpclose();
  if (DBG[13]) zlog("zgexec_regen:rc(%d)\n", rc);
  return rc;
}
