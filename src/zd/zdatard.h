// Data input: the reading phase and the frame that every input file goes
// through.
//
// The phase reads the control file, creates the three result files empty,
// builds the day table and reads the input files in their fixed order. The
// frame builds the path of an input file, checks its "!V01" version line,
// skips "!" lines, splits every data row into its fields (checking the field
// count) and hands the fields to the file's record function. The field parsers
// and row lookups report their own errors (a coded line and the Japanese
// message) and count them in g.nerr.
#pragma once

#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"

// An input error: counted in g.nerr, then the coded line and the message.
#define ZINERR(g, code_fmt, msg_fmt, ...)                      \
  do {                                                         \
    ++(g).nerr;                                                \
    ZMSG((g), code_fmt, msg_fmt __VA_OPT__(, ) __VA_ARGS__);   \
  } while (0)

// The reading phase: 0, 1 when input errors were counted, or a negative code.
int zdatard(G& g);

// Reads the control file (g.fpath names it; empty means "./" + fname). Returns 0.
int zrdKANRI01(G& g, const char* fname);

// A record function receives the fields of one data row (exactly the file's
// field count; missing fields are empty texts) and returns the index of the
// record it added, 0 for a rejected row, or a negative code that ends the run.
using ZdRecordFn = int (*)(G& g, char** f);

// Reads fname from the input folder through the frame. *opened (when given)
// tells whether the file could be opened; nothing is reported when it could
// not (g.fpath then holds the path, for the caller's mandatory-file message).
// Returns the first negative result of record, else 0.
int zdReadFile(G& g, const char* fname, int nfields, ZdRecordFn record, bool* opened = nullptr);

// 1 when line starts with version, else 0 after reporting "zdatard 0070".
int zdChkVer(G& g, char* line, const char* version);
// Splits line in place into at most maximum fields (the rest set to ""),
// reporting a code error ("zdatard 0080") and a short row ("zdatard 0090/0100").
// Returns the number of fields, or 0 when fewer than minimum were found.
int zdSplit(G& g, char* line, char** fields, int minimum, int maximum);

// Field parsers: 0 when valid, 1 after a counted and reported error. A negative
// default makes the field mandatory. The output keeps the parsed value even
// when it is out of range.
int zdGetInt(G& g, const char* text, int* out, int minimum, int maximum, int def,
             const char* caption);
int zdGetReal(G& g, const char* text, double* out, double minimum, double def,
              const char* caption);
// The base-day date "yyyymmdd": 3 when valid, -1 otherwise (CHK reports only).
int zdGetDate(G& g, const char* text, int* year, int* month, int* day);

// Row lookups along the item's chains; with report set, a miss is counted and
// reported with the file caption (the file's Japanese name).
int zdGetFsh(G& g, int item, int shop, const char* caption, int report);
int zdGetTsh(G& g, int item, int shop, const char* caption, int report);
int zdGetDlm(G& g, int fsh, int tsh, const char* caption, int report);
