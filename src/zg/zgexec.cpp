// Execution of the planning network: the parent count (an explicit-stack
// depth-first search) and the walk over the ready heap. Owns the walk copy of
// the network (each node's children in one contiguous run, so the hot loops
// read memory in order instead of following edge links), the visit states,
// the parent counters of the nodes, the ready heap, the walk's helper thread
// and the check beside it.
#include "zg/zgexec.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "ze/zhelpers.h"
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

// The walk copy is made in blocks of nodes, side by side on a few threads
// for a large network: each node's child and parent edges are counted along
// its own edge lists, the blocks' child slots are summed, and each node's
// slots are filled along its child-edge list again.
int block_nodes() { return std::max(1, zgexecSizes().copy_block_nodes); }

int copy_blocks(int nnod) { return (nnod + block_nodes() - 1) / block_nodes(); }

// Block b: each node's item and shop, its child slots (in first, for now) and
// its parent edges; the loop marks of its child edges cleared. Returns the
// block's child slots.
int64_t count_block(int b, int nnod) {
  ZgWalkNod* wn = zg.wnod.v;
  const int end = std::min(nnod, (b + 1) * block_nodes());
  int64_t slots = 0;
  for (int n = b * block_nodes(); n < end; ++n) {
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

// Block b, whose slots start at `at`: each node's first slot, and its
// children in the order of its child-edge list; with `check`, the check's
// copy of the node too.
void fill_block(int b, int nnod, int at, bool check) {
  ZgWalkNod* wn = zg.wnod.v;
  int32_t* kid = zg.wkid.v;
  const int end = std::min(nnod, (b + 1) * block_nodes());
  for (int n = b * block_nodes(); n < end; ++n) {
    wn[n].first = at;
    if (check) {
      zg.wfirst.v[n] = at;
      zg.wleft.v[n] = wn[n].oynum;
    }
    for (int e = zg.snod[n].edgko; e != -1; e = zg.sedg[e].nextko) kid[at++] = zg.sedg[e].nodko;
  }
}

// Makes the walk copy of the network (child slots in the order of each node's
// child-edge list, newest edge first), clears the visit states and the loop
// marks of the edges, and sets each node's parent count to its number of
// parent edges; with `check`, fills the check's copy of the nodes (its room
// made ready) too. Returns 0, or -1 when a table cannot be had.
int make_walk_copy(bool check) {
  const int nnod = zg.snod.n;
  const int nedg = zg.sedg.n;
  // Tables of the standard growth: a large one gets pages of its own.
  if (zg.wnod.resize_for_overwrite(nnod + 1) < 0 || zg.wkid.resize_for_overwrite(nedg) < 0) {
    return -1;
  }
  if (zg.visitf.resize_fill(nnod, kVisitNew) < 0) return -1;
  const int blocks = copy_blocks(nnod);
  std::vector<int64_t> starts(static_cast<size_t>(blocks) + 1, 0);
  const unsigned helpers = blocks > 1 && zpolicy().on(ZDevice::kWalkAhead) ? zhelper_threads() : 0;
  zrun_spread(blocks, helpers,
              [&](size_t b) { starts[b + 1] = count_block(static_cast<int>(b), nnod); });
  for (int b = 0; b < blocks; ++b) starts[b + 1] += starts[b];
  if (starts[blocks] != nedg) {  // edge lists that do not hold every edge once
    CHK(0, 0, starts[blocks], nedg);
    return -1;
  }
  zrun_spread(blocks, helpers, [&](size_t b) {
    fill_block(static_cast<int>(b), nnod, static_cast<int>(starts[b]), check);
  });
  zg.wnod.v[nnod] = ZgWalkNod{nedg, 0, -1, -1};
  if (check) zg.wfirst.v[nnod] = nedg;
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

// How far a walk on a helper thread has come, for the run's thread that runs
// the nodes behind it. What each side writes has a cache line of its own.
struct WalkProgress {
  alignas(64) std::atomic<int32_t> written{0};  // run-order entries written and readable
  std::atomic<bool> ended{false};               // the walk is over: written is final
  alignas(64) std::atomic<bool> stop{false};    // the run's thread gives the walk up
};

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
// unit. With progress, the entries are made readable as they are written, and
// the walk gives up when told to. Returns the number of nodes, or -1 when a
// table cannot grow or the walk gave up; *childless is set when a node without
// children other than the global end was met.
int walk_on(bool* childless, WalkProgress* progress) {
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
    if (progress != nullptr) {
      progress->written.store(zg.worder.n, std::memory_order_release);
      if (progress->stop.load(std::memory_order_relaxed)) return -1;
    }
  }
  return zg.worder.n;
}

// The order in which the walk runs the nodes from startnod, into zg.worder.
// Returns as walk_on.
int walk_order(int startnod, bool* childless) {
  if (start_walk(startnod) < 0) return -1;
  return walk_on(childless, nullptr);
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

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// The run-order entries written once entry i is, or all of them when the
// walk ended before it.
int wait_for_entries(const WalkProgress& walk, int i) {
  constexpr unsigned kSpins = 256;  // then the thread gives its processor up while it waits
  for (unsigned spins = 0;; ++spins) {
    const bool ended = walk.ended.load(std::memory_order_acquire);
    const int written = walk.written.load(std::memory_order_acquire);
    if (written > i || ended) return written;
    if (spins < kSpins) {
      cpu_relax();
    } else {
      std::this_thread::yield();
    }
  }
}

// Runs the nodes of the run order as a walk on a helper writes it, as
// run_in_order runs the whole order; *ran receives the number of nodes run.
int run_behind_walk(G& g, const WalkProgress& walk, int tdbgn, int tdend, ZgRunner run, void* ctx,
                    int* ran) {
  const int32_t* order = zg.worder.v;
  int known = 0;  // entries known to be written
  int rc = 0;
  int i = 0;
  for (;; ++i) {
    if (i >= known) {
      known = wait_for_entries(walk, i);
      if (i >= known) break;
    }
    fetch_for_run(g, order, i, known);
    rc = run(g, order[i], tdbgn, tdend, ctx);
    if (rc < 0) {
      ++i;
      break;
    }
  }
  *ran = i;
  return rc;
}

// Whether the walk with every parent edge counted runs every node and meets
// no node without children but the global end, as that walk itself tells at
// its end. A walk runs exactly the nodes whose parents all ran (the start
// first), whatever order it runs them in; so a plain first-in first-out walk
// over copies of the slots and parent counts (zg.wfirst, zg.wleft: the ordered walk
// writes its counts beside its slots), much faster than the ordered walk, finds
// the same.
bool walk_reaches_every_node(int startnod) {
  const int nnod = zg.snod.n;
  const int32_t* slot = zg.wfirst.v;
  int32_t* left = zg.wleft.v;
  const int32_t* kid = zg.wkid.v;
  int32_t* queue = zg.wqueue.v;
  int head = 0;
  int tail = 0;
  queue[tail++] = startnod;
  while (head < tail) {
    const int x = queue[head++];
    const int first = slot[x];
    const int end = slot[x + 1];
    if (without_children(x, first, end)) return false;
    for (int k = first; k < end; ++k) {
      const int c = kid[k];
      if (--left[c] == 0 && c != startnod) queue[tail++] = c;
    }
  }
  return head == nnod;
}

// Whether the check of a network of nodes is shared by threads (the plain
// one alone needs its queue).
bool check_is_shared(int nodes) { return nodes >= zgexecSizes().check_shared_from; }

// The same check spread over this thread and a few helpers: each takes nodes
// from a stack of its own and lowers its children's counts atomically, and a
// thread whose stack runs dry takes nodes that the others hand to a shared
// pool while one waits. The nodes it reaches do not depend on who takes
// which, so neither does the answer.
class SharedCheck {
 public:
  explicit SharedCheck(int startnod) : start_(startnod) {}

  // The answer; false too when memory ran out (the parent count's search
  // then decides, as for a network the walk would not run whole).
  bool run(unsigned helpers) {
    std::vector<std::thread> threads;
    try {
      threads.reserve(helpers);
    } catch (const std::bad_alloc&) {
      helpers = 0;
    }
    for (unsigned t = 0; t < helpers; ++t) {
      try {
        threads.emplace_back([this] { work(false); });
      } catch (const std::system_error&) {
        break;  // fewer helpers
      }
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      threads_ = static_cast<int>(threads.size()) + 1;
      counted_ = true;
    }
    cv_.notify_all();
    work(true);
    for (std::thread& t : threads) t.join();
    return !failed_.load() && !childless_.load() && reached_.load() == zg.snod.n;
  }

 private:
  static constexpr size_t kShareFrom = 64;  // a stack this deep hands half to a waiting thread
  static constexpr size_t kTakeMost = 256;  // nodes a dry thread takes from the pool at once

  // One thread's part, from the start node or from what the others hand over.
  void work(bool from_start) {
    int reached = 0;
    try {
      std::vector<int32_t> stack;
      if (from_start) stack.push_back(start_);
      walk(stack, &reached);
    } catch (...) {  // no memory for a stack: the check gives up
      failed_.store(true);
      finish();
    }
    reached_.fetch_add(reached);
  }

  void walk(std::vector<int32_t>& stack, int* reached) {
    const int32_t* slot = zg.wfirst.v;
    int32_t* left_of = zg.wleft.v;
    const int32_t* kid = zg.wkid.v;
    for (;;) {
      while (!stack.empty() && !over_.load(std::memory_order_relaxed)) {
        const int x = stack.back();
        stack.pop_back();
        ++*reached;
        const int first = slot[x];
        const int end = slot[x + 1];
        if (without_children(x, first, end)) {
          childless_.store(true);
          finish();
          break;
        }
        for (int k = first; k < end; ++k) {
          const int c = kid[k];
          std::atomic_ref<int32_t> left(left_of[c]);
          if (left.fetch_sub(1, std::memory_order_relaxed) == 1 && c != start_) stack.push_back(c);
        }
        if (stack.size() >= kShareFrom && waiting_.load(std::memory_order_relaxed) > 0)
          share(stack);
      }
      if (over_.load(std::memory_order_relaxed) || !take(stack)) break;
    }
  }

  // Hands the bottom half of the stack to the pool.
  void share(std::vector<int32_t>& stack) {
    const size_t half = stack.size() / 2;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pool_.insert(pool_.end(), stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(half));
    }
    stack.erase(stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(half));
    cv_.notify_one();
  }

  // Waits for nodes from the pool; false when every thread is dry (or the
  // check is over).
  bool take(std::vector<int32_t>& stack) {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [this] { return counted_; });
    ++idle_;
    waiting_.fetch_add(1);
    for (;;) {
      if (!pool_.empty()) {
        const size_t n = std::min(pool_.size(), kTakeMost);
        stack.assign(pool_.end() - static_cast<std::ptrdiff_t>(n), pool_.end());
        pool_.resize(pool_.size() - n);
        --idle_;
        waiting_.fetch_sub(1);
        return true;
      }
      if (idle_ == threads_ || over_.load()) {
        over_.store(true);
        waiting_.fetch_sub(1);
        cv_.notify_all();
        return false;
      }
      cv_.wait(lock);
    }
  }

  void finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      over_.store(true);
    }
    cv_.notify_all();
  }

  const int start_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<int32_t> pool_;  // nodes handed over, under mutex_
  int threads_ = 1;            // threads at work, under mutex_ once counted_
  int idle_ = 0;               // threads waiting for the pool, under mutex_
  bool counted_ = false;       // threads_ is final
  std::atomic<int> waiting_{0};
  std::atomic<bool> over_{false};
  std::atomic<bool> childless_{false};
  std::atomic<bool> failed_{false};
  std::atomic<int> reached_{0};
};

