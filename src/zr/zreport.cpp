// The planner's report: written when ZMRP_REPORT names a file.
#include "zr/zreport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <system_error>

#include "zd/zdatard.h"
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
// Only a regular file is written: a FIFO or a device at the path is refused
// at once (opening without waiting for a reader), never waited on.
bool write_page(const char* path, const std::string& page) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ftruncate(fd, 0) != 0) {
    close(fd);
    return false;
  }
  std::FILE* f = fdopen(fd, "wb");
  if (f == nullptr) {
    close(fd);
    return false;
  }
  bool ok = std::fwrite(page.data(), 1, page.size(), f) == page.size();
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

// Whether path names a file the run read or wrote: its result files, its
// error file and log, the control file of the working folder or an input
// file. A report there would overwrite the plan or the planner's data.
bool names_a_run_file(const G& g, const char* path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::exists(path, ec)) return false;
  auto same = [&](const std::string& f) {
    std::error_code e;
    return fs::equivalent(path, f, e) && !e;
  };
  for (const char* name : {"PLANODER.TXT", "PLANFTOD.TXT", "PEGGING.TXT"}) {
    if (same(zdPath(g.sys.outdir, name))) return true;
  }
  if (same(kErrName) || same(kLogName) || same("KANRI.TXT")) return true;
  for (int i = 0; zdInputFile(i) != nullptr; ++i) {
    if (same(zdPath(g.sys.indir, zdInputFile(i)))) return true;
  }
  return false;
}

}  // namespace

bool zrReport(G& g, const ZrPhaseTime* phases, int nphases) {
  const char* path = std::getenv("ZMRP_REPORT");
  if (path == nullptr || *path == '\0') return false;
  // The log only: the error file and the run's result stay as they are.
  if (names_a_run_file(g, path)) {
    zlog("*** zreport 0030 (%s)\n", path);
    zlog("*** 計画レポート(%s)は実行の入力・出力ファイルです。書き込みません\n", path);
    return true;
  }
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
