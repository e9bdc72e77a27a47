// Plan records: creation and linking of TRP1, TRP2, DRP1, DRP2, FRP1 and FRP2,
// of the allocations (zhi) and lot links (lsz); the owner-row lookups of the
// node computations; the marking of what no order reaches.
//
// A creation function checks its arguments (CHK reports, never a stop), fills
// the caller's buffer, appends it and only then links the new record: at the
// head of each chain of its owner row and under its parent. A table that cannot
// grow therefore leaves every chain as it was. An index outside its table is
// reported and that one link is left out, so no check failure writes outside
// a table.
#include "ze/zf1sub.h"

#include <new>
#include <vector>

#include "ze/zinfoidx.h"
#include "ze/zmrpvrn.h"

namespace {

// A quantity not above this counts as zero.
constexpr double kZeroQty = 0.0001;

// ---------------------------------------------------------- argument checks

template <class T>
bool check_index(int i, const Vrnvect<T>& table) {
  if (table.valid(i)) return true;
  CHK(0, 0, i, table.n);
  return false;
}

// -1 (none) or a valid index; true when the index names a record.
template <class T>
bool check_index_or_none(int i, const Vrnvect<T>& table) {
  if (i == -1) return false;
  return check_index(i, table);
}

void check_qty(double q) {
  if (!(q > kZeroQty)) CHKF(0, kZeroQty, q, 1e300);
}

// Lot grouping opens a lot empty and fills it through its lot links.
void check_qty_or_empty(double q) {
  if (!(q >= 0)) CHKF(1, 0, q, 1e300);
}

void check_day(const G& g, int day) {
  if (day < 0 || day > g.endtd) CHK(1, 0, day, g.endtd);
}

void check_day_or_none(const G& g, int day) {
  if (day != -1) check_day(g, day);
}

void check_time(int minutes) {
  if (minutes < 0 || minutes > 1440) CHK(1, 0, minutes, 1440);
}

// a not after b, when both are set.
void check_not_after(int a, int b) {
  if (a >= 0 && b >= 0 && a > b) CHK(1, a, a, b);
}

// ------------------------------------------------------------ chain links

// The new record goes in front of the owner's chain: before the append it
// takes the old head as its next link.
template <class T>
void head_links(T& buf, int32_t head, int32_t T::*next, int32_t T::*prev) {
  buf.*next = head;
  buf.*prev = -1;
}

// After the append: the old head points back to the new record k, which
// becomes the head (and, in an empty chain, the tail).
template <class T>
void link_head(Vrnvect<T>& table, int32_t& head, int32_t& tail, int k, int32_t T::*prev) {
  if (head == -1) {
    tail = k;
  } else if (check_index(head, table)) {
    table[head].*prev = k;
  }
  head = k;
}

// Appends the filled buffer; its index must be the count before the append.
template <class T>
int append(Vrnvect<T>& table, const T& buf) {
  int want = table.n;
  int k = table.push_back(buf);
  if (k < 0) return k;
  if (k != want) CHK(1, want, k, want);
  return k;
}

// ---------------------------------------------------------- reached marks

// One item being marked: which of its four chains is walked, and where.
struct MarkFrame {
  int32_t item;
  int32_t
      stage;    // 0 own BOM rows, 1 own use-up rows, 2 supply-shop BOM rows, 3 use-shop use-up rows
  int32_t row;  // current supply-shop or use-shop info (stages 2 and 3)
  int32_t link;  // next BOM or use-up row to look at
};

// Clears an item's flag; the item must still have been flagged.
void set_reached(G& g, int item) {
  Itm& it = g.itm[item];
  if (it.unreached != 1) CHK(1, 1, it.unreached, 1);
  it.unreached = 0;
}

// The marking's state: the depth-first stack, and whether each item is
// reached yet, one byte per item: the orders ask that of their items by the
// hundred thousand, and a compact array stays in the caches (the items' own
// flags are set alongside).
struct Marking {
  std::vector<MarkFrame> stack;
  std::vector<uint8_t> reached;
};

// Starts a frame at the item's own child-BOM chain.
MarkFrame first_frame(const G& g, int item) { return MarkFrame{item, 0, -1, g.itm[item].topkobom}; }

// Moves the frame to its next chain that has a row to walk from; false when
// the item has none left.
bool next_chain(const G& g, MarkFrame& f) {
  switch (f.stage) {
    case 0:
      f.stage = 1;
      f.link = g.itm[f.item].topnewubm;
      return true;
    case 1:
      f.stage = 2;
      f.row = g.itm[f.item].topfsh;
      break;
    case 2:
      f.row = g.fsh[f.row].nextitm;
      break;
    case 3:
      f.row = g.tsh[f.row].nextitm;
      break;
    default:
      return false;
  }
  if (f.stage == 2) {
    if (f.row != -1 && check_index(f.row, g.fsh)) {
      f.link = g.fsh[f.row].topbom;
      return true;
    }
    f.stage = 3;
    f.row = g.itm[f.item].toptsh;
  }
  if (f.row != -1 && check_index(f.row, g.tsh)) {
    f.link = g.tsh[f.row].topnewubm;
    return true;
  }
  f.stage = 4;
  return false;
}

// The next item the frame leads to (a BOM child or a use-up new item), or -1
// when the frame is done. Advances the frame past it.
int next_target(G& g, MarkFrame& f) {
  for (;;) {
    bool bom_chain = f.stage == 0 || f.stage == 2;
    if (f.link != -1) {
      if (bom_chain) {
        if (check_index(f.link, g.bom)) {
          const Bom& b = g.bom[f.link];
          f.link = b.nextchild;
          if (check_index(b.ko, g.itm)) return b.ko;
          continue;
        }
      } else if (check_index(f.link, g.ubm)) {
        const Ubm& u = g.ubm[f.link];
        f.link = u.nextold;
        if (check_index(u.newitm, g.itm)) return u.newitm;
        continue;
      }
      f.link = -1;  // an index outside its table ends that chain
    }
    if (!next_chain(g, f)) return -1;
  }
}

// Marks item reached and, depth first, every item it leads to that is still
// unreached, in the order of its chains (own BOM rows, own use-up rows, the
// BOM rows of each supply-shop info, the use-up rows of each use-shop info).
void mark_from(G& g, int item, Marking& m) {
  std::vector<MarkFrame>& stack = m.stack;
  set_reached(g, item);
  m.reached[item] = 1;
  stack.clear();
  stack.push_back(first_frame(g, item));
  while (!stack.empty()) {
    int next = next_target(g, stack.back());
    if (next == -1) {
      stack.pop_back();
      continue;
    }
    if (m.reached[next]) continue;
    set_reached(g, next);
    m.reached[next] = 1;
    stack.push_back(first_frame(g, next));
  }
}

int item_of_fsh(const G& g, int ifsh) {
  if (!check_index(ifsh, g.fsh)) return -1;
  int item = g.fsh[ifsh].itm;
  return check_index(item, g.itm) ? item : -1;
}

int item_of_tsh(const G& g, int itsh) {
  if (!check_index(itsh, g.tsh)) return -1;
  int item = g.tsh[itsh].itm;
  return check_index(item, g.itm) ? item : -1;
}

void mark_if_unreached(G& g, int item, Marking& m) {
  if (item >= 0 && !m.reached[item]) mark_from(g, item, m);
}

// Rows take the flag of the item that owns them (BOM rows of the parent,
// use-up rows of the old item); a reached row must lead to a reached item.
void flag_rows(G& g) {
  for (int i = 0; i < g.bom.n; ++i) {
    Bom& b = g.bom[i];
    if (!check_index(b.oy, g.itm)) continue;
    b.unreached = g.itm[b.oy].unreached;
    if (b.unreached == 0 && check_index(b.ko, g.itm) && g.itm[b.ko].unreached != 0) {
      CHK(0, 0, b.ko, 0);
    }
  }
  for (int i = 0; i < g.ubm.n; ++i) {
    Ubm& u = g.ubm[i];
    if (!check_index(u.olditm, g.itm)) continue;
    u.unreached = g.itm[u.olditm].unreached;
    if (u.unreached == 0 && check_index(u.newitm, g.itm) && g.itm[u.newitm].unreached != 0) {
      CHK(0, 0, u.newitm, 0);
    }
  }
  for (int i = 0; i < g.fsh.n; ++i) {
    int item = g.fsh[i].itm;
    if (check_index(item, g.itm)) g.fsh[i].unreached = g.itm[item].unreached;
  }
  for (int i = 0; i < g.tsh.n; ++i) {
    int item = g.tsh[i].itm;
    if (check_index(item, g.itm)) g.tsh[i].unreached = g.itm[item].unreached;
  }
}

// A shop is reached when a reached supply-shop or use-shop info lies there.
void flag_shops(G& g) {
  for (int i = 0; i < g.shm.n; ++i) g.shm[i].unreached = 1;
  for (int i = 0; i < g.fsh.n; ++i) {
    const Fsh& f = g.fsh[i];
    if (f.unreached == 0 && check_index(f.shm, g.shm)) g.shm[f.shm].unreached = 0;
  }
  for (int i = 0; i < g.tsh.n; ++i) {
    const Tsh& t = g.tsh[i];
    if (t.unreached == 0 && check_index(t.shm, g.shm)) g.shm[t.shm].unreached = 0;
  }
}

}  // namespace

