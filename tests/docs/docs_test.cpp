// The planner's reference pages held against the program.
//
// docs/messages.md must hold a row for every coded line the sources can write
// (the string literals that begin with "<module> <four digits>"), with the
// same text, and nothing that is gone from the sources; its Japanese messages
// must be literals of the sources.
//
// docs/input-files.md must list the input files in the readers' order, the
// mandatory ones as mandatory, with the readers' field counts, the captions
// and the first rows of the example world's files, and examples that the
// readers take without a report. For every column, the readers themselves are
// asked: a text that is no number in a numeric column must draw the parser
// report of the documented type with the documented caption, an empty field
// must draw the "cannot be omitted" report exactly when the page says
// mandatory, a value past the documented range must draw the range report
// with that range, and a column the page calls spare must not be read at all.
// The keys of the control file are held against its reader the same way.
//
// The pages are UTF-8; the input files and the error file are Shift-JIS and
// are converted before they are compared. This file keeps its own literals
// ASCII (a few UTF-8 signs are written as byte escapes).
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "testutil.h"
#include "zd/zdatard.h"
#include "ze/zbunkatu.h"
#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"
#include "ze/zpolicy.h"

#ifndef ZMRP_SOURCE_DIR
#error "ZMRP_SOURCE_DIR must name the source tree"
#endif

namespace {

namespace fs = std::filesystem;

const fs::path kSource = ZMRP_SOURCE_DIR;
const fs::path kMessagesPage = kSource / "docs" / "messages.md";
const fs::path kInputPage = kSource / "docs" / "input-files.md";
const fs::path kExample = kSource / "examples" / "factory";

constexpr const char* kAtLeast = "\xe2\x89\xa5";  // the sign of a lower bound
constexpr const char* kDash = "\xe2\x80\x94";     // a spare column, or no message line

// ------------------------------------------------------------------ texts

std::string convert(const std::string& text, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "no conversion from " << from << " to " << to;
    return text;
  }
  std::string out(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  size_t in_left = text.size();
  char* o = out.data();
  size_t out_left = out.size();
  const size_t rc = iconv(cd, &in, &in_left, &o, &out_left);
  iconv_close(cd);
  EXPECT_NE(rc, static_cast<size_t>(-1)) << "cannot convert from " << from << ": " << text;
  out.resize(out.size() - out_left);
  return out;
}
std::string utf8(const std::string& sjis) { return convert(sjis, "UTF-8", "CP932"); }
std::string sjis(const std::string& u8) { return convert(u8, "CP932", "UTF-8"); }

std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(sep, start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

// The lines of a text, without their line ends and without a last empty line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out = split(text, '\n');
  for (std::string& l : out) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
  }
  if (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

std::string join(const std::vector<std::string>& parts, const std::string& sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? sep : "") + parts[i];
  return out;
}

std::string trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool starts_with(const std::string& s, const std::string& p) {
  return s.compare(0, p.size(), p) == 0;
}
bool contains(const std::string& s, const std::string& p) { return s.find(p) != std::string::npos; }

// The cells of a Markdown table row ("| a | b |"); "\|" is a bar inside a cell.
std::vector<std::string> cells_of(const std::string& line) {
  std::vector<std::string> out;
  std::string cell;
  for (size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
      cell += '|';
      ++i;
    } else if (line[i] == '|') {
      out.push_back(trim(cell));
      cell.clear();
    } else {
      cell += line[i];
    }
  }
  return out;
}

