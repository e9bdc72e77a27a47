// FROMTOM.TXT: which supply-shop info feeds which use-shop info of the same
// item. Creates the use-shop infos (g.tsh), the supply masters (g.dlm) and
// their validity periods (g.dlm2, setting kind 1) or order-number entries
// (g.dlm3, setting kind 2).
//
// A supply master is created only by a row that is accepted, so every record
// of g.dlm hangs in the chains of its supply-shop info and its use-shop info.
// All periods of a supply master, and the first periods of the supply masters
// of one use-shop info, must agree in their five allocation kinds.
#include <cstdint>

#include "zd/zdatard.h"
#include "zd/zdrdfiles.h"
#include "zd/zdrdsub.h"
#include "ze/zinfoidx.h"

namespace {

constexpr int kFields = 23;
constexpr const char* kCaption = "供給マスタ";

// A new use-shop info of (item, shop) in front of the item's and the shop's chains.
int add_tsh(G& g, int item, int shop) {
  Tsh tsh;
  tsh.itm = item;
  tsh.shm = shop;
  tsh.nextitm = g.itm[item].toptsh;
  tsh.nextshm = g.shm[shop].toptsh;
  const int itsh = g.tsh.push_back(tsh);
  if (itsh < 0) return itsh;
  g.itm[item].toptsh = itsh;
  g.shm[shop].toptsh = itsh;
  zixAddTsh(g, itsh);
  return itsh;
}

// A new supply master in front of its supply-shop info's and use-shop info's chains.
int add_dlm(G& g, int item, int ifsh, int itsh) {
  Dlm dlm;
  dlm.itm = item;
  dlm.fsh = ifsh;
  dlm.tsh = itsh;
  dlm.nextfsh = g.fsh[ifsh].topdlm;
  dlm.nexttsh = g.tsh[itsh].topdlm;
  const int idlm = g.dlm.push_back(dlm);
  if (idlm < 0) return idlm;
  g.fsh[ifsh].topdlm = idlm;
  g.tsh[itsh].topdlm = idlm;
  zixAddDlm(g, idlm);
  return idlm;
}

int8_t read_flag(G& g, const char* text, int maximum, const char* caption) {
  int v = 0;
  zdGetInt(g, text, &v, 0, maximum, 0, caption);
  return zdInt8(v);
}

// Columns 6 to 11 and 15 to 20. Returns the receiving lead-time kind as parsed.
int read_terms(G& g, char** f, DlmTerms& t) {
  int v = 0;
  zdGetReal(g, f[5], &t.ratio, 0, 100, "配分率");
  zdGetReal(g, f[6], &t.cumsup, 0, 0, "累計供給数");
  zdGetReal(g, f[7], &t.inspbad, 0, 0, "入庫検査不良率");
  zdGetInt(g, f[8], &t.rcvlt, 0, 366, 0, "入庫処理LT");
  t.rcvlt_unit = read_flag(g, f[9], 0, "入庫処理ＬＴ単位");
  zdGetInt(g, f[10], &v, 0, 2, 2, "入庫処理ＬＴ種別");
  t.rcvlt_kind = zdInt8(v);
  const int kind = v;
  zdGetReal(g, f[14], &t.maxq, 0, 0, "最大数量");
  t.alloc_kind = read_flag(g, f[15], 1, "配分種別");
  t.lotsplit = read_flag(g, f[16], 1, "ロット分割フラグ");
  t.capflag = read_flag(g, f[17], 1, "能力考慮フラグ");
  t.maxflag = read_flag(g, f[18], 1, "最大数量考慮フラグ");
  t.unalloc = read_flag(g, f[19], 1, "未引当在庫考慮フラグ");
  return kind;
}

// Calendar of the receiving lead time: calendar days or the use shop's
// calendar; kind 1 is reported and counts in calendar days.
int receiving_calendar(G& g, char** f, int kind, int ushop) {
  if (kind == 0) return 0;
  if (kind == 2) return g.shm[ushop].clm;
  if (kind == 1) {
    ZINERR(g, "zdatardfro 0040 (%s:%d) (%s)\n",
           "供給マスタファイル(%s:%d)の入庫処理ＬＴ種別(%s)"
           "が不正です。０または２を設定してください。\n",
           g.fpath.c_str(), g.lineno, f[10]);
    return 0;
  }
  CHK(1, 0, kind, 2);
  return -1;
}

// The five allocation kinds, in the order they are compared.
enum Kind { kAllocKind, kLotSplit, kCapFlag, kMaxFlag, kUnalloc, kKinds };

int kind_value(const DlmTerms& t, int k) {
  switch (k) {
    case kAllocKind:
      return t.alloc_kind;
    case kLotSplit:
      return t.lotsplit;
    case kCapFlag:
      return t.capflag;
    case kMaxFlag:
      return t.maxflag;
    default:
      return t.unalloc;
  }
}

// The first kind in which a differs from b, or -1.
int first_kind_difference(const DlmTerms& a, const DlmTerms& b) {
  for (int k = 0; k < kKinds; ++k) {
    if (kind_value(a, k) != kind_value(b, k)) return k;
  }
  return -1;
}

// Kind k of the row differs from the earlier period of the same supply master
// (same_tsh false) or from another supply master of the use-shop info.
void report_kind_difference(G& g, char** f, int k, bool same_tsh, int stored) {
  const char* p = g.fpath.c_str();
  const int l = g.lineno;
  const char* text = f[15 + k];
  switch (k * 2 + (same_tsh ? 1 : 0)) {
    case 0:
      ZINERR(g, "zdatardfro 0100 (%s:%d) (%s) (%d)\n",
             "供給マスタファイル(%s:%d)の配分種別(%s)は前の期間別情報の配分種別(%d)"
             "と異なります。全期間同一の値を設定してください。\n",
             p, l, text, stored);
      break;
    case 1:
      ZINERR(g, "zdatardfro 0110 (%s:%d) (%s) (%d)\n",
             "供給マスタファイル(%s:%d)の配分種別(%s)は同一使用ショップ情報の配分種別(%d)"
             "と異なります。同一の値を設定してください。\n",
             p, l, text, stored);
      break;
    case 2:
      ZINERR(g, "zdatardfro 0120 (%s:%d) (%s) (%d)\n",
             "供給マスタファイル(%s:%d)のロット分割フラグ(%s)は前の期間別情報のロット分割フラグ(%d)"
             "と異なります。全期間同一の値を設定してください。\n",
             p, l, text, stored);
      break;
    case 3:
      ZINERR(
          g, "zdatardfro 0130 (%s:%d) (%s) (%d)\n",
          "供給マスタファイル(%s:%d)のロット分割フラグ(%s)は同一使用ショップ情報のロット分割フラグ("
          "%d)と異なります。同一の値を設定してください。\n",
          p, l, text, stored);
      break;
    case 4:
      ZINERR(g, "zdatardfro 0140 (%s:%d) (%s) (%d)\n",
             "供給マスタファイル(%s:%d)の能力考慮フラグ(%s)は前の期間別情報の能力考慮フラグ(%d)"
             "と異なります。全期間同一の値を設定してください。\n",
             p, l, text, stored);
      break;
    case 5:
      ZINERR(g, "zdatardfro 0150 (%s:%d) (%s) (%d)\n",
             "供給マスタファイル(%s:%d)の能力考慮フラグ(%s)は同一使用ショップ情報の能力考慮フラグ(%"
             "d)と異なります。同一の値を設定してください。\n",
             p, l, text, stored);
      break;
    case 6:
      ZINERR(
          g, "zdatardfro 0160 (%s:%d) (%s) (%d)\n",
          "供給マスタファイル(%s:%d)の最大数量考慮フラグ(%s)は前の期間別情報の最大数量考慮フラグ(%"
          "d)と異なります。全期間同一の値を設定してください。\n",
          p, l, text, stored);
      break;
    case 7:
      ZINERR(g, "zdatardfro 0170 (%s:%d) (%s) (%d)\n",
             "供給マスタファイル(%s:%d)の最大数量考慮フラグ(%s)"
             "は同一使用ショップ情報の最大数量考慮フラグ(%d)"
             "と異なります。同一の値を設定してください。\n",
             p, l, text, stored);
      break;
    case 8:
      ZINERR(g, "zdatardfro 0180 (%s:%d) (%s) (%d)\n",
             "供給マスタファイル(%s:%d)の未引当在庫考慮フラグ(%s)"
             "は前の期間別情報の未引当在庫考慮フラグ(%d)"
             "と異なります。全期間同一の値を設定してください。\n",
             p, l, text, stored);
      break;
    default:
      ZINERR(g, "zdatardfro 0190 (%s:%d) (%s) (%d)\n",
             "供給マスタファイル(%s:%d)の未引当在庫考慮フラグ(%s)"
             "は同一使用ショップ情報の未引当在庫考慮フラグ(%d)"
             "と異なります。同一の値を設定してください。\n",
             p, l, text, stored);
      break;
  }
}

// The row's kinds must match the supply master's latest period, or, for a
// supply master without periods, the first period of the use-shop info's
// first supply master. Returns false after reporting a difference.
bool kinds_agree(G& g, char** f, int itsh, int idlm, const DlmTerms& t) {
  if (idlm >= 0 && g.dlm[idlm].topdlm2 >= 0) {
    const DlmTerms& prev = g.dlm2[g.dlm[idlm].topdlm2].t;
    const int k = first_kind_difference(t, prev);
    if (k < 0) return true;
    report_kind_difference(g, f, k, false, kind_value(prev, k));
    return false;
  }
  const int other = g.tsh[itsh].topdlm;
  if (other < 0 || other == idlm || g.dlm[other].topdlm2 < 0) return true;
  const DlmTerms& sibling = g.dlm2[g.dlm[other].topdlm2].t;
  const int k = first_kind_difference(t, sibling);
  if (k < 0) return true;
  report_kind_difference(g, f, k, true, kind_value(sibling, k));
  return false;
}

// Setting kind 1: a validity period of the supply master.
int add_period(G& g, char** f, int item, int ifsh, int itsh, int idlm, const DlmTerms& t) {
  Dlm2 p;
  p.t = t;
  switch (zdReadPeriod(g, f[11], f[12], &p.bgn, &p.end)) {
    case ZdPeriod::kOutside:
      ZMSG(g, "zdatardfro 0070 (%s:%d) (%s) (%s)\n",
           "供給マスタファイル(%s:%d)の有効開始日(%s)有効終了日(%s)が共に計画範囲外です\n",
           g.fpath.c_str(), g.lineno, f[11], f[12]);
      return 0;
    case ZdPeriod::kUnreadable:  // a date given that is none: as wrong as a reversed period
    case ZdPeriod::kInverted:
      ZINERR(g, "zdatardfro 0080 (%s:%d) (%s) (%s)\n",
             "供給マスタファイル(%s:%d)の有効開始日(%s)有効終了日(%s)が不正です\n", g.fpath.c_str(),
             g.lineno, f[11], f[12]);
      return 0;
    case ZdPeriod::kInside:
      break;
  }
  if (!kinds_agree(g, f, itsh, idlm, t)) return 0;
  if (idlm < 0) idlm = add_dlm(g, item, ifsh, itsh);
  if (idlm < 0) return idlm;
  p.dlm = idlm;
  p.next = g.dlm[idlm].topdlm2;
  const int ip = g.dlm2.push_back(p);
  if (ip < 0) return ip;
  g.dlm[idlm].topdlm2 = ip;
  return ip;
}

// Setting kind 2: supply reserved for one order number.
int add_order_entry(G& g, char** f, int item, int ifsh, int itsh, int idlm, const DlmTerms& t) {
  if (!zdCodeFits(g, f[13], "製番／受注オーダNo")) return 0;
  const Chash3gSpot number = zdOdmSpot(g, f[13]);
  int iodm = zdOdmFind(g, number);
  if (iodm < 0) {
    bool hash_failed = false;
    iodm = zdOdmAdd(g, number, &hash_failed);
    if (hash_failed) {
      ZINERR(g, "zdatardfro 0050 (%s:%d) (%s)\n",
             "供給マスタファイル(%s:%d)の製番／受注オーダNo(%s)のハッシュ表登録エラー\n",
             g.fpath.c_str(), g.lineno, f[13]);
    }
    if (iodm < 0) return iodm;
  }
  g.odm[iodm].nosup = 1;
  if (idlm < 0) idlm = add_dlm(g, item, ifsh, itsh);
  if (idlm < 0) return idlm;
  Dlm3 e;
  e.dlm = idlm;
  e.odm = iodm;
  e.t = t;
  e.next = g.dlm[idlm].topdlm3;
  const int ie = g.dlm3.push_back(e);
  if (ie < 0) return ie;
  g.dlm[idlm].topdlm3 = ie;
  return ie;
}

}  // namespace

