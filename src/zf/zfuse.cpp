// Helpers of the use-side node functions.
#include "zf/zfuse.h"

#include "ze/zf1sub.h"

int zfuse_tsh(G& g, int ashm, int aitm, int atsh) {
  if (!CHK_RANGE(0, 0, aitm, g.itm.n) || !CHK_RANGE(0, 0, ashm, g.shm.n)) return -1;
  const int tsh = zfGetTsh(g, aitm, ashm, atsh);
  if (tsh < 0) CHK(0, 0, tsh, g.tsh.n);
  return tsh;
}

int zfuse_dlm2_at(const G& g, int idlm, int td) {
  if (!g.dlm.valid(idlm)) return -1;
  int left = g.dlm2.n;
  for (int k = g.dlm[idlm].topdlm2; k != -1; k = g.dlm2[k].next) {
    if (!g.dlm2.valid(k) || --left < 0) return -1;
    if (g.dlm2[k].bgn <= td && td <= g.dlm2[k].end) return k;
  }
  return -1;
}