// The text of a code span cell ("`text`"), or the cell itself.
std::string code_text(const std::string& cell) {
  if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`') {
    return cell.substr(1, cell.size() - 2);
  }
  return cell;
}

bool is_number(const std::string& s) {
  if (s.empty()) return false;
  for (size_t i = s[0] == '-' ? 1 : 0; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return s != "-";
}

// ------------------------------------------------------- coded lines in src/

// "<module> <four digits>" at the start of a text, followed by a blank, a
// line end or nothing: the code of a coded line, else "".
std::string code_of(const std::string& text) {
  size_t i = 0;
  if (i >= text.size() || text[i] < 'a' || text[i] > 'z') return "";
  while (i < text.size() &&
         ((text[i] >= 'a' && text[i] <= 'z') || (text[i] >= '0' && text[i] <= '9')))
    ++i;
  if (i >= text.size() || text[i] != ' ') return "";
  const size_t digits = i + 1;
  for (size_t k = digits; k < digits + 4; ++k) {
    if (k >= text.size() || text[k] < '0' || text[k] > '9') return "";
  }
  const size_t end = digits + 4;
  if (end < text.size() && text[end] != ' ' && text[end] != '\n') return "";
  return text.substr(0, end);
}

struct Literal {
  std::string text;   // adjacent literals joined, escapes resolved
  std::string where;  // file:line of its first part
};

// Every string literal of a C++ source (comments skipped), adjacent ones joined.
std::vector<Literal> literals_of(const fs::path& file) {
  const std::string s = read_file(file);
  const std::string name = fs::relative(file, kSource).string();
  std::vector<Literal> out;
  int line = 1;
  bool joinable = false;  // only blanks and comments since the last literal
  for (size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (s.compare(i, 2, "//") == 0) {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (s.compare(i, 2, "/*") == 0) {
      const size_t end = s.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? s.size() : end + 2;
      for (; i < stop; ++i) line += s[i] == '\n' ? 1 : 0;
    } else if (c == '"' ||
               (c == '\'' && (i == 0 || !std::isalnum(static_cast<unsigned char>(s[i - 1]))))) {
      std::string text;
      size_t j = i + 1;
      for (; j < s.size() && s[j] != c; ++j) {
        if (s[j] == '\\' && j + 1 < s.size()) {
          ++j;
          switch (s[j]) {
            case 'n':
              text += '\n';
              break;
            case 't':
              text += '\t';
              break;
            case 'r':
              text += '\r';
              break;
            default:
              text += s[j];
              break;
          }
        } else {
          line += s[j] == '\n' ? 1 : 0;
          text += s[j];
        }
      }
      i = j + 1;
      if (c == '\'') {
        joinable = false;
        continue;
      }
      if (joinable && !out.empty()) {
        out.back().text += text;
      } else {
        out.push_back({text, name + ":" + std::to_string(line)});
      }
      joinable = true;
      continue;
    } else {
      ++i;
      joinable = false;
      continue;
    }
  }
  return out;
}

std::vector<Literal> source_literals() {
  std::vector<Literal> out;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(kSource / "src")) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    for (Literal& l : literals_of(f)) out.push_back(std::move(l));
  }
  return out;
}

// A literal as the page shows it: without its final line end, "%%" as "%".
std::string shown(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  for (size_t at = text.find("%%"); at != std::string::npos; at = text.find("%%", at + 1)) {
    text.erase(at, 1);
  }
  return text;
}

// ------------------------------------------------------------ messages.md

struct MessageRow {
  std::string coded;                  // the coded line as written
  std::vector<std::string> messages;  // its message lines (none for a dash)
  int line = 0;                       // in the page
};

std::vector<MessageRow> message_rows() {
  std::vector<MessageRow> out;
  const std::vector<std::string> lines = lines_of(read_file(kMessagesPage));
  EXPECT_FALSE(lines.empty()) << kMessagesPage << " is missing or empty";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!starts_with(lines[i], "| `")) continue;
    const std::vector<std::string> cells = cells_of(lines[i]);
    MessageRow row;
    row.line = static_cast<int>(i) + 1;
    row.coded = code_text(cells.at(0));
    if (cells.size() > 1 && cells[1] != kDash) {
      std::string rest = cells[1];
      for (size_t at; (at = rest.find("<br>")) != std::string::npos; rest.erase(0, at + 4)) {
        row.messages.push_back(code_text(rest.substr(0, at)));
      }
      row.messages.push_back(code_text(rest));
    }
    out.push_back(row);
  }
  return out;
}

TEST(MessagesPage, ListsEveryCodedLineOfTheSources) {
  const std::vector<MessageRow> rows = message_rows();
  std::set<std::string> listed;
  for (const MessageRow& r : rows) listed.insert(r.coded);
  int sites = 0;
  for (const Literal& l : source_literals()) {
    const std::string code = code_of(l.text);
    if (code.empty()) continue;
    ++sites;
    EXPECT_TRUE(listed.count(shown(l.text)))
        << "coded line " << code << " (" << l.where << ") has no row in docs/messages.md; add:\n| `"
        << shown(l.text) << "` | `<message>` | ... |";
  }
  // The sources hold some two hundred coded sites: a scan that finds few is broken.
  EXPECT_GT(sites, 150);
}

