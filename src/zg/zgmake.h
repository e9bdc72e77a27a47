// Building and releasing the planning network `zg`.
//
// For every item that some order reaches the network holds a frame of dummy
// nodes (item begin, use-side end, warehouse begin and end, supply begin, the
// two item ends), between them one chain of steps per use shop, per warehouse
// and per supply shop of the item; item frames are joined along the bills of
// material and use-up bills, one leveling node per capacity-leveled shop joins
// the items made there, and two global nodes open and close the graph.
#pragma once

#include "zg/zg.h"

struct G;

// Builds the whole network: 0 or more on success, negative on failure (-2 for
// a loop among items or among an item's warehouses). The diagnostics, dumps and
// memory report switched by the network debug flags run whatever the outcome.
int zgmake(G& g);
// Makes storage ready for `part` of the network foreseen from g's data (its
// reached items; before they are marked, every item), so that its pages are
// made present on other threads while the tables are sorted and checked.
// Changes nothing the build or any report shows.
void zgmake_prepare(const G& g, double part);
// Releases the network; called at shut-down whatever happened. Returns 0.
int zgmake_shut(G& g);

// The build steps, in their order.
int zgmake_init(G& g);  // catalogue, network debug flags, dump file
int zginit(G& g);       // item, shop and item x shop records, item order
int zginit_ptm(G& g);
int zginit_shp(G& g);
int zginit_usps(G& g);
int zginit_sok_order(G& g, int iptm);  // a warehouse before the warehouses that supply it
int zginit_ptm_order(G& g);            // parents before children, old items before new
int zgnode(G& g, int graphtype);       // nodes and edges; graphtype 1 only

// A new node of the type at (item, shop): its index, or a negative code.
int zgadd_nod(G& g, ZgType type, int iptm, int ishp);
// A new edge parent -> child: its index; 0 when nothing was added (the newest
// edge of either node already joins them, or parent equals child); -1 for a
// negative node index or when no slot could be had.
int zgadd_edg(G& g, int nodoya, int nodko);
// Fills the node type catalogue zg.ft. Returns 0 or a negative code.
int zgft_init(G& g);
// Type name and label of a node type ("" and " " for a type without them).
const char* zgtype_name(int type);
const char* zgtype_label(int type);

// Network diagnostics (network debug flag 1): lines in the log and a count of
// findings; they change nothing. Each returns its number of findings.
int zgchk_ptm(G& g);
int zgchk_usp(G& g);
int zgchk_nod(G& g);
int zgchk_count();

// Network dumps (network debug flag 0) and memory report (flag 2) in the log.
int zgdump(G& g);
int zgmemreport(G& g);
