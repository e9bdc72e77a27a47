// Topological ordering with loop breaking, and the item ordering of the engine.
//
// tsortpl orders nodes 0..n-1 so that every arc (from, to) puts from first. A
// depth-first search first finds the arcs that close loops, reports and drops
// them, so an order of all n nodes is always produced. Work tables live only
// for one call.
#pragma once

struct G;

// Which message texts a copy of the ordering reports with.
enum class TsortMessages { kNetwork, kEngine };

// order receives n nodes. priority: ready items by the smallest ordering
// priority, equal priorities the larger item index first; otherwise the lowest
// node first. Returns 0, -1 (bad argument or no memory; no valid order) or -2
// (a loop or a self arc was met; the order is still complete).
// Arc a is (from[a * stride], to[a * stride]): stride 1 for two parallel
// arrays, 2 for one array of (from, to) pairs with to = from + 1.
int tsortpl_with(G& g, TsortMessages msgs, int narc, const int* from, const int* to, int n,
                 int* order, bool priority, int stride = 1);

// The engine's copy: arcs as two parallel arrays.
int tsortpl(G& g, int narc, const int* from, const int* to, int n, int* order, int priority);

// Orders all items along their bills of material and use-up bills and stores
// each item's place as its order position.
int ztsortptm(G& g);
// Distinct BOM children of item (first appearance order); count receives the number.
int ztsGetPtmKo(G& g, int item, int cap, int* count, int* list);
// New items of the use-up bills in which item is the old item, at the use shop
// (or, with shop -1, at item level).
int ztsGetPtmRc(G& g, int item, int shop, int cap, int* count, int* list);
