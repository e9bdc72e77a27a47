// Capacity and load per shop and day: the set-up of the two tables before the
// network runs (zfukaini), the global start node that fills the capacities
// and books the open production orders (zfDABGN), the work time of a
// production quantity and the forward booking of work into the load.
//
// Every shop with a capacity code owns one row of g.endtd + 1 days in g.capa
// (capacity in the unit of the work times) and one in g.fuka (the load booked
// so far); the shop row holds their starts and the latest finish day of its
// booked open orders.
#pragma once

struct G;

// Sizes g.capa and g.fuka to a row per shop with a capacity code, every entry
// 0, and gives each such shop its rows. Returns 0, or a negative code when a
// table cannot be had.
[[nodiscard]] int zfukaini(G& g);

// Node type 64 [ダ全開始], the global start: for every shop with a capacity
// code, its capacity from the capacity master on its calendar and its open
// production orders booked into its load. The shop and item are ignored.
[[nodiscard]] int zfDABGN(G& g, int nodtyp, int ashm, int aitm, int afsh);

// Capacity of shop ashm from the periods of capacity code icpm: the regular
// capacity on the working days of calendar iclm, 0 on its other days; a
// later period overwrites an earlier one, days of no period keep 0.
int zfCapaFill(G& g, int ashm, int icpm, int iclm);

// Books the open production orders of every supply-shop info of shop ashm,
// by planned start, into its load, from their planned start (not before the
// base day) on, each as far as the horizon allows; an order that does not fit
// is reported ("zfdabgn 0010"). Sets the shop's latest booked finish day.
int zfOpoBook(G& g, int ashm);

// Work time of quantity q made on day d at supply-shop info ifsh: the set-up
// work plus the cycle time of every started batch, from the period row of
// the info that covers d (the hint ifsh2 when it does). Returns that row, or
// -1 with *work 0 when none covers d.
int zfWorkTime(G& g, int ifsh, int ifsh2, double q, int d, double* work);

// Books work *work into the load of shop ashm forward from day *sday, day by
// day as far as each day's free capacity goes, up to day *eday (to the
// horizon's end when to_horizon). *sday becomes the first day with free
// capacity, *eday the finish day (the day after the last one allowed when the
// work did not fit) and *work what is left unbooked. With book 0 nothing is
// changed but the three values. Returns the finish day less the *eday given.
int zfCapaBook(G& g, int ashm, double* work, int* sday, int* eday, bool to_horizon, bool book);
