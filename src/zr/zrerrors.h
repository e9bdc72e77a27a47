// The messages of the error file, grouped for the planner's report by the
// input file they name and their message code, with the rows they name.
//
// A message is a coded line ("<module> <4 digits> ...") and, on the next
// line, the message for the user. The input row a coded line names is its
// first "(path:line)"; a message naming a file without a line names its
// first "(....TXT)". Texts stay as the files hold them (Shift-JIS).
#pragma once

#include <map>
#include <string>
#include <vector>

struct ZrErrLine {
  std::string coded;    // the coded line
  std::string message;  // the message line, "" when none followed
  std::string path;     // the input file named, "" for none
  int line = 0;         // its line number, 0 for none
  bool has_row = false;
  std::vector<std::string> fields;  // the fields of that row (read by zrReadErrorRows)
};

struct ZrErrGroup {
  std::string file;  // file name of the path named ("" for messages naming none)
  std::string code;  // "<module> <4 digits>"
  long long count = 0;
  std::vector<ZrErrLine> first;  // the group's first messages
};

struct ZrErrors {
  bool read = false;               // the error file could be read
  long long messages = 0;          // coded lines
  long long left_out = 0;          // messages of groups beyond the limit of groups
  std::vector<ZrErrGroup> groups;  // most messages first
  std::map<std::string, std::vector<std::string>> captions;  // caption line of every file read
};

// Reads the error file at errpath, keeping the first `first` messages of
// every group and at most max_groups groups.
void zrReadErrors(const char* errpath, int first, int max_groups, ZrErrors* out);
// Reads the rows the kept messages name, split at delim (each row's text at
// most kZrRowBytes), and the caption line of each file.
inline constexpr size_t kZrRowBytes = 2000;
void zrReadErrorRows(int delim, ZrErrors* errs);
