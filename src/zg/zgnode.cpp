// Network nodes and edges of the simple graph: the two global nodes, every
// reached item's frame with its use-shop, warehouse and supply-shop chains,
// the BOM and use-up joins between item frames (every edge at or above
// ebomlinktop), and one leveling node per capacity-leveled shop, joined to the
// shop's items that no other item of the shop lies above.
#include <vector>

#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"
#include "zg/zgdmaccess.h"
#include "zg/zgmake.h"

namespace {

constexpr ZgType kUserChain[] = {ZgType::SMUBMA1, ZgType::SMUNEA1, ZgType::SMULSA1, ZgType::SMUASA1,
                                 ZgType::SMUTLA1};
constexpr ZgType kSupplyChain[] = {ZgType::SMSLOA1, ZgType::SMSTOA1, ZgType::SMSDMA1,
                                   ZgType::SMSGRA1, ZgType::SMSGOA1, ZgType::SMSGMA1,
                                   ZgType::SMSNMA1, ZgType::SMSGPA1, ZgType::SMSNEA1,
                                   ZgType::SMSLSA1, ZgType::SMSLAA1, ZgType::SMSTLA1};

// Edge that must be made; false when it could not be.
bool edge(G& g, int oya, int ko) { return zgadd_edg(g, oya, ko) >= 0; }

// Nodes of the types [first, last] at (item, shop), chained from *end; *end
// becomes the last of them. False when a node or edge could not be made.
bool chain(G& g, const ZgType* types, int count, int iptm, int ishp, int* end) {
  for (int k = 0; k < count; ++k) {
    int n = zgadd_nod(g, types[k], iptm, ishp);
    if (n < 0 || !edge(g, *end, n)) return false;
    *end = n;
  }
  return true;
}

bool chain_range(G& g, ZgType first, ZgType last, int iptm, int ishp, int* end) {
  for (int t = zgtype_int(first); t <= zgtype_int(last); ++t) {
    ZgType type = static_cast<ZgType>(t);
    if (!chain(g, &type, 1, iptm, ishp, end)) return false;
  }
  return true;
}

bool zgnode_simple_avail(G& g, int iptm) {
  ZgPtm& p = zg.ptm[iptm];
  p.DWOEND = zgadd_nod(g, ZgType::DWOEND, iptm, -1);
  return p.DWOEND >= 0 && edge(g, p.DPBGN, p.DWOEND) && edge(g, p.DWOEND, p.DUEND);
}

bool zgnode_simple_user(G& g, int u) {
  int iptm = zg.usp[u].ptm;
  int end = zg.ptm[iptm].DPBGN;
  return chain(g, kUserChain, 5, iptm, zg.usp[u].shp, &end) && edge(g, end, zg.ptm[iptm].DUEND);
}

bool zgnode_simple_suply(G& g, int x) {
  int iptm = zg.ssp[x].ptm;
  int end = zg.ptm[iptm].DSBGN;
  return chain(g, kSupplyChain, 12, iptm, zg.ssp[x].shp, &end) && edge(g, end, zg.ptm[iptm].DPEND1);
}

// The warehouse record of shop v among the records after w in the item's chain; -1 when none.
int later_sok(int w, int v) {
  for (int k = zg.sok[w].ptmnext; k != -1; k = zg.sok[k].ptmnext) {
    if (zg.sok[k].shp == v) return k;
  }
  return -1;
}

// One warehouse's chain: supplier steps, user steps, then the DW1BGN nodes of
// the warehouses that supply it (or DWAEND).
bool zgnode_simple_soko(G& g, int w) {
  int iptm = zg.sok[w].ptm;
  int s = zg.sok[w].shp;
  int end = zg.sok[w].DWBGN;
  uint8_t usesup = zg.sok[w].usesup;
  if (usesup & kSokSupplies) {
    if (!chain_range(g, ZgType::SWSLOA1, ZgType::SWSTLA1, iptm, s, &end)) return false;
    if (usesup == kSokSupplies) return edge(g, end, zg.ptm[iptm].DWAEND);
  }
  if (usesup & kSokUses) {
    if (!chain_range(g, ZgType::SWUDMA1, ZgType::SWUTLA1, iptm, s, &end)) return false;
  }
  int num = 0;
  GetFromSoko(g, iptm, s, zg.numshp, &num, zg.arshp.v);
  if (num == 0) return edge(g, end, zg.ptm[iptm].DWAEND);
  for (int j = 0; j < num; ++j) {
    int v = later_sok(w, zg.arshp[j]);
    if (v < 0) {
      CHK(0, 0, v, zg.sok.n);
      continue;
    }
    if (!edge(g, end, zg.sok[v].DWBGN)) return false;
  }
  return true;
}

bool build_warehouses(G& g, int iptm) {
  ZgPtm& p = zg.ptm[iptm];
  for (int w = p.sok; w != -1; w = zg.sok[w].ptmnext) {
    zg.sok[w].DWBGN = zgadd_nod(g, ZgType::DW1BGN, iptm, zg.sok[w].shp);
    if (zg.sok[w].DWBGN < 0) return false;
  }
  for (int w = p.sok; w != -1; w = zg.sok[w].ptmnext) {
    if (!zgnode_simple_soko(g, w)) return false;
  }
  for (int w = p.sok; w != -1; w = zg.sok[w].ptmnext) {
    int n = zg.sok[w].DWBGN;
    if (zg.snod[n].edgoya == -1 && !edge(g, p.DWABGN, n)) return false;
  }
  return true;
}

// The frame of one reached item and its chains.
bool build_item(G& g, int iptm) {
  ZgPtm& p = zg.ptm[iptm];
  p.DPBGN = zgadd_nod(g, ZgType::DPBGN, iptm, -1);
  p.DPEND2 = zgadd_nod(g, ZgType::DPEND2, iptm, -1);
  p.DPEND1 = zgadd_nod(g, ZgType::DPEND1, iptm, -1);
  if (p.DPBGN < 0 || p.DPEND2 < 0 || p.DPEND1 < 0 || !edge(g, p.DPEND1, p.DPEND2)) return false;
  p.DUEND = zgadd_nod(g, ZgType::DUEND, iptm, -1);
  p.DSBGN = zgadd_nod(g, ZgType::DSBGN, iptm, -1);
  p.DWABGN = zgadd_nod(g, ZgType::DWABGN, iptm, -1);
  p.DWAEND = zgadd_nod(g, ZgType::DWAEND, iptm, -1);
  if (p.DUEND < 0 || p.DSBGN < 0 || p.DWABGN < 0 || p.DWAEND < 0) return false;
  if (!edge(g, p.DUEND, p.DWABGN) || !edge(g, p.DWABGN, p.DWAEND) || !edge(g, p.DWAEND, p.DSBGN)) {
    return false;
  }
  if (p.usp != -1) {
    if (!zgnode_simple_avail(g, iptm)) return false;
    for (int u = p.usp; u != -1; u = zg.usp[u].ptmnext) {
      if (!zgnode_simple_user(g, u)) return false;
    }
  } else if (!edge(g, p.DPBGN, p.DUEND)) {
    return false;
  }
  if (p.sok != -1 && !build_warehouses(g, iptm)) return false;
  if (p.ssp == -1) return edge(g, p.DSBGN, p.DPEND1);
  for (int x = p.ssp; x != -1; x = zg.ssp[x].ptmnext) {
    if (!zgnode_simple_suply(g, x)) return false;
  }
  return zg.snod[p.DSBGN].edgko != -1 || edge(g, p.DSBGN, p.DPEND1);
}

// Joins an old item to the new items of its use-up bills. -1 when an edge fails.
int zgnode_simple_rc(G& g, int iptm, bool* successor) {
  int oya = zg.ptm[iptm].DPEND2;
  for (int u = zg.ptm[iptm].usp; u != -1; u = zg.usp[u].ptmnext) {
    int s = zg.usp[u].shp;
    int num = 0;
    GetPtmRc(g, iptm, s, zg.arptm.max, &num, zg.arptm.v);
    for (int j = 0; j < num; ++j) {
      int k = zg.arptm[j];
      if (!CHK_RANGE(0, 0, k, zg.numptm)) continue;
      bool used_there = false;
      for (int ku = zg.ptm[k].usp; ku != -1 && !used_there; ku = zg.usp[ku].ptmnext) {
        used_there = zg.usp[ku].shp == s;
      }
      if (!used_there) continue;
      if (!edge(g, oya, zg.ptm[k].DPBGN)) return -1;
      *successor = true;
    }
  }
  int num = 0;
  GetPtmRc(g, iptm, -1, zg.arptm.max, &num, zg.arptm.v);
  for (int j = 0; j < num; ++j) {
    int k = zg.arptm[j];
    if (!CHK_RANGE(0, 0, k, zg.numptm)) continue;
    if (!edge(g, oya, zg.ptm[k].DPBGN)) return -1;
    *successor = true;
  }
  return 0;
}

// The BOM children of the reached items, asked in item order: read from the
// item order's arcs when it left them complete (zg.bomeda), else listed.
struct BomChildren {
  int next = 0;         // the next item's first arc in zg.eda
  const int* listed{};  // the children listed for the current item
  const ZgEda* arcs{};  // or its first arc

