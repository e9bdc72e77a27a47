// Transport time lag at a supply shop: the issue day of every planned move
// (DRP2) from the transport lead time of the use shop's transport master, and
// the stop of moves issued before the base day. Per use shop the step keeps
// the period row to search from and the last receipt and issue days, so a
// chain in receipt-day order is dated with one forward walk.
#pragma once

#include "ze/zmrp.h"

// Transport time lag at a making shop: DRP2 issue days from the transport lead time.
// Node type 41 [単製供輸Ｌ１]; the warehouse twin is zfSWSTOA1 (type 21).
[[nodiscard]] int zfSMSTOA1(G& g, int nodtyp, int ashm, int aitm, int afsh);
// Transport time lag at a non-making shop. Node type 21 [単非供輸Ｌ１].
[[nodiscard]] int zfSWSTOA1(G& g, int nodtyp, int ashm, int aitm, int afsh);

// The worker both node functions call; returns 0.
int zfSMSTOA1_proc(G& g, int nodtyp, int ashm, int aitm, int afsh);