// Readies the tables of a walk on a helper and of the check beside it, before
// the walk copy (which fills the check's copy of the counts): the check's
// nodes and queue, and a ready heap with room for every node, so that the walk
// never grows a table (and so never reports). False when a table cannot be
// had; nothing is reported.
bool room_for_walk_ahead() {
  const int nnod = zg.snod.n;
  bool ready = false;
  zvrn_dry_run([&] {
    ready = zg.wfirst.resize_for_overwrite(nnod + 1) >= 0 &&
            zg.wleft.resize_for_overwrite(nnod) >= 0 &&
            (check_is_shared(nnod) || zg.wqueue.reserve(nnod) >= 0) &&
            zg.zgheap.a.reserve_cold(nnod + 1) >= 0 && zg.zgheapkey.reserve_cold(nnod + 1) >= 0;
  });
  return ready;
}

enum class WalkAhead {
  kNotTried,     // the walk runs on the run's thread alone
  kRan,          // the nodes ran behind the walk on a helper
  kNeedsSearch,  // the walk would not run every node: the parent count must search
};

// The walk of the run order on a helper thread while this thread checks that
// it will run every node, and then runs the nodes behind it. *rc receives the
// code of the last node run.
WalkAhead run_behind_walk_on_helper(G& g, int tdbgn, int tdend, ZgRunner run, void* ctx, int* rc) {
  bool started_walk = false;
  zvrn_dry_run([&] { started_walk = start_walk(zg.nDABGN) >= 0; });
  if (!started_walk) return WalkAhead::kNotTried;
  WalkProgress progress;
  ZAheadThread walker;
  struct StopAndJoin {
    WalkProgress& progress;
    ZAheadThread& walker;
    ~StopAndJoin() {
      progress.stop.store(true, std::memory_order_relaxed);
      walker.await();
    }
  } joined{progress, walker};
  const bool started = walker.start([&progress] {
    bool childless = false;
    walk_on(&childless, &progress);
    progress.ended.store(true, std::memory_order_release);
  });
  if (!started) return WalkAhead::kNotTried;
  const bool reaches = check_is_shared(zg.snod.n) ? SharedCheck(zg.nDABGN).run(zhelper_threads())
                                                  : walk_reaches_every_node(zg.nDABGN);
  if (!reaches) return WalkAhead::kNeedsSearch;
  int ran = 0;
  *rc = run_behind_walk(g, progress, tdbgn, tdend, run, ctx, &ran);
  if (*rc >= 0 && ran != zg.snod.n) {  // the checked walk ended short: it gave up
    CHK(0, 0, ran, zg.snod.n);
    *rc = -1;
  }
  return WalkAhead::kRan;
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

ZgExecSizes& zgexecSizes() {
  static ZgExecSizes sizes;
  return sizes;
}

void zgexec_reserve(int nodes, int edges) {
  if (!zpolicy().memory_ahead) return;
  if (nodes > 0) {
    reserve_large(zg.wnod, nodes + 1);
    reserve_large(zg.visitf, nodes);
    reserve_large(zg.worder, nodes);
    reserve_large(zg.wfirst, nodes + 1);
    reserve_large(zg.wleft, nodes);
    if (!check_is_shared(nodes)) reserve_large(zg.wqueue, nodes);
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
  // by the search), or the search is traced. Untraced, that walk runs on a
  // helper while this thread checks it, then runs the nodes behind it.
  const bool try_ahead = DBG[13] == 0 && zhelper_threads() > 0 &&
                         zpolicy().on(ZDevice::kWalkAhead) && room_for_walk_ahead();
  int rc = make_walk_copy(try_ahead);
  WalkAhead ahead = WalkAhead::kNotTried;
  if (rc >= 0 && try_ahead) ahead = run_behind_walk_on_helper(g, tdbgn, tdend, run, ctx, &rc);
  if (ahead == WalkAhead::kRan) {
    Dpclose();
    return rc;
  }
  int count = -1;
  bool childless = false;
  if (rc >= 0 && ahead == WalkAhead::kNotTried && DBG[13] <= 1) {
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
