// Field splitter of the delimited input files (Shift-JIS text).
//
// Every byte value has a class: end of text, ordinary one-byte character,
// first byte of a two-byte character, field delimiter, end of line, or a
// character code error. TAB and comma always delimit; the control file may add
// "|". Owns the process-wide class table (one delimiter per run).
#pragma once

// Byte classes of the splitter.
enum BunkatuClass : unsigned char {
  kBkEnd = 0,      // 00: end of text
  kBkChar = 1,     // ordinary one-byte character (A1..DF are one-byte katakana)
  kBkLead = 2,     // first byte of a two-byte character
  kBkDelim = 3,    // field delimiter
  kBkEol = 4,      // LF or CR: end of line
  kBkInvalid = 5,  // character code error
};

// Makes delim a delimiter besides TAB and comma (the previous extra delimiter
// gets its own class back; TAB or comma leave only the two). Only a one-byte
// character other than the blank can become one; any other value leaves the
// table as it is.
void bunkatu_setdelim(int delim);
// The class of byte c under the current delimiter.
BunkatuClass bunkatu_class(unsigned char c);

// Splits line in place into at most maxfields fields: leading blanks skipped,
// trailing blanks removed, each field terminated where it ends in the line.
// fields[found..maxfields-1] are set to "". An invalid byte sets *codeerr,
// writes "bunkatu: char code error" to the log and becomes a blank.
// Returns the number of fields found.
int bunkatu(char* line, char** fields, int maxfields, int* codeerr);
// The same split without the code-error log lines (*codeerr still tells of
// them): for rows split ahead of the thread that writes the log, which splits
// a row with a code error again. Touches nothing shared but the class table,
// which only the control file changes.
int bunkatu_unlogged(char* line, char** fields, int maxfields, int* codeerr);