// ------------------------------------------------------------------ lookups

int zfGetTsh(G& g, int item, int shop, int hint) {
  if (g.tsh.valid(hint)) {
    const Tsh& t = g.tsh[hint];
    if (t.itm == item && t.shm == shop) return hint;
    if (t.itm != item) {
      CHK(1, item, t.itm, item);
    } else {
      CHK(1, shop, t.shm, shop);
    }
  }
  if (!check_index(item, g.itm)) return -1;
  if (int k = zixTsh(g, item, shop); k != kPairWalk) return k;
  for (int k = g.itm[item].toptsh; k != -1; k = g.tsh[k].nextitm) {
    if (!check_index(k, g.tsh)) return -1;
    if (g.tsh[k].shm == shop) return k;
  }
  return -1;
}

int zfGetFsh(G& g, int item, int shop, int hint) {
  if (g.fsh.valid(hint)) {
    const Fsh& f = g.fsh[hint];
    if (f.itm == item && f.shm == shop) return hint;
    if (f.itm != item) {
      CHK(1, item, f.itm, item);
    } else {
      CHK(1, shop, f.shm, shop);
    }
  }
  if (!check_index(item, g.itm)) return -1;
  if (int k = zixFsh(g, item, shop); k != kPairWalk) return k;
  for (int k = g.itm[item].topfsh; k != -1; k = g.fsh[k].nextitm) {
    if (!check_index(k, g.fsh)) return -1;
    if (g.fsh[k].shm == shop) return k;
  }
  return -1;
}

