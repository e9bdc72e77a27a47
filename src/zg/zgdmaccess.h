// Queries through which the network build reads the planning data.
//
// Each query range-checks its item and shop (a CHK when out of range), writes
// its result through an out-parameter and returns 0; with run debug flag 98 it
// writes a trace line. The list queries fill list with at most cap entries and
// store the number found in *num (more than cap is a CHK and is cut to cap).
#pragma once

struct G;

int GetPtmNum(G& g, int* num);     // items
int GetUbmNum(G& g, int* num);     // use-up bill records
int GetShpNum(G& g, int* num);     // shops
int GetPtmShpNum(G& g, int* num);  // use-shop info plus supply-shop info records

// Ordering priority (順序付け優先順位) of the item.
int GetPtmOrder(G& g, int iptm, int* ord);
// Shop kind (ショップ区分) 1..3; another value is a CHK and is passed on.
int GetShpType(G& g, int ishp, int* type);

// Distinct BOM child items in order of first appearance: the item's own child
// BOM chain, then the child BOM chain of each supply-shop info of the item in
// the item's supply-shop chain order. A negative code when the work marks
// cannot be allocated.
int GetPtmKo(G& g, int iptm, int cap, int* num, int* list);
// Shop of each use-shop info of the item, in the item's chain order.
int GetPtmUshp(G& g, int iptm, int cap, int* num, int* list);
// Shop of each supply-shop info of the item, in the item's chain order.
int GetPtmSshp(G& g, int iptm, int cap, int* num, int* list);
// New items of the use-up bills in which the item is the old item: with shop
// -1 those held by the item, else those held by the item's use-shop info at the
// shop (none, and a CHK, when the item has no use-shop info there).
int GetPtmRc(G& g, int iptm, int ishp, int cap, int* num, int* list);
// For each supply master of the item's use-shop info at the shop, in chain
// order, the supplying shop when it is a warehouse (repeats kept).
int GetFromSoko(G& g, int iptm, int ishp, int cap, int* num, int* list);

// 1 when the item is the old item of a use-up bill held by the item or by its
// use-shop info at the shop, else 0.
int IsRc(G& g, int iptm, int ishp);
// 1 when the shop has a capacity code and a leveling kind above 0, else 0.
int IsKuzusi(G& g, int iptm, int ishp);
int IsHikiate(G& g, int iptm, int ishp);  // always 0
int IsPhant2(G& g, int iptm, int ishp);   // always 0
