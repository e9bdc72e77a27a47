// MRP deletion at a warehouse as user (type 32): every run plans from empty
// record tables, so the step only finds the use-shop info.
#include "zf/zfnodes.h"
#include "zf/zfuse.h"

int zfSWUDMA1(G& g, int nodtyp, int ashm, int aitm, int atsh) {
  const int level = DBGFLAG[132];
  ZFU_ENTER(level, "zfSWUDMA1", nodtyp, ashm, aitm, atsh);
  zfuse_tsh(g, ashm, aitm, atsh);
  ZF_EXIT(level, "zfSWUDMA1", 0);
  return 0;
}
