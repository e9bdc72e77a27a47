// Sorted record chains: each sort collects an owner row's chain into g.sortw,
// sorts it with its comparator and rebuilds the chain (head, tail, next, prev)
// in that order. Equal keys keep ascending record index, so sorting an already
// sorted chain changes nothing. Each returns 0, or a negative code when g.sortw
// cannot grow.
#pragma once

struct G;

// Load-time sorts (period chains by start day, on-hand chains by expiry),
// run once after reading.
int zSortTables(G& g);

// On-hand chains by expiry (also run again by netting).
int zSortTshOnh(G& g, int tsh);
int zSortFshOnh(G& g, int fsh);

// Node chain sorts; besides ordering they check every record's invariants.
int zSortTrp1(G& g, int tsh);      // TRP1 by due
int zSortTrp2(G& g, int tsh);      // TRP2 by due, then the larger size first
int zSortDrp1Due(G& g, int dlm);   // DRP1 required-day chain by due
int zSortDrp1Iday(G& g, int dlm);  // DRP1 receipt-day chain by iday
int zSortDrp2Iday(G& g, int dlm);  // DRP2 receipt-day chain by iday
int zSortFrp1(G& g, int fsh);      // FRP1 by due
int zSortFrp2Due(G& g, int fsh);   // FRP2 due chain by due
int zSortFrp2Rel(G& g, int fsh);   // FRP2 release chain by relday
int zSortFto(G& g, int tsh);       // scheduled moves by receipt day, then expiry
int zSortPln(G& g, int fsh);       // forecasts by due day, then expiry
int zSortOpo(G& g, int fsh);       // open orders by planned finish day, then expiry
int zSortTshDlm(G& g, int tsh);    // supply masters by the supplying shop's dwk2 (truncated)

// Open production orders by planned start day, start time, finish day, finish time.
int zcmpOpoStart(G& g, int a, int b);
