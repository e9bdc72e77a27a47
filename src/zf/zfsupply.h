// Helpers of the supply-side node functions: the entry and exit trace lines,
// the lookup of the node's supply-shop info, the checks of the quantities and
// days a gross step hands to the plan records, and the node function of a
// gross step that works through the supply masters the shop supplies.
#pragma once

#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"
#include "zf/zftrace.h"

// Entry trace line of a supply-side node function named name.
#define ZF_ENTER(level, name, nodtyp, ashm, aitm, afsh) \
  ZF_ENTER_HINT(level, name, "afsh", nodtyp, ashm, aitm, afsh)

// The supply-shop info of the node (item aitm at shop ashm, hint afsh), after
// the range checks of item and shop; -1 after a CHK when there is none.
int zfsup_fsh(G& g, int ashm, int aitm, int afsh);

// A gross step's quantity: below 0.00001 is a CHK (the record is still made).
void zfsup_chk_qty(double qty);
// A gross step's day: outside 0..g.endtd (-1..g.endtd when none is allowed) is a CHK.
void zfsup_chk_day(const G& g, int td, bool none_allowed);

// The work of a gross step on one supply master dlm in which the shop of
// supply-shop info fsh is the supplier: 0 to go on, above 0 to stop the walk
// (a broken chain, already reported), below 0 a failure.
using ZfPerSupplierMaster = int (*)(G& g, int fsh, int dlm);

// A node function that runs per_master for every supply master in which the
// node's shop is the supplier, between the entry and exit trace lines of name
// (shown when level is set).
int zfsup_run_per_supplier_master(G& g, int level, const char* name, int nodtyp, int ashm, int aitm,
                                  int afsh, ZfPerSupplierMaster per_master);