// ------------------------------------------------------------ plan records

int zfAddTrp1(G& g, Trp1& buf, int lot, int tsh, double gross, int due, int bom, int ubm, int pfrp2,
              int ptrp1, int useday) {
  check_index(lot, g.odm);
  bool owner = check_index(tsh, g.tsh);
  check_qty(gross);
  check_day(g, due);
  check_day(g, useday);
  check_index_or_none(bom, g.bom);
  check_index_or_none(ubm, g.ubm);
  if (bom >= 0 && ubm >= 0) CHK(1, -1, ubm, -1);        // the use-up row only when no BOM row
  if (pfrp2 >= 0 && ptrp1 >= 0) CHK(1, -1, ptrp1, -1);  // exactly one parent

  buf.lot = lot;
  buf.tsh = tsh;
  buf.gross = gross;
  buf.net = 0;
  buf.useup = 0;
  buf.due = due;
  buf.useday = useday;
  buf.bom = bom;
  buf.ubm = ubm;
  buf.pfrp2 = pfrp2;
  buf.ptrp1 = ptrp1;
  buf.lsz = buf.ctrp1 = buf.zhi = buf.fsib = buf.tsib = -1;
  buf.next = buf.prev = -1;

  bool under_frp2 = false;
  bool under_trp1 = false;
  if (pfrp2 >= 0) {
    under_frp2 = check_index(pfrp2, g.frp2);
    if (under_frp2) buf.fsib = g.frp2[pfrp2].ctrp1;
  } else if (ptrp1 >= 0) {
    under_trp1 = check_index(ptrp1, g.trp1);
    if (under_trp1) buf.tsib = g.trp1[ptrp1].ctrp1;
  } else {
    CHK(0, 0, -1, 0);  // a TRP1 always has a parent
  }
  if (owner) head_links(buf, g.tsh[tsh].trp1, &Trp1::next, &Trp1::prev);

  int k = append(g.trp1, buf);
  if (k < 0) return k;
  if (under_frp2) g.frp2[pfrp2].ctrp1 = k;
  if (under_trp1) g.trp1[ptrp1].ctrp1 = k;
  if (owner) link_head(g.trp1, g.tsh[tsh].trp1, g.tsh[tsh].trp1t, k, &Trp1::prev);
  return k;
}

