// Execution of the planning network: the engine's main loop.
//
// The parent count walks the network from the global start node and counts,
// for every node, the parent edges that do not close a loop. The walk then runs
// every node once, after all its counted parents: ready nodes wait in a heap
// ordered by the item's ordering priority and then the shop (nodes without an
// item after every item node), and a single newly ready child at the same item
// and shop runs at once, so a straight chain of steps runs as a unit.
//
// The order of the walk does not depend on what the nodes compute, so it is
// found apart from running them. In a network without loops whose nodes the
// start reaches, the parent count counts every parent edge; the walk then
// tries those counts first and needs the search only when it stops short.
#pragma once

struct G;

// Makes room for the walk copy of a network of nodes and edges, its pages
// warmed while the network is still being built (the copy is filled all at
// once when the execution starts). The room only grows.
void zgexec_reserve(int nodes, int edges);

// Runs the whole network. Returns the code of the last node function run (0 or
// more), or the first negative code, which stops the walk.
int zgexec_regen(G& g, int tdbgn, int tdend);
// The steps of zgexec_regen, on the walk copy of the network it makes first.
// Counts the parents of every node reachable from node (depth first); edges
// that close a loop are reported and marked, and not counted. Returns 0, or -1
// when the search stack cannot grow.
int oyacount(G& g, int node);
// Runs the nodes from startnod in dependency order. Returns as zgexec_regen.
int exec_go(G& g, int startnod, int tdbgn, int tdend);
// Runs the node function of node inod; negative means failure.
int zgcall_func(G& g, int inod, int tdbgn, int tdend);

// Runs one node: zgcall_func for the run; a recording runner for the tests of
// the walk order.
using ZgRunner = int (*)(G& g, int inod, int tdbgn, int tdend, void* ctx);
// zgexec_regen and exec_go with another runner.
int zgexec_regen_with(G& g, int tdbgn, int tdend, ZgRunner run, void* ctx);
int exec_go_with(G& g, int startnod, int tdbgn, int tdend, ZgRunner run, void* ctx);
