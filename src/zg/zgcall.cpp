// Node dispatch: runs the node function of a node's type with the node's
// shop and item. The switch covers every node type, so a type added to the
// catalogue without a decision here is a build warning.
#include "zc/zfcmssla1.h"
#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"
#include "zf/zfnodes.h"
#include "zg/zgexec.h"
#include "zg/zgmake.h"

namespace {

// The node function of the type; 1 in *known when the type is a node type of
// the catalogue that is dispatched (a node function or a dummy step).
int dispatch(G& g, ZgType type, int ishp, int iptm, bool* known) {
  const int t = zgtype_int(type);
  *known = true;
  switch (type) {
    case ZgType::SWSTOA1:
      return zfSWSTOA1(g, t, ishp, iptm, -1);
    case ZgType::SWSDMA1:
      return zfSWSDMA1(g, t, ishp, iptm, -1);
    case ZgType::SWSGRA1:
      return zfSWSGRA1(g, t, ishp, iptm, -1);
    case ZgType::SWSGOA1:
      return zfSWSGOA1(g, t, ishp, iptm, -1);
    case ZgType::SWSGMA1:
      return zfSWSGMA1(g, t, ishp, iptm, -1);
    case ZgType::SWSNMA1:
      return zfSWSNMA1(g, t, ishp, iptm, -1);
    case ZgType::SWSGPA1:
      return zfSWSGPA1(g, t, ishp, iptm, -1);
    case ZgType::SWSNEA1:
      return zfSWSNEA1(g, t, ishp, iptm, -1);
    case ZgType::SWSLSA1:
      return zfSWSLSA1(g, t, ishp, iptm, -1);
    case ZgType::SWSLAA1:
      return zfSWSLAA1(g, t, ishp, iptm, -1);
    case ZgType::SWSTLA1:
      return zfSWSTLA1(g, t, ishp, iptm, -1);
    case ZgType::SMSTOA1:
      return zfSMSTOA1(g, t, ishp, iptm, -1);
    case ZgType::SMSDMA1:
      return zfSMSDMA1(g, t, ishp, iptm, -1);
    case ZgType::SMSGRA1:
      return zfSMSGRA1(g, t, ishp, iptm, -1);
    case ZgType::SMSGOA1:
      return zfSMSGOA1(g, t, ishp, iptm, -1);
    case ZgType::SMSGMA1:
      return zfSMSGMA1(g, t, ishp, iptm, -1);
    case ZgType::SMSNMA1:
      return zfSMSNMA1(g, t, ishp, iptm, -1);
    case ZgType::SMSGPA1:
      return zfSMSGPA1(g, t, ishp, iptm, -1);
    case ZgType::SMSNEA1:
      return zfSMSNEA1(g, t, ishp, iptm, -1);
    case ZgType::SMSLSA1:
      return zfSMSLSA1(g, t, ishp, iptm, -1);
    case ZgType::SMSLAA1:
      return zfSMSLAA1(g, t, ishp, iptm, -1);
    case ZgType::SMSTLA1:
      return zfSMSTLA1(g, t, ishp, iptm, -1);
    case ZgType::SMUBMA1:
      return zfSMUBMA1(g, t, ishp, iptm, -1);
    case ZgType::SMUNEA1:
      return zfSMUNEA1(g, t, ishp, iptm, -1);
    case ZgType::SMULSA1:
      return zfSMULSA1(g, t, ishp, iptm, -1);
    case ZgType::SMUTLA1:
      return zfSMUTLA1(g, t, ishp, iptm, -1);
    case ZgType::SWUDMA1:
      return zfSWUDMA1(g, t, ishp, iptm, -1);
    case ZgType::SWUBMA1:
      return zfSWUBMA1(g, t, ishp, iptm, -1);
    case ZgType::SWUNEA1:
      return zfSWUNEA1(g, t, ishp, iptm, -1);
    case ZgType::SWULSA1:
      return zfSWULSA1(g, t, ishp, iptm, -1);
    case ZgType::SWUTLA1:
      return zfSWUTLA1(g, t, ishp, iptm, -1);
    case ZgType::DABGN:
      return zfDABGN(g, t, ishp, iptm, -1);
    case ZgType::SMUASA1:
      return zfSMUASA1(g, t, ishp, iptm, -1);
    case ZgType::SWUASA1:
      return zfSWUASA1(g, t, ishp, iptm, -1);
    case ZgType::SMSLOA1:
      return zfSMSLOA1(g, t, ishp, iptm, -1);
    case ZgType::SWSLOA1:
      return zfSWSLOA1(g, t, ishp, iptm, -1);
    case ZgType::CMSSLA1:
      return zfCMSSLA1(g, t, ishp, -1, -1);
    // Dummy nodes only order the others.
    case ZgType::DAEND:
    case ZgType::DPBGN:
    case ZgType::DPEND1:
    case ZgType::DPEND2:
    case ZgType::DWOEND:
    case ZgType::DUEND:
    case ZgType::DWABGN:
    case ZgType::DW1BGN:
    case ZgType::DWAEND:
    case ZgType::DSBGN:
      return 0;
    // Named types that are never created and have no function.
    case ZgType::SWSOAA1:
    case ZgType::SMSOAA1:
    case ZgType::SMUDMA1:
    case ZgType::SMUKIA1:
    case ZgType::SMUNKA1:
      break;
  }
  *known = false;
  return 0;
}

}  // namespace

int zgcall_func(G& g, int inod, int tdbgn, int tdend) {
  if (!zvrn_inrange(0, 0, inod, zg.snod.n)) CHK(0, 0, inod, zg.snod.n);
  if (DBG[30] > 1) zlog("zgcall_func: inod(%d) tdbgn(%d) tdend(%d) \n", inod, tdbgn, tdend);
  if (inod < 0 || inod >= zg.snod.n) {
    zlog("inod(%d) >= zg.n.snod(%d)\n", inod, zg.snod.n);
    return -1;
  }
  const ZgNod& nod = zg.snod[inod];
  if (nod.type >= kZgTypes) CHK(0, 0, nod.type, kZgTypes);
  bool known = false;
  int rc = dispatch(g, static_cast<ZgType>(nod.type), nod.shp, nod.ptm, &known);
  if (!known) {
    if (g.msg2) {
      zlog("*** zgcall_func: ノードタイプ(%d)が不明\n", nod.type);
    } else {
      zlog("*** zgcall_func: unknown node type(%d)\n", nod.type);
    }
  }
  return rc;
}
