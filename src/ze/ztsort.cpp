// Topological ordering with loop breaking, shared by the network build and the
// engine's item ordering; the two differ only in the texts they report with.
//
// A depth-first search from every node without predecessors first marks the
// arcs that close loops, reports each loop once and drops those arcs; the sort
// then takes ready nodes from a heap (lowest node, or by item ordering
// priority) and gives each the next place. Nodes that still cannot be placed
// (loops no root reaches, or nodes behind them) take the last places in
// ascending node number. Every work table lives for one call only.
#include "ze/ztsort.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"

namespace {

// In-degree mark of a node the loop search starts from.
constexpr int kRoot = -9;

// The arcs as given: arc a is (from[a * stride], to[a * stride]).
struct Arcs {
  const int* from;
  const int* to;
  int stride;
  int count;
  int src(int a) const { return from[static_cast<size_t>(a) * static_cast<size_t>(stride)]; }
  int dst(int a) const { return to[static_cast<size_t>(a) * static_cast<size_t>(stride)]; }
};

template <class T>
std::unique_ptr<T[]> table_of(int count) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[count > 0 ? count : 1]);
}

// Work tables of one call.
struct Work {
  std::unique_ptr<int[]> indeg;       // per node: kept arcs into it (kRoot for a root)
  std::unique_ptr<int[]> head;        // per node: first out-arc, ascending arc number
  std::unique_ptr<int[]> place;       // per node: place in the order, -1 until placed
  std::unique_ptr<int[]> next;        // per arc: next out-arc of the same from-node
  std::unique_ptr<int[]> stackpos;    // per node: position on the search stack, -1 off it
  std::unique_ptr<int[]> stack;       // the search stack; a node is on it at most once
  std::unique_ptr<uint8_t[]> used;    // per arc: followed by the search
  std::unique_ptr<uint8_t[]> loop;    // per arc: closes a loop, dropped
  std::unique_ptr<uint8_t[]> looped;  // per node: a loop was closed into it
  std::unique_ptr<uint64_t[]> keys;   // per node: its ordering key
  std::unique_ptr<uint64_t[]> heap;   // the ready nodes' ordering keys

  bool allocate(int n, int narc) {
    indeg = table_of<int>(n);
    head = table_of<int>(n);
    place = table_of<int>(n);
    stackpos = table_of<int>(n);
    stack = table_of<int>(n);
    looped = table_of<uint8_t>(n);
    next = table_of<int>(narc);
    used = table_of<uint8_t>(narc);
    loop = table_of<uint8_t>(narc);
    keys = table_of<uint64_t>(n);
    heap = table_of<uint64_t>(n);
    return indeg && head && place && stackpos && stack && looped && next && used && loop && keys &&
           heap;
  }
};

// ---------------------------------------------------------------- messages

void report_loop(G& g, TsortMessages msgs, int number, int v, const int* path, int len,
                 bool items) {
  char buf[64];
  std::string text;
  if (msgs == TsortMessages::kNetwork) {
    std::snprintf(buf, sizeof buf, "*** tsortpl : loopError(%d) node(%d)", number, v);
  } else {
    std::snprintf(buf, sizeof buf, "ztsort 0020 (%d) node(%d)", number, v);
  }
  text = buf;
  for (int i = 0; i < len; ++i) {
    std::snprintf(buf, sizeof buf, "%d->", path[i]);
    text += buf;
  }
  std::snprintf(buf, sizeof buf, "%d\n", v);
  text += buf;
  zrep(g, "%s", text.c_str());
  if (msgs == TsortMessages::kEngine) zrep2(g, "*** tsortpl : loopError[%d] node(%d)\n", number, v);
  if (!items) return;
  // The nodes are items: the loop by their codes, for the planner.
  std::string codes;
  for (int i = 0; i < len; ++i) {
    codes += g.itm.valid(path[i]) ? g.itm[path[i]].code : "?";
    codes += "->";
  }
  codes += g.itm.valid(v) ? g.itm[v].code : "?";
  zrep2(g, "品目がループしています(%s)\n", codes.c_str());
}

void report_dropped(G& g, TsortMessages msgs, int a, int from, int to) {
  if (msgs == TsortMessages::kNetwork) {
    zrep(g, "zgsortpl 0010 *** tsortpl : arc(%d)(%d,%d)\n", a, from, to);
  } else {
    zrep(g, "ztsort 0010 (%d)(%d,%d)\n", a, from, to);
  }
  zrep2(g, "*** tsortpl : arc[%d](%d,%d)はloopErrorの原因となるので読み込みません\n", a, from, to);
}

