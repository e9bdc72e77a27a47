// Node functions: the computation of one network node type, called by the
// network's dispatch with (g, node type, shop, item, supply- or use-shop info
// hint; -1 looks the row up from item and shop). Each returns 0 or more on
// success and a negative code when a record cannot be created, which stops the
// network. Each range-checks its item and shop and writes an entry and an exit
// trace line when run debug flag 100 + its node type is set.
//
// A manufacturing-shop function (zfSMS...) and its warehouse twin (zfSWS...)
// share one module and one rule; the twin runs at a warehouse that supplies
// the item.
#pragma once

#include "zf/zfdabgn.h"    // capacity and load: zfukaini, zfDABGN (64)
#include "zf/zfsmslsa1.h"  // production lot grouping: zfSMSLSA1 (51), zfSWSLSA1 (29)
#include "zf/zfsmstla1.h"  // production time lag: zfSMSTLA1 (53), zfSWSTLA1 (31)
#include "zf/zfsmstoa1.h"  // transport time lag: zfSMSTOA1 (41), zfSWSTOA1 (21)

struct G;

// MRP deletion: finds the supply-shop info and changes nothing (every run plans
// from empty record tables). Types 42 [単製供MRP削除１] and 22 [単非供MRP削除１].
[[nodiscard]] int zfSMSDMA1(G& g, int nodtyp, int ashm, int aitm, int afsh);
[[nodiscard]] int zfSWSDMA1(G& g, int nodtyp, int ashm, int aitm, int afsh);

// Gross requirement from the planned moves (DRP2) of every supply master in
// which the shop is the supplier: one FRP1 per DRP2 without `stop`.
// Types 43 [単製供総所１] and 23 [単非供総所１].
[[nodiscard]] int zfSMSGRA1(G& g, int nodtyp, int ashm, int aitm, int afsh);
[[nodiscard]] int zfSWSGRA1(G& g, int nodtyp, int ashm, int aitm, int afsh);

// Gross requirement from the scheduled moves out of the shop: one FRP1 per move
// with an issue day. Types 44 [単製供総出１] and 24 [単非供総出１].
[[nodiscard]] int zfSMSGOA1(G& g, int nodtyp, int ashm, int aitm, int afsh);
[[nodiscard]] int zfSWSGOA1(G& g, int nodtyp, int ashm, int aitm, int afsh);

// Gross requirement from customer orders: one FRP1 per order, due on the
// order's due day. Types 46 [単製供総受１] and 25 [単非供総受１].
[[nodiscard]] int zfSMSGMA1(G& g, int nodtyp, int ashm, int aitm, int afsh);
[[nodiscard]] int zfSWSGMA1(G& g, int nodtyp, int ashm, int aitm, int afsh);

// Netting of the FRP1 against forecast production plans (MPS).
// Types 47 [単製供正見１] and 26 [単非供正見１].
[[nodiscard]] int zfSMSNMA1(G& g, int nodtyp, int ashm, int aitm, int afsh);
[[nodiscard]] int zfSWSNMA1(G& g, int nodtyp, int ashm, int aitm, int afsh);
// The shared worker; level is the calling node's trace level.
[[nodiscard]] int zfSMSNMA1_proc(int level, G& g, int nodtyp, int ashm, int aitm, int afsh);

// Gross requirement from forecast production plans: one FRP1 per plan for its
// full quantity. Types 48 [単製供総見１] and 27 [単非供総見１].
[[nodiscard]] int zfSMSGPA1(G& g, int nodtyp, int ashm, int aitm, int afsh);
[[nodiscard]] int zfSWSGPA1(G& g, int nodtyp, int ashm, int aitm, int afsh);

// Netting of the FRP1 against on-hand stock, then open production orders.
// Types 49 [単製供正味１] and 28 [単非供正作１].
[[nodiscard]] int zfSMSNEA1(G& g, int nodtyp, int ashm, int aitm, int afsh);
[[nodiscard]] int zfSWSNEA1(G& g, int nodtyp, int ashm, int aitm, int afsh);
// The shared worker; level is the calling node's trace level.
[[nodiscard]] int zfSWSNEA1_proc(int level, G& g, int nodtyp, int ashm, int aitm, int afsh);

// ---------------------------------------------------------------- use side
// The hint of a use-side node function is a use-shop info (atsh).

