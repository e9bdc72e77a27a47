// The network's copy of the topological ordering: orders the positions of the
// network build (an item's warehouses, the items) with loop breaking, and
// reports loops with the network's own texts.
#pragma once

struct G;

// Orders nodes 0..n-1 under narc arcs held as one array of (from, to) pairs
// (arcs[2a] before arcs[2a + 1]); order receives the n nodes, the first at 0.
// priority: ready items by the smallest ordering priority, equal priorities
// the larger item index first; otherwise the lowest node first. Returns 0, -1
// (bad argument or no memory; no valid order) or -2 (a loop or a self arc was
// met; the order is still complete).
int tsortpl(G& g, int narc, const int* arcs, int n, int* order, int priority);
