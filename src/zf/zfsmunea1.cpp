// Netting of the requirements at a use shop (type 5) and at a warehouse as
// user (type 34) against the shop's on-hand stock and its scheduled moves.
//
// The TRP1 of the use-shop info, sorted by required day, start with their
// gross as net. With allocation type 2 each first takes, from the scheduled
// moves received by its day (their receiving lead time counted), the latest
// arrival first; then stock serves them all, earliest expiry first; with
// allocation type 1 the scheduled moves come after the stock, earliest
// arrival first. No receipt serves a requirement whose day of use lies after
// its expiry. Every quantity taken is a zhi; a move's day of use is raised to
// that of the requirements it serves. When the item is the old item of a
// use-up bill at the shop, what is left of every requirement becomes its
// use-up requirement, which the new item takes over.
//
// A move that cannot serve one requirement (late, or expired for it) stays
// available to the later ones in both passes; only a move with nothing left
// is passed over for good, so each pass skips the moves used up through a
// link to the nearest one still holding something (kept in the moves' work
// field, shortened as it is followed).
#include <algorithm>
#include <cstdint>

#include "ze/zdumprec.h"
#include "ze/zf1sub.h"
#include "ze/zsortlink.h"
#include "zf/zfnodes.h"
#include "zf/zfuse.h"

namespace {

constexpr double kZeroQty = 0.0001;

// Every stock row of the use-shop info starts with its full quantity left.
void reset_stock(G& g, int itsh) {
  int prev = -1;
  int left = g.onh.n;
  for (int s = g.tsh[itsh].toponh; s != -1; s = g.onh[s].next) {
    if (!CHK_RANGE(0, 0, s, g.onh.n) || --left < 0) return;
    Onh& onh = g.onh[s];
    onh.rest = onh.qty;
    if (onh.qty <= kZeroQty) CHKF(0, kZeroQty, onh.qty, 1e300);
    CHK_RANGE(1, 0, onh.expiry, g.endtd);
    if (prev != -1 && g.onh[prev].expiry > onh.expiry) CHK(1, g.onh[prev].expiry, onh.expiry, -1);
    prev = s;
  }
}

// Every scheduled move into the use-shop info starts with its full quantity
// left and links to itself as the nearest move holding something.
void reset_moves(G& g, int itsh) {
  int prev = -1;
  int left = g.fto.n;
  for (int m = g.tsh[itsh].topfto; m != -1; m = g.fto[m].next) {
    if (!CHK_RANGE(0, 0, m, g.fto.n) || --left < 0) return;
    Fto& fto = g.fto[m];
    fto.rest = fto.inzu;
    fto.wk = m;
    if (fto.inzu <= kZeroQty) CHKF(0, kZeroQty, fto.inzu, 1e300);
    if (fto.expiry < fto.iday) CHK(1, fto.iday, fto.expiry, g.endtd);
    if (prev != -1) {
      const Fto& before = g.fto[prev];
      if (before.iday > fto.iday || (before.iday == fto.iday && before.expiry > fto.expiry)) {
        CHK(0, prev, m, prev);
      }
      if (fto.prev != prev) CHK(1, prev, fto.prev, prev);
    }
    prev = m;
  }
}

// Every requirement starts from its gross.
void reset_requirements(G& g, int itsh) {
  int left = g.trp1.n;
  for (int r = g.tsh[itsh].trp1; r != -1; r = g.trp1[r].next) {
    if (!CHK_RANGE(0, 0, r, g.trp1.n) || --left < 0) return;
    Trp1& trp1 = g.trp1[r];
    trp1.net = trp1.gross;
    trp1.useup = 0;
    if (trp1.gross <= kZeroQty) CHKF(0, kZeroQty, trp1.gross, 1e300);
  }
}

// The first day a move can be used for a requirement due on due: its receipt
// day plus the receiving lead time of its supply master's period row that
// holds due (in 64 bits: a lead time kept after a reading error is not
// clamped before it decides).
int64_t available_day(const G& g, const Fto& m, int due) {
  int64_t day = m.iday;
  if (m.dlm >= 0) {
    const int row = zfuse_dlm2_at(g, m.dlm, due);
    if (row >= 0) day += g.dlm2[row].t.rcvlt;
  }
  return day;
}

// The moves of one use-shop info, with the moves used up skipped through
// their work links: toward the chain's head (moves received earlier) for the
// nearest-first pass, toward its tail for the arrival-order pass.
class MoveChain {
 public:
  MoveChain(G& g, bool toward_head) : g_(g), toward_head_(toward_head) {}

