// Whole-run fuzzing: mutates the input files of a small planning world (lot
// rules, orders, stock, bills of material, supply data) and runs the real
// program on each mutant in a folder of its own, under a time limit. A run
// fails the fuzzing when it dies of a signal, outlives its time limit, ends
// with an exit status the program never gives, writes a log beyond a size
// limit, or reports a sanitizer finding on its standard error. Each failing
// case is kept (its folder copied under <work>/failed/) and named at the end.
//
//   run_fuzz ZMRP WORLD WORK SECONDS [SEED]
//
// WORLD is a folder with KANRI.TXT and its input folder; the mutants are
// written into WORK/case. The exit status is 0 when no run failed.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRunSeconds = 30;                   // one run's time limit
constexpr std::uintmax_t kLogLimit = 256u << 20;  // bytes of log one run may write
constexpr const char* kMutated[] = {"MATOME.TXT",   "FTMATOME.TXT", "REVORDER.TXT", "MPSPLAN.TXT",
                                    "OPENODER.TXT", "FTORDER.TXT",  "ONH.TXT",      "BOM.TXT",
                                    "FRSHOP.TXT",   "FROMTOM.TXT",  "SAFETY.TXT",   "PTM.TXT",
                                    "SHOPM.TXT",    "CAPACITY.TXT", "CALEND.TXT"};

// Field values that have found faults in engines of this kind: limits of
// every number type, dates that are almost dates, texts at and beyond the
// lengths of the codes, bytes that are not Shift-JIS.
const std::vector<std::string>& interesting() {
  static const std::vector<std::string> v = {"",
                                             "0",
                                             "-1",
                                             "1",
                                             "2",
                                             "7",
                                             "100",
                                             "0.000001",
                                             "0.0001",
                                             "-0.0001",
                                             "1e30",
                                             "1e36",
                                             "1e308",
                                             "-1e308",
                                             "nan",
                                             "inf",
                                             "2147483647",
                                             "2147483648",
                                             "-2147483648",
                                             "99999999999999999999999999999999999999999",
                                             "1234567890123456789",
                                             "00000000",
                                             "19000101",
                                             "20250101",
                                             "20250106",
                                             "20250132",
                                             "2025012",
                                             "202501271",
                                             "99991231",
                                             "2025-01-06",
                                             " 20250110 ",
                                             "A",
                                             std::string(64, 'Z'),
                                             std::string(300, 'Y'),
                                             std::string("\x82\xa0\x82\xa2"),
                                             std::string("\x81"),
                                             std::string("\xff\xfe"),
                                             "\r",
                                             "9",
                                             "366",
                                             "367",
                                             "120",
                                             "121",
                                             "-120"};
  return v;
}

struct Lines {
  std::vector<std::string> rows;  // without line ends
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Lines split_lines(const std::string& text) {
  Lines out;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      out.rows.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.rows.push_back(cur);
  return out;
}

std::vector<std::string> split_fields(const std::string& row) {
  std::vector<std::string> f(1);
  for (char c : row) {
    if (c == '\t') {
      f.emplace_back();
    } else {
      f.back() += c;
    }
  }
  return f;
}

std::string join_fields(const std::vector<std::string>& f) {
  std::string s;
  for (size_t i = 0; i < f.size(); ++i) {
    if (i > 0) s += '\t';
    s += f[i];
  }
  return s;
}

class Mutator {
 public:
  explicit Mutator(uint64_t seed) : rng_(seed) {}

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // One mutation of a file's data rows (lines not starting with "!").
  void mutate(Lines& file) {
    std::vector<size_t> data;
    for (size_t i = 0; i < file.rows.size(); ++i) {
      if (file.rows[i].empty() || file.rows[i][0] != '!') data.push_back(i);
    }
    const int kind = pick(8);
    if (data.empty() || kind == 7) {
      // A copy of the caption's shape with interesting values.
      if (file.rows.size() < 2) return;
      std::vector<std::string> f = split_fields(file.rows.back());
      for (std::string& x : f) x = value();
      file.rows.push_back(join_fields(f));
      return;
    }
    const size_t r = data[static_cast<size_t>(pick(static_cast<int>(data.size())))];
    std::vector<std::string> f = split_fields(file.rows[r]);
    switch (kind) {
      case 0:
      case 1:
      case 2:  // a field replaced
        f[static_cast<size_t>(pick(static_cast<int>(f.size())))] = value();
        file.rows[r] = join_fields(f);
        break;
      case 3:  // a row repeated
        file.rows.insert(file.rows.begin() + static_cast<long>(r), file.rows[r]);
        break;
      case 4:  // a row removed
        file.rows.erase(file.rows.begin() + static_cast<long>(r));
        break;
      case 5:  // a field added or taken away
        if (pick(2) == 0) {
          f.push_back(value());
        } else if (f.size() > 1) {
          f.pop_back();
        }
        file.rows[r] = join_fields(f);
        break;
      case 6: {  // a field copied from another row
        const size_t o = data[static_cast<size_t>(pick(static_cast<int>(data.size())))];
        std::vector<std::string> g = split_fields(file.rows[o]);
        const size_t k = static_cast<size_t>(pick(static_cast<int>(std::min(f.size(), g.size()))));
        f[k] = g[k];
        file.rows[r] = join_fields(f);
        break;
      }
    }
  }

