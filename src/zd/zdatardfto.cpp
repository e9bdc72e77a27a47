// FTORDER.TXT: scheduled moves and purchases (g.fto) along a supply master,
// from a supply shop to a use shop. Each move hangs from the use-shop info
// (a chain with first and last record) and from the supply master; its number
// becomes a scheduled-move entry of g.odm.
//
// The receipt day is mandatory, the ship day optional (-1) but not after the
// receipt. The move's day of use (useday) and its working copy of the receipt
// day start at the receipt day.
#include "zd/zdatard.h"
#include "zd/zdrdfiles.h"
#include "zd/zdrdsub.h"

namespace {

constexpr int kFields = 15;

// The supply master of the move; -1 after reporting what is missing.
int find_dlm(G& g, char** f, int item, int ushop, int sshop, int* itsh) {
  *itsh = zdGetTsh(g, item, ushop, "入出庫予定", 0);
  if (*itsh < 0) {
    ZINERR(g, "zdatardfto 0050 (%s:%d) (%s) (%s)\n",
           "入出庫予定ファイル(%s:%d)の品目コード(%s)使用先ショップコード(%s)"
           "が使用先ショップ情報に未登録です\n",
           g.fpath.c_str(), g.lineno, f[2], f[4]);
  }
  const int ifsh = zdGetFsh(g, item, sshop, "入出庫予定", 0);
  if (ifsh < 0) {
    ZINERR(g, "zdatardfto 0060 (%s:%d) (%s) (%s)\n",
           "入出庫予定ファイル(%s:%d)の品目コード(%s)供給元ショップコード(%s)"
           "が供給元ショップ情報に未登録です\n",
           g.fpath.c_str(), g.lineno, f[2], f[5]);
  }
  if (*itsh < 0 || ifsh < 0) return -1;
  return zdGetDlm(g, ifsh, *itsh, "入出庫予定", 1);
}

// Columns 9 to 11: receipt, ship and expiry day. Returns false for a rejected row.
bool read_days(G& g, char** f, Fto& m) {
  if (zdFileDay(g, f[8], &m.iday, -1) < 0) {
    ZINERR(g, "zdatardfto 0100 (%s:%d) (%s)\n",
           "入出庫予定ファイル(%s:%d)の使用先入庫日(%s)が期間外です\n", g.fpath.c_str(), g.lineno,
           f[8]);
    return false;
  }
  m.oday = -1;
  if (f[9][0] != '\0') {
    if (zdFileDay(g, f[9], &m.oday, -1) < 0) {
      ZINERR(g, "zdatardfto 0110 (%s:%d) (%s)\n",
             "入出庫予定ファイル(%s:%d)の供給元出庫日(%s)が期間外です\n", g.fpath.c_str(), g.lineno,
             f[9]);
      return false;
    }
    if (m.oday > m.iday) {
      ZINERR(g, "zdatardfto 0080 (%s:%d) (%s) (%s)\n",
             "入出庫予定ファイル(%s:%d)の使用先入庫日(%s)が供給元出庫日(%s)より前の日付です\n",
             g.fpath.c_str(), g.lineno, f[8], f[9]);
      return false;
    }
  }
  // An expiry before the horizon leaves the move out of the plan; one that is
  // no date is reported, not taken as the end of the plan.
  if (zdFileDay(g, f[10], &m.expiry, g.endtd) == -1) {
    ZINERR(g, "zdatardfto 0120 (%s:%d) (%s)\n",
           "入出庫予定ファイル(%s:%d)の使用期限(%s)が不正です\n", g.fpath.c_str(), g.lineno, f[10]);
    return false;
  }
  if (m.expiry < 0) return false;
  if (m.expiry > g.endtd) m.expiry = g.endtd;
  return true;
}

// Puts the move in front of the use-shop info's chain (first and last record,
// next and previous links) and of the supply master's chain.
void link_move(G& g, int ifto) {
  Fto& m = g.fto[ifto];
  Tsh& tsh = g.tsh[m.tsh];
  m.next = tsh.topfto;
  m.prev = -1;
  if (tsh.topfto >= 0) {
    g.fto[tsh.topfto].prev = ifto;
  } else {
    tsh.lastfto = ifto;
  }
  tsh.topfto = ifto;
  m.nextdlm = g.dlm[m.dlm].topfto;
  g.dlm[m.dlm].topfto = ifto;
}

}  // namespace