TEST(MessagesPage, ListsNothingGoneFromTheSources) {
  std::set<std::string> coded, texts;
  for (const Literal& l : source_literals()) {
    if (!code_of(l.text).empty()) coded.insert(shown(l.text));
    texts.insert(shown(l.text));
  }
  std::set<std::pair<std::string, std::string>> seen;
  const std::vector<MessageRow> rows = message_rows();
  EXPECT_GT(rows.size(), 150u);
  for (const MessageRow& r : rows) {
    const std::string code = code_of(r.coded);
    EXPECT_FALSE(code.empty()) << "docs/messages.md:" << r.line << ": `" << r.coded
                               << "` does not begin with a module and a four-digit number";
    EXPECT_TRUE(coded.count(r.coded))
        << "docs/messages.md:" << r.line << ": " << code << " `" << r.coded
        << "` is no coded line of the sources (gone, or written otherwise)";
    for (const std::string& m : r.messages) {
      EXPECT_TRUE(texts.count(m)) << "docs/messages.md:" << r.line << ": the message of " << code
                                  << " is no literal of the sources: " << m;
    }
    EXPECT_TRUE(seen.insert({r.coded, join(r.messages, "\n")}).second)
        << "docs/messages.md:" << r.line << ": " << code << " is listed twice";
  }
}

// --------------------------------------------------------- input-files.md

struct ColumnDoc {
  int pos = 0;
  std::string caption, type, def, range;
  std::string example[2];
};

struct FileDoc {
  std::string name;   // PTM.TXT
  std::string title;  // the name of the file's version line
  bool mandatory = false;
  int fields = 0;
  std::vector<ColumnDoc> columns;
  int section = -1;  // place of its section among the file sections
};

struct KeyDoc {
  std::string key, key_ja, type, def, range, example;
};

struct InputPage {
  std::vector<FileDoc> files;  // in the order of the summary table
  std::vector<std::string> sections;
  std::vector<KeyDoc> keys;
  std::vector<std::string> kanri_example;
  const FileDoc* find(const std::string& name) const {
    for (const FileDoc& f : files) {
      if (f.name == name) return &f;
    }
    return nullptr;
  }
};

const InputPage& input_page() {
  static const InputPage page = [] {
    InputPage p;
    const std::vector<std::string> lines = lines_of(read_file(kInputPage));
    EXPECT_FALSE(lines.empty()) << kInputPage << " is missing or empty";
    std::string section;
    bool in_block = false;
    FileDoc* current = nullptr;
    for (const std::string& l : lines) {
      if (starts_with(l, "```")) {
        in_block = !in_block;
        continue;
      }
      if (in_block) {
        if (section == "KANRI.TXT") p.kanri_example.push_back(l);
        continue;
      }
      if (starts_with(l, "## ")) {
        section = l.substr(3);
        current = nullptr;
        if (section.size() > 4 && section.compare(section.size() - 4, 4, ".TXT") == 0 &&
            section != "KANRI.TXT") {
          p.sections.push_back(section);
        }
        continue;
      }
      if (!starts_with(l, "| ")) continue;
      const std::vector<std::string> c = cells_of(l);
      if (section == "The files in reading order" && c.size() >= 5 && is_number(c[0])) {
        FileDoc f;
        const size_t open = c[1].find('['), close = c[1].find(']');
        f.name = open != std::string::npos && close != std::string::npos
                     ? c[1].substr(open + 1, close - open - 1)
                     : c[1];
        f.title = c[2];
        f.mandatory = c[3] == "yes";
        f.fields = is_number(c[4]) ? std::stoi(c[4]) : -1;
        p.files.push_back(f);
      } else if (section == "KANRI.TXT" && c.size() >= 6 && starts_with(c[0], "`")) {
        p.keys.push_back({code_text(c[0]), c[1], c[2], c[3], c[4], code_text(c[5])});
      } else if (!p.sections.empty() && section == p.sections.back() && c.size() >= 8 &&
                 is_number(c[0])) {
        if (current == nullptr) {
          for (FileDoc& f : p.files) {
            if (f.name == section) current = &f;
          }
          if (current == nullptr) {
            ADD_FAILURE() << "docs/input-files.md: the section " << section
                          << " has no row in the table of the files";
            continue;
          }
          current->section = static_cast<int>(p.sections.size()) - 1;
        }
        ColumnDoc col;
        col.pos = std::stoi(c[0]);
        col.caption = c[1];
        col.type = c[2];
        col.def = c[3];
        col.range = c[4];
        col.example[0] = code_text(c[6]);
        col.example[1] = code_text(c[7]);
        current->columns.push_back(col);
      }
    }
    return p;
  }();
  return page;
}