void report_loop_count(G& g, TsortMessages msgs, int count) {
  if (msgs == TsortMessages::kNetwork) {
    zrep(g, "zgsortpl 0020 *** tsortpl : LoopError %d\n", count);
  } else {
    zrep(g, "ztsort 0030 %d\n", count);
  }
  zrep2(g, "*** tsortpl : LoopErrorあり　全%d件\n", count);
}

// ------------------------------------------------------------- the arc lists

// Builds the in-degrees and out-arc lists of the arcs not marked as loop
// arcs (every arc when loop is null). Returns false at an arc end outside
// 0..n-1 (reported); *self_arc tells whether an arc from a node to itself was seen.
bool build_lists(const Arcs& arcs, int n, Work& w, const uint8_t* loop, bool* self_arc) {
  for (int v = 0; v < n; ++v) {
    w.indeg[v] = 0;
    w.head[v] = -1;
    w.place[v] = -1;
  }
  for (int a = arcs.count - 1; a >= 0; --a) {
    if (loop != nullptr && loop[a]) continue;
    int f = arcs.src(a);
    int t = arcs.dst(a);
    if (f < 0 || f >= n) {
      CHK(0, 0, f, n);
      return false;
    }
    if (t < 0 || t >= n) {
      CHK(0, 0, t, n);
      return false;
    }
    if (f == t) {
      *self_arc = true;
      continue;
    }
    ++w.indeg[t];
    w.next[a] = w.head[f];
    w.head[f] = a;
  }
  return true;
}

// --------------------------------------------------------------- loop search

// The first out-arc of t the search may still follow, or -1. An arc passed
// over can never qualify again (marks are only set, in-degrees only fall), so
// the node's list head doubles as its cursor.
int next_search_arc(const Arcs& arcs, Work& w, int t) {
  int a = w.head[t];
  while (a != -1) {
    int v = arcs.dst(a);
    if (!w.used[a] && w.indeg[v] > 0 && !w.looped[v]) break;
    a = w.next[a];
  }
  w.head[t] = a;
  return a;
}

// The depth-first search from node r: marks, reports and counts the arcs
// that lead back to a node on the stack. place[] marks the nodes visited.
void search_loops_from(G& g, TsortMessages msgs, const Arcs& arcs, Work& w, int r, bool items,
                       int* loops) {
  int sp = 0;
  w.stackpos[r] = sp;
  w.stack[sp++] = r;
  w.place[r] = 0;
  while (sp > 0) {
    int t = w.stack[sp - 1];
    int a = next_search_arc(arcs, w, t);
    if (a == -1) {
      w.stackpos[t] = -1;
      --sp;
      continue;
    }
    int v = arcs.dst(a);
    --w.indeg[v];
    w.used[a] = 1;
    if (w.stackpos[v] == -1) {
      w.stackpos[v] = sp;
      w.stack[sp++] = v;
      w.place[v] = 0;
      continue;
    }
    // The arc leads back to a node on the stack: the stack from v up to t is a loop.
    w.loop[a] = 1;
    w.looped[v] = 1;
    report_loop(g, msgs, *loops, v, &w.stack[w.stackpos[v]], sp - w.stackpos[v], items);
    ++*loops;
  }
}

// Marks, reports and drops the arcs that close loops, then rebuilds the
// lists without them. The search starts from every root, then from every
// node no root reaches (each of those lies on or behind a loop), so that
// every loop that stops the order is reported; an arc from a node to itself
// is reported as a loop of its own. Returns 0, or -2 when a loop was found.
int break_loops(G& g, TsortMessages msgs, const Arcs& arcs, int n, Work& w, bool items) {
  for (int a = 0; a < arcs.count; ++a) w.used[a] = w.loop[a] = 0;
  for (int v = 0; v < n; ++v) {
    w.stackpos[v] = -1;
    w.looped[v] = 0;
    if (w.indeg[v] == 0) w.indeg[v] = kRoot;
  }
  int loops = 0;
  for (int a = 0; a < arcs.count; ++a) {
    const int v = arcs.src(a);
    if (v != arcs.dst(a)) continue;
    w.loop[a] = 1;
    report_loop(g, msgs, loops++, v, &v, 1, items);
  }
  for (int r = 0; r < n; ++r) {
    if (w.indeg[r] == kRoot) search_loops_from(g, msgs, arcs, w, r, items, &loops);
  }
  for (int r = 0; r < n; ++r) {
    if (w.place[r] == -1 && !w.looped[r]) search_loops_from(g, msgs, arcs, w, r, items, &loops);
  }
  for (int a = arcs.count - 1; a >= 0; --a) {
    if (w.loop[a]) report_dropped(g, msgs, a, arcs.src(a), arcs.dst(a));
  }
  bool self_arc = false;
  build_lists(arcs, n, w, w.loop.get(), &self_arc);
  if (loops == 0) return 0;
  report_loop_count(g, msgs, loops);
  return -2;
}