int zadFTORDER01(G& g, char** f) {
  double qty = 0, open = 0;
  zdOrderQty(g, f[6], f[7], &qty, &open);
  if (open < kZdMinQty) return 0;
  if (zdOrderFlag(g, f[11], "完了フラグ") == 1) return 0;

  if (!zdCodeFits(g, f[1], "発注オーダNo")) return 0;
  const Chash3gSpot number = zdOdmSpot(g, f[1]);
  int iodm = zdOdmFind(g, number);
  const bool duplicate = iodm >= 0 && g.odm[iodm].kind > 0;
  if (duplicate) {
    ZINERR(g, "zdatardfto 0010 (%s:%d) (%s)\n",
           "入出庫予定ファイル(%s:%d)の発注オーダNo(%s)が重複しています\n", g.fpath.c_str(),
           g.lineno, f[1]);
  }
  const int item = chash3g_find(g.h_itm, f[2]);
  zdFetchShopInfos(g, item);
  const int ushop = chash3g_find(g.h_shm, f[4]);
  const int sshop = chash3g_find(g.h_shm, f[5]);
  if (item < 0) {
    ZINERR(g, "zdatardfto 0020 (%s:%d) (%s)\n",
           "入出庫予定ファイル(%s:%d)の品目コード(%s)が品目マスタに未登録です\n", g.fpath.c_str(),
           g.lineno, f[2]);
  }
  if (ushop < 0) {
    ZINERR(g, "zdatardfto 0030 (%s:%d) (%s)\n",
           "入出庫予定ファイル(%s:%d)の使用先ショップコード(%s)がショップマスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[4]);
  }
  if (sshop < 0) {
    ZINERR(g, "zdatardfto 0040 (%s:%d) (%s)\n",
           "入出庫予定ファイル(%s:%d)の供給元ショップコード(%s)がショップマスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[5]);
  }
  if (duplicate || item < 0 || ushop < 0 || sshop < 0) return 0;

  Fto m;
  m.dlm = find_dlm(g, f, item, ushop, sshop, &m.tsh);
  if (m.dlm < 0) return 0;
  if (!read_days(g, f, m)) return 0;

  if (iodm < 0) {
    bool hash_failed = false;
    iodm = zdOdmAdd(g, number, &hash_failed);
    if (hash_failed) {
      ZINERR(g, "zdatardfto 0070 (%s:%d) (%s)\n",
             "入出庫予定ファイル(%s:%d)の発注オーダNo(%s)のハッシュ表登録エラー\n", g.fpath.c_str(),
             g.lineno, f[1]);
    }
    if (iodm < 0) return iodm;
  }
  Odm& odm = g.odm[iodm];
  odm.kind = kOdmFto;
  odm.pos = g.fto.n;
  odm.prio = 0;
  odm.nosup = 0;

  m.odm = iodm;
  m.qty = qty;
  m.inzu = open;
  m.rest = open;
  m.iday2 = m.iday;
  m.useday = m.iday;
  zdGetInt(g, f[0], &m.lineno, 0, 999999999, 1, "行番号");
  const int ifto = g.fto.push_back(m);
  if (ifto < 0) return ifto;
  link_move(g, ifto);
  return ifto;
}

int zrdFTORDER01(G& g, const char* fname) {
  const int rc = zdReadFile(g, fname, kFields, zadFTORDER01);
  return rc < 0 ? rc : g.fto.n;
}
