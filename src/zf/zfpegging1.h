// Pegging: ties every supply to the demands it serves, item by item from the
// top of the bills of material down. For one item the plan records and their
// allocations and lot links become work links (s.wpeg) between work nodes
// (s.wpegnode); the use-by step carries the earliest use-by day up from what
// lies below and writes it into moves, production plans, open orders and
// forecasts; the removal step replaces every intermediate record (TRP1, TRP2,
// DRP1, FRP1) by direct links between end records with proportional
// quantities, and what is left becomes the pegs of s.peg, which the output
// phase writes as PEGGING.TXT.
//
// Owns the pegging work object s (zmrp_s()): its work tables hold one item at
// a time, s.peg accumulates over the run.
#pragma once

#include "ze/zmrp.h"

// The pegging phase. Returns 0, -2 (the items cannot be ordered), -3 (the
// work hash index) or -5 (an item failed; no further item is pegged).
[[nodiscard]] int zfPEGGING01(G& g);

// The steps, for the tests.
int zfPEGGING01_proc(int aitm, G& g);   // one item: links, use-by days, removal, pegs
int zfPEGGING01_proc1(G& g, int aitm);  // the work links of the item
int zfPEGGING01_limit(G& g, int aitm);  // the use-by step
// Removes the intermediate records met as parents of the links first to
// count - 1.
int zfPEGGING01_proc2(int first, int aitm, G& g, int count);
// Adds the work link parent -> child, or adds the quantities to the one that
// joins the same pair. Returns the link's index, or a negative code.
int zfPEGGING01_link(G& g, int pidx, int pkind, double pqty, int ckind, int cidx, double cqty);
// Appends a peg and enters it into the lists of both records. Returns its
// index, or a negative code.
int zfPEGGING01_add(int pidx, int pkind, G& g, double pqty, int ckind, int cidx, double cqty);

// Empties the work tables and s.peg and resets every record's pegging fields
// (not the output line numbers).
void zfPEGGING01_reset(G& g);

// The name printed for a record kind ("DRP2" ... "FRP1", else "(%d)").
const char* zfPegKindName(int kind, char* buf, int size);