  // The nearest move from m on (m included) that holds something, or -1.
  int holding(int m) {
    int at = m;
    while (at != -1 && g_.fto[at].rest <= kZeroQty) {
      const int link = g_.fto[at].wk;
      at = link != at ? link : step(at);
    }
    // Every move passed now links to the one found.
    for (int k = m; k != -1 && k != at;) {
      const int next = g_.fto[k].wk != k ? g_.fto[k].wk : step(k);
      g_.fto[k].wk = at;
      k = next;
    }
    return at;
  }
  // The move after m in the pass's direction (used up or not), or -1.
  int step(int m) const { return toward_head_ ? g_.fto[m].prev : g_.fto[m].next; }

 private:
  G& g_;
  const bool toward_head_;
};

// Takes from move m what it can give to requirement r; true when r is covered.
bool take_from_move(G& g, int m, int r, int* rc) {
  Fto& move = g.fto[m];
  Trp1& req = g.trp1[r];
  const double q = std::min(move.rest, req.net);
  move.rest -= q;
  req.net -= q;
  if (move.useday < req.useday) move.useday = req.useday;
  if (int z = zfAddZhi(g, kZhiFto, kZhiTrp1, m, r, q); z < 0) *rc = z;
  if (g.trp1[r].net > kZeroQty) return false;
  g.trp1[r].net = 0;
  return true;
}

// Whether move m can serve requirement r (it holds something).
bool move_serves(const G& g, int m, int r) {
  const Fto& move = g.fto[m];
  const Trp1& req = g.trp1[r];
  return move.expiry >= req.useday && available_day(g, move, req.due) <= req.due;
}

// Allocation type 2: each requirement takes from the moves received by its
// day, the latest first.
int nearest_first(G& g, int itsh) {
  MoveChain moves(g, true);
  int cursor = g.tsh[itsh].topfto;
  int start = -1;  // the last move received by the current requirement's day
  int rc = 0;
  for (int r = g.tsh[itsh].trp1; r != -1 && rc >= 0; r = g.trp1[r].next) {
    if (g.trp1[r].net <= kZeroQty) continue;
    const int due = g.trp1[r].due;
    while (cursor != -1 && g.fto[cursor].iday <= due) {
      start = cursor;
      cursor = g.fto[cursor].next;
    }
    for (int m = start == -1 ? -1 : moves.holding(start); m != -1;
         m = moves.holding(moves.step(m))) {
      if (!move_serves(g, m, r)) continue;
      if (take_from_move(g, m, r, &rc) || rc < 0) break;
    }
    if (g.trp1[r].net <= kZeroQty) g.trp1[r].net = 0;
  }
  return rc;
}

// Allocation type 1: each requirement takes from the moves in order of
// arrival, up to the first move received after its day.
int arrival_order(G& g, int itsh) {
  MoveChain moves(g, false);
  int rc = 0;
  for (int r = g.tsh[itsh].trp1; r != -1 && rc >= 0; r = g.trp1[r].next) {
    if (g.trp1[r].net <= kZeroQty) continue;
    const int due = g.trp1[r].due;
    for (int m = moves.holding(g.tsh[itsh].topfto); m != -1 && g.fto[m].iday <= due;
         m = moves.holding(moves.step(m))) {
      if (!move_serves(g, m, r)) continue;
      if (take_from_move(g, m, r, &rc) || rc < 0) break;
    }
  }
  return rc;
}

// Stock, earliest expiry first; a row that cannot serve a requirement is
// passed for good.
int from_stock(G& g, int itsh) {
  int s = g.tsh[itsh].toponh;
  for (int r = g.tsh[itsh].trp1; r != -1 && s != -1; r = g.trp1[r].next) {
    Trp1& req = g.trp1[r];
    if (req.net <= kZeroQty) continue;
    while (s != -1) {
      Onh& onh = g.onh[s];
      if (onh.rest <= kZeroQty || onh.expiry < req.useday) {
        s = onh.next;
        continue;
      }
      const double q = std::min(onh.rest, req.net);
      onh.rest -= q;
      req.net -= q;
      if (int z = zfAddZhi(g, kZhiOnhUse, kZhiTrp1, s, r, q); z < 0) return z;
      if (g.trp1[r].net <= kZeroQty) {
        g.trp1[r].net = 0;
        break;
      }
      s = g.onh[s].next;
    }
  }
  return 0;
}

// Whether the item is the old item of a use-up bill at the shop: the use-up
// rows of the shop when it has BOM rows of its own, else those for every shop.
bool used_up(G& g, int ashm, int aitm, int itsh) {
  const bool own = g.shm[ashm].bm == 1;
  const int head = own ? g.tsh[itsh].topnewubm : g.itm[aitm].topnewubm;
  if (head == -1) return false;
  const int expected_shop = own ? ashm : -1;
  bool matched = false;
  int left = g.ubm.n;
  for (int u = head; u != -1 && !matched; u = g.ubm[u].nextold) {
    if (!CHK_RANGE(0, 0, u, g.ubm.n) || --left < 0) break;
    matched = g.ubm[u].olditm == aitm && g.ubm[u].shm == expected_shop;
  }
  if (!matched) CHK(1, expected_shop, aitm, -1);
  return true;
}

void move_to_useup(G& g, int itsh) {
  for (int r = g.tsh[itsh].trp1; r != -1; r = g.trp1[r].next) {
    g.trp1[r].useup = g.trp1[r].net;
    g.trp1[r].net = 0;
  }
}

void list_tables(G& g) {
  zdump_trp1_td(g, 0, g.trp1.n);
  zdump_onh_td(g, g.onh.v, g.onh.n);
  zdump_fto_td(g, g.fto.v, g.fto.n);
}

int net(G& g, int ashm, int aitm, int itsh) {
  const int type = g.sys.eattype;
  if (type != 1 && type != 2) CHK(1, 1, type, 2);
  const bool useup = used_up(g, ashm, aitm, itsh);
  int rc = zSortTshOnh(g, itsh);
  if (rc < 0) return rc;
  reset_stock(g, itsh);
  if ((rc = zSortFto(g, itsh)) < 0) return rc;
  reset_moves(g, itsh);
  if ((rc = zSortTrp1(g, itsh)) < 0) return rc;
  reset_requirements(g, itsh);
  if (type == 2 && g.tsh[itsh].topfto != -1 && (rc = nearest_first(g, itsh)) < 0) return rc;
  if ((rc = from_stock(g, itsh)) < 0) return rc;
  if (type == 1 && (rc = arrival_order(g, itsh)) < 0) return rc;
  if (useup) move_to_useup(g, itsh);
  return 0;
}

}  // namespace

