// The planner's report: written when ZMRP_REPORT names a file.
#include "zr/zreport.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "ze/zclock.h"
#include "ze/zmrpvrn.h"
#include "zr/zrdata.h"
#include "zr/zrpage.h"

ZrLimits& zrLimits() {
  static ZrLimits limits;
  return limits;
}

std::string zrPage(G& g, const ZrPhaseTime* phases, int nphases) {
  std::string page;
  zrHtmlHead(&page);
  zrData(g, phases, nphases, zrLimits(), &page);
  zrHtmlTail(&page);
  return page;
}

namespace {

// The file at path holds page; false when it could not be written whole.
bool write_page(const char* path, const std::string& page) {
  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(page.data(), 1, page.size(), f) == page.size();
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

}  // namespace

bool zrReport(G& g, const ZrPhaseTime* phases, int nphases) {
  const char* path = std::getenv("ZMRP_REPORT");
  if (path == nullptr || *path == '\0') return false;
  // The log only: the error file and the run's result stay as they are.
  try {
    const int64_t start = zclock_ms();
    const std::string page = zrPage(g, phases, nphases);
    if (!write_page(path, page)) {
      zlog("*** zreport 0010 (%s)\n", path);
      zlog("*** 計画レポート(%s)を書き込めません\n", path);
    } else {
      zlog("計画レポート(%s) %zu bytes clock(%.3f)\n", path, page.size(),
           static_cast<double>(zclock_ms() - start) / 1000.0);
    }
  } catch (const std::exception&) {  // no memory for the page
    zlog("*** zreport 0020 (%s)\n", path);
    zlog("*** 計画レポート(%s)を作るメモリがありません\n", path);
  }
  return true;
}
