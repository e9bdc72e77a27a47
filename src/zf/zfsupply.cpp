// Helpers of the supply-side node functions.
#include "zf/zfsupply.h"

#include "ze/zf1sub.h"

int zfsup_fsh(G& g, int ashm, int aitm, int afsh) {
  // Checked before the lookup, which takes item before shop, the reverse of this function's order.
  if (!CHK_RANGE(0, 0, aitm, g.itm.n) || !CHK_RANGE(0, 0, ashm, g.shm.n)) return -1;
  int fsh = zfGetFsh(g, aitm, ashm, afsh);
  if (fsh < 0) CHK(0, 0, fsh, g.fsh.n);
  return fsh;
}

void zfsup_chk_qty(double qty) {
  if (qty < 0.00001) CHKF(1, 0.00001, qty, 1e300);
}

void zfsup_chk_day(const G& g, int td, bool none_allowed) {
  CHK_RANGE(1, none_allowed ? -1 : 0, td, g.endtd);
}

namespace {

// The next link is read only after per_master returns, so the callback must leave d's nextfsh
// intact.
int each_supplier_master(G& g, int fsh, ZfPerSupplierMaster per_master) {
  for (int d = g.fsh[fsh].topdlm; d != -1; d = g.dlm[d].nextfsh) {
    if (!CHK_RANGE(0, 0, d, g.dlm.n)) return 0;
    int rc = per_master(g, fsh, d);
    if (rc < 0) return rc;
    // A positive code ends the walk but becomes 0, so callers see only negative codes as failures.
    if (rc > 0) return 0;
  }
  return 0;
}

}  // namespace

int zfsup_run_per_supplier_master(G& g, int level, const char* name, int nodtyp, int ashm, int aitm,
                                  int afsh, ZfPerSupplierMaster per_master) {
  ZF_ENTER(level, name, nodtyp, ashm, aitm, afsh);
  int fsh = zfsup_fsh(g, ashm, aitm, afsh);
  // A node without supply-shop info also returns 0, having run no callback.
  int rc = fsh < 0 ? 0 : each_supplier_master(g, fsh, per_master);
  ZF_EXIT(level, name, rc);
  return rc;
}
