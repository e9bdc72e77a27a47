// Transport time lag at a non-making supply shop (node type 21): the same
// worker as at a making shop.
#include "ze/zmrpvrn.h"
#include "zf/zfsmstoa1.h"

int zfSWSTOA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  const bool trace = DBGFLAG[100 + 21] != 0;
  if (trace) {
    ZTRACE(kTraceIn);
    zlog("zfSWSTOA1 nodtyp(%d) ashm(%d) aitm(%d) afsh(%d)\n", nodtyp, ashm, aitm, afsh);
  }
  const int rc = zfSMSTOA1_proc(g, nodtyp, ashm, aitm, afsh);
  if (trace) {
    ZTRACE(kTraceOut);
    zlog("zfSWSTOA1 rc(%d)\n", rc);
  }
  return rc;
}
