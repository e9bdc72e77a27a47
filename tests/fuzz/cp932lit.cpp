// cp932lit: copies a C++ source file, replacing every non-ASCII byte inside a
// string or character literal by the octal escapes of its Shift-JIS (code
// page 932) bytes.
//
// The engine's sources keep Japanese texts as UTF-8 and GCC emits them as
// CP932 (-fexec-charset=CP932). Clang has no such option, so the fuzz build
// compiles converted copies: "品目" becomes "\225\151\226\332", the bytes GCC
// would have emitted. Octal escapes take at most three digits, so a digit that
// follows cannot join them. Comments and everything outside literals are
// copied unchanged. Raw string literals are split around the escapes.
//
// Usage: cp932lit <input> <output>. Exit status 0, or 1 with a message.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

bool is_ident(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool is_ascii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// UTF-8 text -> its CP932 bytes, each as a three-digit octal escape.
bool cp932_escapes(const std::string& utf8, std::string* out, std::string* error) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    *error = "iconv cannot convert UTF-8 to CP932";
    return false;
  }
  std::string in = utf8;
  std::string buf(in.size() * 4 + 16, '\0');
  char* ip = in.data();
  size_t ileft = in.size();
  char* op = buf.data();
  size_t oleft = buf.size();
  const size_t rc = iconv(cd, &ip, &ileft, &op, &oleft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) {
    *error = "text without a CP932 form: " + utf8;
    return false;
  }
  for (const char* p = buf.data(); p < op; ++p) {
    char e[8];
    std::snprintf(e, sizeof e, "\\%03o", static_cast<unsigned char>(*p));
    *out += e;
  }
  return true;
}

class Converter {
 public:
  explicit Converter(const std::string& src) : s_(src) {}

  bool run(std::string* out, std::string* error) {
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if (c == '/' && peek(1) == '/') {
        copy_until("\n");
      } else if (c == '/' && peek(1) == '*') {
        copy_until("*/");
      } else if (c >= '0' && c <= '9' && (i_ == 0 || !is_ident(s_[i_ - 1]))) {
        copy_number();
      } else if (c == 'R' && peek(1) == '"' && raw_prefix_ok()) {
        if (!raw_string(error)) return false;
      } else if (c == '"' || c == '\'') {
        if (!quoted(c, error)) return false;
      } else {
        o_ += c;
        ++i_;
      }
    }
    *out = o_;
    return true;
  }

 private:
  char peek(size_t k) const { return i_ + k < s_.size() ? s_[i_ + k] : '\0'; }

  void copy_until(const char* end) {
    const size_t at = s_.find(end, i_ + 2);
    const size_t stop =
        at == std::string::npos ? s_.size() : at + std::char_traits<char>::length(end);
    o_.append(s_, i_, stop - i_);
    i_ = stop;
  }

  // A preprocessing number, digit separators (1'000) included.
  void copy_number() {
    while (i_ < s_.size()) {
      const char c = s_[i_];
      const bool sign =
          (c == '+' || c == '-') && i_ > 0 &&
          (s_[i_ - 1] == 'e' || s_[i_ - 1] == 'E' || s_[i_ - 1] == 'p' || s_[i_ - 1] == 'P');
      const bool sep = c == '\'' && is_ident(peek(1));
      if (!is_ident(c) && c != '.' && !sign && !sep) break;
      o_ += c;
      ++i_;
    }
  }

  // R"..." starts a raw string when R begins a token or ends a prefix (u8R, LR, uR, UR).
  bool raw_prefix_ok() const {
    size_t k = i_;
    while (k > 0 && is_ident(s_[k - 1])) --k;
    const std::string prefix = s_.substr(k, i_ - k);
    return prefix.empty() || prefix == "u8" || prefix == "L" || prefix == "u" || prefix == "U";
  }

  // Appends the escapes of the run of non-ASCII bytes starting at i_.
  bool escape_run(std::string* error) {
    size_t end = i_;
    while (end < s_.size() && !is_ascii(s_[end])) ++end;
    if (!cp932_escapes(s_.substr(i_, end - i_), &o_, error)) return false;
    i_ = end;
    return true;
  }

  bool quoted(char q, std::string* error) {
    o_ += q;
    ++i_;
    while (i_ < s_.size() && s_[i_] != q) {
      const char c = s_[i_];
      if (c == '\n') return true;  // not a literal after all (an unpaired quote)
      if (c == '\\') {
        o_.append(s_, i_, 2);
        i_ += 2;
      } else if (!is_ascii(c)) {
        if (!escape_run(error)) return false;
      } else {
        o_ += c;
        ++i_;
      }
    }
    if (i_ < s_.size()) {
      o_ += q;
      ++i_;
    }
    return true;
  }

  bool raw_string(std::string* error) {
    const size_t open = s_.find('(', i_ + 2);
    if (open == std::string::npos) {
      *error = "raw string without its opening parenthesis";
      return false;
    }
    const std::string delim = s_.substr(i_ + 2, open - i_ - 2);
    const std::string close = ")" + delim + "\"";
    const size_t end = s_.find(close, open + 1);
    if (end == std::string::npos) {
      *error = "raw string without its end";
      return false;
    }
    o_.append(s_, i_, open + 1 - i_);  // R"delim(
    i_ = open + 1;
    while (i_ < end) {
      if (is_ascii(s_[i_])) {
        o_ += s_[i_++];
        continue;
      }
      o_ += close + " \"";  // close the raw string, put the escapes in an ordinary one
      size_t run_end = i_;
      while (run_end < end && !is_ascii(s_[run_end])) ++run_end;
      if (!cp932_escapes(s_.substr(i_, run_end - i_), &o_, error)) return false;
      i_ = run_end;
      o_ += "\" R\"" + delim + "(";
    }
    o_ += close;
    i_ = end + close.size();
    return true;
  }

  const std::string& s_;
  size_t i_ = 0;
  std::string o_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: cp932lit <input> <output>\n";
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "cp932lit: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const std::string src = text.str();
  std::string out, error;
  if (!Converter(src).run(&out, &error)) {
    std::cerr << "cp932lit: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  std::ofstream o(argv[2], std::ios::binary);
  o << out;
  if (!o) {
    std::cerr << "cp932lit: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
