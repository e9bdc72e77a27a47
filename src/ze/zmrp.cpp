// The planning data object: construction, memory report and release.
#include "ze/zmrp.h"

#include <cstdlib>

#include "ze/zmrpvrn.h"

// Sets up, measures and tears down the planning tables and the pegging work object. Construction
// clears the index queue, which moves its generation from 0 to 1 before the first add. The memory
// report walks hash indexes and tables, logs a line for each and sums the kilobytes. Release frees
// the arrays and hashes explicitly, and the destructor of the planning object runs the same
// release.
G::G() { zidxq_clear(idxq); }

G::~G() { zmrp_release(*this); }

S::~S() {
  wpeg.release();
  wpegnode.release();
  wmachi.release();
  peg.release();
  chash3g_destroy(h_wpeg);
}

S& zmrp_s() {
  // Built on the first call and destroyed at program exit, so every caller shares one object and
  // its contents last between calls.
  static S s;
  return s;
}

namespace {

int hash_line(const char* name, const Chash3g& h) {
  Chash3gStats st = chash3g_stats(h);
  // A kilobyte is 1000 bytes here, rounded to nearest: 1499 bytes give 1 and 1500 give 2.
  int kb = static_cast<int>((st.bytes + 500) / 1000);
  zlog("%-10s %7d %7d   %4s   %6d KB\n", name, st.nentry, st.nbucket, "", kb);
  return kb;
}

template <class T>
int table_line(const char* name, const Vrnvect<T>& t) {
  int bytes = static_cast<int>(sizeof(T));
  // Counts the reserved capacity, not the rows in use, so a table with few rows can still report a
  // large size. The product is widened to 64 bits before multiplying, since capacity times record
  // size can pass the int range. Memory that a record merely points to, such as the day array of a
  // calendar, is not included.
  int kb = static_cast<int>((static_cast<long long>(t.cap) * bytes + 500) / 1000);
  zlog("%-10s %7d %7d * %4d = %6d KB\n", name, t.n, t.cap, bytes, kb);
  return kb;
}

}  // namespace

int zmrp_memreport(G& g, S& s) {
  long long kb = 0;
  kb += hash_line("g.h_clm", g.h_clm);
  kb += hash_line("g.h_org", g.h_org);
  kb += hash_line("g.h_shm", g.h_shm);
  kb += hash_line("g.h_itm", g.h_itm);
  kb += hash_line("g.h_odm", g.h_odm);
  kb += hash_line("g.h_cpm", g.h_cpm);
  kb += hash_line("g.h_grm", g.h_grm);
  kb += hash_line("s.h_wpeg", s.h_wpeg);
  kb += table_line("g.kimatu", g.kimatu);
  kb += table_line("g.cal", g.cal);
  kb += table_line("g.clm", g.clm);
  kb += table_line("g.org", g.org);
  kb += table_line("g.itm", g.itm);
  kb += table_line("g.bom", g.bom);
  kb += table_line("g.shm", g.shm);
  kb += table_line("g.fsh", g.fsh);
  kb += table_line("g.fsh2", g.fsh2);
  kb += table_line("g.tsh", g.tsh);
  kb += table_line("g.dlm", g.dlm);
  kb += table_line("g.dlm2", g.dlm2);
  kb += table_line("g.dlm3", g.dlm3);
  kb += table_line("g.fls", g.fls);
  kb += table_line("g.fls2", g.fls2);
  kb += table_line("g.dls", g.dls);
  kb += table_line("g.dls2", g.dls2);
  kb += table_line("g.odm", g.odm);
  kb += table_line("g.rod", g.rod);
  kb += table_line("g.pln", g.pln);
  kb += table_line("g.fto", g.fto);
  kb += table_line("g.opo", g.opo);
  kb += table_line("g.onh", g.onh);
  kb += table_line("g.saf", g.saf);
  kb += table_line("g.cpm", g.cpm);
  kb += table_line("g.cap", g.cap);
  kb += table_line("g.tpm", g.tpm);
  kb += table_line("g.tpm2", g.tpm2);
  kb += table_line("g.grm", g.grm);
  kb += table_line("g.igm", g.igm);
  kb += table_line("g.sgm", g.sgm);
  kb += table_line("g.isg", g.isg);
  kb += table_line("g.ubm", g.ubm);
  kb += table_line("g.sortw", g.sortw);
  kb += table_line("g.ix_fsh", g.ix_fsh.slot);
  kb += table_line("g.ix_tsh", g.ix_tsh.slot);
  kb += table_line("g.ix_dlm", g.ix_dlm.slot);
  kb += table_line("g.tsw_eda1", g.tsw_eda1);
  kb += table_line("g.tsw_eda2", g.tsw_eda2);
  kb += table_line("g.capa", g.capa);
  kb += table_line("g.fuka", g.fuka);
  kb += table_line("g.zhi", g.zhi);
  kb += table_line("g.lsz", g.lsz);
  kb += table_line("g.trp1", g.trp1);
  kb += table_line("g.trp2", g.trp2);
  kb += table_line("g.drp1", g.drp1);
  kb += table_line("g.drp2", g.drp2);
  kb += table_line("g.frp1", g.frp1);
  kb += table_line("g.frp2", g.frp2);
  kb += table_line("g.wmrp", g.wmrp);
  kb += table_line("s.wpegnode", s.wpegnode);
  kb += table_line("s.wmachi", s.wmachi);
  kb += table_line("s.wpeg", s.wpeg);
  kb += table_line("s.peg", s.peg);
  zlog("total memory reserved(%d MB)\n", static_cast<int>(kb / 1000));
  return static_cast<int>(kb);
}

