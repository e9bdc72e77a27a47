// Plan records: creation and linking of TRP1, TRP2, DRP1, DRP2, FRP1, FRP2,
// the allocation records zhi and the lot links lsz, the owner-row lookups every
// node computation uses, and the marking of what no order reaches.
//
// Creation inserts the record at the head of each of its owner row's chains
// (newest first until a chain sort orders them) and links it to its parent.
// Every argument is range-checked with CHK reports; a check never stops the
// creation. Each function returns the new index, or a negative code when its
// table cannot grow.
#pragma once

#include "ze/zmrp.h"

// Use-shop info of (item, shop): the hint when it is a valid matching row
// (a valid hint that does not match is a CHK), else the first row of the shop
// along the item's use-shop chain; -1 when none.
int zfGetTsh(G& g, int item, int shop, int hint);
// Supply-shop info of (item, shop), likewise along the item's supply-shop chain.
int zfGetFsh(G& g, int item, int shop, int hint);

// buf: a caller-owned record; fields a function does not set keep the caller's values.
int zfAddTrp1(G& g, Trp1& buf, int lot, int tsh, double gross, int due, int bom, int ubm, int pfrp2,
              int ptrp1, int useday);
int zfAddTrp2(G& g, Trp2& buf, int lot, int tsh, double size, int due, int useday);
int zfAddDrp1(G& g, Drp1& buf, int lot, int dlm, double size, int due, int ptrp2, int useday);
int zfAddDrp2(G& g, Drp2& buf, int lot, int dlm, int iday, int oday, double size, int useday);
int zfAddFrp1(G& g, Frp1& buf, int lot, int fsh, double gross, int due, int pdrp2, int srclot,
              int useday);
int zfAddFrp2(G& g, Frp2& buf, int lot, int fsh, double size, int due, int relday, int fwdday,
              int fday, int ftime, int sday, int stime, int olot, int useday);
// Lot link of kind 1 (TRP1 -> TRP2), 2 (DRP1 -> DRP2) or 3 (FRP1 -> FRP2): put at
// the head of the parent's lsz chain (cnext) and of the child's (pnext).
int zfAddLsz(G& g, int kind, int parent, int child, double size);
// Allocation of size from receipt iidx (kind ityp) to demand oidx (TRP1 or FRP1
// by otyp). A size not above 0.0001 is reported and creates nothing (returns 0).
int zfAddZhi(G& g, int ityp, int otyp, int iidx, int oidx, double size);

// Marks every item, BOM row, use-up row, supply-shop and use-shop info and shop
// that no customer order, forecast, open order or scheduled move reaches.
int zfMarkUnreached(G& g);
