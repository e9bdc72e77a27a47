// Helpers of the supply-side node functions.
#include "zf/zfsupply.h"

#include "ze/zf1sub.h"

int zfsup_fsh(G& g, int ashm, int aitm, int afsh) {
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
