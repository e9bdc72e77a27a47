// The rows of the supply network by pair, for the whole run: the supply-shop
// info (g.ix_fsh) and the use-shop info (g.ix_tsh) of an item at a shop, and
// the supply master of a supply-shop info into a use-shop info (g.ix_dlm).
//
// One item may be bought from a hundred thousand shops, and one shop may
// hold as many items; every lookup would walk such a chain. The readers that
// create the rows register each one as they link it in front of its chains,
// so the indexes describe the tables from their first row on; each lookup
// asks its index first and walks its chain, with the walk's checks, only when
// the index does not answer (see ze/zpairidx.h). A pair has one row at most
// in the tables the readers make (they look the pair up before adding), so
// the chain sorts, which reorder the supply masters of a use-shop info, never
// change an answer.
#pragma once

#include "ze/zmrp.h"
#include "ze/zpairidx.h"

// The item's supply-shop info at shop, as the walk along the item's chain
// finds it (-1 when none), or kPairWalk when the index does not answer.
inline int zixFsh(const G& g, int item, int shop) {
  return zpair_find(g.ix_fsh, g.fsh.n, item, shop);
}
// The item's use-shop info at shop, likewise along the item's use-shop chain.
inline int zixTsh(const G& g, int item, int shop) {
  return zpair_find(g.ix_tsh, g.tsh.n, item, shop);
}
// The supply master from supply-shop info fsh into use-shop info tsh, as the
// walk along the use-shop info's chain of supply masters finds it, likewise.
inline int zixDlm(const G& g, int fsh, int tsh) { return zpair_find(g.ix_dlm, g.dlm.n, tsh, fsh); }

// Registration of a row just appended and linked in front of its chains (the
// supply-shop info in front of its item's chain, the use-shop info in front of
// its item's, the supply master in front of its use-shop info's).
inline void zixAddFsh(G& g, int ifsh) {
  zpair_add(g.ix_fsh, g.fsh[ifsh].itm, g.fsh[ifsh].shm, ifsh);
}
inline void zixAddTsh(G& g, int itsh) {
  zpair_add(g.ix_tsh, g.tsh[itsh].itm, g.tsh[itsh].shm, itsh);
}
inline void zixAddDlm(G& g, int idlm) {
  zpair_add(g.ix_dlm, g.dlm[idlm].tsh, g.dlm[idlm].fsh, idlm);
}

// For tables that were filled without their index: builds it from the chains
// (nothing when it describes the table already).
inline void zixBuildFsh(G& g) {
  zpair_build(g.ix_fsh, g.itm, &Itm::topfsh, g.fsh, &Fsh::nextitm, &Fsh::shm);
}
inline void zixBuildTsh(G& g) {
  zpair_build(g.ix_tsh, g.itm, &Itm::toptsh, g.tsh, &Tsh::nextitm, &Tsh::shm);
}
inline void zixBuildDlm(G& g) {
  zpair_build(g.ix_dlm, g.tsh, &Tsh::topdlm, g.dlm, &Dlm::nexttsh, &Dlm::fsh);
}