int zfAddTrp2(G& g, Trp2& buf, int lot, int tsh, double size, int due, int useday) {
  check_index(lot, g.odm);
  bool owner = check_index(tsh, g.tsh);
  check_qty(size);
  check_day(g, due);
  check_day(g, useday);

  buf.lot = lot;
  buf.tsh = tsh;
  buf.size = size;
  buf.rest = size;
  buf.due = due;
  buf.useday = useday;
  buf.lsz = buf.cdrp1 = buf.next = buf.prev = -1;
  if (owner) head_links(buf, g.tsh[tsh].trp2, &Trp2::next, &Trp2::prev);

  int k = append(g.trp2, buf);
  if (k < 0) return k;
  if (owner) link_head(g.trp2, g.tsh[tsh].trp2, g.tsh[tsh].trp2t, k, &Trp2::prev);
  return k;
}

int zfAddDrp1(G& g, Drp1& buf, int lot, int dlm, double size, int due, int ptrp2, int useday) {
  check_index_or_none(lot, g.odm);
  bool owner = check_index(dlm, g.dlm);
  check_qty(size);
  check_day(g, due);
  check_day(g, useday);
  bool parent = check_index(ptrp2, g.trp2);

  buf.lot = lot;
  buf.dlm = dlm;
  buf.size = size;
  buf.due = due;
  buf.iday = -1;
  buf.useday = useday;
  buf.ptrp2 = ptrp2;
  buf.lsz = buf.sib = -1;
  buf.inext = buf.iprev = buf.dnext = buf.dprev = -1;
  if (parent) buf.sib = g.trp2[ptrp2].cdrp1;
  if (owner) {
    head_links(buf, g.dlm[dlm].ddrp1, &Drp1::dnext, &Drp1::dprev);
    head_links(buf, g.dlm[dlm].idrp1, &Drp1::inext, &Drp1::iprev);
  }

  int k = append(g.drp1, buf);
  if (k < 0) return k;
  if (parent) g.trp2[ptrp2].cdrp1 = k;
  if (owner) {
    Dlm& d = g.dlm[dlm];
    link_head(g.drp1, d.ddrp1, d.ddrp1t, k, &Drp1::dprev);
    link_head(g.drp1, d.idrp1, d.idrp1t, k, &Drp1::iprev);
  }
  return k;
}

int zfAddDrp2(G& g, Drp2& buf, int lot, int dlm, int iday, int oday, double size, int useday) {
  check_index(lot, g.odm);
  bool owner = check_index(dlm, g.dlm);
  check_day(g, iday);
  check_day_or_none(g, oday);
  check_not_after(oday, iday);
  check_qty_or_empty(size);
  check_day(g, useday);

  buf.lot = lot;
  buf.dlm = dlm;
  buf.size = size;
  buf.iday = iday;
  buf.oday = oday;
  buf.useday = useday;
  buf.cfrp1 = buf.lsz = -1;
  buf.onext = buf.oprev = buf.inext = buf.iprev = -1;
  if (owner) {
    head_links(buf, g.dlm[dlm].idrp2, &Drp2::inext, &Drp2::iprev);
    head_links(buf, g.dlm[dlm].odrp2, &Drp2::onext, &Drp2::oprev);
  }

  int k = append(g.drp2, buf);
  if (k < 0) return k;
  if (owner) {
    Dlm& d = g.dlm[dlm];
    link_head(g.drp2, d.idrp2, d.idrp2t, k, &Drp2::iprev);
    link_head(g.drp2, d.odrp2, d.odrp2t, k, &Drp2::oprev);
  }
  return k;
}

int zfAddFrp1(G& g, Frp1& buf, int lot, int fsh, double gross, int due, int pdrp2, int srclot,
              int useday) {
  check_index(lot, g.odm);
  bool owner = check_index(fsh, g.fsh);
  check_qty(gross);
  check_day(g, due);
  check_day(g, useday);
  // A requirement comes from a planned move or stands for an order, never both.
  if (pdrp2 >= 0) {
    check_index(pdrp2, g.drp2);
    if (srclot != -1) CHK(1, -1, srclot, -1);
  } else {
    if (pdrp2 != -1) CHK(1, -1, pdrp2, -1);
    check_index(srclot, g.odm);
  }

  buf.lot = lot;
  buf.fsh = fsh;
  buf.gross = gross;
  buf.net = gross;
  buf.due = due;
  buf.useday = useday;
  buf.pdrp2 = pdrp2;
  buf.srclot = srclot;
  buf.lsz = buf.zhi = buf.next = buf.prev = -1;
  if (owner) head_links(buf, g.fsh[fsh].frp1, &Frp1::next, &Frp1::prev);

  int k = append(g.frp1, buf);
  if (k < 0) return k;
  if (owner) link_head(g.frp1, g.fsh[fsh].frp1, g.fsh[fsh].frp1t, k, &Frp1::prev);
  return k;
}