int zadFROMTOM01(G& g, char** f) {
  const int item = chash3g_find(g.h_itm, f[1]);
  zdFetchItem(g, item);
  const int ushop = chash3g_find(g.h_shm, f[3]);
  const int sshop = chash3g_find(g.h_shm, f[4]);
  zdFetchShopInfos(g, item);
  if (item < 0) {
    ZINERR(g, "zdatardfro 0010 (%s:%d) (%s)\n",
           "供給マスタファイル(%s:%d)の品目コード(%s)が品目マスタに未登録です\n", g.fpath.c_str(),
           g.lineno, f[1]);
  }
  if (ushop < 0) {
    ZINERR(g, "zdatardfro 0020 (%s:%d) (%s)\n",
           "供給マスタファイル(%s:%d)の使用先ショップコード(%s)がショップマスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[3]);
  }
  if (sshop < 0) {
    ZINERR(g, "zdatardfro 0030 (%s:%d) (%s)\n",
           "供給マスタファイル(%s:%d)の供給元ショップコード(%s)がショップマスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[4]);
  }
  if (item < 0 || ushop < 0 || sshop < 0) return 0;

  const int ifsh = zdGetFsh(g, item, sshop, kCaption, 0);
  if (ifsh < 0) {
    ZINERR(g, "zdatardfro 0060 (%s:%d) (%s) (%s)\n",
           "供給マスタファイル(%s:%d)の品目コード(%s)供給元ショップコード(%s)"
           "が供給元ショップ情報に未登録です\n",
           g.fpath.c_str(), g.lineno, f[1], f[4]);
    return 0;
  }
  if (g.shm[ushop].kind == 3) {
    ZINERR(g, "zdatardfro 0090 (%s:%d) (%s)\n",
           "供給マスタファイル(%s:%d)の使用先ショップにはベンダショップ(%s)は指定できません\n",
           g.fpath.c_str(), g.lineno, f[3]);
    return 0;
  }

  int itsh = zdGetTsh(g, item, ushop, kCaption, 0);
  int idlm = -1;
  if (itsh < 0) {
    itsh = add_tsh(g, item, ushop);
    if (itsh < 0) return itsh;
  } else {
    idlm = zdGetDlm(g, ifsh, itsh, kCaption, 0);
  }

  DlmTerms t;
  const int rcvlt_kind = read_terms(g, f, t);
  int setting = 0;
  zdGetInt(g, f[0], &setting, 1, 2, -1, "供給マスタ 設定種別");
  t.rcvlt_clm = receiving_calendar(g, f, rcvlt_kind, ushop);
  if (setting == 1) return add_period(g, f, item, ifsh, itsh, idlm, t);
  if (setting == 2) return add_order_entry(g, f, item, ifsh, itsh, idlm, t);
  CHK(1, 1, setting, 2);
  return 0;
}

int zrdFROMTOM01(G& g, const char* fname) {
  bool opened = false;
  const int rc = zdReadFile(g, fname, kFields, zadFROMTOM01, &opened);
  if (!opened) {
    ZINERR(g, "zdatardfro 0200 (%s)\n", "必須の供給マスタファイル(%s)が開けません\n",
           g.fpath.c_str());
    return 0;
  }
  return rc < 0 ? rc : g.dlm.n;
}