std::vector<std::string> reading_order() {
  std::vector<std::string> out;
  for (int i = 0; zdInputFile(i) != nullptr; ++i) out.push_back(zdInputFile(i));
  return out;
}

// ------------------------------------------------------------ reading runs

// The input files of a world, by name: their lines in Shift-JIS.
using World = std::map<std::string, std::vector<std::string>>;

struct Report {
  std::string code;  // "zdatard 0020"
  std::string file;  // "PTM.TXT"
  int line = 0;
  std::string caption, value, range;
};

struct ReadRun {
  int rc = 0;
  int nerr = 0;
  int endtd = -1;
  std::vector<std::string> errors;  // the lines of ZMRPERR.TXT, in UTF-8
  // The reports of the number parsers (zdatard 0010 to 0060).
  std::vector<Report> parser_reports() const {
    std::vector<Report> out;
    for (const std::string& e : errors) {
      static const std::set<std::string> kParsers = {"zdatard 0010", "zdatard 0020",
                                                     "zdatard 0030", "zdatard 0040",
                                                     "zdatard 0050", "zdatard 0060"};
      const std::string code = code_of(e);
      if (!kParsers.count(code)) continue;
      const size_t colon = e.find(':', code.size());
      const size_t close = e.find(") ", code.size());
      if (colon == std::string::npos || close == std::string::npos || close < colon) continue;
      Report r;
      r.code = code;
      const std::string path = e.substr(code.size() + 2, colon - code.size() - 2);
      r.file = path.substr(path.rfind('/') + 1);
      r.line = std::stoi(e.substr(colon + 1, close - colon - 1));
      std::string rest = e.substr(close + 2);
      if (code == "zdatard 0030" || code == "zdatard 0060") {
        const size_t at = rest.rfind(" (");
        if (at == std::string::npos) continue;
        r.range = rest.substr(at + 2, rest.size() - at - 3);
        rest.erase(at);
      }
      const size_t open = rest.rfind('(');
      if (open == std::string::npos || rest.back() != ')') continue;
      r.caption = rest.substr(0, open);
      r.value = rest.substr(open + 1, rest.size() - open - 2);
      out.push_back(r);
    }
    return out;
  }
};

std::string text_of(const std::vector<std::string>& lines) {
  std::string t;
  for (const std::string& l : lines) t += l + "\n";
  return t;
}

// Runs the reading phase over the world (with the example world's control
// file) in a fresh folder, on the plain path.
ReadRun read_world(const World& world) {
  ReadRun run;
  PolicyScope plain(plain_policy());
  TempDir dir;
  write_file("KANRI.TXT", read_file(kExample / "KANRI.TXT"));
  fs::create_directories("in");
  fs::create_directories("out");
  for (const auto& [name, lines] : world) write_file(fs::path("in") / name, text_of(lines));
  {
    G g;
    zvrn_openlog(kLogName);
    g.msg2 = 1;
    run.rc = zdatard(g);
    run.nerr = g.nerr;
    run.endtd = g.endtd;
  }
  zvrn_close_files();
  bunkatu_setdelim('\t');
  run.errors = lines_of(utf8(read_file(kErrName)));
  return run;
}

// The caption line of a file (its first "!" line after the version line),
// split into its captions, and the name of its version line.
struct Head {
  std::string title;
  std::vector<std::string> captions;
  std::vector<std::vector<std::string>> rows;  // the data rows, in UTF-8
};
Head head_of(const std::string& sjis_text) {
  Head h;
  const std::vector<std::string> lines = lines_of(utf8(sjis_text));
  if (lines.empty()) return h;
  const std::vector<std::string> version = split(lines[0], '\t');
  h.title = version.size() > 1 ? version[1] : "";
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    if (lines[i][0] == '!') {
      if (h.captions.empty()) h.captions = split(lines[i].substr(1), '\t');
    } else {
      h.rows.push_back(split(lines[i], '\t'));
    }
  }
  return h;
}

