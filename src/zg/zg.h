// The planning network `zg`: a directed graph of typed nodes, one node per
// computation step of one item at one shop (or a dummy step that only orders
// other steps); an edge says that the parent's step finishes before the child's
// starts. The network holds only indexes into the planning data object g.
//
// One object with static lifetime, built by zgmake and released by zgmake_shut.
// Nodes and edges live in segments of fixed size that never move, so an index
// stays valid while the network grows; every other table grows by at least 200
// records at a time (or has an exact size). Chains and adjacency lists are
// singly linked with the newest record at the head.
#pragma once

#include <cstdint>
#include <cstdio>

#include "ze/cxheap.h"

// Node types: S, then M (making shop) or W (warehouse), then S (supply side) or
// U (use side), then the step code and A1; D... are dummy nodes that only order
// the others. Types 1, 2, 3, 6 and 7 have names but are never created.
enum class ZgType : int32_t {
  SWSOAA1 = 1,   // [単非供出可１] not created
  SMSOAA1 = 2,   // [単製供出可１] not created
  SMUDMA1 = 3,   // [単製使MRP削除] not created
  SMUBMA1 = 4,   // use shop: BOM explosion
  SMUNEA1 = 5,   // use shop: netting against stock and scheduled moves
  SMUKIA1 = 6,   // [単製使仮入１] not created
  SMUNKA1 = 7,   // [単製使正仮１] not created
  SMULSA1 = 8,   // use shop: lot step, TRP1 -> TRP2
  SMUASA1 = 9,   // use shop: allocation to supply masters, DRP1
  SMUTLA1 = 10,  // use shop: receipt days of the DRP1
  SWSLOA1 = 20,  // warehouse as supplier: receiving lot grouping
  SWSTOA1 = 21,  // warehouse as supplier: issue days of the DRP2
  SWSDMA1 = 22,  // warehouse as supplier: MRP deletion (no action)
  SWSGRA1 = 23,  // warehouse as supplier: gross from DRP2
  SWSGOA1 = 24,  // warehouse as supplier: gross from scheduled moves
  SWSGMA1 = 25,  // warehouse as supplier: gross from customer orders
  SWSNMA1 = 26,  // warehouse as supplier: netting with forecast plans
  SWSGPA1 = 27,  // warehouse as supplier: gross from forecast plans
  SWSNEA1 = 28,  // warehouse as supplier: netting against stock and open orders
  SWSLSA1 = 29,  // warehouse as supplier: lot grouping FRP1 -> FRP2
  SWSLAA1 = 30,  // warehouse as supplier: FRP2 from open production orders
  SWSTLA1 = 31,  // warehouse as supplier: dates of the FRP2
  SWUDMA1 = 32,  // warehouse as user: MRP deletion (no action)
  SWUBMA1 = 33,  // warehouse as user: TRP1 from the warehouse's own plans
  SWUNEA1 = 34,  // warehouse as user: netting
  SWULSA1 = 35,  // warehouse as user: lot step
  SWUASA1 = 36,  // warehouse as user: allocation
  SWUTLA1 = 37,  // warehouse as user: receipt days
  SMSLOA1 = 40,  // supply shop: receiving lot grouping DRP1 -> DRP2
  SMSTOA1 = 41,  // supply shop: issue days of the DRP2
  SMSDMA1 = 42,  // supply shop: MRP deletion (no action)
  SMSGRA1 = 43,  // supply shop: gross from DRP2
  SMSGOA1 = 44,  // supply shop: gross from scheduled moves
  SMSGMA1 = 46,  // supply shop: gross from customer orders
  SMSNMA1 = 47,  // supply shop: netting with forecast plans
  SMSGPA1 = 48,  // supply shop: gross from forecast plans
  SMSNEA1 = 49,  // supply shop: netting against stock and open orders
  SMSLSA1 = 51,  // supply shop: production lot grouping FRP1 -> FRP2
  SMSLAA1 = 52,  // supply shop: FRP2 from open production orders
  SMSTLA1 = 53,  // supply shop: release, pull-forward and start days of the FRP2
  CMSSLA1 = 63,  // one per leveled shop: capacity load leveling
  DABGN = 64,    // global start (capacity and load set-up)
  DAEND = 65,    // global end
  DPBGN = 66,    // item begin
  DPEND1 = 67,   // end of the item's own supply steps
  DPEND2 = 68,   // item end, after the leveling of the item's shops
  DWOEND = 69,   // join between item begin and use-side end (items with use shops)
  DUEND = 70,    // end of the item's use-shop chains
  DWABGN = 71,   // begin of the item's warehouse chains
  DW1BGN = 72,   // begin of one warehouse's chain
  DWAEND = 73,   // end of the item's warehouse chains
  DSBGN = 74,    // begin of the item's supply-shop chains
};
inline constexpr int kZgTypes = 75;  // node types 0..74