int zfAddFrp2(G& g, Frp2& buf, int lot, int fsh, double size, int due, int relday, int fwdday,
              int fday, int ftime, int sday, int stime, int olot, int useday) {
  check_index(lot, g.odm);
  bool owner = check_index(fsh, g.fsh);
  check_qty_or_empty(size);
  check_day(g, due);
  check_day_or_none(g, relday);
  check_day_or_none(g, fwdday);
  check_day(g, fday);
  check_day_or_none(g, sday);
  check_time(ftime);
  check_time(stime);
  check_index_or_none(olot, g.odm);
  check_day(g, useday);
  check_not_after(fwdday, relday);
  check_not_after(relday, due);
  check_not_after(sday, fday);

  buf.lot = lot;
  buf.fsh = fsh;
  buf.size = size;
  buf.due = due;
  buf.relday = relday;
  buf.fwdday = fwdday;
  buf.useday = useday;
  buf.fday = fday;
  buf.sday = sday;
  buf.ftime = ftime;
  buf.stime = stime;
  buf.wtime = 0;
  buf.olot = olot;
  buf.lsz = buf.ctrp1 = -1;
  buf.next = buf.prev = buf.rnext = buf.rprev = -1;
  if (owner) {
    head_links(buf, g.fsh[fsh].frp2, &Frp2::next, &Frp2::prev);
    head_links(buf, g.fsh[fsh].rfrp2, &Frp2::rnext, &Frp2::rprev);
  }

  int k = append(g.frp2, buf);
  if (k < 0) return k;
  if (owner) {
    Fsh& f = g.fsh[fsh];
    link_head(g.frp2, f.frp2, f.frp2t, k, &Frp2::prev);
    link_head(g.frp2, f.rfrp2, f.rfrp2t, k, &Frp2::rprev);
  }
  return k;
}

// --------------------------------------------------------- links of records

int zfAddLsz(G& g, int kind, int parent, int child, double size) {
  if (!(size > kZeroQty)) CHKF(0, kZeroQty, size, 1e300);
  // The parent's and the child's lsz heads, found from the kind.
  int32_t* phead = nullptr;
  int32_t* chead = nullptr;
  switch (kind) {
    case kLszTrp:
      if (check_index(parent, g.trp1)) phead = &g.trp1[parent].lsz;
      if (check_index(child, g.trp2)) chead = &g.trp2[child].lsz;
      break;
    case kLszDrp:
      if (check_index(parent, g.drp1)) phead = &g.drp1[parent].lsz;
      if (check_index(child, g.drp2)) chead = &g.drp2[child].lsz;
      break;
    case kLszFrp:
      if (check_index(parent, g.frp1)) phead = &g.frp1[parent].lsz;
      if (check_index(child, g.frp2)) chead = &g.frp2[child].lsz;
      break;
    default:
      CHK(1, kLszTrp, kind, kLszFrp);
      break;
  }
  Lsz buf;
  buf.parent = parent;
  buf.child = child;
  buf.size = size;
  buf.kind = static_cast<uint8_t>(kind);
  buf.cnext = phead != nullptr ? *phead : -1;
  buf.pnext = chead != nullptr ? *chead : -1;
  int k = append(g.lsz, buf);
  if (k < 0) return k;
  if (phead != nullptr) *phead = k;
  if (chead != nullptr) *chead = k;
  return k;
}

