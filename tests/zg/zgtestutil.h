// Reading the built network in tests: node names, the edge set, chains.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "planworld.h"
#include "testutil.h"
#include "ze/zmrpvrn.h"
#include "zg/zgmake.h"

// "TYPE", "TYPE:item" or "TYPE:item@shop".
inline std::string node_name(const G& g, int n) {
  const ZgNod& nod = zg.snod[n];
  std::string s = zgtype_name(nod.type);
  if (nod.ptm >= 0) s += std::string(":") + g.itm[nod.ptm].code;
  if (nod.shp >= 0) s += std::string("@") + g.shm[nod.shp].code;
  return s;
}

inline std::set<std::string> edge_set(const G& g) {
  std::set<std::string> out;
  for (int e = 0; e < zg.sedg.n; ++e) {
    out.insert(node_name(g, zg.sedg[e].nodoya) + " -> " + node_name(g, zg.sedg[e].nodko));
  }
  return out;
}

inline bool has_edge(const G& g, const std::string& from, const std::string& to) {
  return edge_set(g).count(from + " -> " + to) == 1;
}

inline int count_edges(const G& g, const std::string& from, const std::string& to) {
  int k = 0;
  for (int e = 0; e < zg.sedg.n; ++e) {
    if (node_name(g, zg.sedg[e].nodoya) == from && node_name(g, zg.sedg[e].nodko) == to) ++k;
  }
  return k;
}

inline int find_node(const G& g, const std::string& name) {
  for (int n = 0; n < zg.snod.n; ++n) {
    if (node_name(g, n) == name) return n;
  }
  return -1;
}

inline std::vector<int> children(int n) {
  std::vector<int> out;
  for (int e = zg.snod[n].edgko; e != -1; e = zg.sedg[e].nextko) out.push_back(zg.sedg[e].nodko);
  return out;
}

// The names along single child edges from node `from` (included) up to and
// including the first node with no or several children, or named `stop`.
inline std::vector<std::string> chain_from(const G& g, const std::string& from,
                                           const std::string& stop) {
  std::vector<std::string> out;
  int n = find_node(g, from);
  while (n >= 0 && out.size() < 200) {
    out.push_back(node_name(g, n));
    std::vector<int> c = children(n);
    if (out.back() == stop || c.size() != 1) break;
    n = c[0];
  }
  return out;
}

// Runs every test in a temporary folder (the log) and releases the network after it.
class NetworkTest : public ::testing::Test {
 protected:
  NetworkTest() { zvrn_openlog(kLogName); }
  void TearDown() override { zgmake_shut(w.g); }
  std::string log() const { return read_file(dir.path() / "ZMRPDBG.TXT"); }
  TempDir dir;
  PlanWorld w;
};