// The example world's file, or else the files of the end-to-end cases whose
// caption line has the file's number of fields, as the reference of a file.
std::vector<std::pair<std::string, Head>> reference_heads(const FileDoc& f) {
  std::vector<std::pair<std::string, Head>> out;
  const fs::path example = kExample / "in" / f.name;
  if (fs::exists(example)) {
    out.push_back({"examples/factory/in/" + f.name, head_of(read_file(example))});
    return out;
  }
  std::vector<fs::path> cases;
  for (const auto& e : fs::directory_iterator(kSource / "tests" / "golden")) {
    if (fs::is_regular_file(e.path() / "in" / f.name)) cases.push_back(e.path());
  }
  std::sort(cases.begin(), cases.end());
  for (const fs::path& c : cases) {
    Head h = head_of(read_file(c / "in" / f.name));
    if (static_cast<int>(h.captions.size()) == f.fields) {
      out.push_back({fs::relative(c / "in" / f.name, kSource).string(), h});
    }
  }
  return out;
}

// The example world with the examples of the page that it lacks: the rows a
// file does not have, and the files it does not have.
World example_world_with_page_examples() {
  World w;
  for (const auto& e : fs::directory_iterator(kExample / "in")) {
    w[e.path().filename().string()] = lines_of(read_file(e.path()));
  }
  for (const FileDoc& f : input_page().files) {
    std::vector<std::string>& lines = w[f.name];
    if (lines.empty()) {
      std::vector<std::string> captions;
      for (const ColumnDoc& c : f.columns) captions.push_back(c.caption);
      std::string version = "!V01\t", caption_line = "!";
      version += f.title;
      caption_line += join(captions, "\t");
      lines.push_back(sjis(version));
      lines.push_back(sjis(caption_line));
    }
    size_t rows = 0;
    for (size_t i = 1; i < lines.size(); ++i)
      rows += !lines[i].empty() && lines[i][0] != '!' ? 1 : 0;
    for (size_t k = rows; k < 2; ++k) {
      std::vector<std::string> row;
      for (const ColumnDoc& c : f.columns) row.push_back(c.example[k]);
      lines.push_back(sjis(join(row, "\t")));
    }
  }
  return w;
}

// ------------------------------------------------------- the files as a whole

TEST(InputFilesPage, ListsTheFilesInTheReadersOrder) {
  const InputPage& page = input_page();
  std::vector<std::string> listed;
  for (const FileDoc& f : page.files) listed.push_back(f.name);
  EXPECT_EQ(listed, reading_order()) << "the table of the files of docs/input-files.md";
  EXPECT_EQ(page.sections, reading_order()) << "the file sections of docs/input-files.md";
  EXPECT_EQ(reading_order().size(), 22u);
}

TEST(InputFilesPage, FieldCountsAreTheReaders) {
  // One row of a single field in every file: the frame reports each short row
  // with the count its reader expects, in reading order.
  World w;
  for (const std::string& name : reading_order()) w[name] = {"!V01", "x"};
  const ReadRun run = read_world(w);
  std::vector<std::string> order;
  for (const std::string& e : run.errors) {
    if (!starts_with(e, "zdatard 0090 (in/")) continue;
    const std::vector<std::string> parts =
        split(e, ' ');  // code, number, (path), (found), (expected)
    ASSERT_EQ(parts.size(), 5u) << e;
    const std::string name = parts[2].substr(4, parts[2].size() - 5);
    const int expected = std::stoi(parts[4].substr(1, parts[4].size() - 2));
    order.push_back(name);
    const FileDoc* f = input_page().find(name);
    ASSERT_NE(f, nullptr) << name << " is read but not in docs/input-files.md";
    EXPECT_EQ(f->fields, expected) << name << ": the field count of the table of the files";
    EXPECT_EQ(static_cast<int>(f->columns.size()), expected)
        << name << ": the columns of its section in docs/input-files.md";
  }
  EXPECT_EQ(order, reading_order());
}