 private:
  std::string value() {
    const auto& v = interesting();
    if (pick(4) == 0) return std::to_string(std::uniform_int_distribution<int>(-5, 100000)(rng_));
    return v[static_cast<size_t>(pick(static_cast<int>(v.size())))];
  }
  std::mt19937_64 rng_;
};

// Runs the program in dir with its output to files there; returns the wait
// status, or -1 when it outlived the limit (it is killed).
int run_program(const std::string& zmrp, const fs::path& dir, int seconds) {
  const pid_t pid = fork();
  if (pid < 0) return -2;
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) _exit(121);
    dup2(out, 1);
    dup2(err, 2);
    setpgid(0, 0);
    execl(zmrp.c_str(), zmrp.c_str(), static_cast<char*>(nullptr));
    _exit(122);
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  for (;;) {
    const pid_t w = waitpid(pid, &status, WNOHANG);
    if (w == pid) return status;
    if (std::chrono::steady_clock::now() > end) {
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    usleep(2000);
  }
}

// Why the run in dir failed, or "" when it did not.
std::string failure(int status, const fs::path& dir) {
  if (status == -1) return "outlived its time limit";
  if (status == -2) return "could not be started";
  if (WIFSIGNALED(status)) return "died of signal " + std::to_string(WTERMSIG(status));
  const int rc = WEXITSTATUS(status);
  const std::string err = slurp(dir / "stderr.txt");
  if (err.find("AddressSanitizer") != std::string::npos ||
      err.find("runtime error:") != std::string::npos ||
      err.find("LeakSanitizer") != std::string::npos) {
    return "sanitizer finding: " + err.substr(0, 400);
  }
  // The program ends with 0, 1 (self-check findings), or 256 + a negative
  // phase result.
  if (rc != 0 && rc != 1 && rc < 240) return "exit status " + std::to_string(rc);
  std::error_code ec;
  const auto log = fs::file_size(dir / "ZMRPDBG.TXT", ec);
  if (!ec && log > kLogLimit) return "log of " + std::to_string(log) + " bytes";
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: run_fuzz ZMRP WORLD WORK SECONDS [SEED]\n");
    return 2;
  }
  const std::string zmrp = fs::absolute(argv[1]).string();
  const fs::path world = argv[2];
  const fs::path work = argv[3];
  const int seconds = std::atoi(argv[4]);
  const uint64_t seed = argc > 5 ? std::strtoull(argv[5], nullptr, 10) : 20250106;
  std::error_code ec;
  fs::remove_all(work, ec);
  fs::create_directories(work / "failed");

  // The world's input files, kept in memory; the mutants start from them.
  const std::string kanri = slurp(world / "KANRI.TXT");
  std::map<std::string, Lines> inputs;
  for (const auto& e : fs::directory_iterator(world / "in")) {
    inputs[e.path().filename().string()] = split_lines(slurp(e.path()));
  }
  Mutator m(seed);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int runs = 0, failed = 0;
  while (std::chrono::steady_clock::now() < end) {
    std::map<std::string, Lines> files = inputs;
    const int mutations = 1 + m.pick(4);
    for (int k = 0; k < mutations; ++k) {
      const char* name = kMutated[m.pick(static_cast<int>(std::size(kMutated)))];
      auto it = files.find(name);
      if (it != files.end()) m.mutate(it->second);
    }
    const fs::path dir = work / "case";
    fs::remove_all(dir, ec);
    fs::create_directories(dir / "in");
    fs::create_directories(dir / "out");
    std::ofstream(dir / "KANRI.TXT", std::ios::binary) << kanri;
    for (const auto& [name, f] : files) {
      std::ofstream out(dir / "in" / name, std::ios::binary);
      for (const std::string& r : f.rows) out << r << '\n';
    }
    ++runs;
    const std::string why = failure(run_program(zmrp, dir, kRunSeconds), dir);
    if (!why.empty()) {
      ++failed;
      const fs::path keep = work / "failed" / std::to_string(failed);
      fs::copy(dir, keep, fs::copy_options::recursive, ec);
      std::printf("run %d failed: %s (kept in %s)\n", runs, why.c_str(), keep.c_str());
      std::fflush(stdout);
    }
  }
  std::printf("%d runs, %d failed (seed %llu)\n", runs, failed,
              static_cast<unsigned long long>(seed));
  return failed == 0 ? 0 : 1;
}