void zmrp_release(G& g) {
  zidxq_release(g.idxq);
  for (int i = 0; i < g.clm.n; ++i) {
    std::free(g.clm[i].day);
    g.clm[i].day = nullptr;
  }
  g.lvlwork.release();
  g.wmrp.release();
  g.capasum.release();
  g.frp2.release();
  g.frp1.release();
  g.drp2.release();
  g.drp1.release();
  g.trp2.release();
  g.trp1.release();
  g.lsz.release();
  g.zhi.release();
  g.fuka.release();
  g.capa.release();
  g.tsw_eda2.release();
  g.tsw_eda1.release();
  g.sortw.release();
  zpair_release(g.ix_dlm);
  zpair_release(g.ix_tsh);
  zpair_release(g.ix_fsh);
  g.tpmpair.release();
  g.tpmpair_for = -1;
  g.rdtpm.release();
  g.rdtpm_for = -1;
  g.dlmroute.release();
  g.fshdlm.release();
  g.fshdlm_at.release();
  g.rodseq.release();
  g.rodseq_at.release();
  g.ubm.release();
  g.isg.release();
  g.sgm.release();
  g.igm.release();
  g.grm.release();
  g.tpm2.release();
  g.tpm.release();
  g.cap.release();
  g.cpm.release();
  g.saf.release();
  g.onh.release();
  g.opo.release();
  g.fto.release();
  g.pln.release();
  g.rod.release();
  g.odm.release();
  g.dls2.release();
  g.dls.release();
  g.fls2.release();
  g.fls.release();
  g.dlm3.release();
  g.dlm2.release();
  g.dlm.release();
  g.tsh.release();
  g.fsh2.release();
  g.fsh.release();
  g.shm.release();
  g.bom.release();
  g.itm.release();
  g.org.release();
  g.clm.release();
  g.cal.release();
  g.kimatu.release();
  chash3g_destroy(g.h_grm);
  chash3g_destroy(g.h_cpm);
  chash3g_destroy(g.h_odm);
  chash3g_destroy(g.h_itm);
  chash3g_destroy(g.h_shm);
  chash3g_destroy(g.h_org);
  chash3g_destroy(g.h_clm);
}