namespace {

// The allocation head of a receipt of kind ityp, or nullptr (reported).
int32_t* receipt_head(G& g, int ityp, int iidx) {
  switch (ityp) {
    case kZhiOnhUse:
    case kZhiOnhSup: {
      if (!check_index(iidx, g.onh)) return nullptr;
      Onh& o = g.onh[iidx];
      // Use-shop stock has no supply-shop info, supply-shop stock no use-shop info.
      if (ityp == kZhiOnhUse && o.fsh != -1) CHK(1, -1, o.fsh, -1);
      if (ityp == kZhiOnhSup && o.tsh != -1) CHK(1, -1, o.tsh, -1);
      return &o.topzhi;
    }
    case kZhiFto:
      return check_index(iidx, g.fto) ? &g.fto[iidx].topzhi : nullptr;
    case kZhiPln:
      return check_index(iidx, g.pln) ? &g.pln[iidx].topzhi : nullptr;
    case kZhiOpo:
      return check_index(iidx, g.opo) ? &g.opo[iidx].topzhi : nullptr;
    default:
      CHK(1, kZhiOnhUse, ityp, kZhiOnhSup);
      return nullptr;
  }
}

// The allocation head of a demand record of kind otyp, or nullptr (reported).
int32_t* demand_head(G& g, int otyp, int oidx) {
  switch (otyp) {
    case kZhiTrp1:
      return check_index(oidx, g.trp1) ? &g.trp1[oidx].zhi : nullptr;
    case kZhiFrp1:
      return check_index(oidx, g.frp1) ? &g.frp1[oidx].zhi : nullptr;
    default:
      CHK(1, kZhiTrp1, otyp, kZhiFrp1);
      return nullptr;
  }
}

int add_zhi(G& g, int ityp, int otyp, int iidx, int oidx, double size) {
  if (!(size > kZeroQty)) {
    CHKF(0, kZeroQty, size, 1e300);
    return 0;
  }
  int32_t* ihead = receipt_head(g, ityp, iidx);
  int32_t* ohead = demand_head(g, otyp, oidx);
  Zhi buf;
  buf.oidx = oidx;
  buf.iidx = iidx;
  buf.size = size;
  buf.otyp = static_cast<uint8_t>(otyp);
  buf.ityp = static_cast<uint8_t>(ityp);
  buf.inext = ihead != nullptr ? *ihead : -1;
  buf.onext = ohead != nullptr ? *ohead : -1;
  int k = append(g.zhi, buf);
  if (k < 0) return k;
  if (ihead != nullptr) *ihead = k;
  if (ohead != nullptr) *ohead = k;
  return k;
}

}  // namespace

int zfAddZhi(G& g, int ityp, int otyp, int iidx, int oidx, double size) {
  if (DBGFLAG[101]) {
    ZTRACE(kTraceIn);
    zlog("zfAddZhi ityp(%d) otyp(%d) iidx(%d) oidx(%d) size(%g)\n", ityp, otyp, iidx, oidx, size);
  }
  int rc = add_zhi(g, ityp, otyp, iidx, oidx, size);
  if (DBGFLAG[101]) {
    ZTRACE(kTraceOut);
    zlog("zfAddZhi rc(%d) \n", rc);
  }
  return rc;
}

// ---------------------------------------------------------- reached marking

int zfMarkUnreached(G& g) {
  for (int i = 0; i < g.itm.n; ++i) g.itm[i].unreached = 1;
  // Every marked item is on the stack at most once, so it never needs more
  // than one frame per item.
  Marking marking;
  try {
    marking.stack.reserve(static_cast<size_t>(g.itm.n));
    marking.reached.assign(static_cast<size_t>(g.itm.n), 0);
  } catch (const std::bad_alloc&) {
    zlog("**** zfMarkUnreached: cannot allocate the marking stack(%d)\n", g.itm.n);
    return -1;
  }
  // The item of every supply-shop info, copied in info order: the orders look
  // their info up one by one, and the orders of one info lie far apart.
  std::vector<int32_t> fsh_item;
  try {
    fsh_item.resize(static_cast<size_t>(g.fsh.n));
  } catch (const std::bad_alloc&) {
    zlog("**** zfMarkUnreached: cannot allocate the items of the infos(%d)\n", g.fsh.n);
    return -1;
  }
  for (int f = 0; f < g.fsh.n; ++f) fsh_item[f] = g.fsh[f].itm;
  // A sound info and item come from the copy; anything else goes the checked way.
  auto item_of_order = [&](int f) {
    if (f >= 0 && f < g.fsh.n && g.itm.valid(fsh_item[f])) return static_cast<int>(fsh_item[f]);
    return item_of_fsh(g, f);
  };
  for (int i = 0; i < g.rod.n; ++i) mark_if_unreached(g, item_of_order(g.rod[i].fsh), marking);
  for (int i = 0; i < g.pln.n; ++i) mark_if_unreached(g, item_of_order(g.pln[i].fsh), marking);
  for (int i = 0; i < g.opo.n; ++i) mark_if_unreached(g, item_of_order(g.opo[i].fsh), marking);
  for (int i = 0; i < g.fto.n; ++i) mark_if_unreached(g, item_of_tsh(g, g.fto[i].tsh), marking);
  flag_rows(g);
  flag_shops(g);
  return 0;
}
