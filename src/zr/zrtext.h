// Texts of the planner's report: the run's Shift-JIS (CP932) texts turned
// into UTF-8, and JSON values written into the page.
//
// The conversion uses iconv(3) of the C library. A byte sequence that is no
// CP932 character becomes U+FFFD; when the C library has no CP932 converter
// at all, every non-ASCII byte does. Pure ASCII texts (most codes) are copied
// as they are.
#pragma once

#include <string>
#include <string_view>

class ZrText {
 public:
  ZrText();
  ~ZrText();
  ZrText(const ZrText&) = delete;
  ZrText& operator=(const ZrText&) = delete;

  // Appends the UTF-8 form of the CP932 text s to out.
  void utf8(std::string_view s, std::string& out);
  std::string utf8(std::string_view s) {
    std::string out;
    utf8(s, out);
    return out;
  }

 private:
  void* cd_;  // the iconv descriptor, or (void*)-1 without a converter
};

// Appends the UTF-8 text s as a JSON string (quotes and escapes; '<' is
// escaped too, so no text can close the page's script element).
void zrJsonString(std::string& out, std::string_view s);
// Appends a JSON number: an integer, or a quantity rounded to six decimals
// (not-a-number and infinities as 0).
void zrJsonInt(std::string& out, long long v);
void zrJsonQty(std::string& out, double v);