TEST(InputFilesPage, MandatoryFilesAreTheReaders) {
  // No input file at all: the mandatory ones are reported with their path.
  const ReadRun run = read_world({});
  for (const std::string& name : reading_order()) {
    bool reported = false;
    for (const std::string& e : run.errors) reported = reported || contains(e, "(in/" + name + ")");
    const FileDoc* f = input_page().find(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->mandatory, reported)
        << name << ": mandatory in docs/input-files.md is " << (f->mandatory ? "yes" : "no");
  }
}

TEST(InputFilesPage, ControlFileExampleIsTheExampleWorlds) {
  EXPECT_EQ(input_page().kanri_example, lines_of(read_file(kExample / "KANRI.TXT")));
}

TEST(InputFilesPage, ExamplesAreReadWithoutAReport) {
  const ReadRun run = read_world(example_world_with_page_examples());
  EXPECT_EQ(run.rc, 0);
  EXPECT_EQ(run.nerr, 0);
  EXPECT_EQ(join(run.errors, "\n"), "");
}

// ---------------------------------------------------------- file by file

class InputFile : public testing::TestWithParam<std::string> {};

std::string file_test_name(const testing::TestParamInfo<std::string>& info) {
  std::string n = info.param;
  for (char& c : n) c = c == '.' ? '_' : c;
  return n;
}

INSTANTIATE_TEST_SUITE_P(Readers, InputFile, testing::ValuesIn(reading_order()), file_test_name);

TEST_P(InputFile, CaptionsAndExamplesAreTheExampleWorlds) {
  const FileDoc* f = input_page().find(GetParam());
  ASSERT_NE(f, nullptr) << GetParam() << " is not in the table of the files of docs/input-files.md";
  ASSERT_EQ(static_cast<int>(f->columns.size()), f->fields) << GetParam();
  std::vector<std::string> captions;
  for (size_t i = 0; i < f->columns.size(); ++i) {
    EXPECT_EQ(f->columns[i].pos, static_cast<int>(i) + 1) << GetParam() << ": column numbers";
    captions.push_back(f->columns[i].caption);
  }
  const auto refs = reference_heads(*f);
  ASSERT_FALSE(refs.empty()) << "no file to hold the captions of " << GetParam() << " against";
  for (const auto& [where, h] : refs) {
    EXPECT_EQ(captions, h.captions) << "the caption line of " << where;
    EXPECT_EQ(f->title, h.title) << "the version line of " << where;
  }
  const auto& [where, h] = refs.front();
  if (!starts_with(where, "examples/")) return;
  for (size_t k = 0; k < 2 && k < h.rows.size(); ++k) {
    std::vector<std::string> row;
    for (const ColumnDoc& c : f->columns) row.push_back(c.example[k]);
    EXPECT_EQ(row, h.rows[k]) << "example " << k + 1 << " against data row " << k + 1 << " of "
                              << where;
  }
}

// The line of the world's file that holds example k of the page.
int example_line(const World& w, const FileDoc& f, int k) {
  std::vector<std::string> row;
  for (const ColumnDoc& c : f.columns) row.push_back(c.example[k]);
  // Compared in UTF-8: Shift-JIS has two codes for some kanji (髙, 﨑).
  const std::string text = join(row, "\t");
  const std::vector<std::string>& lines = w.at(f.name);
  for (size_t i = 1; i < lines.size(); ++i) {
    if (utf8(lines[i]) == text) return static_cast<int>(i);
  }
  return -1;
}

// The world with field col (0 first) of the file's line set to value.
World with_field(World w, const std::string& file, int line, int col, const std::string& value) {
  std::vector<std::string> fields = split(w[file][line], '\t');
  fields.at(col) = sjis(value);
  w[file][line] = join(fields, "\t");
  return w;
}

// The parser reports of the run about the given line of the file.
std::vector<Report> reports_at(const ReadRun& run, const std::string& file, int line) {
  std::vector<Report> out;
  for (const Report& r : run.parser_reports()) {
    if (r.file == file && r.line == line) out.push_back(r);
  }
  return out;
}

bool has(const std::vector<Report>& rs, const std::string& code, const std::string& caption,
         const std::string& value) {
  for (const Report& r : rs) {
    if (r.code == code && r.caption == caption && r.value == value) return true;
  }
  return false;
}

