// Fuzz target of the data input: arbitrary bytes go to the field splitter and
// the control-line splitter, and, as one input file chosen by the first byte,
// through a complete reading phase over an input folder.
//
// The rest of the first byte (its value divided by the number of files) tells,
// by its lowest bit, to read every file ahead on the row feed's threads, in
// blocks far smaller than a line may be.
//
// The folder starts as the example world's valid masters (so that rows of the
// later files find their items and shops); the chosen file is replaced by the
// rest of the input, KANRI.TXT included. Each run uses a fresh planning object
// and fresh diagnostics in one temporary working folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "zd/zdatard.h"
#include "zd/zdrowfeed.h"
#include "ze/lbuf.h"
#include "ze/zbunkatu.h"
#include "ze/zmrpvrn.h"

namespace fs = std::filesystem;

namespace {

// The control file and the input files, in reading order; the first byte of
// an input picks one.
const char* const kFiles[] = {
    "KANRI.TXT",    "PTM.TXT",      "SOSIKIM.TXT", "CALEND.TXT",   "CAPACITY.TXT", "SHOPM.TXT",
    "FRSHOP.TXT",   "FROMTOM.TXT",  "BOM.TXT",     "ONH.TXT",      "SAFETY.TXT",   "YUSOM.TXT",
    "MATOME.TXT",   "FTMATOME.TXT", "GROUPM.TXT",  "GRPITEM.TXT",  "GRPSHOP.TXT",  "GRPDTL.TXT",
    "USEUPBOM.TXT", "REVORDER.TXT", "MPSPLAN.TXT", "OPENODER.TXT", "FTORDER.TXT",
};
constexpr size_t kNumFiles = sizeof kFiles / sizeof kFiles[0];

constexpr const char* kKanri = "!V01\nINDIR=in\nBASEDAY=20250106\nPASTDAYS=30\nFUTUREDAYS=120\n";

std::map<std::string, std::string> world;  // input file name -> bytes
fs::path workdir;                          // the temporary working folder of the runs
fs::path homedir;                          // the folder the fuzzer was started in

void remove_workdir() {
  std::error_code ec;
  fs::remove_all(workdir, ec);
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void spit(const fs::path& p, const char* data, size_t size) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
}

void split_text(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string copy = text;
  char* fields[40];
  int codeerr = 0;
  bunkatu(text.data(), fields, 40, &codeerr);
  G g;
  char* key = nullptr;
  char* value = nullptr;
  zdKeyValue(g, copy.data(), &key, &value);
}

void read_folder(const uint8_t* data, size_t size) {
  const size_t pick = data[0] % kNumFiles;
  fs::remove_all("in");
  fs::create_directory("in");
  spit("KANRI.TXT", kKanri, std::char_traits<char>::length(kKanri));
  for (const auto& [name, bytes] : world) spit(fs::path("in") / name, bytes.data(), bytes.size());
  const fs::path target = pick == 0 ? fs::path("KANRI.TXT") : fs::path("in") / kFiles[pick];
  spit(target, reinterpret_cast<const char*>(data + 1), size - 1);
  const ZdFeedSizes defaults = zdFeedSizes();
  if ((data[0] / kNumFiles) % 2 == 1) zdFeedSizes() = ZdFeedSizes{0, 512, 8};
  {
    G g;
    g.tol = 0.001;
    g.msg2 = 1;
    zdatard(g);
  }
  zdFeedSizes() = defaults;
  lbuf_free_all();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  for (const auto& e : fs::directory_iterator(ZMRP_FUZZ_WORLD)) {
    if (e.is_regular_file()) world[e.path().filename().string()] = slurp(e.path());
  }
  std::string tmpl = (fs::temp_directory_path() / "zmrp-fuzz-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) std::abort();
  workdir = tmpl;
  homedir = fs::current_path();
  std::atexit(remove_workdir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The engine reads and writes relative to the working folder; the fuzzer's
  // own paths (corpus, crash files) stay relative to where it was started.
  fs::current_path(workdir);
  zvrn_reset_for_test();
  zvrn_openlog(kLogName);
  split_text(data, size);
  read_folder(data, size);
  fs::current_path(homedir);
  return 0;
}
