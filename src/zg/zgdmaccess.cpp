// Queries through which the network build reads the planning data: counts,
// item and shop attributes, BOM children, use and supply shops, use-up
// successors and supplying warehouses.
#include "zg/zgdmaccess.h"

#include "ze/zinfoidx.h"
#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"
#include "zg/zg.h"
#include "zg/zgnew.h"

namespace {

// The queries below call these before indexing g.itm or g.shm; on false they give an empty list or
// 0 and still return normally.
bool item_ok(const G& g, int iptm) { return CHK_RANGE(0, 0, iptm, g.itm.n); }
bool shop_ok(const G& g, int ishp) { return CHK_RANGE(0, 0, ishp, g.shm.n); }

// Collects up to cap entries into list; *num counts them all until finish().
struct ListOut {
  // cap is the room in the caller's list. Entries past it are counted but not stored, so finish
  // can pass the full number to CHK. With cap 2 and three adds, list holds two entries, CHK gets 3
  // and 2, and the caller is given 2.
  int cap;
  int* list;
  int num = 0;
  void add(int v) {
    if (num < cap) list[num] = v;
    ++num;
  }
  void finish(int* out) {
    if (num > cap) {
      CHK(1, 0, num, cap);
      num = cap;
    }
    *out = num;
  }
};

// Use-shop info of the item at the shop, along the item's use-shop chain; -1 when none.
int find_tsh(const G& g, int iptm, int ishp) {
  if (int t = zixTsh(g, iptm, ishp); t != kPairWalk) return t;
  for (int t = g.itm[iptm].toptsh; t != -1; t = g.tsh[t].nextitm) {
    if (!CHK_RANGE(0, 0, t, g.tsh.n)) return -1;
    if (g.tsh[t].shm == ishp) return t;
  }
  return -1;
}

// The per-item marks of the child query, one number per query.
int next_child_stamp(G& g) {
  // A mark counts only if it equals the current stamp, so raising the stamp voids all earlier
  // marks without clearing the table. An item marked 5 by query 5 is new again for query 6. After
  // growth the stamp restarts at 0 and the first query uses 1, which no zeroed mark equals.
  if (zg.kmark.max < g.itm.n) {
    if (zgnew_exp(g, zg.kmark, g.itm.n, "zg.kmark") < 0) return -1;
    zg.kstamp = 0;
  }
  zg.kmark.n = g.itm.n;
  // One more increment would overflow the signed stamp, so the marks are zeroed before counting
  // starts again.
  if (zg.kstamp == INT32_MAX) {
    zgnew_exp(g, zg.kmark, zg.kmark.max, "zg.kmark");  // same size: only zero-fills
    zg.kstamp = 0;
  }
  return ++zg.kstamp;
}

// Adds the child of every BOM row along a child chain that this query has not listed.
void add_children(const G& g, int topbom, int stamp, ListOut& out) {
  for (int b = topbom; b != -1; b = g.bom[b].nextchild) {
    // A broken link ends this chain only; the children added so far stay in the list.
    if (!CHK_RANGE(0, 0, b, g.bom.n)) return;
    int c = g.bom[b].ko;
    if (c < 0 || c >= g.itm.n) {
      // Such an index cannot address kmark, so it is never marked and may be listed more than
      // once.
      out.add(c);  // listed as it is: the caller reports it
      continue;
    }
    if (zg.kmark[c] == stamp) continue;
    zg.kmark[c] = stamp;
    out.add(c);
  }
}

}  // namespace

int GetPtmNum(G& g, int* num) {
  *num = g.itm.n;
  if (DBGFLAG[98]) zlog("GetPtmNum num(%d) \n", *num);
  return 0;
}

int GetUbmNum(G& g, int* num) {
  *num = g.ubm.n;
  if (DBGFLAG[98]) zlog("GetUbmNum num(%d) \n", *num);
  return 0;
}

int GetShpNum(G& g, int* num) {
  *num = g.shm.n;
  if (DBGFLAG[98]) zlog("GetShpNum num(%d) \n", *num);
  return 0;
}

// An upper bound for sizing tables: an item that both uses and supplies at one shop counts twice,
// and warehouses are included.
int GetPtmShpNum(G& g, int* num) {
  *num = g.tsh.n + g.fsh.n;
  if (DBGFLAG[98]) zlog("GetPtmShpNum num(%d) \n", *num);
  return 0;
}

int GetPtmOrder(G& g, int iptm, int* ord) {
  *ord = item_ok(g, iptm) ? g.itm[iptm].order : 0;
  if (DBGFLAG[98]) zlog("GetPtmOrder iptm(%d) ord(%d) \n", iptm, *ord);
  return 0;
}

int GetShpType(G& g, int ishp, int* type) {
  *type = shop_ok(g, ishp) ? g.shm[ishp].kind : 0;
  // The 0 stored for a bad shop index goes through this range test as well.
  if (!zvrn_inrange(1, 1, *type, 3)) CHK(1, 1, *type, 3);
  if (DBGFLAG[98]) zlog("GetShpType ishp(%d) type(%d) \n", ishp, *type);
  return 0;
}

// Lists the item's own BOM chain first, then the chain of each of its supply shops. All share one
// stamp, so a child found under the item and again under two shops is listed once, at its first
// place. Returns -1 with *num 0 when the mark table cannot grow.
int GetPtmKo(G& g, int iptm, int cap, int* num, int* list) {
  ListOut out{cap, list};
  *num = 0;
  if (!item_ok(g, iptm)) return 0;
  int stamp = next_child_stamp(g);
  if (stamp < 0) return -1;
  add_children(g, g.itm[iptm].topkobom, stamp, out);
  for (int f = g.itm[iptm].topfsh; f != -1; f = g.fsh[f].nextitm) {
    if (!CHK_RANGE(0, 0, f, g.fsh.n)) break;
    add_children(g, g.fsh[f].topbom, stamp, out);
  }
  out.finish(num);
  if (DBGFLAG[98]) zlog("GetPtmKo iptm(%d) num(%d) \n", iptm, *num);
  return 0;
}