  int list(G& g, int iptm, int* num) {
    if (zg.bomeda < 0) {
      listed = zg.arptm.v;
      return GetPtmKo(g, iptm, zg.numptm, num, zg.arptm.v);
    }
    arcs = zg.eda.v + next;
    int k = next;
    while (k < zg.bomeda && zg.eda[k].from == iptm) ++k;
    *num = k - next;
    next = k;
    prefetch_ahead();
    return 0;
  }
  // Starts loading the item records, then the begin nodes, of the children
  // the next items join to (scattered over the whole network).
  static constexpr int kItemsAhead = 16;
  static constexpr int kNodesAhead = 8;
  int fetched = 0;  // arcs whose child begin node was prefetched
  void prefetch_ahead() {
    for (; fetched < next + kNodesAhead && fetched < zg.bomeda; ++fetched) {
      if (fetched + kItemsAhead < zg.bomeda) {
        int c = zg.eda[fetched + kItemsAhead].to;
        if (c >= 0 && c < zg.numptm) __builtin_prefetch(&zg.ptm[c]);
      }
      int c = zg.eda[fetched].to;
      if (c < 0 || c >= zg.numptm) continue;
      int n = zg.ptm[c].DPBGN;
      if (n >= 0 && n < zg.snod.n) __builtin_prefetch(&zg.snod[n]);
    }
  }
  int at(int j) const { return zg.bomeda < 0 ? listed[j] : arcs[j].to; }
};

// Starts loading one frame node of an item a few items ahead (the items'
// frames lie a few hundred bytes apart, each on lines of its own).
constexpr int kItemNodesAhead = 8;
void prefetch_item_node(int iptm, int32_t ZgPtm::*node) {
  if (iptm >= zg.numptm) return;
  int n = zg.ptm[iptm].*node;
  if (n >= 0 && n < zg.snod.n) __builtin_prefetch(&zg.snod[n]);
}

int zgnode_simple_bom(G& g) {
  zg.ebomlinktop = zg.sedg.n;
  if (zg.snod[zg.nDAEND].edgko != -1) CHK(1, -1, zg.snod[zg.nDAEND].edgko, -1);
  if (zg.snod[zg.nDABGN].edgko != -1) CHK(1, -1, zg.snod[zg.nDABGN].edgko, -1);
  for (int i = 0; i < zg.numptm; ++i) zg.ptm[i].oya = 0;
  BomChildren kids;
  for (int i = 0; i < zg.numptm; ++i) {
    prefetch_item_node(i + kItemNodesAhead, &ZgPtm::DPEND2);
    if (g.itm[i].unreached) continue;
    int num = 0;
    if (int rc = kids.list(g, i, &num); rc < 0) {
      CHK(0, 0, rc, 0);
      return rc;
    }
    zg.ptm[i].ko = num;
    bool successor = false;
    for (int j = 0; j < num; ++j) {
      int c = kids.at(j);
      if (!CHK_RANGE(0, 0, c, zg.numptm)) continue;
      if (c == i) {
        CHK(0, 0, c, -1);
        continue;
      }
      ++zg.ptm[c].oya;
      if (!edge(g, zg.ptm[i].DPEND2, zg.ptm[c].DPBGN)) return -1;
      successor = true;
    }
    if (zg.ptm[i].RC == 1 && zgnode_simple_rc(g, i, &successor) < 0) return -1;
    if (!successor && !edge(g, zg.ptm[i].DPEND2, zg.nDAEND)) return -1;
  }
  for (int i = 0; i < zg.numptm; ++i) {
    prefetch_item_node(i + kItemNodesAhead, &ZgPtm::DPBGN);
    if (g.itm[i].unreached || zg.ptm[i].oya >= 1) continue;
    if (!edge(g, zg.nDABGN, zg.ptm[i].DPBGN)) return -1;
  }
  return 0;
}

// Marks with shop s every item below an item that s makes, along the
// item-to-item edges of the network (bills of material and use-up bills),
// whatever shops make the items between. Such an item is planned only after
// the explosion of an item above it, which itself waits for the shop's
// leveling: joining it to that leveling would close a loop.
void mark_items_below(int s, std::vector<int32_t>& below, std::vector<int32_t>& stack) {
  stack.clear();
  for (int x = zg.shp[s].topssp; x != -1; x = zg.ssp[x].shpnext) stack.push_back(zg.ssp[x].ptm);
  const int dpbgn = zgtype_int(ZgType::DPBGN);
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    const int end = zg.ptm[i].DPEND2;
    if (end < 0 || end >= zg.snod.n) continue;
    for (int e = zg.snod[end].edgko; e != -1; e = zg.sedg[e].nextko) {
      const int n = zg.sedg[e].nodko;
      const int c = zg.snod[n].ptm;
      if (zg.snod[n].type != dpbgn || c < 0 || c >= zg.numptm || below[c] == s) continue;
      below[c] = s;
      stack.push_back(c);
    }
  }
}

