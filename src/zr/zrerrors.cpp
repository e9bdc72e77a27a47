// The messages of the error file, grouped for the planner's report.
#include "zr/zrerrors.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <utility>

#include "zd/zdatard.h"

namespace {

void chop_line_end(std::string& s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
}

// "<module> <4 digits>" at the start of a coded line, or "".
std::string message_code(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
  if (i == 0 || i + 5 > s.size() || s[i] != ' ') return "";
  for (size_t k = i + 1; k < i + 5; ++k) {
    if (!std::isdigit(static_cast<unsigned char>(s[k]))) return "";
  }
  if (i + 5 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 5]))) return "";
  return s.substr(0, i + 5);
}

bool ends_with_txt(const std::string& s) {
  if (s.size() < 4) return false;
  std::string tail = s.substr(s.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == ".TXT";
}

// The input row a coded line names: its first "(path:line)", else its first
// "(....TXT)" with line 0.
void named_row(const std::string& s, std::string* path, int* line) {
  path->clear();
  *line = 0;
  std::string txt;
  for (size_t open = s.find('('); open != std::string::npos; open = s.find('(', open + 1)) {
    const size_t close = s.find_first_of("()", open + 1);
    if (close == std::string::npos || s[close] != ')') continue;
    const std::string inner = s.substr(open + 1, close - open - 1);
    const size_t colon = inner.rfind(':');
    if (colon != std::string::npos && colon > 0 && colon + 1 < inner.size() &&
        colon + 10 > inner.size() &&
        std::all_of(inner.begin() + static_cast<long>(colon) + 1, inner.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
      *path = inner.substr(0, colon);
      *line = std::stoi(inner.substr(colon + 1));
      return;
    }
    if (txt.empty() && ends_with_txt(inner)) txt = inner;
  }
  *path = txt;
}

std::string file_name(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> split(const std::string& s, char delim) {
  std::vector<std::string> out(1);
  for (const char c : s) {
    if (c == delim) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

}  // namespace

void zrReadErrors(const char* errpath, int first, int max_groups, ZrErrors* out) {
  *out = ZrErrors{};
  ZdLines in(errpath);
  if (!in.ok()) return;
  out->read = true;
  std::map<std::pair<std::string, std::string>, size_t> index;
  std::string line;
  ZrErrLine* last = nullptr;  // the kept message whose message line may follow
  bool after_coded = false;
  while (in.next(line)) {
    chop_line_end(line);
    std::string code = message_code(line);
    if (code.empty()) {
      if (after_coded && last != nullptr) last->message = line;
      after_coded = false;
      last = nullptr;
      continue;
    }
    ++out->messages;
    after_coded = true;
    last = nullptr;
    ZrErrLine e;
    named_row(line, &e.path, &e.line);
    auto key = std::make_pair(file_name(e.path), code);
    auto it = index.find(key);
    if (it == index.end()) {
      if (static_cast<int>(out->groups.size()) >= max_groups) {
        ++out->left_out;
        continue;
      }
      it = index.emplace(key, out->groups.size()).first;
      out->groups.push_back(ZrErrGroup{key.first, key.second, 0, {}});
    }
    ZrErrGroup& grp = out->groups[it->second];
    ++grp.count;
    if (static_cast<int>(grp.first.size()) < first) {
      e.coded = line;
      grp.first.push_back(std::move(e));
      last = &grp.first.back();
    }
  }
  std::stable_sort(out->groups.begin(), out->groups.end(),
                   [](const ZrErrGroup& a, const ZrErrGroup& b) {
                     if (a.count != b.count) return a.count > b.count;
                     if (a.file != b.file) return a.file < b.file;
                     return a.code < b.code;
                   });
}

void zrReadErrorRows(int delim, ZrErrors* errs) {
  std::map<std::string, std::vector<ZrErrLine*>> wanted;
  for (ZrErrGroup& grp : errs->groups) {
    for (ZrErrLine& e : grp.first) {
      if (!e.path.empty()) wanted[e.path].push_back(&e);
    }
  }
  for (auto& [path, lines] : wanted) {
    std::sort(lines.begin(), lines.end(),
              [](const ZrErrLine* a, const ZrErrLine* b) { return a->line < b->line; });
    ZdLines in(path.c_str());
    if (!in.ok()) continue;
    std::vector<std::string> captions;
    bool captions_seen = false;
    std::string text;
    int no = 0;
    size_t k = 0;
    while (k < lines.size() || !captions_seen) {
      if (!in.next(text)) break;
      ++no;
      chop_line_end(text);
      if (text.size() > kZrRowBytes) text.resize(kZrRowBytes);
      if (!captions_seen && no >= 2 && !text.empty() && text[0] == '!') {
        captions = split(text.substr(1), static_cast<char>(delim));
        captions_seen = true;
      } else if (no >= 2 && (text.empty() || text[0] != '!')) {
        captions_seen = true;  // the data rows began: the file has no caption line
      }
      while (k < lines.size() && lines[k]->line < no) ++k;
      for (; k < lines.size() && lines[k]->line == no; ++k) {
        lines[k]->has_row = true;
        lines[k]->fields = split(text, static_cast<char>(delim));
      }
    }
    if (!captions.empty()) errs->captions[path] = std::move(captions);
  }
}