inline int zgtype_int(ZgType t) { return static_cast<int>(t); }

// A table of the network: n records in use out of max allocated.
template <class T>
struct ZgTable {
  int32_t n = 0;    // records in use
  int32_t max = 0;  // records allocated
  T* v = nullptr;   // record array, owned by the network
  T& operator[](int i) { return v[i]; }
  const T& operator[](int i) const { return v[i]; }
  bool valid(int i) const { return i >= 0 && i < n; }
};

// Segmented storage: record i is slot i mod 2^kShift of segment i >> kShift.
// Segments are allocated whole and never move.
template <class T, int kShift>
struct ZgSegTable {
  static constexpr int kSegRecords = 1 << kShift;
  int32_t n = 0;    // records in use
  int32_t max = 0;  // records allocated: the sum of the segment sizes
  ZgTable<T*> seg;  // the segment pointers
  T& operator[](int i) { return seg.v[i >> kShift][i & (kSegRecords - 1)]; }
  const T& operator[](int i) const { return seg.v[i >> kShift][i & (kSegRecords - 1)]; }
  bool valid(int i) const { return i >= 0 && i < n; }
};

// Node type catalogue entry.
struct ZgFt {
  const char* name;   // type name ("SMSNEA1"), "" for a type without one
  const char* label;  // bracketed label with the second message, else " "
};

// One item, same index as in g.itm.
struct ZgPtm {
  int32_t ord;     // ordering priority of the item (順序付け優先順位)
  uint8_t F;       // flag, always 0
  int32_t oya;     // distinct BOM parent items (set by the BOM step)
  int32_t ko;      // distinct BOM child items (set by the BOM step)
  int32_t DPBGN;   // node of type DPBGN
  int32_t DPEND1;  // node of type DPEND1
  int32_t DPEND2;  // node of type DPEND2
  int32_t DWOEND;  // node of type DWOEND; -1 without a zg.usp record
  int32_t DUEND;   // node of type DUEND
  int32_t DWABGN;  // node of type DWABGN
  int32_t DWAEND;  // node of type DWAEND
  int32_t DSBGN;   // node of type DSBGN
  int32_t usp;     // first zg.usp record of the item
  int32_t sok;     // first zg.sok record of the item
  int32_t ssp;     // first zg.ssp record of the item
  int32_t next;    // next item in the item order
  uint8_t RC;      // 1: the item is the old item of a use-up bill
};

// One shop, same index as in g.shm.
struct ZgShp {
  int32_t soko;      // 1 when the shop is a warehouse (ショップ区分 2)
  int32_t topusp;    // first zg.usp record at the shop
  int32_t topsok;    // first zg.sok record at the shop
  int32_t topssp;    // first zg.ssp record at the shop
  int32_t nCMSSLA1;  // the shop's leveling node, -1 until created
};

// An item at a use shop that is not a warehouse.
struct ZgUsp {
  int32_t ptm;      // item
  int32_t shp;      // shop
  uint8_t F;        // phantom flag, always 0
  int32_t NUOHA1;   // always -1
  int32_t ptmnext;  // next record of the same item
  int32_t shpnext;  // next record at the same shop
};

// Bits of ZgSok::usesup.
inline constexpr uint8_t kSokUses = 1;      // the warehouse is a use shop of the item
inline constexpr uint8_t kSokSupplies = 2;  // the warehouse is a supply shop of the item

// An item at a warehouse that uses or supplies it.
struct ZgSok {
  int32_t ptm;      // item
  int32_t shp;      // warehouse
  int32_t hikiate;  // allocation flag, always 0
  uint8_t usesup;   // kSokUses | kSokSupplies
  int32_t DWBGN;    // the warehouse's DW1BGN node
  int32_t NWOHA1;   // always -1
  int32_t NWMPA1;   // always -1
  int32_t ptmnext;  // next warehouse record of the same item
  int32_t shpnext;  // next record at the same warehouse
};

// An item at a supply shop that is not a warehouse.
struct ZgSsp {
  int32_t ptm;      // item
  int32_t shp;      // shop
  uint8_t F;        // phantom flag, always 0
  int32_t hikiate;  // allocation flag, always 0
  int32_t NSOHA1;   // always -1
  int32_t NSMPA1;   // always -1
  int32_t ptmnext;  // next record of the same item
  int32_t shpnext;  // next record at the same shop
};

// Visit states of the nodes (Zg::visitf).
inline constexpr uint8_t kVisitNew = 0;     // not yet reached by the parent count
inline constexpr uint8_t kVisitDone = 1;    // parent count finished below the node
inline constexpr uint8_t kVisitOnPath = 2;  // on the parent-count search path
inline constexpr uint8_t kVisitQueued = 3;  // ready: queued or run by the execution

