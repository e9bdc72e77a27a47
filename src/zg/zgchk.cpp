// Network diagnostics, switched by network debug flag 1: items whose use or
// supply shops do not fit their place in the bills of material, an item that
// uses and supplies itself at one shop, and nodes that release nothing. They
// write log lines and count findings; they change nothing.
#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"
#include "zg/zgmake.h"

namespace {

int findings = 0;

}  // namespace

// One finding: the Japanese line with the second message, else the romaji one.
#define ZG_FINDING(g, jp, en, value) \
  do {                               \
    ++findings;                      \
    if ((g).msg2) {                  \
      zlog(jp, value);               \
    } else {                         \
      zlog(en, value);               \
    }                                \
  } while (0)

int zgchk_count() { return findings; }

int zgchk_ptm(G& g) {
  if (!DBG[1]) return 0;
  int before = findings;
  for (int i = 0; i < zg.ptm.n && i < g.itm.n; ++i) {
    if (g.itm[i].unreached) continue;
    const ZgPtm& p = zg.ptm[i];
    if (p.oya > 0 && p.usp == -1) {
      ZG_FINDING(g, "*** zgchk_ptm: 品目(%d)に使用ショップが無い\n",
                 "*** zgchk_ptm: ptm(%d) siyou shop nasi\n", i);
    }
    if (p.oya <= 0 && p.usp != -1) {
      ZG_FINDING(g, "*** zgchk_ptm: 最終製品(%d)に使用ショップがある\n",
                 "*** zgchk_ptm: ptm(%d) siyou shop ari\n", i);
    }
    if (p.ko > 0 && p.ssp == -1) {
      ZG_FINDING(g, "*** zgchk_ptm: 品目(%d)に供給ショップが無い\n",
                 "*** zgchk_ptm: ptm(%d) kyokyuu shop nasi\n", i);
    }
    if (p.ko <= 0 && p.ssp != -1) {
      ZG_FINDING(g, "*** zgchk_ptm: 最下位品(%d)に供給ショップがある\n",
                 "*** zgchk_ptm: ptm(%d) kyokyuu shop ari\n", i);
    }
  }
  return findings - before;
}

int zgchk_usp(G& g) {
  if (!DBG[1]) return 0;
  int before = findings;
  for (int u = 0; u < zg.usp.n; ++u) {
    const ZgUsp& usp = zg.usp[u];
    if (!CHK_RANGE(0, 0, usp.ptm, zg.ptm.n) || !CHK_RANGE(0, 0, usp.shp, zg.shp.n)) continue;
    for (int x = zg.ptm[usp.ptm].ssp; x != -1; x = zg.ssp[x].ptmnext) {
      if (zg.ssp[x].shp != usp.shp) continue;
      ++findings;
      CHK(0, 0, usp.shp, -1);
      if (g.msg2) {
        zlog("*** zgchk_usp: 品目(%d)で使用ショップと供給ショップが同じショップ(%d)\n", usp.ptm,
             usp.shp);
      }
    }
  }
  return findings - before;
}

int zgchk_nod(G& g) {
  if (!DBG[1]) return 0;
  int before = findings;
  for (int i = 0; i < zg.snod.n; ++i) {
    const ZgNod& n = zg.snod[i];
    if (n.edgko != -1 || n.type == zgtype_int(ZgType::DAEND)) continue;
    ++findings;
    if (g.msg2) {
      zlog("*** zgchk_nod(BUG): 子側枝の無いノード[%d] type(%s) ptm(%d) shp(%d)がある\n", i,
           zgtype_name(n.type), n.ptm, n.shp);
    } else {
      zlog("*** zgchk_nod(BUG): node(ko eda nasi)(%d) type(%s) ptm(%d) shp(%d)\n", i,
           zgtype_name(n.type), n.ptm, n.shp);
    }
  }
  return findings - before;
}
