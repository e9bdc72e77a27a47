// Field splitter: byte classes and the in-place split of one line.
#include "ze/zbunkatu.h"

#include <array>
#include <cstdio>
#include <string>

#include "ze/zmrpvrn.h"

namespace {

// The fixed classes; the extra delimiter is laid over them.
constexpr std::array<BunkatuClass, 256> base_classes() {
  std::array<BunkatuClass, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = kBkInvalid;
  t[0x00] = kBkEnd;
  for (int c = 0x20; c <= 0x7f; ++c) t[c] = kBkChar;
  for (int c = 0xa1; c <= 0xdf; ++c) t[c] = kBkChar;
  for (int c = 0x81; c <= 0x9f; ++c) t[c] = kBkLead;
  for (int c = 0xe0; c <= 0xea; ++c) t[c] = kBkLead;
  // Extension kanji of code page 932 (NEC and IBM selections): names such as
  // 髙 and 﨑 start with these bytes.
  t[0xed] = t[0xee] = kBkLead;
  for (int c = 0xfa; c <= 0xfc; ++c) t[c] = kBkLead;
  t['\t'] = t[','] = kBkDelim;
  t['\n'] = t['\r'] = kBkEol;
  return t;
}

constexpr std::array<BunkatuClass, 256> kBase = base_classes();
std::array<BunkatuClass, 256> classes = kBase;

// The longest tail of a line the code-error log line shows; a line that
// long or longer gets its first bytes, so a long line of bad bytes cannot
// make the log grow with the square of its length.
constexpr size_t kMaxDumpBytes = 1024;

// Set while this thread splits a row without writing the log.
thread_local bool unlogged = false;

void log_code_error(const unsigned char* p) {
  if (unlogged) return;
  std::string s;
  char b[48];
  std::snprintf(b, sizeof b, "bunkatu: char code error (%02x:%02x):", p[0], p[1]);
  s += b;
  if (p[1] != 0) {
    size_t k = 0;
    for (const unsigned char* q = p + 2; *q != 0 && k < kMaxDumpBytes; ++q, ++k) {
      std::snprintf(b, sizeof b, "%02x", *q);
      s += b;
    }
  }
  s += '\n';
  zlog_text(s.c_str());
}

}  // namespace

void bunkatu_setdelim(int delim) {
  if (delim < 0 || delim > 255) return;
  if (kBase[delim] == kBkDelim) {
    classes = kBase;  // TAB or comma: no extra delimiter
  } else if (kBase[delim] == kBkChar && delim != ' ') {
    classes = kBase;
    classes[delim] = kBkDelim;
  }
}

BunkatuClass bunkatu_class(unsigned char c) { return classes[c]; }

int bunkatu_unlogged(char* line, char** fields, int maxfields, int* codeerr) {
  unlogged = true;
  const int n = bunkatu(line, fields, maxfields, codeerr);
  unlogged = false;
  return n;
}

int bunkatu(char* line, char** fields, int maxfields, int* codeerr) {
  static char empty[1] = {0};
  auto* p = reinterpret_cast<unsigned char*>(line);
  int n = 0;
  bool used_up = false;
  while (n < maxfields && !used_up) {
    while (*p == ' ') ++p;
    unsigned char* start = p;
    unsigned char* end = p;  // just after the last character that is not a blank
    bool field_done = false;
    while (!field_done) {
      switch (classes[*p]) {
        case kBkChar:
          if (*p != ' ') end = p + 1;
          ++p;
          break;
        case kBkLead:
          if (p[1] == 0) {
            // A first byte with nothing after it: dropped, and an empty
            // field follows it.
            *codeerr = 1;
            log_code_error(p);
            *p = 0;
            field_done = true;
            break;
          }
          p += 2;  // the second byte is taken as it is, a line end included
          end = p;
          break;
        case kBkDelim:
          *p++ = 0;
          field_done = true;
          break;
        case kBkEol:
        case kBkEnd:
          *p = 0;
          used_up = true;
          field_done = true;
          break;
        case kBkInvalid:
          *codeerr = 1;
          log_code_error(p);
          *p++ = ' ';
          break;
      }
    }
    *end = 0;
    fields[n++] = reinterpret_cast<char*>(start);
  }
  for (int i = n; i < maxfields; ++i) fields[i] = empty;
  return n;
}
