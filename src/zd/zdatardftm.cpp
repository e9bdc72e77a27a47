// FTMATOME.TXT: receiving lot-grouping rules per supply master and validity
// period: the head g.dls of the supply master and its period rules g.dls2.
//
// The first accepted row of a supply master creates its head, which stays
// even when the row's base-date type then rejects it.
#include "zd/zdatard.h"
#include "zd/zdrdfiles.h"
#include "zd/zdrdsub.h"

namespace {

constexpr int kFields = 20;

// A new lot-grouping head of the supply master.
int add_head(G& g, int idlm) {
  Dls head;
  head.dlm = idlm;
  const int idls = g.dls.push_back(head);
  if (idls >= 0) g.dlm[idlm].dls = idls;
  return idls;
}

// Calendar of the grouping days: calendar days or the use shop's calendar.
int day_calendar(const G& g, int kind, int ushop) {
  if (kind == 0) return 0;
  if (kind == 2) return g.shm[ushop].clm;
  CHK(1, 0, kind, 0);
  return -1;
}

// The supply master of the row's item from the supply shop to the use shop;
// -1 after reporting what is missing.
int find_dlm(G& g, char** f, int item, int ushop, int sshop) {
  const int itsh = zdGetTsh(g, item, ushop, "入荷ロットまとめ", 0);
  if (itsh < 0) {
    ZINERR(g, "zdatardftm 0040 (%s:%d) (%s) (%s)\n",
           "入荷ロットまとめファイル(%s:%d)の品目コード(%s)使用先ショップコード(%s)"
           "が使用先ショップ情報に未登録です\n",
           g.fpath.c_str(), g.lineno, f[0], f[2]);
  }
  const int ifsh = zdGetFsh(g, item, sshop, "入荷ロットまとめ", 0);
  if (ifsh < 0) {
    ZINERR(g, "zdatardftm 0050 (%s:%d) (%s) (%s)\n",
           "入荷ロットまとめファイル(%s:%d)の品目コード(%s)供給元ショップコード(%s)"
           "が供給元ショップ情報に未登録です\n",
           g.fpath.c_str(), g.lineno, f[0], f[3]);
  }
  if (itsh < 0 || ifsh < 0) return -1;
  return zdGetDlm(g, ifsh, itsh, "入荷ロットまとめ", 1);
}

}  // namespace

int zadFTMATOME01(G& g, char** f) {
  const int item = chash3g_find(g.h_itm, f[0]);
  zdFetchShopInfos(g, item);
  const int ushop = chash3g_find(g.h_shm, f[2]);
  const int sshop = chash3g_find(g.h_shm, f[3]);
  if (item < 0) {
    ZINERR(g, "zdatardftm 0010 (%s:%d) (%s)\n",
           "入荷ロットまとめファイル(%s:%d)の品目コード(%s)が品目マスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[0]);
  }
  if (ushop < 0) {
    ZINERR(
        g, "zdatardftm 0020 (%s:%d) (%s)\n",
        "入荷ロットまとめファイル(%s:%d)の使用先ショップコード(%s)がショップマスタに未登録です\n",
        g.fpath.c_str(), g.lineno, f[2]);
  }
  if (sshop < 0) {
    ZINERR(
        g, "zdatardftm 0030 (%s:%d) (%s)\n",
        "入荷ロットまとめファイル(%s:%d)の供給元ショップコード(%s)がショップマスタに未登録です\n",
        g.fpath.c_str(), g.lineno, f[3]);
  }
  if (item < 0 || ushop < 0 || sshop < 0) return 0;
  const int idlm = find_dlm(g, f, item, ushop, sshop);
  if (idlm < 0) return 0;

  LotRule r;
  switch (zdReadPeriod(g, f[4], f[5], &r.bgn, &r.end)) {
    case ZdPeriod::kOutside:
      ZMSG(g, "zdatardftm 0060 (%s:%d) (%s) (%s)\n",
           "入荷ロットまとめファイル(%s:%d)の有効開始日(%s)有効終了日(%s)が共に計画範囲外です\n",
           g.fpath.c_str(), g.lineno, f[4], f[5]);
      return 0;
    case ZdPeriod::kUnreadable:  // a date given that is none: as wrong as a reversed period
    case ZdPeriod::kInverted:
      ZINERR(g, "zdatardftm 0070 (%s:%d) (%s) (%s)\n",
             "入荷ロットまとめファイル(%s:%d)の有効開始日(%s)有効終了日(%s)が不正です\n",
             g.fpath.c_str(), g.lineno, f[4], f[5]);
      return 0;
    case ZdPeriod::kInside:
      break;
  }

  int idls = g.dlm[idlm].dls;
  if (idls >= 0 && !CHK_RANGE(0, 0, idls, g.dls.n)) return 0;
  if (idls < 0) idls = add_head(g, idlm);
  if (idls < 0) return idls;
  char** c = f + 6;
  const int kind = zdLotRuleHead(g, c, r, 2, 2);
  r.day_clm = day_calendar(g, kind, ushop);
  const int base_typ = zdLotBaseType(c[5]);
  if (base_typ < 0) {
    ZINERR(g, "zdatardftm 0080 (%s:%d) (%s) (%s) (%s) (%s)\n",
           "入荷ロットまとめファイル(%s:%d)の品目(%s)使用ショップ(%s)供給ショップ(%s)"
           "の基準日タイプ(%s)が不正です\n",
           g.fpath.c_str(), g.lineno, f[0], f[2], f[3], c[5]);
    return 0;
  }
  zdLotRuleTail(g, c, base_typ, r);
  r.head = idls;
  r.next = g.dls[idls].topdls2;
  const int ir = g.dls2.push_back(r);
  if (ir < 0) return ir;
  g.dls[idls].topdls2 = ir;
  return ir;
}

int zrdFTMATOME01(G& g, const char* fname) {
  const int rc = zdReadFile(g, fname, kFields, zadFTMATOME01);
  return rc < 0 ? rc : g.dls.n;
}