int zfSMUNEA1_proc(int level, G& g, int nodtyp, int ashm, int aitm, int atsh) {
  if (!CHK_RANGE(0, 0, aitm, g.itm.n) || !CHK_RANGE(0, 0, ashm, g.shm.n)) return 0;
  if (level)
    zlog("zfSMUNEA1_proc nodtyp(%d) ashm(%d) aitm(%d) atsh(%d)\n", nodtyp, ashm, aitm, atsh);
  if (level > 8) {
    zlog("g.trp1.n(%d) g.onh.n(%d) g.fto.n(%d)\n", g.trp1.n, g.onh.n, g.fto.n);
    list_tables(g);
  }
  const int itsh = zfGetTsh(g, aitm, ashm, atsh);
  if (itsh < 0) {
    CHK(0, 0, itsh, g.tsh.n);
    return 0;
  }
  const int zhi0 = g.zhi.n;
  const int rc = net(g, ashm, aitm, itsh);
  if (level > 8) {
    zlog("==========\n");
    zdump_zhi_td(g, zhi0, g.zhi.n - zhi0);
    zlog("==========\n");
    list_tables(g);
  }
  return rc;
}

int zfSMUNEA1(G& g, int nodtyp, int ashm, int aitm, int atsh) {
  const int level = DBGFLAG[105];
  ZFU_ENTER(level, "zfSMUNEA1", nodtyp, ashm, aitm, atsh);
  const int rc = zfSMUNEA1_proc(level, g, nodtyp, ashm, aitm, atsh);
  ZF_EXIT(level, "zfSMUNEA1", rc);
  return rc;
}

int zfSWUNEA1(G& g, int nodtyp, int ashm, int aitm, int atsh) {
  const int level = DBGFLAG[134];
  ZFU_ENTER(level, "zfSWUNEA1", nodtyp, ashm, aitm, atsh);
  const int rc = zfSMUNEA1_proc(level, g, nodtyp, ashm, aitm, atsh);
  ZF_EXIT(level, "zfSWUNEA1", rc);
  return rc;
}