// Gives the shops in chain order, warehouses included. Repeated shops are not merged and shop
// numbers are not checked here.
int GetPtmUshp(G& g, int iptm, int cap, int* num, int* list) {
  ListOut out{cap, list};
  *num = 0;
  if (!item_ok(g, iptm)) return 0;
  for (int t = g.itm[iptm].toptsh; t != -1; t = g.tsh[t].nextitm) {
    if (!CHK_RANGE(0, 0, t, g.tsh.n)) break;
    out.add(g.tsh[t].shm);
  }
  out.finish(num);
  if (DBGFLAG[98]) zlog("GetPtmUshp iptm(%d) num(%d) \n", iptm, *num);
  return 0;
}

int GetPtmSshp(G& g, int iptm, int cap, int* num, int* list) {
  ListOut out{cap, list};
  *num = 0;
  if (!item_ok(g, iptm)) return 0;
  for (int f = g.itm[iptm].topfsh; f != -1; f = g.fsh[f].nextitm) {
    if (!CHK_RANGE(0, 0, f, g.fsh.n)) break;
    out.add(g.fsh[f].shm);
  }
  out.finish(num);
  if (DBGFLAG[98]) zlog("GetPtmSshp iptm(%d) num(%d) \n", iptm, *num);
  return 0;
}

// With ishp -1 the item-wide successors are listed, otherwise only those recorded for that use
// shop; the two chains are never merged.
int GetPtmRc(G& g, int iptm, int ishp, int cap, int* num, int* list) {
  ListOut out{cap, list};
  *num = 0;
  if (!item_ok(g, iptm)) return 0;
  int top = -1;
  if (ishp == -1) {
    top = g.itm[iptm].topnewubm;
  } else if (shop_ok(g, ishp)) {
    int t = find_tsh(g, iptm, ishp);
    if (t < 0) {
      // A shop that does not use the item is reported here and leaves the list empty.
      CHK(0, 0, t, g.tsh.n);
    } else {
      top = g.tsh[t].topnewubm;
    }
  }
  for (int u = top; u != -1; u = g.ubm[u].nextold) {
    if (!CHK_RANGE(0, 0, u, g.ubm.n)) break;
    out.add(g.ubm[u].newitm);
  }
  out.finish(num);
  if (DBGFLAG[98]) zlog("GetPtmRc iptm(%d) ishp(%d) num(%d) \n", iptm, ishp, *num);
  return 0;
}

int GetFromSoko(G& g, int iptm, int ishp, int cap, int* num, int* list) {
  ListOut out{cap, list};
  *num = 0;
  if (!item_ok(g, iptm) || !shop_ok(g, ishp)) return 0;
  int t = find_tsh(g, iptm, ishp);
  // Unlike GetPtmRc, a shop that does not use the item gives an empty list without a report.
  for (int d = t < 0 ? -1 : g.tsh[t].topdlm; d != -1; d = g.dlm[d].nexttsh) {
    if (!CHK_RANGE(0, 0, d, g.dlm.n)) break;
    int f = g.dlm[d].fsh;
    // A bad reference inside a record skips that record only, since nexttsh can still be followed;
    // a bad d ends the walk.
    if (!CHK_RANGE(0, 0, f, g.fsh.n)) continue;
    int s = g.fsh[f].shm;
    if (!CHK_RANGE(0, 0, s, g.shm.n)) continue;
    // Kind 2 is a warehouse. One reached through two records is listed twice.
    if (g.shm[s].kind == 2) out.add(s);
  }
  out.finish(num);
  if (DBGFLAG[98]) zlog("GetFromSoko iptm(%d) ishp(%d) num(%d) \n", iptm, ishp, *num);
  return 0;
}

// True if either chain of GetPtmRc has a record. The shop is looked up only when the item-wide
// chain is empty.
int IsRc(G& g, int iptm, int ishp) {
  if (!item_ok(g, iptm)) return 0;
  int rc = g.itm[iptm].topnewubm != -1 ? 1 : 0;
  if (rc == 0 && ishp != -1 && shop_ok(g, ishp)) {
    int t = find_tsh(g, iptm, ishp);
    if (t >= 0 && g.tsh[t].topnewubm != -1) rc = 1;
  }
  if (DBGFLAG[98]) zlog("IsRc iptm(%d) ishp(%d) rc(%d) \n", iptm, ishp, rc);
  return rc;
}

int IsKuzusi(G& g, int iptm, int ishp) {
  int rc = 0;
  item_ok(g, iptm);  // checked only: leveling is a property of the shop
  // Both conditions must hold: a shop with kuzusi 1 but cpm -1 gives 0.
  if (shop_ok(g, ishp)) rc = g.shm[ishp].cpm >= 0 && g.shm[ishp].kuzusi > 0 ? 1 : 0;
  if (DBGFLAG[98]) zlog("IsKuzusi iptm(%d) ishp(%d) rc(%d) \n", iptm, ishp, rc);
  return rc;
}

// This and the next query answer 0 for every item and shop, without reading the data.
int IsHikiate(G&, int, int) { return 0; }

int IsPhant2(G&, int, int) { return 0; }
