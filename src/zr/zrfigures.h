// Figures of the planner's report, computed from the run's tables once the
// result files are written: the load that the production plans book per day
// at every shop with a capacity, the plans that leveling moved, the lateness
// of plans and moves and of the demands they serve, the coverage of every
// customer order and forecast by its pegs, and the time-phased view of an
// item at a shop. Nothing here changes a table or reports anything: a record
// that is out of range or a chain that does not end is passed over.
#pragma once

#include <cstdint>
#include <vector>

#include "ze/zmrp.h"

// ------------------------------------------------------------ capacity and load

// Work time of quantity q made at supply-shop info ifsh on day d: the set-up
// work plus the cycle time of every started batch, from the period row that
// covers d (0 when none does; a batch of no units counts as one unit), as
// the capacity set-up computes it, without its reports.
double zrWorkTime(const G& g, int ifsh, double q, int d);

// Lays the work of one plan into load[0 .. ndays - 1]: forward from its start
// day sday, where `offset` of the day's capacity is already used before it,
// each day taking at most its capacity less what is used, until the work is
// laid; the finish day fday takes whatever is left (also beyond its
// capacity), and so does the last day when the work reaches it. Days are
// clamped into the table; a finish before the start is the start.
void zrLayWork(const double* capa, int ndays, int sday, int fday, double offset, double work,
               double* load);

// Capacity and booked load per serial day (0 .. g.endtd) of one shop with a
// capacity. Each production plan of the shop's supply-shop infos is laid by
// zrLayWork: a plan the leveling placed (its work time set) from its start
// time with that work time, any other from the start of its start day with
// its work time from the supply-shop periods, up to its finish day.
struct ZrShopLoad {
  int shm = -1;
  std::vector<double> capa;  // capacity
  std::vector<double> open;  // load of the open production orders
  std::vector<double> plan;  // load of the planned orders
};
// False when shop ashm has no capacity row.
bool zrShopLoad(const G& g, int ashm, ZrShopLoad* out);

// A day is overloaded when its load exceeds its capacity by more than tol.
inline bool zrOverloaded(double capa, double load, double tol) { return load > capa + tol; }

// A production plan the leveling placed on other days than it had: before,
// the release and due day of a planned order or the planned start and finish
// of an open one; after, the start and finish the leveling wrote.
struct ZrMove {
  int frp2 = -1;
  int before_s = -1, before_f = -1;
  int after_s = -1, after_f = -1;
};
// The moved plans of shop ashm in the order of its supply-shop infos and
// their due chains (none unless the shop is leveled).
void zrMovedPlans(const G& g, int ashm, std::vector<ZrMove>* out);

// ------------------------------------------------------------------ lateness

// Why a plan is late: it starts before the base day (a planned order or a
// planned move), it cannot be finished by its due day (a production plan
// whose finish day is after it), or it is stopped (not exploded: a planned
// order or move). An open production order that started before the base day
// is work in progress and late only when it finishes after its due day.
enum : uint8_t { kZrOnTime = 0, kZrEarlyStart = 1, kZrAfterDue = 2, kZrStopped = 3 };
uint8_t zrOwnLate(const G& g, int kind, int idx);

// The pegs as a graph: every end record (a move, a production plan, an open
// order, an order, a forecast, stock or a scheduled move) is a node, its pegs
// as parent are its arcs to the records that supply it.
class ZrPegs {
 public:
  ZrPegs(const G& g, const S& s);
  int nodes() const { return base_[8]; }
  // The node of a record, -1 when the kind or the index is out of range.
  int id(int kind, int idx) const;
  int kind(int id) const;
  int idx(int id) const { return id - base_[kind(id)]; }
  // The first peg in which node id is the parent, and the next one of the
  // same parent (-1 at the end).
  int first_peg(int id) const;
  int next_peg(int peg) const { return s_.peg.valid(peg) ? s_.peg[peg].nextko : -1; }
  // The child node of a peg, -1 when it names no record; the parent's and
  // the child's quantity on it.
  int child(int peg) const;
  double parent_qty(int peg) const { return s_.peg.valid(peg) ? s_.peg[peg].pqty : 0; }
  double child_qty(int peg) const { return s_.peg.valid(peg) ? s_.peg[peg].cqty : 0; }
  int pegs() const { return s_.peg.n; }
  const Peg& peg(int p) const { return s_.peg[p]; }
  // The lateness of node id and of everything it is pegged to: its own
  // reason when it has one, else one found below it; *at gets the node that
  // is late itself (-1 when none). The first call settles every node.
  uint8_t late(int id, int* at);

 private:
  const G& g_;
  const S& s_;
  int base_[9] = {};  // first node of each kind 1..7; base_[8] the count
  void settle();
  bool settled_ = false;
  std::vector<uint8_t> reason_;  // per node
  std::vector<int32_t> at_;      // per node: the late node its reason comes from
};

// A customer order or a forecast and how the plan serves it.
struct ZrDemand {
  int kind = 0;           // kKindRod or kKindPln
  int idx = -1;           // its index in g.rod or g.pln
  double qty = 0;         // open quantity
  double pegged = 0;      // of it pegged to supplies
  int due = -1;           // its due day
  uint8_t late = 0;       // kZrOnTime or the reason of a record below it
  int late_at = -1;       // that record's node
  bool short_of = false;  // some quantity is pegged to nothing (beyond g.tol)
};
// Every customer order, then every forecast, with the pegs of pegs.
std::vector<ZrDemand> zrDemands(const G& g, ZrPegs& pegs);
// Late first, then short, then on time; each by due day, then as read.
void zrSortDemands(std::vector<ZrDemand>& demands);

// ----------------------------------------------------------- time-phased view

// One day of an item at a shop: gross requirements, scheduled receipts (open
// production orders at a supply shop, scheduled moves at a use shop), net
// requirements, and planned orders (production plans or planned moves) by
// the day they are received and the day they start.
struct ZrBucket {
  int day = 0;
  double gross = 0;
  double sched = 0;
  double net = 0;
  double receipt = 0;
  double release = 0;
};
// An item at a shop as its supply-shop info (side 0) or use-shop info (side
// 1): its stock on hand and its days with anything, in day order.
struct ZrRowView {
  int side = 0;
  int row = -1;
  double stock = 0;
  std::vector<ZrBucket> days;
};
void zrRowView(const G& g, int side, int row, ZrRowView* out);
