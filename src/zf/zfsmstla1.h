// Production time lag at a supply shop: the release, pull-forward and start
// days of every planned FRP2 from the production lead time of the item's
// period rows, and the explosion stop of plans that start before the base day.
// Open production orders keep the dates of the order file.
#pragma once

#include "ze/zmrp.h"

// Production time lag at a making shop: FRP2 release and start days from the lead time.
// Node type 53 [単製供ＴＬ１]; the warehouse twin is zfSWSTLA1 (type 31).
[[nodiscard]] int zfSMSTLA1(G& g, int nodtyp, int ashm, int aitm, int afsh);
// Production time lag at a non-making shop. Node type 31 [単非供ＴＬ１].
[[nodiscard]] int zfSWSTLA1(G& g, int nodtyp, int ashm, int aitm, int afsh);

// The worker both node functions call; returns 0.
int zfSMSTLA1_proc(G& g, int nodtyp, int ashm, int aitm, int afsh);

// Production lead time in whole days of period row ifsh2 for quantity q:
// 変動LT x q + 標準LT (at most the horizon), rounded by the row's 標準LTまるめ種別
// (0 up, 1 half up, 2 down; another kind is reported and truncated).
int zfProdLeadTime(G& g, int ifsh2, double q);
