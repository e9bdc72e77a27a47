// MRP deletion at a supply shop (type 42) and at a supplying warehouse (type
// 22): finds the supply-shop info and changes nothing, since every run plans
// from empty record tables.
#include "zf/zfnodes.h"
#include "zf/zfsupply.h"

int zfSMSDMA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  const int level = DBGFLAG[142];
  ZF_ENTER(level, "zfSMSDMA1", nodtyp, ashm, aitm, afsh);
  zfsup_fsh(g, ashm, aitm, afsh);
  ZF_EXIT(level, "zfSMSDMA1", 0);
  return 0;
}

int zfSWSDMA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  const int level = DBGFLAG[122];
  ZF_ENTER(level, "zfSWSDMA1", nodtyp, ashm, aitm, afsh);
  zfsup_fsh(g, ashm, aitm, afsh);
  ZF_EXIT(level, "zfSWSDMA1", 0);
  return 0;
}
