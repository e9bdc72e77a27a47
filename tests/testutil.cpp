#include "testutil.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ze/zcalend.h"
#include "ze/zmrpvrn.h"

TempDir::TempDir() {
  old_ = std::filesystem::current_path();
  std::string tmpl = (std::filesystem::temp_directory_path() / "zmrp-test-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  dir_ = made != nullptr ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
  std::filesystem::current_path(dir_);
  zvrn_reset_for_test();
}

TempDir::~TempDir() {
  std::filesystem::current_path(old_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
  zvrn_reset_for_test();
}

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::filesystem::path& p, const std::string& text) {
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << text;
}

int make_horizon(G& g, int year, int month, int day, int pastdays, int futuredays) {
  g.sys.pastdays = pastdays;
  g.sys.futuredays = futuredays;
  g.year0 = year - pastdays / 365 - 1;
  g.sys.base_y = year - g.year0;
  g.sys.base_m = month;
  g.sys.base_d = day;
  g.endtd = pastdays + futuredays - 1;
  return zmd_calinit(g);
}

ZRunPolicy plain_policy() { return ZRunPolicy{}; }

ZRunPolicy fast_policy() {
  bool bad = false;
  return zpolicy_decide(8, nullptr, false, &bad);
}
