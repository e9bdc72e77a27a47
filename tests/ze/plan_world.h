// A hand-made planning world for the plan-record, chain-sort and ordering
// tests: items, shops, supply-shop and use-shop info, bills and orders added
// straight into the tables of a G, chained the way the readers chain them
// (every new row in front of its owner's chain).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "ze/zmrp.h"

namespace world {

// Follows a chain from its head (at most as many steps as the table holds);
// with prev links given, every one must name the record before it.
template <class T>
std::vector<int> walk(const Vrnvect<T>& t, int head, int32_t T::*next, int32_t T::*prev = nullptr) {
  std::vector<int> out;
  int last = -1;
  for (int k = head; k != -1 && out.size() <= static_cast<size_t>(t.n); k = t[k].*next) {
    if (prev != nullptr) {
      EXPECT_EQ(t[k].*prev, last) << "record " << k;
    }
    out.push_back(k);
    last = k;
  }
  return out;
}

inline int item(G& g, int order = 0) {
  Itm r;
  r.order = order;
  return g.itm.push_back(r);
}

inline int shop(G& g) { return g.shm.push_back(Shm{}); }

inline int odm(G& g) { return g.odm.push_back(Odm{}); }

inline int fsh(G& g, int itm, int shm) {
  Fsh r;
  r.itm = itm;
  r.shm = shm;
  r.nextitm = g.itm[itm].topfsh;
  int k = g.fsh.push_back(r);
  g.itm[itm].topfsh = k;
  return k;
}

inline int tsh(G& g, int itm, int shm) {
  Tsh r;
  r.itm = itm;
  r.shm = shm;
  r.nextitm = g.itm[itm].toptsh;
  int k = g.tsh.push_back(r);
  g.itm[itm].toptsh = k;
  return k;
}

// A BOM row held by the parent item (ifsh -1) or by its supply-shop info.
inline int bom(G& g, int parent, int child, int ifsh = -1) {
  Bom r;
  r.oy = parent;
  r.ko = child;
  int32_t& head = ifsh < 0 ? g.itm[parent].topkobom : g.fsh[ifsh].topbom;
  r.shm = ifsh < 0 ? -1 : g.fsh[ifsh].shm;
  r.nextchild = head;
  int k = g.bom.push_back(r);
  (ifsh < 0 ? g.itm[parent].topkobom : g.fsh[ifsh].topbom) = k;
  return k;
}

// A use-up row held by the old item (itsh -1) or by its use-shop info.
inline int ubm(G& g, int old_item, int new_item, int itsh = -1) {
  Ubm r;
  r.olditm = old_item;
  r.newitm = new_item;
  r.shm = itsh < 0 ? -1 : g.tsh[itsh].shm;
  r.nextold = itsh < 0 ? g.itm[old_item].topnewubm : g.tsh[itsh].topnewubm;
  int k = g.ubm.push_back(r);
  (itsh < 0 ? g.itm[old_item].topnewubm : g.tsh[itsh].topnewubm) = k;
  return k;
}

inline int rod(G& g, int ifsh) {
  Rod r;
  r.fsh = ifsh;
  r.odm = odm(g);
  r.next = g.fsh[ifsh].toprod;
  int k = g.rod.push_back(r);
  g.fsh[ifsh].toprod = k;
  return k;
}

inline int fto(G& g, int itsh, int iday, int expiry) {
  Fto r;
  r.tsh = itsh;
  r.odm = odm(g);
  r.inzu = r.qty = r.rest = 1;
  r.iday = iday;
  r.expiry = expiry;
  Tsh& t = g.tsh[itsh];
  r.next = t.topfto;
  r.prev = t.lastfto;
  int k = g.fto.push_back(r);
  g.tsh[itsh].topfto = g.tsh[itsh].lastfto = k;
  return k;
}

// Stock at a use-shop info (itsh >= 0) or at a supply-shop info.
inline int onh(G& g, int itsh, int ifsh, int expiry) {
  Onh r;
  r.tsh = itsh;
  r.fsh = itsh >= 0 ? -1 : ifsh;
  r.expiry = expiry;
  r.qty = r.rest = 5;
  int32_t& head = itsh >= 0 ? g.tsh[itsh].toponh : g.fsh[ifsh].toponh;
  r.next = head;
  int k = g.onh.push_back(r);
  (itsh >= 0 ? g.tsh[itsh].toponh : g.fsh[ifsh].toponh) = k;
  return k;
}

}  // namespace world
