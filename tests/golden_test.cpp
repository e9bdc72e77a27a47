// End-to-end cases. Each folder tests/golden/<case>/ is a small planning world:
//   README.md        what the case shows (not copied)
//   args             optional: command-line arguments, one per line
//   expected/        the expected results (not copied):
//     rc                 the exit status of the run, as text ("0", "255", ...)
//     <path>             any other file: the file of that path in the working
//                        folder must match byte for byte (ZMRPERR.TXT,
//                        out/PLANODER.TXT, ...)
//     ZMRPDBG.TXT        the log, compared without the lines that change from
//                        run to run (timing lines, banner, memory report)
//     log-contains.txt   lines that must appear in that filtered log, in order
//     phases.txt         the phase names of the timing lines on the console, in order
//     console-contains.txt  lines that must appear on the console, in order
//   everything else  copied into a fresh working folder, where the program runs.
// The example worlds in examples/ are run the same way when they hold an
// expected/ folder. Every case runs a second time on the plain path
// (ZMRP_THREADS=1), which must write the same files, error file, log and
// console lines, clocks and memory reports aside.
//
// ZMRP_GOLDEN_UPDATE=1 rewrites the existing expected files from the run; the
// change is then reviewed in the diff.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void spit(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size() - 1;
    out.push_back(text.substr(start, nl + 1 - start));
    start = nl + 1;
  }
  return out;
}

std::string hex(const std::string& s) {
  std::string out;
  char b[4];
  for (unsigned char c : s) {
    std::snprintf(b, sizeof b, "%02x ", c);
    out += b;
  }
  return out;
}

// The first differing line, shown as text and in hex (CR LF and Shift-JIS stay visible).
std::string first_difference(const std::string& want, const std::string& got) {
  std::vector<std::string> w = lines_of(want), g = lines_of(got);
  size_t n = std::max(w.size(), g.size());
  for (size_t i = 0; i < n; ++i) {
    std::string a = i < w.size() ? w[i] : "<end of file>";
    std::string b = i < g.size() ? g[i] : "<end of file>";
    if (a != b) {
      std::ostringstream o;
      o << "line " << i + 1 << "\n  want: " << a << "\n  got:  " << b << "\n  want hex: " << hex(a)
        << "\n  got hex:  " << hex(b);
      return o.str();
    }
  }
  return "files differ";
}

bool volatile_log_line(const std::string& l) {
  static const char* kMarks[] = {"() end with rc(",
                                 "command:", "build  : ", "run    : ", "total memory reserved("};
  for (const char* m : kMarks) {
    if (l.find(m) != std::string::npos) return true;
  }
  // Memory report lines: "g.xxx ... KB" / "s.xxx ... KB".
  if ((l.rfind("g.", 0) == 0 || l.rfind("s.", 0) == 0) && l.find(" KB") != std::string::npos) {
    return true;
  }
  return false;
}

std::string filtered_log(const std::string& log) {
  std::string out;
  for (const std::string& l : lines_of(log)) {
    if (!volatile_log_line(l)) out += l;
  }
  return out;
}

std::string trim_eol(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

std::string shell_quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  out.push_back('\'');
  return out;
}

// Console lines without their clocks.
std::string filtered_console(const std::string& out) {
  std::string kept;
  for (const std::string& l : lines_of(out)) {
    const size_t at = l.find(" clock(");
    if (at == std::string::npos) {
      kept += l;
    } else {
      kept.append(l, 0, at);
      kept += '\n';
    }
  }
  return kept;
}

// Every file below dir, by its path relative to dir, as a comparison sees it.
std::map<std::string, std::string> files_below(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    const std::string name = fs::relative(e.path(), dir).string();
    std::string text = slurp(e.path());
    if (name == "ZMRPDBG.TXT") text = filtered_log(text);
    if (name == "stdout.txt") text = filtered_console(text);
    files[name] = text;
  }
  return files;
}

struct Case {
  std::string name;
  fs::path dir;
};