// BOM explosion: the TRP1 of the item at a making use shop from the production
// plans of its BOM parents there, and from the use-up requirements of the old
// items it replaces. Type 4 [単製使ＢＭ展開１].
[[nodiscard]] int zfSMUBMA1(G& g, int nodtyp, int ashm, int aitm, int atsh);
// A warehouse as user: one TRP1 per production plan the warehouse makes of the
// item. Type 33 [単非使ＢＭ展開１].
[[nodiscard]] int zfSWUBMA1(G& g, int nodtyp, int ashm, int aitm, int atsh);

// Netting of the TRP1 against the shop's stock and scheduled moves, by the
// allocation type; the old item of a use-up bill keeps what is left as use-up.
// Types 5 [単製使正味１] and 34 [単非使正味１].
[[nodiscard]] int zfSMUNEA1(G& g, int nodtyp, int ashm, int aitm, int atsh);
[[nodiscard]] int zfSWUNEA1(G& g, int nodtyp, int ashm, int aitm, int atsh);
// The shared worker; level is the calling node's trace level.
[[nodiscard]] int zfSMUNEA1_proc(int level, G& g, int nodtyp, int ashm, int aitm, int atsh);

// Lot step: one TRP2 (and a lot link of kind 1) per TRP1 with a net
// requirement. Types 8 [単製使ロ注１] and 35 [単非使ロ注１].
[[nodiscard]] int zfSMULSA1(G& g, int nodtyp, int ashm, int aitm, int atsh);
[[nodiscard]] int zfSWULSA1(G& g, int nodtyp, int ashm, int aitm, int atsh);
// The shared worker; level is the calling node's trace level.
[[nodiscard]] int zfSMULSA1_proc(G& g, int nodtyp, int ashm, int aitm, int atsh, int level);

// Supply-source allocation: every TRP2 of the use-shop info given to its
// supply masters as DRP1, by the method the kinds of the first master's first
// period row choose (ratio distribution or balancing, stock first, maximum
// quantity, standard with or without capacity). Types 9 [単製使割付１] and 36
// [単非使割付１].
[[nodiscard]] int zfSMUASA1(G& g, int nodtyp, int ashm, int aitm, int atsh);
[[nodiscard]] int zfSWUASA1(G& g, int nodtyp, int ashm, int aitm, int atsh);
// The shared driver.
[[nodiscard]] int zfSMUASA1_proc(G& g, int nodtyp, int ashm, int aitm, int atsh);
// Whether the supplying shop of supply-shop info ifsh can do the work of q by
// day (0) or not (-1), from its first day after its booked open orders as its
// interrupt kind allows; with commit the work is booked (what fits, when not
// all of it does).
int zfASA_CapaChkSet(G& g, int ifsh, double q, int day, bool commit);
// The stock pass of the stock-first method for use-shop info atsh.
[[nodiscard]] int zfASA_Onh(G& g, int nodtyp, int ashm, int aitm, int atsh);

// Time lag: the receipt day of every DRP1 of the use-shop info's supply
// masters from its required day and the receiving lead time.
// Types 10 [単製使ＴＬ１] and 37 [単非使ＴＬ１].
[[nodiscard]] int zfSMUTLA1(G& g, int nodtyp, int ashm, int aitm, int atsh);
[[nodiscard]] int zfSWUTLA1(G& g, int nodtyp, int ashm, int aitm, int atsh);
// The shared worker (the item at use shop ashm, hint atsh).
[[nodiscard]] int zfSMUTLA1_proc(G& g, int ashm, int aitm, int atsh);
// Receipt day of a move required on day td at use shop u, the period search
// starting at row p0 of the supply master; the search's end is left in u's
// work fields (row, td, receipt day).
int zfSMUTLA1_iday(G& g, int u, int p0, int td);

// MRP deletion at a warehouse as user: finds the use-shop info and changes
// nothing. Type 32 [単非使MRP削除１].
[[nodiscard]] int zfSWUDMA1(G& g, int nodtyp, int ashm, int aitm, int atsh);

// ------------------------------------------------------------- supply side
// Receiving lot grouping: the DRP1 of every supply master the shop supplies
// become planned moves (DRP2) by the master's receiving rule.
// Types 40 [単製供ロ出１] and 20 [単非供ロ出１].
[[nodiscard]] int zfSMSLOA1(G& g, int nodtyp, int ashm, int aitm, int afsh);
[[nodiscard]] int zfSWSLOA1(G& g, int nodtyp, int ashm, int aitm, int afsh);

// Open production orders as production plans: one FRP2 per order.
// Types 52 [単製供オロ１] and 30 [単非供オロ１].
[[nodiscard]] int zfSMSLAA1(G& g, int nodtyp, int ashm, int aitm, int afsh);
[[nodiscard]] int zfSWSLAA1(G& g, int nodtyp, int ashm, int aitm, int afsh);
