// Read-and-split floor of a planning world: the least work any run over these
// files must do.
//
// Reads every line of every input file of a world (the 22 files, in the order
// the run reads them) and splits each data row with the engine's own field
// splitter into the file's field count, doing nothing else with the fields.
// The elapsed time is the yardstick of the benchmark: run time / floor time
// does not depend on the machine.
//
//     floor [-r REPS] <world folder or input folder>
//
// The input folder is <world>/in when it exists, else the folder itself.
// Prints one line per repetition and a summary line with the minimum:
//     floor files(22) lines(N) fields(N) bytes(N) clock(S) min(S)
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ze/zbunkatu.h"

namespace {

// The input files in reading order, with the field count of their rows.
struct InputFile {
  const char* name;
  int nfields;
};
constexpr InputFile kInputFiles[] = {
    {"PTM.TXT", 16},      {"SOSIKIM.TXT", 8},   {"CALEND.TXT", 6},    {"CAPACITY.TXT", 8},
    {"SHOPM.TXT", 16},    {"FRSHOP.TXT", 23},   {"FROMTOM.TXT", 23},  {"BOM.TXT", 16},
    {"ONH.TXT", 10},      {"SAFETY.TXT", 10},   {"YUSOM.TXT", 13},    {"MATOME.TXT", 19},
    {"FTMATOME.TXT", 20}, {"GROUPM.TXT", 7},    {"GRPITEM.TXT", 7},   {"GRPSHOP.TXT", 6},
    {"GRPDTL.TXT", 8},    {"USEUPBOM.TXT", 10}, {"REVORDER.TXT", 14}, {"MPSPLAN.TXT", 14},
    {"OPENODER.TXT", 18}, {"FTORDER.TXT", 15},
};

constexpr size_t kReadBlock = 65536;
constexpr int kMaxFields = 32;

struct Counts {
  int files = 0;
  int64_t lines = 0;
  int64_t fields = 0;
  int64_t bytes = 0;
};

double now_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

bool is_folder(const std::string& path) {
  std::string probe = path + "/.";
  std::FILE* f = std::fopen(probe.c_str(), "rb");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

// Splits one data row; "!" lines (version, captions, comments) are only read.
void split_row(std::string& line, int nfields, Counts& c) {
  ++c.lines;
  if (line[0] == '!') return;
  char* fields[kMaxFields];
  int codeerr = 0;
  c.fields += bunkatu(line.data(), fields, nfields, &codeerr);
}

// Reads path block by block, taking each line (its LF included) into one
// buffer, as the reading frame does.
void read_file(const std::string& path, int nfields, std::vector<char>& block, Counts& c) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return;
  ++c.files;
  std::string line;
  size_t n = 0;
  while ((n = std::fread(block.data(), 1, block.size(), f)) > 0) {
    c.bytes += static_cast<int64_t>(n);
    const char* p = block.data();
    const char* end = p + n;
    while (p < end) {
      const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
      const char* stop = nl != nullptr ? static_cast<const char*>(nl) + 1 : end;
      line.append(p, static_cast<size_t>(stop - p));
      p = stop;
      if (nl != nullptr) {
        split_row(line, nfields, c);
        line.clear();
      }
    }
  }
  if (!line.empty()) split_row(line, nfields, c);
  std::fclose(f);
}

Counts read_world(const std::string& folder) {
  Counts c;
  std::vector<char> block(kReadBlock);
  for (const InputFile& in : kInputFiles) read_file(folder + "/" + in.name, in.nfields, block, c);
  return c;
}

int usage() {
  std::fprintf(stderr, "usage: floor [-r REPS] <world folder or input folder>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int reps = 1;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-r") == 0 && i + 1 < argc) {
      reps = std::atoi(argv[++i]);
    } else if (folder.empty() && argv[i][0] != '-') {
      folder = argv[i];
    } else {
      return usage();
    }
  }
  if (folder.empty() || reps < 1) return usage();
  if (is_folder(folder + "/in")) folder += "/in";

  double best = 0;
  Counts c;
  for (int r = 0; r < reps; ++r) {
    const double start = now_seconds();
    c = read_world(folder);
    const double secs = now_seconds() - start;
    if (r == 0 || secs < best) best = secs;
    std::printf("floor files(%d) lines(%lld) fields(%lld) bytes(%lld) clock(%.4f) min(%.4f)\n",
                c.files, static_cast<long long>(c.lines), static_cast<long long>(c.fields),
                static_cast<long long>(c.bytes), secs, best);
  }
  if (c.files == 0) {
    std::fprintf(stderr, "floor: no input file in %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
