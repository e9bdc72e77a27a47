// The engine's item ordering: every bill-of-material parent before its
// children and every old item of a use-up bill before its new items, by the
// topological ordering with item priority. Each item's place is stored as its
// order position, which pegging walks by. Also the two item queries the
// ordering is built from (the engine's copies of the network's queries).
#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "ze/zf1sub.h"
#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"
#include "ze/ztsort.h"

namespace {

// Marks of the items already listed by one ztsGetPtmKo call: an item is
// listed when its stamp equals the call's generation.
std::vector<int32_t> listed_stamp;
int32_t listed_generation = 0;

// Starts a new listing for n items; false when the marks cannot be had.
bool new_listing(int n) {
  try {
    if (listed_stamp.size() < static_cast<size_t>(n))
      listed_stamp.resize(static_cast<size_t>(n), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (listed_generation == INT32_MAX) {
    std::fill(listed_stamp.begin(), listed_stamp.end(), 0);
    listed_generation = 0;
  }
  ++listed_generation;
  return true;
}

// Collects query results up to the caller's capacity.
struct ItemList {
  int cap;
  int* list;
  int found = 0;
  void add(int item) {
    if (found < cap) list[found] = item;
    ++found;
  }
  // The count to hand back: a count above the capacity is reported and cut.
  int count() const {
    if (found <= cap) return found;
    CHK(1, 0, found, cap);
    return cap;
  }
};

bool list_args_ok(const G& g, int item, int cap, const int* count, const int* list) {
  if (count == nullptr || cap < 0 || (cap > 0 && list == nullptr)) {
    CHK(1, 0, cap, 0);
    return false;
  }
  if (!g.itm.valid(item)) {
    CHK(0, 0, item, g.itm.n);
    return false;
  }
  return true;
}

// Adds the distinct children along one chain of child BOM rows.
void add_bom_children(const G& g, int ibom, ItemList& out) {
  for (; ibom != -1; ibom = g.bom[ibom].nextchild) {
    if (!g.bom.valid(ibom)) {
      CHK(0, 0, ibom, g.bom.n);
      return;
    }
    int child = g.bom[ibom].ko;
    if (!g.itm.valid(child)) {
      CHK(0, 0, child, g.itm.n);
      continue;
    }
    if (listed_stamp[static_cast<size_t>(child)] == listed_generation) continue;
    listed_stamp[static_cast<size_t>(child)] = listed_generation;
    out.add(child);
  }
}

// Appends the arc (from, to) to the item-ordering arc lists.
int add_arc(G& g, int from, int to) {
  if (g.tsw_eda1.push_back(from) < 0) return -1;
  if (g.tsw_eda2.push_back(to) < 0) return -1;
  return 0;
}

// Makes room for count entries of a work list and empties it.
int reserve_list(Vrnvect<int32_t>& v, int count) {
  if (v.resize(count) < 0) return -1;
  v.n = 0;
  return 0;
}

// Arcs from every reached item to its BOM children.
int add_bom_arcs(G& g, int* list) {
  const int n = g.itm.n;
  for (int i = 0; i < n; ++i) {
    if (g.itm[i].unreached) continue;
    int count = 0;
    if (int rc = ztsGetPtmKo(g, i, n, &count, list); rc < 0) {
      CHK(0, 0, rc, 0);
      return rc;
    }
    for (int c = 0; c < count; ++c) {
      if (!g.itm.valid(list[c])) {
        CHK(0, 0, list[c], n);
        continue;
      }
      if (add_arc(g, i, list[c]) < 0) return -1;
    }
  }
  return 0;
}

// Arcs from every reached item used up to the new items of its use-up bills:
// those of each of its use-shop info records, then its own.
int add_useup_arcs_at(G& g, int item, int shop, int* list) {
  int count = 0;
  if (int rc = ztsGetPtmRc(g, item, shop, g.itm.n, &count, list); rc < 0) {
    CHK(0, 0, rc, 0);
    return 0;
  }
  for (int c = 0; c < count; ++c) {
    if (add_arc(g, item, list[c]) < 0) return -1;
  }
  return 0;
}

int add_useup_arcs(G& g, int* list) {
  for (int i = 0; i < g.itm.n; ++i) {
    if (g.itm[i].unreached) continue;
    for (int t = g.itm[i].toptsh; t != -1; t = g.tsh[t].nextitm) {
      if (!g.tsh.valid(t)) {
        CHK(0, 0, t, g.tsh.n);
        break;
      }
      if (add_useup_arcs_at(g, i, g.tsh[t].shm, list) < 0) return -1;
    }
    if (add_useup_arcs_at(g, i, -1, list) < 0) return -1;
  }
  return 0;
}

// Every reached bill must run from an earlier item to a later one.
void check_positions(G& g) {
  for (int i = 0; i < g.bom.n; ++i) {
    const Bom& b = g.bom[i];
    if (b.unreached || !g.itm.valid(b.oy) || !g.itm.valid(b.ko)) continue;
    int p = g.itm[b.oy].ordpos;
    int c = g.itm[b.ko].ordpos;
    if (p >= c) CHK(0, p, p, c);
  }
  for (int i = 0; i < g.ubm.n; ++i) {
    const Ubm& u = g.ubm[i];
    if (u.unreached || !g.itm.valid(u.olditm) || !g.itm.valid(u.newitm)) continue;
    int o = g.itm[u.olditm].ordpos;
    int k = g.itm[u.newitm].ordpos;
    if (o >= k) CHK(0, o, o, k);
  }
}

void list_order(const G& g) {
  zlog("###PTM TSORT!! ### ptmnum=%d\n", g.itm.n);
  zlog(" ##PTM Before TSORT ## \n");
  for (int i = 0; i < g.itm.n; ++i) zlog("  PTM:%s\n", g.itm[i].code);
  zlog(" ##PTM After TSORT ## \n");
  for (int p = 0; p < g.sortw.n; ++p) zlog("  PTM:%s\n", g.itm[g.sortw[p]].code);
}

}  // namespace

int ztsGetPtmKo(G& g, int item, int cap, int* count, int* list) {
  if (count != nullptr) *count = 0;
  if (!list_args_ok(g, item, cap, count, list)) return -1;
  if (!new_listing(g.itm.n)) return -1;
  ItemList out{cap, list};
  const Itm& it = g.itm[item];
  add_bom_children(g, it.topkobom, out);
  for (int f = it.topfsh; f != -1; f = g.fsh[f].nextitm) {
    if (!g.fsh.valid(f)) {
      CHK(0, 0, f, g.fsh.n);
      break;
    }
    add_bom_children(g, g.fsh[f].topbom, out);
  }
  *count = out.count();
  if (DBGFLAG[98]) zlog("ztsGetPtmKo iptm(%d) num(%d) \n", item, *count);
  return 0;
}

int ztsGetPtmRc(G& g, int item, int shop, int cap, int* count, int* list) {
  if (count != nullptr) *count = 0;
  if (!list_args_ok(g, item, cap, count, list)) return -1;
  if (shop != -1 && !g.shm.valid(shop)) {
    CHK(0, -1, shop, g.shm.n);
    return -1;
  }
  int head = g.itm[item].topnewubm;
  if (shop != -1) {
    int t = zfGetTsh(g, item, shop, -1);
    if (t < 0) CHK(0, 0, t, g.tsh.n);  // no use-shop info at the shop: nothing listed
    head = t < 0 ? -1 : g.tsh[t].topnewubm;
  }
  ItemList out{cap, list};
  for (int u = head; u != -1; u = g.ubm[u].nextold) {
    if (!g.ubm.valid(u)) {
      CHK(0, 0, u, g.ubm.n);
      break;
    }
    int k = g.ubm[u].newitm;
    if (!g.itm.valid(k)) {
      CHK(0, 0, k, g.itm.n);
      continue;
    }
    out.add(k);
  }
  *count = out.count();
  if (DBGFLAG[98]) zlog("ztsGetPtmRc iptm(%d) ishp(%d) num(%d) \n", item, shop, *count);
  return 0;
}

int ztsortptm(G& g) {
  const int n = g.itm.n;
  if (reserve_list(g.sortw, n) < 0) return -1;
  if (reserve_list(g.tsw_eda1, g.ubm.n + n) < 0) return -1;
  if (reserve_list(g.tsw_eda2, g.ubm.n + n) < 0) return -1;
  // g.sortw receives each query's items until it receives the order.
  int* list = g.sortw.v;
  if (int rc = add_bom_arcs(g, list); rc < 0) return rc;
  if (int rc = add_useup_arcs(g, list); rc < 0) return rc;

  g.sortw.n = n;
  int rc = tsortpl(g, g.tsw_eda1.n, g.tsw_eda1.v, g.tsw_eda2.v, n, g.sortw.v, 1);
  if (rc < 0) return rc;
  for (int p = 0; p < n; ++p) g.itm[g.sortw[p]].ordpos = p;
  check_positions(g);
  if (DBGFLAG[109] == 9) list_order(g);
  return rc;
}
