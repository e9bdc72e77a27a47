// The example world examples/factory is consistent: read, sorted and marked as
// a run does it, its table checks find nothing and every table a file filled
// dumps without a CHK line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testutil.h"
#include "zd/zdatard.h"
#include "zd/zdchktbl.h"
#include "ze/zbunkatu.h"
#include "ze/zcalend.h"
#include "ze/zdumprec.h"
#include "ze/zf1sub.h"
#include "ze/zmrpvrn.h"
#include "ze/zsortlink.h"

namespace fs = std::filesystem;

// Takes a copy of the example world through reading, sorting and marking, then holds the logged
// dumps against the counts in g. The steps work on one G in a run's order, so a failed step ends
// the test before the next one uses its tables. The log is read once, after the last step, and
// searched as text.
TEST(ExampleWorld, TableChecksFindNothingAndEveryFilledTableDumps) {
  const fs::path world = fs::path(__FILE__).parent_path() / "../../examples/factory";
  ASSERT_TRUE(fs::exists(world / "KANRI.TXT")) << world;
  TempDir t;
  fs::copy(world / "KANRI.TXT", "KANRI.TXT");
  fs::copy(world / "in", "in", fs::copy_options::recursive);
  fs::create_directories("out");
  zvrn_openlog(kLogName);
  G g;
  g.tol = 0.001;
  g.msg2 = 1;
  ASSERT_EQ(zdatard(g), 0);
  ASSERT_GE(zmd_kimatu(g), 0);
  ASSERT_GE(zSortTables(g), 0);
  ASSERT_GE(zfMarkUnreached(g), 0);
  // Taken after the preparing steps, so the comparison below counts just what zdchktbl and
  // zdump_tables add; the search of the log covers the earlier steps too.
  const int before = zvrn_chkcount();
  EXPECT_EQ(zdchktbl(g), 0);
  EXPECT_EQ(zdump_tables(g), 0);
  EXPECT_EQ(zvrn_chkcount(), before);
  EXPECT_EQ(read_file(kErrName), "");
  const std::string log = read_file(kLogName);
  EXPECT_EQ(log.find("CHK"), std::string::npos);
  // Every dump of a table that some file filled, with its record count.
  struct Dump {
    const char* name;
    int n;
    // A table can be used and still have n 0; it then needs a dump line with 0 records.
    bool used;
  };
  const Dump dumps[] = {
      {"sys_td", 1, true},
      {"cal_td", g.cal.n, g.cal.used},
      {"clm_td", g.clm.n, g.clm.used},
      {"org_td", g.org.n, g.org.used},
      {"itm_td", g.itm.n, g.itm.used},
      {"bom_td", g.bom.n, g.bom.used},
      {"shm_td", g.shm.n, g.shm.used},
      {"fsh_td", g.fsh.n, g.fsh.used},
      {"fsh2_td", g.fsh2.n, g.fsh2.used},
      {"tsh_td", g.tsh.n, g.tsh.used},
      {"dlm_td", g.dlm.n, g.dlm.used},
      {"dlm2_td", g.dlm2.n, g.dlm2.used},
      {"dlm3_td", g.dlm3.n, g.dlm3.used},
      {"fls_td", g.fls.n, g.fls.used},
      {"fls2_td", g.fls2.n, g.fls2.used},
      {"dls_td", g.dls.n, g.dls.used},
      {"dls2_td", g.dls2.n, g.dls2.used},
      {"odm_td", g.odm.n, g.odm.used},
      {"rod_td", g.rod.n, g.rod.used},
      {"pln_td", g.pln.n, g.pln.used},
      {"fto_td", g.fto.n, g.fto.used},
      {"opo_td", g.opo.n, g.opo.used},
      {"onh_td", g.onh.n, g.onh.used},
      {"saf_td", g.saf.n, g.saf.used},
      {"cpm_td", g.cpm.n, g.cpm.used},
      {"cap_td", g.cap.n, g.cap.used},
      {"tpm_td", g.tpm.n, g.tpm.used},
      {"tpm2_td", g.tpm2.n, g.tpm2.used},
      {"grm_td", g.grm.n, g.grm.used},
      {"igm_td", g.igm.n, g.igm.used},
      {"sgm_td", g.sgm.n, g.sgm.used},
      {"isg_td", g.isg.n, g.isg.used},
      {"ubm_td", g.ubm.n, g.ubm.used},
  };
  int filled = 0;
  for (const Dump& d : dumps) {
    SCOPED_TRACE(d.name);
    const std::string header = std::string(d.name) + "\t";
    const size_t at = log.find("\n" + header);
    if (!d.used) {
      EXPECT_EQ(at, std::string::npos);
      continue;
    }
    // sys_td is counted too, so at least 30 of the 33 entries leaves room for three unused tables.
    ++filled;
    // A table of 12 records must give a line of its name, a tab and 12; the line end keeps 12 from
    // matching 120.
    EXPECT_NE(log.find("\n" + header + std::to_string(d.n) + "\r\n"), std::string::npos) << log;
  }
  // The example fills all but a few of the input tables.
  EXPECT_GE(filled, 30);
  // The delimiter is kept outside g and the control file can set it, so it is put back for later
  // tests in this process.
  bunkatu_setdelim('\t');
}
