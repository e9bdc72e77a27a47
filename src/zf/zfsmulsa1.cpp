// Lot step at a use shop (type 8) and at a warehouse as user (type 35): use
// shops group nothing, so every TRP1 with a net requirement left becomes one
// TRP2 of the same lot, days and quantity, joined to it by a lot link of kind
// 1 that pegging follows.
#include "ze/zf1sub.h"
#include "zf/zfnodes.h"
#include "zf/zfuse.h"

namespace {

constexpr double kZeroQty = 0.0001;

int lot_step(G& g, int itsh) {
  int left = g.trp1.n;
  for (int r = g.tsh[itsh].trp1; r != -1; r = g.trp1[r].next) {
    if (!CHK_RANGE(0, 0, r, g.trp1.n) || --left < 0) break;
    const Trp1 req = g.trp1[r];
    if (req.tsh != itsh) CHK(1, itsh, req.tsh, itsh);
    CHK_RANGE(1, 0, req.due, g.endtd);
    CHK_RANGE(0, 0, req.lot, g.odm.n);
    if (req.net > -kZeroQty && req.net < kZeroQty) continue;  // used up or covered
    Trp2 buf;
    const int n = zfAddTrp2(g, buf, req.lot, itsh, req.net, req.due, req.useday);
    if (n < 0) return n;
    if (int k = zfAddLsz(g, kLszTrp, r, n, req.net); k < 0) return k;
  }
  return 0;
}

}  // namespace

int zfSMULSA1_proc(G& g, int nodtyp, int ashm, int aitm, int atsh, int level) {
  if (level) {
    zlog("zfSMULSA1_proc nodtyp(%d) ashm(%d) aitm(%d) atsh(%d) dbgf(%d)\n", nodtyp, ashm, aitm,
         atsh, level);
  }
  const int itsh = zfGetTsh(g, aitm, ashm, atsh);
  int rc = 0;
  if (itsh < 0) {
    CHK(0, 0, itsh, g.tsh.n);
  } else {
    rc = lot_step(g, itsh);
  }
  if (level) zlog("zfSMULSA1_proc rc(%d)\n", rc);
  return rc;
}

int zfSMULSA1(G& g, int nodtyp, int ashm, int aitm, int atsh) {
  if (!CHK_RANGE(0, 0, aitm, g.itm.n) || !CHK_RANGE(0, 0, ashm, g.shm.n)) return 0;
  return zfSMULSA1_proc(g, nodtyp, ashm, aitm, atsh, DBGFLAG[108]);
}

int zfSWULSA1(G& g, int nodtyp, int ashm, int aitm, int atsh) {
  if (!CHK_RANGE(0, 0, aitm, g.itm.n) || !CHK_RANGE(0, 0, ashm, g.shm.n)) return 0;
  return zfSMULSA1_proc(g, nodtyp, ashm, aitm, atsh, DBGFLAG[135]);
}
