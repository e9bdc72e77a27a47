// Plan output: writes the production plans (FRP2, planned and open production
// orders) to PLANODER.TXT and the planned moves (DRP2) to PLANFTOD.TXT in the
// output folder, numbering the data lines of each file and storing every
// line number in its record, then the pegs to PEGGING.TXT, which name moves
// and plans by those line numbers.
//
// Both files are Shift-JIS text: the version line "!V01", a caption line,
// then one line per record, fields separated by the input delimiter, lines
// ending in CR LF. Days are "yyyymmdd" (eight blanks for none), quantities
// are "%g" unless that text would not read back as the quantity.
#pragma once

#include "ze/zmrp.h"

// The output phase: the three writers, each tried whatever the others did.
// Returns 0, or -1 when a result file could not be written.
[[nodiscard]] int zdataout(G& g);

// PLANODER.TXT: for every supply-shop row in table order, its FRP2 in due-chain
// order (20 columns). Returns 0, or -1 (reported) when the file cannot be
// created or written.
int zwtPLANODER01(G& g, const char* fname);
// PLANFTOD.TXT: for every use-shop row in table order, each of its supply
// masters, the DRP2 in receipt-day order (18 columns). Returns 0 or -1.
int zwtPLANFTOD01(G& g, const char* fname);
// PEGGING.TXT: one line per peg of the pegging work object, in its order (10
// columns: kinds, record numbers, quantities, the peg lines of both lists).
// Returns 0 or -1.
int zwtPEGGING01(G& g, const char* fname);
