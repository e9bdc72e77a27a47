// Readers of the files that follow the shop master: the supply network
// (FRSHOP, FROMTOM, YUSOM), the bills of material (BOM, USEUPBOM), lot
// grouping, safety stock and groups (MATOME, FTMATOME, SAFETY, GROUPM,
// GRPITEM, GRPSHOP, GRPDTL), stock (ONH) and the orders (REVORDER, MPSPLAN,
// OPENODER, FTORDER).
//
// A reader zrdX01 takes the file name, reads the file from the input folder
// through the reading frame and returns the record count of its table (0 when
// the file is missing, empty or of a wrong version), or a negative code that
// stops the run. FRSHOP.TXT, FROMTOM.TXT and BOM.TXT are mandatory: a missing
// one is reported and counted. A record function zadX01 takes the fields of
// one row and returns the index of the record it added, 0 for a skipped or
// rejected row, or a negative code (a table that cannot grow, a code that
// cannot be registered).
#pragma once

#include "ze/zmrp.h"

// --- supply network ----------------------------------------------------------
// Supply-shop info (g.fsh) and its periods (g.fsh2).
int zrdFRSHOP01(G& g, const char* fname);
int zadFRSHOP01(G& g, char** f);
// Use-shop info (g.tsh), supply masters (g.dlm) with their periods (g.dlm2)
// and order-number entries (g.dlm3).
int zrdFROMTOM01(G& g, const char* fname);
int zadFROMTOM01(G& g, char** f);
// Transport masters (g.tpm) and their periods (g.tpm2).
int zrdYUSOM01(G& g, const char* fname);
int zadYUSOM01(G& g, char** f);

// --- bills of material ---------------------------------------------------------
int zrdBOM01(G& g, const char* fname);
int zadBOM01(G& g, char** f);
int zrdUSEUPBOM01(G& g, const char* fname);
int zadUSEUPBOM01(G& g, char** f);

// --- lot grouping, safety stock, groups -----------------------------------------
int zrdMATOME01(G& g, const char* fname);
int zadMATOME01(G& g, char** f);
int zrdFTMATOME01(G& g, const char* fname);
int zadFTMATOME01(G& g, char** f);
int zrdSAFETY01(G& g, const char* fname);
int zadSAFETY01(G& g, char** f);
int zrdGROUPM01(G& g, const char* fname);
int zadGROUPM01(G& g, char** f);
int zrdGRPITEM01(G& g, const char* fname);
int zadGRPITEM01(G& g, char** f);
int zrdGRPSHOP01(G& g, const char* fname);
int zadGRPSHOP01(G& g, char** f);
int zrdGRPDTL01(G& g, const char* fname);
int zadGRPDTL01(G& g, char** f);

// --- stock and orders ------------------------------------------------------------
int zrdONH01(G& g, const char* fname);
int zadONH01(G& g, char** f);
int zrdREVORDER01(G& g, const char* fname);
int zadREVORDER01(G& g, char** f);
int zrdMPSPLAN01(G& g, const char* fname);
int zadMPSPLAN01(G& g, char** f);
int zrdOPENODER01(G& g, const char* fname);
int zadOPENODER01(G& g, char** f);
int zrdFTORDER01(G& g, const char* fname);
int zadFTORDER01(G& g, char** f);