// A node.
struct ZgNod {
  int32_t type;    // node type (ZgType)
  int32_t ptm;     // item; -1 for the global nodes
  int32_t shp;     // shop; -1 for the item-level dummy nodes
  int32_t edgoya;  // first edge whose child is this node
  int32_t edgko;   // first edge whose parent is this node
};

// An edge: nodoya runs before nodko.
struct ZgEdg {
  int32_t nodoya;   // parent node
  int32_t nodko;    // child node
  int32_t nextoya;  // next edge in the child's list of parent edges
  int32_t nextko;   // next edge in the parent's list of child edges
  uint8_t loop;     // 1: the parent count found the edge closing a loop; not counted
};

// A node in the execution's copy of the network: what the walk reads of it.
struct ZgWalkNod {
  int32_t first;  // first child slot in Zg::wkid
  int32_t oynum;  // parent edges counted / not yet run
  int32_t ptm;    // item, as ZgNod::ptm
  int32_t shp;    // shop, as ZgNod::shp
};

// Ready-heap key of a node: the item's priority (above every priority for a
// node without an item), then the shop. Beside it (not compared) the node's
// first child slot, so the walk can load the children of the node it takes next.
struct ZgReadyKey {
  int64_t major;
  int32_t shp;
  int32_t first;
};

// An arc (from, to) handed to the topological ordering.
struct ZgEda {
  int32_t from;
  int32_t to;
};

// Frame of the parent count's depth-first search.
struct ZgDfs {
  int32_t nod;  // the node being visited
  int32_t edg;  // its next child edge to follow
};

inline constexpr int kZgNodShift = 10;  // 1024 nodes per segment
inline constexpr int kZgEdgShift = 11;  // 2048 edges per segment

struct Zg {
  int32_t numptm = 0;         // items (count of g.itm)
  int32_t numubm = 0;         // use-up bill records (count of g.ubm)
  int32_t numshp = 0;         // shops (count of g.shm)
  int32_t numptmshp = 0;      // use-shop plus supply-shop info records (table sizing only)
  int32_t headptm = -1;       // first item of the item order
  int32_t nDABGN = -1;        // the global start node
  int32_t nDAEND = -1;        // the global end node
  int32_t ebomlinktop = -1;   // first edge of the BOM step
  int32_t nsedg_regen = 0;    // edge count after a successful build
  int32_t nsnod_regen = 0;    // node count after a successful build
  const char* dbgfname = "";  // network debug file name

  ZgTable<ZgFt> ft;                     // node type catalogue, exactly kZgTypes
  ZgTable<ZgPtm> ptm;                   // one per item
  ZgTable<ZgShp> shp;                   // one per shop
  ZgTable<ZgUsp> usp;                   // item x non-warehouse use shop
  ZgTable<ZgSok> sok;                   // item x warehouse
  ZgTable<ZgSsp> ssp;                   // item x non-warehouse supply shop
  ZgSegTable<ZgNod, kZgNodShift> snod;  // nodes
  ZgSegTable<ZgEdg, kZgEdgShift> sedg;  // edges
  ZgTable<ZgEda> eda;                   // arcs of the orderings
  // After the item order: the BOM arcs at the front of eda, when they list
  // every reached item's children, in item order, without any report; -1
  // when the BOM step must list them again.
  int32_t bomeda = -1;
  ZgTable<int32_t> arptm;  // item work list (item indexes or per-item marks)
  ZgTable<int32_t> arshp;  // shop work list
  ZgTable<int32_t> stk;    // per-shop map, then warehouse record indexes
  ZgTable<int32_t> kmark;  // per item: the child query that last listed it
  ZgTable<ZgDfs> dfs;      // parent-count search stack
  // The execution's compact copy of the network and its per-node state, made
  // at the start of every execution: the children of node n are
  // wkid[wnod[n].first] .. wkid[wnod[n + 1].first - 1], in the order of n's
  // child-edge list; the child of an edge that closes a loop is stored as
  // -(child + 1).
  Vrnvect<ZgWalkNod> wnod;        // per node, and one more that ends the last range
  Vrnvect<int32_t> wkid;          // per edge: child node of the slot
  Vrnvect<uint8_t> visitf;        // per node: visit state of the execution
  Vrnvect<int32_t> worder;        // the nodes in the order the execution runs them
  Cxheap zgheap;                  // ready heap of the execution
  Vrnvect<ZgReadyKey> zgheapkey;  // key of the node at each zgheap position

  int32_t kstamp = 0;          // number of the last child query
  bool inited = false;         // catalogue filled, flags read
  std::FILE* zgout = nullptr;  // network dump file, open from the first build to the release
};

// The network of the run.
extern Zg zg;