TEST_P(InputFile, ColumnsAreReadAsDocumented) {
  const FileDoc* f = input_page().find(GetParam());
  ASSERT_NE(f, nullptr) << GetParam() << " is not in the table of the files of docs/input-files.md";
  ASSERT_EQ(static_cast<int>(f->columns.size()), f->fields) << GetParam();
  const World world = example_world_with_page_examples();
  const ReadRun clean = read_world(world);
  ASSERT_EQ(join(clean.errors, "\n"), "") << "the examples must read without a report";
  int lines[2];
  for (int k = 0; k < 2; ++k) {
    lines[k] = example_line(world, *f, k);
    ASSERT_GT(lines[k], 0) << GetParam() << ": example " << k + 1 << " is not in the world";
  }
  const std::string file = GetParam();
  for (int col = 0; col < f->fields; ++col) {
    const ColumnDoc& c = f->columns[col];
    const std::string at = file + " column " + std::to_string(col + 1) + " (" + c.caption + ")";
    const bool integer = c.type == "integer", real = c.type == "real", spare = c.type == kDash;
    const std::string bad = integer ? "zdatard 0020" : "zdatard 0050";
    const std::string empty = integer ? "zdatard 0010" : "zdatard 0040";
    // A text that is no number: which parser, if any, reads the column?
    bool parsed[2] = {false, false};
    for (int k = 0; k < 2; ++k) {
      const ReadRun run = read_world(with_field(world, file, lines[k], col, "?x"));
      const std::vector<Report> rs = reports_at(run, file, lines[k] + 1);
      if (spare) {
        EXPECT_EQ(join(run.errors, "\n"), "") << at << " is spare but read";
        continue;
      }
      parsed[k] = (integer || real) && has(rs, bad, c.caption, "?x");
      for (const Report& r : rs) {
        if (r.value != "?x") continue;
        EXPECT_TRUE((integer && r.code == "zdatard 0020") || (real && r.code == "zdatard 0050"))
            << at << " is documented as " << c.type << " but read by the parser of " << r.code;
        EXPECT_EQ(r.caption, c.caption) << at << ": the caption the reader reports";
      }
    }
    if (!integer && !real) continue;
    EXPECT_TRUE(parsed[0] || parsed[1])
        << at << " is documented as " << c.type << " but no example row reads it as one";
    // An empty field: reported exactly when the page says mandatory.
    const bool conditional = c.def != "mandatory" && contains(c.def, "mandatory");
    for (int k = 0; k < 2; ++k) {
      if (!parsed[k] || conditional) continue;
      const ReadRun run = read_world(with_field(world, file, lines[k], col, ""));
      EXPECT_EQ(has(reports_at(run, file, lines[k] + 1), empty, c.caption, ""),
                c.def == "mandatory")
          << at << ": default \"" << c.def << "\", example " << k + 1;
    }
    // Past the range: the range report shows the documented range.
    const int k = parsed[0] ? 0 : 1;
    if (integer) {
      const size_t dots = c.range.find("..");
      if (dots == std::string::npos) continue;
      const std::string low = c.range.substr(0, dots), high = c.range.substr(dots + 2);
      if (!is_number(low) || !(is_number(high) || high == "H")) continue;
      const int max = high == "H" ? clean.endtd : std::stoi(high);
      const std::string value = std::to_string(max + 1LL);
      const ReadRun run = read_world(with_field(world, file, lines[k], col, value));
      bool found = false;
      for (const Report& r : reports_at(run, file, lines[k] + 1)) {
        if (r.code != "zdatard 0030" || r.caption != c.caption || r.value != value) continue;
        found = true;
        EXPECT_EQ(r.range, low + ".." + std::to_string(max)) << at << ": range " << c.range;
      }
      EXPECT_TRUE(found) << at << ": " << value << " is past the range " << c.range
                         << " but not reported";
    } else {
      if (!starts_with(c.range, kAtLeast)) continue;
      const double min = std::stod(c.range.substr(std::string(kAtLeast).size()));
      const std::string value = min > 0 ? "0" : "-1";
      const ReadRun run = read_world(with_field(world, file, lines[k], col, value));
      char shown_min[32];
      std::snprintf(shown_min, sizeof shown_min, "%g", min);
      bool found = false;
      for (const Report& r : reports_at(run, file, lines[k] + 1)) {
        if (r.code != "zdatard 0060" || r.caption != c.caption || r.value != value) continue;
        found = true;
        EXPECT_EQ(r.range, shown_min) << at << ": range " << c.range;
      }
      EXPECT_TRUE(found) << at << ": " << value << " is below the range " << c.range
                         << " but not reported";
    }
  }
}