// ---------------------------------------------------------------------- sort

// The ready nodes, a binary heap of ordering keys (a node's key holds all
// the heap compares, so a sift reads no other table).
struct ReadyHeap {
  uint64_t* a;
  int size;
  const uint64_t* keys;  // per node: its ordering key
  bool priority;

  int node(uint64_t k) const {
    return static_cast<int>(priority ? ~static_cast<uint32_t>(k) : static_cast<uint32_t>(k));
  }
  void push(int x) {
    uint64_t k = keys[x];
    int i = size++;
    while (i > 0) {
      int parent = (i - 1) / 2;
      if (!(k < a[parent])) break;
      a[i] = a[parent];
      i = parent;
    }
    a[i] = k;
  }
  int pop() {
    uint64_t top = a[0];
    uint64_t k = a[--size];
    int i = 0;
    for (;;) {
      int c = 2 * i + 1;
      if (c >= size) break;
      if (c + 1 < size && a[c + 1] < a[c]) ++c;
      if (!(a[c] < k)) break;
      a[i] = a[c];
      i = c;
    }
    if (size > 0) a[i] = k;
    return node(top);
  }
};

// A smaller key is taken first: the lower node, or the item with the smaller
// ordering priority and, of equal priorities, the larger item index.
uint64_t ordering_key(const G& g, int x, bool priority) {
  if (!priority) return static_cast<uint32_t>(x);
  uint32_t p = static_cast<uint32_t>(g.itm[x].order) ^ 0x80000000u;
  return (static_cast<uint64_t>(p) << 32) | ~static_cast<uint32_t>(x);
}

// Places every node it can in dependency order; returns how many it placed.
// The keys are made first in node order (the items' records are read once,
// in memory order).
int place_ready_nodes(const G& g, const Arcs& arcs, int n, Work& w, bool priority) {
  for (int v = 0; v < n; ++v) w.keys[v] = ordering_key(g, v, priority);
  ReadyHeap heap{w.heap.get(), 0, w.keys.get(), priority};
  for (int v = 0; v < n; ++v) {
    if (w.indeg[v] == 0) heap.push(v);
  }
  int placed = 0;
  while (heap.size > 0) {
    int v = heap.pop();
    w.place[v] = placed++;
    for (int a = w.head[v]; a != -1; a = w.next[a]) {
      int t = arcs.dst(a);
      if (--w.indeg[t] == 0) heap.push(t);
    }
  }
  return placed;
}

bool arguments_ok(const G& g, int narc, const int* from, const int* to, int n, const int* order,
                  bool priority, int stride) {
  if (narc < 0) {
    CHK(0, 0, narc, 0x7fffffff);
    return false;
  }
  if (n < 0) {
    CHK(0, 0, n, 0x7fffffff);
    return false;
  }
  if (stride < 1) {
    CHK(1, 1, stride, 2);
    return false;
  }
  if (narc > 0 && (from == nullptr || to == nullptr)) {
    CHK(0, 0, narc, 0);
    return false;
  }
  if (n > 0 && order == nullptr) {
    CHK(0, 0, n, 0);
    return false;
  }
  // With priority the nodes are items.
  if (priority && n > g.itm.n) {
    CHK(1, 0, n, g.itm.n);
    return false;
  }
  return true;
}

}  // namespace

int tsortpl_with(G& g, TsortMessages msgs, int narc, const int* from, const int* to, int n,
                 int* order, bool priority, int stride) {
  if (!arguments_ok(g, narc, from, to, n, order, priority, stride)) return -1;
  const Arcs arcs{from, to, stride, narc};
  Work w;
  if (!w.allocate(n, narc)) return -1;
  bool self_arc = false;
  if (!build_lists(arcs, n, w, nullptr, &self_arc)) return -1;
  int rc = break_loops(g, msgs, arcs, n, w, priority);

  int placed = place_ready_nodes(g, arcs, n, w, priority);
  if (placed < n) {
    // Nodes on loops the search did not break, or behind them.
    CHK(1, n, placed, n);
    for (int v = 0; v < n; ++v) {
      if (w.place[v] == -1) w.place[v] = placed++;
    }
    rc = -2;
  } else {
    for (int a = 0; a < narc; ++a) {
      if (w.loop[a]) continue;
      int f = arcs.src(a);
      int t = arcs.dst(a);
      if (f != t && w.place[f] >= w.place[t]) CHK(0, w.place[f], w.place[f], w.place[t]);
    }
    if (self_arc) rc = -2;
  }
  for (int v = 0; v < n; ++v) order[w.place[v]] = v;
  return rc;
}

int tsortpl(G& g, int narc, const int* from, const int* to, int n, int* order, int priority) {
  return tsortpl_with(g, TsortMessages::kEngine, narc, from, to, n, order, priority != 0);
}
