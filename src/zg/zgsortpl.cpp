// The network's copy of the topological ordering (the network's message texts).
#include "zg/zgsortpl.h"

#include "ze/ztsort.h"

int tsortpl(G& g, int narc, const int* arcs, int n, int* order, int priority) {
  const int* to = arcs != nullptr ? arcs + 1 : nullptr;
  return tsortpl_with(g, TsortMessages::kNetwork, narc, arcs, to, n, order, priority != 0, 2);
}