// ----------------------------------------------------------- control file

// The keys of the control file's reader: each ASCII key literal followed by
// its Japanese form in src/zd/zdatardkan.cpp.
std::set<std::pair<std::string, std::string>> reader_keys() {
  std::set<std::pair<std::string, std::string>> out;
  const std::vector<Literal> ls = literals_of(kSource / "src" / "zd" / "zdatardkan.cpp");
  for (size_t i = 0; i + 1 < ls.size(); ++i) {
    const std::string& a = ls[i].text;
    bool upper = !a.empty();
    for (char ch : a) upper = upper && ch >= 'A' && ch <= 'Z';
    if (upper && !ls[i + 1].text.empty() && static_cast<unsigned char>(ls[i + 1].text[0]) >= 0x80) {
      out.insert({a, ls[i + 1].text});
    }
  }
  return out;
}

struct KanriRun {
  int nerr = 0;
  int chks = 0;
  std::vector<std::string> errors;
};

// Reads a control file of the given lines after its version line; f sees the
// planning object afterwards.
template <class F>
KanriRun read_kanri(const std::vector<std::string>& lines, F f) {
  KanriRun out;
  TempDir dir;
  write_file("KANRI.TXT", sjis(text_of(lines)));
  {
    G g;
    zvrn_openlog(kLogName);
    g.msg2 = 1;
    const int before = zvrn_chkcount();
    EXPECT_EQ(zrdKANRI01(g, "KANRI.TXT"), 0);
    out.chks = zvrn_chkcount() - before;
    out.nerr = g.nerr;
    f(g);
  }
  zvrn_close_files();
  bunkatu_setdelim('\t');
  out.errors = lines_of(utf8(read_file(kErrName)));
  return out;
}

TEST(InputFilesPage, ControlFileKeysAreTheReaders) {
  const InputPage& page = input_page();
  std::set<std::pair<std::string, std::string>> listed;
  for (const KeyDoc& k : page.keys) listed.insert({k.key, k.key_ja});
  const std::set<std::pair<std::string, std::string>> read = reader_keys();
  EXPECT_GE(read.size(), 9u);
  EXPECT_EQ(listed, read) << "the keys of KANRI.TXT in docs/input-files.md against zdatardkan.cpp";
  const std::map<std::string, int32_t Sys::*> fields = {{"PASTDAYS", &Sys::pastdays},
                                                        {"FUTUREDAYS", &Sys::futuredays},
                                                        {"EATTYPE", &Sys::eattype},
                                                        {"YEAREND", &Sys::yearend},
                                                        {"SEASONS", &Sys::seasons}};
  for (const KeyDoc& k : page.keys) {
    for (const std::string& key : {k.key, k.key_ja}) {
      const KanriRun run = read_kanri({"!V01", key + "=" + k.example}, [](G&) {});
      EXPECT_EQ(run.chks, 0) << key << "=" << k.example << " is not taken";
      EXPECT_EQ(run.nerr, 0) << key << "=" << k.example << ": " << join(run.errors, "\n");
    }
    if (k.type != "integer") continue;
    const size_t dots = k.range.find("..");
    ASSERT_NE(dots, std::string::npos) << k.key << ": range " << k.range;
    const std::string low = k.range.substr(0, dots), high = k.range.substr(dots + 2);
    const std::string value = std::to_string(std::stoi(high) + 1);
    const KanriRun run = read_kanri({"!V01", k.key + "=" + value}, [](G&) {});
    EXPECT_NE(std::find(run.errors.begin(), run.errors.end(),
                        "zdatard 0030 (./KANRI.TXT:2) " + k.key + "(" + value + ") (" + low + ".." +
                            high + ")"),
              run.errors.end())
        << k.key << ": range " << k.range << "\n"
        << join(run.errors, "\n");
    const auto field = fields.find(k.key);
    if (field == fields.end() || !is_number(k.def)) continue;
    read_kanri({"!V01"}, [&](G& g) {
      EXPECT_EQ(g.sys.*(field->second), std::stoi(k.def)) << k.key << ": the default";
    });
  }
}

}  // namespace
