// Production time lag at a non-making supply shop (node type 31): the same
// worker as at a making shop.
#include "ze/zmrpvrn.h"
#include "zf/zfsmstla1.h"

int zfSWSTLA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  const bool trace = DBGFLAG[100 + 31] != 0;
  if (trace) {
    ZTRACE(kTraceIn);
    zlog("zfSWSTLA1 nodtyp(%d) ashm(%d) aitm(%d) afsh(%d)\n", nodtyp, ashm, aitm, afsh);
  }
  const int rc = zfSMSTLA1_proc(g, nodtyp, ashm, aitm, afsh);
  if (trace) {
    ZTRACE(kTraceOut);
    zlog("zfSWSTLA1 rc(%d)\n", rc);
  }
  return rc;
}
