// Texts of the planner's report: CP932 to UTF-8, JSON values.
#include "zr/zrtext.h"

#include <iconv.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

iconv_t descriptor(void* cd) { return static_cast<iconv_t>(cd); }
bool usable(void* cd) { return cd != reinterpret_cast<void*>(-1); }

}  // namespace

ZrText::ZrText() : cd_(iconv_open("UTF-8", "CP932")) {}

ZrText::~ZrText() {
  if (usable(cd_)) iconv_close(descriptor(cd_));
}

void ZrText::utf8(std::string_view s, std::string& out) {
  size_t ascii = 0;
  while (ascii < s.size() && static_cast<unsigned char>(s[ascii]) < 0x80) ++ascii;
  out.append(s.data(), ascii);
  if (ascii == s.size()) return;
  if (!usable(cd_)) {
    for (size_t i = ascii; i < s.size(); ++i) {
      if (static_cast<unsigned char>(s[i]) < 0x80) {
        out += s[i];
      } else {
        out += kReplacement;
      }
    }
    return;
  }
  iconv(descriptor(cd_), nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(s.data()) + ascii;
  size_t left = s.size() - ascii;
  char buf[256];
  while (left > 0) {
    char* o = buf;
    size_t room = sizeof buf;
    const size_t rc = iconv(descriptor(cd_), &in, &left, &o, &room);
    out.append(buf, static_cast<size_t>(o - buf));
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;  // the buffer was full: go on
    // EILSEQ or EINVAL (an incomplete character at the end): one byte is lost.
    out += kReplacement;
    ++in;
    --left;
    iconv(descriptor(cd_), nullptr, nullptr, nullptr, nullptr);
  }
}

void zrJsonString(std::string& out, std::string_view s) {
  out += '"';
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '<':
        out += "\\u003c";
        break;
      default:
        if (u < 0x20) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\u%04x", u);
          out += hex;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void zrJsonInt(std::string& out, long long v) {
  char buf[24];
  out.append(buf, static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
}

void zrJsonQty(std::string& out, double v) {
  if (!std::isfinite(v)) v = 0;
  if (v == std::trunc(v) && std::fabs(v) < 1e15) {
    zrJsonInt(out, static_cast<long long>(v));
    return;
  }
  // Six decimals are more than any quantity of the files carries; the
  // shortest text of the rounded value reads back as it.
  if (std::fabs(v) < 1e9) v = std::round(v * 1e6) / 1e6;
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, static_cast<size_t>(r.ptr - buf));
}
