// Production lot grouping at a non-making supply shop (node type 29): the same
// worker as at a making shop.
#include "ze/zmrpvrn.h"
#include "zf/zfsmslsa1.h"

int zfSWSLSA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  const bool trace = DBGFLAG[100 + 29] != 0;
  if (trace) {
    ZTRACE(kTraceIn);
    zlog("zfSWSLSA1 nodtyp(%d) ashm(%d) aitm(%d) afsh(%d)\n", nodtyp, ashm, aitm, afsh);
  }
  const int rc = zfSMSLSA1_proc(g, nodtyp, ashm, aitm, afsh);
  if (trace) {
    ZTRACE(kTraceOut);
    zlog("zfSWSLSA1 rc(%d)\n", rc);
  }
  return rc;
}