// A fresh working folder holding the case's world.
fs::path copy_world(const Case& c) {
  std::string tmpl = (fs::temp_directory_path() / "zmrp-golden-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) return fs::path();
  const fs::path work = tmpl;
  for (const auto& e : fs::directory_iterator(c.dir)) {
    std::string n = e.path().filename().string();
    if (n == "expected" || n == "README.md" || n == "args") continue;
    fs::copy(e.path(), work / n, fs::copy_options::recursive);
  }
  return work;
}

// Runs the program in work with the case's arguments (env: assignments put
// before it); returns std::system's status.
int run_case(const Case& c, const fs::path& work, const std::string& env) {
  std::string cmd = "cd " + shell_quote(work.string()) + " && " + env + shell_quote(ZMRP_BINARY);
  if (fs::exists(c.dir / "args")) {
    for (const std::string& a : lines_of(slurp(c.dir / "args"))) {
      std::string arg = trim_eol(a);
      if (!arg.empty()) cmd.append(" ").append(shell_quote(arg));
    }
  }
  cmd += " >stdout.txt 2>stderr.txt";
  return std::system(cmd.c_str());
}

std::vector<Case> find_cases() {
  std::vector<Case> cases;
  for (const char* root : {ZMRP_GOLDEN_DIR, ZMRP_EXAMPLES_DIR}) {
    if (!fs::is_directory(root)) continue;
    std::string prefix = std::string(root) == ZMRP_EXAMPLES_DIR ? "example_" : "";
    for (const auto& e : fs::directory_iterator(root)) {
      if (e.is_directory() && fs::is_directory(e.path() / "expected")) {
        cases.push_back({prefix + e.path().filename().string(), e.path()});
      }
    }
  }
  std::sort(cases.begin(), cases.end(),
            [](const Case& a, const Case& b) { return a.name < b.name; });
  if (cases.empty()) cases.push_back({"none", fs::path()});
  return cases;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Golden : public testing::TestWithParam<Case> {};

TEST_P(Golden, MatchesExpected) {
  const Case& c = GetParam();
  if (c.dir.empty()) GTEST_SKIP() << "no golden cases";
  const bool update = std::getenv("ZMRP_GOLDEN_UPDATE") != nullptr;
  const fs::path work = copy_world(c);
  ASSERT_FALSE(work.empty());
  int status = run_case(c, work, "");
  ASSERT_NE(status, -1);
  ASSERT_TRUE(WIFEXITED(status)) << "the program did not exit normally";
  const std::string rc = std::to_string(WEXITSTATUS(status));

  const fs::path expected = c.dir / "expected";
  for (const auto& e : fs::recursive_directory_iterator(expected)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), expected);
    const std::string name = rel.string();
    std::string got;
    if (name == "rc") {
      got = rc + "\n";
    } else if (name == "log-contains.txt") {
      std::string log = filtered_log(slurp(work / "ZMRPDBG.TXT"));
      size_t pos = 0;
      for (const std::string& want : lines_of(slurp(e.path()))) {
        std::string w = trim_eol(want);
        if (w.empty()) continue;
        size_t at = log.find(w, pos);
        EXPECT_NE(at, std::string::npos) << c.name << ": log lacks (in order): " << w;
        if (at != std::string::npos) pos = at + w.size();
      }
      continue;
    } else if (name == "console-contains.txt") {
      const std::string console = filtered_console(slurp(work / "stdout.txt"));
      size_t pos = 0;
      for (const std::string& want : lines_of(slurp(e.path()))) {
        const std::string w = trim_eol(want);
        if (w.empty()) continue;
        const size_t at = console.find(w, pos);
        EXPECT_NE(at, std::string::npos) << c.name << ": the console lacks (in order): " << w;
        if (at != std::string::npos) pos = at + w.size();
      }
      continue;
    } else if (name == "phases.txt") {
      for (const std::string& l : lines_of(slurp(work / "stdout.txt"))) {
        size_t at = l.find("() end with rc(");
        if (at != std::string::npos) got += l.substr(0, l.find_first_of(" (")) + "\n";
      }
    } else if (name == "ZMRPDBG.TXT") {
      got = filtered_log(slurp(work / rel));
    } else {
      EXPECT_TRUE(fs::exists(work / rel)) << c.name << ": the run wrote no " << name;
      got = slurp(work / rel);
    }
    const std::string want = slurp(e.path());
    if (update && got != want) {
      spit(e.path(), got);
      continue;
    }
    EXPECT_EQ(want == got, true) << c.name << ": " << name << " differs at "
                                 << first_difference(want, got);
  }

  // The plain path: the same files, byte for byte.
  const fs::path plain = copy_world(c);
  ASSERT_FALSE(plain.empty());
  const int plain_status = run_case(c, plain, "ZMRP_THREADS=1 ");
  EXPECT_EQ(plain_status, status) << c.name << ": the plain path ends otherwise";
  const auto fast_files = files_below(work);
  const auto plain_files = files_below(plain);
  for (const auto& [name, text] : fast_files) {
    const auto it = plain_files.find(name);
    if (it == plain_files.end()) {
      ADD_FAILURE() << c.name << ": the plain path wrote no " << name;
    } else if (it->second != text) {
      ADD_FAILURE() << c.name << ": " << name << " of the plain path differs at "
                    << first_difference(text, it->second);
    }
  }
  EXPECT_EQ(plain_files.size(), fast_files.size())
      << c.name << ": the plain path wrote other files";
  std::error_code ec;
  if (!HasFailure()) {
    fs::remove_all(work, ec);
    fs::remove_all(plain, ec);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::ValuesIn(find_cases()),
                         [](const testing::TestParamInfo<Case>& i) {
                           std::string n = i.param.name;
                           for (char& ch : n) {
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return n;
                         });

}  // namespace