int zgnode_simple_cms(G& g) {
  for (int i = 0; i < zg.numptm; ++i) zg.arptm[i] = -1;  // per item: the shop that joined it
  std::vector<int32_t> below;  // per item: the last shop that has it below one of its items
  std::vector<int32_t> stack;
  for (int s = 0; s < zg.numshp; ++s) {
    const int top = zg.shp[s].topssp;
    if (top == -1 || IsKuzusi(g, zg.ssp[top].ptm, s) != 1) continue;
    if (below.empty()) below.assign(zg.numptm, -1);
    mark_items_below(s, below, stack);
    for (int x = top; x != -1; x = zg.ssp[x].shpnext) {
      int iptm = zg.ssp[x].ptm;
      if (zg.shp[s].nCMSSLA1 == -1) {
        zg.shp[s].nCMSSLA1 = zgadd_nod(g, ZgType::CMSSLA1, iptm, s);
        if (zg.shp[s].nCMSSLA1 < 0) return -1;
      }
      // The leveling runs after the shop's items at the top have reached
      // their first end step; the items below them are planned after it.
      if (zg.arptm[iptm] == s || below[iptm] == s) continue;
      if (!edge(g, zg.ptm[iptm].DPEND1, zg.shp[s].nCMSSLA1) ||
          !edge(g, zg.shp[s].nCMSSLA1, zg.ptm[iptm].DPEND2)) {
        return -1;
      }
      zg.arptm[iptm] = s;
    }
  }
  return 0;
}

}  // namespace

int zgnode(G& g, int graphtype) {
  if (graphtype != 1) return 0;
  if (DBG[10]) zlog("zgnode: graphtype(%d)\n", graphtype);
  zg.snod.n = 0;
  zg.sedg.n = 0;
  zg.wnod.n = zg.visitf.n = 0;  // the new nodes have no visit state yet
  zg.nDABGN = zgadd_nod(g, ZgType::DABGN, -1, -1);
  zg.nDAEND = zgadd_nod(g, ZgType::DAEND, -1, -1);
  zg.ebomlinktop = -1;
  if (zg.nDABGN < 0 || zg.nDAEND < 0) return -1;
  for (int i = 0; i < zg.numptm; ++i) {
    if (g.itm[i].unreached) continue;
    if (!build_item(g, i)) return -1;
  }
  int rc = zgnode_simple_bom(g);
  if (rc >= 0) rc = zgnode_simple_cms(g);
  if (DBG[10]) zlog("zgnode: rc(%d) nod(%d) edg(%d)\n", rc, zg.snod.n, zg.sedg.n);
  return rc;
}
