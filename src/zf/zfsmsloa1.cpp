// Receiving lot grouping at a supply shop (type 40) and at a supplying
// warehouse (type 20): the move requirements (DRP1) that the use shops place
// on each supply master of the shop's supply-shop info become planned moves
// (DRP2) by the master's receiving rule of FTMATOME.TXT, every quantity
// carried recorded as a lot link of kind 2. A DRP1 is placed by its receipt
// day, moved back to the supplying shop's previous working day when that is
// no working day there. Without a rule, for a phantom item, before the base
// day, on days no rule covers and for orders that suppress grouping, each
// DRP1 is its own planned move. The grouping itself is the worker of
// production lot grouping, without the equal split.
#include <algorithm>

#include "ze/zcalend.h"
#include "ze/zf1sub.h"
#include "ze/zsortlink.h"
#include "zf/zflotgroup.h"
#include "zf/zfnodes.h"
#include "zf/zfsupply.h"

namespace {

constexpr int kTrace = 140;  // debug flag level of receiving lot grouping

int level() { return DBGFLAG[kTrace]; }

// Receiving lot grouping: the DRP1 of one supply master into its DRP2.
class ReceivingLots {
 public:
  static constexpr int kTraceFlag = kTrace;
  static constexpr uint8_t kLink = kLszDrp;
  static constexpr bool kEqualSplit = false;
  static constexpr const char* kTagPast = "E1402B";
  static constexpr const char* kTagSuppressed = "E1402C";
  static constexpr const char* kTagLink = "E1403B";
  static constexpr const char* kTagFull = "E1403C";
  static constexpr const char* kTagRule = "E1403 adls2";
  static constexpr const char* kRuleName = "adls2";

  ReceivingLots(G& g, int ifsh, int idlm, bool phantom)
      : g_(g), ifsh_(ifsh), idlm_(idlm), phantom_(phantom) {}

  int shop() const { return g_.fsh[ifsh_].shm; }
  int item() const { return g_.fsh[ifsh_].itm; }
  const Vrnvect<LotRule>& rules() const { return g_.dls2; }

  bool prepare(bool* phantom, bool* has_rule, int* first_rule) {
    *phantom = phantom_;
    idls_ = g_.dlm[idlm_].dls;
    if (idls_ >= 0 && !g_.dls.valid(idls_)) {
      CHK(0, 0, idls_, g_.dls.n);
      idls_ = -1;
    }
    *has_rule = idls_ >= 0;
    *first_rule = idls_ >= 0 ? g_.dls[idls_].topdls2 : -1;
    return true;
  }
  void check_rule_owner() const {
    if (g_.dls[idls_].dlm != idlm_) CHK(1, idlm_, g_.dls[idls_].dlm, idlm_);
  }

  // The receipt-day chain in receipt-day order.
  int sort() {
    const int rc = zSortDrp1Iday(g_, idlm_);
    if (rc >= 0 && level() >= 5) trace_chain("E140G");
    return rc;
  }
  int first() const { return g_.dlm[idlm_].idrp1; }
  int next(int k) const { return g_.drp1[k].inext; }
  bool valid(int k) const { return g_.drp1.valid(k); }
  bool in_horizon(int k) const { return g_.drp1[k].iday >= 0 && g_.drp1[k].iday <= g_.endtd; }
  // A DRP1 of no size, or without a receipt day in the horizon (reported when
  // every DRP1 is planned lot for lot), makes no move.
  bool placeable(int k, bool report) const {
    if (!in_horizon(k)) {
      if (report) CHK(1, 0, g_.drp1[k].iday, g_.endtd);
      return false;
    }
    return g_.drp1[k].size > 0;
  }
  double qty(int k) const { return g_.drp1[k].size; }
  double gross(int k) const { return g_.drp1[k].size; }
  int day(int k) const { return g_.drp1[k].iday; }
  int lot(int k) const { return g_.drp1[k].lot; }
  int useday(int k) const { return g_.drp1[k].useday; }

  int add_lot(int k, double size, int iday, int useday) {
    Drp2 buf{};
    return zfAddDrp2(g_, buf, g_.drp1[k].lot, idlm_, iday, -1, size, useday);
  }
  double& lot_size(int i) { return g_.drp2[i].size; }
  int32_t& lot_useday(int i) { return g_.drp2[i].useday; }

  void trace_shop(const char* shm, const char* itm, int first, int last) const {
    zlog("E1400 shm(%s) itm(%s) afsh(%d) kimatu(%d..%d)\n", shm, itm, ifsh_, first, last);
  }
  void trace_req(const char* tag, int k) const {
    if (level() < 2) return;
    const Drp1& d = g_.drp1[k];
    zlog("%s drp1(%d) due(%s) today(%s) size(%g)\n", tag, k, zmd_td2str(g_, nullptr, d.iday),
         zmd_td2str(g_, nullptr, g_.today), d.size);
  }
  void trace_req_each(int k) const {
    const Drp1& d = g_.drp1[k];
    zlog("E1402X drp1(%d) oday(%s) today(%s) size(%g) dlm(%d)\n", k,
         zmd_td2str(g_, nullptr, d.iday), zmd_td2str(g_, nullptr, g_.today), d.size, idlm_);
  }
  void trace_no_rule(int k, int flag) const {
    if (level() < 2) return;
    const Drp1& d = g_.drp1[k];
    zlog("E1402D drp1(%d) due(%s) today(%s) size(%g) L4L_flag(%d)\n", k,
         zmd_td2str(g_, nullptr, d.iday), zmd_td2str(g_, nullptr, g_.today), d.size, flag);
  }
  void trace_all_lot_for_lot(int k) const {
    const Drp1& d = g_.drp1[k];
    zlog("E1402A1 drp1(%d) oday(%s) today(%s) size(%g)\n", k, zmd_td2str(g_, nullptr, d.iday),
         zmd_td2str(g_, nullptr, g_.today), d.size);
  }
  void trace_open(int k, double r) const {
    const Drp1& d = g_.drp1[k];
    zlog("E1402E drp1(%d) due(%s) today(%s) size(%g)nokori(%g)\n", k,
         zmd_td2str(g_, nullptr, d.iday), zmd_td2str(g_, nullptr, g_.today), d.size, r);
  }
  void trace_link(const char* tag, int k, int i, double q) const {
    zlog("%s drp1(%d) -> drp2(%d) size(%g)\n", tag, k, i, q);
  }
  void trace_lot_for_lot(int k, int i, double q, int) const {
    zlog("E1403L dpr1(%d) -> drp2(%d) size(%g) adlm(%d)\n", k, i, q, idlm_);
  }
  void trace_tables() const;
  void trace_result() const;
  // A move requirement that would need more lots than the bound; it is planned as one move.
  void report_too_many_lots(int k) const {
    const char *src, *dst, *itm;
    master_names(&src, &dst, &itm);
    const Drp1& d = g_.drp1[k];
    ZMSG(g_, "zfsmsloa1 0010 (%s) (%s) (%s) (%s) (%g)\n",
         "品目(%s)使用ショップ(%s)供給ショップ(%s)の入荷日(%s)の所要量(%g)は"
         "入荷ロットまとめ最大数量で分けるとロット数が多すぎるため、最大数量を超える１ロットで計画"
         "します\n",
         itm, dst, src, zmd_td2str(g_, nullptr, d.iday), d.size);
  }

 private:
  // "供給<supply shop>-使用<use shop> <item>" of the master, for its listings.
  void master_names(const char** src, const char** dst, const char** itm) const;
  void trace_chain(const char* tag) const;

  G& g_;
  int ifsh_, idlm_;
  bool phantom_;
  int idls_ = -1;
};

void ReceivingLots::master_names(const char** src, const char** dst, const char** itm) const {
  const Dlm& d = g_.dlm[idlm_];
  *src = g_.shm.valid(shop()) ? g_.shm[shop()].code : "";
  const int use = g_.tsh.valid(d.tsh) ? g_.tsh[d.tsh].shm : -1;
  *dst = g_.shm.valid(use) ? g_.shm[use].code : "";
  *itm = g_.itm.valid(d.itm) ? g_.itm[d.itm].code : "";
}

void ReceivingLots::trace_chain(const char* tag) const {
  const char *src, *dst, *itm;
  master_names(&src, &dst, &itm);
  if (g_.msg2) {
    zlog("%s dlm[%d] 供給%s-使用%s topdrp1o(%d)\n", tag, idlm_, src, dst, first());
  } else {
    zlog("%s dlm(%d) kyokyuu %s-siyou %s topdrp1o(%d)\n", tag, idlm_, src, dst, first());
  }
  (void)itm;
  for (int k = first(); valid(k); k = next(k)) {
    zlog("E140H    drp1(%d) oday(%s) size(%g)\n", k, zmd_td2str(g_, nullptr, g_.drp1[k].iday),
         g_.drp1[k].size);
  }
}

void ReceivingLots::trace_tables() const {
  for (int i = 0; i < g_.fsh.n; ++i) {
    zlog("E140B afsh(%d) g.fsh.v(%d).fls(%d)\n", ifsh_, i, g_.fsh[i].fls);
  }
  for (int i = 0; i < g_.dlm.n; ++i) {
    const Dlm& d = g_.dlm[i];
    const int src = g_.fsh.valid(d.fsh) ? g_.fsh[d.fsh].shm : -1;
    const int dst = g_.tsh.valid(d.tsh) ? g_.tsh[d.tsh].shm : -1;
    zlog("E140C dlm(%d) itm(%d) fsh(%d) tsh(%d) dls(%d) %s->%s %s\n", i, d.itm, d.fsh, d.tsh, d.dls,
         g_.shm.valid(src) ? g_.shm[src].code : "", g_.shm.valid(dst) ? g_.shm[dst].code : "",
         g_.itm.valid(d.itm) ? g_.itm[d.itm].code : "");
  }
  for (int i = 0; i < g_.dls.n; ++i) {
    zlog("E140D dls(%d) dlm(%d) topdls2(%d)\n", i, g_.dls[i].dlm, g_.dls[i].topdls2);
  }
  for (int i = 0; i < g_.dls2.n; ++i) {
    const LotRule& r = g_.dls2[i];
    zlog("E140E dls2(%d) bgn(%s) end(%s) lotdays(%d)lotsize(%g)lotmin(%g)lotmax(%g)\n", i,
         zmd_td2str(g_, nullptr, r.bgn), zmd_td2str(g_, nullptr, r.end), r.lotdays, r.lotsize,
         r.lotmin, r.lotmax);
  }
}

void ReceivingLots::trace_result() const {
  zlog(g_.msg2 ? "-----------------------DRP2作成結果--------------------------\n"
               : "-----------------------DRP2 salusei kekka--------------------------\n");
  zlog("    today(%s)\n", zmd_td2str(g_, nullptr, g_.today));
  const char *src, *dst, *itm;
  master_names(&src, &dst, &itm);
  if (g_.msg2) {
    zlog("E140F dlm[%d] 供給%s-使用%s %s topdrp1o(%d)\n", idlm_, src, dst, itm, first());
  } else {
    zlog("E140F dlm(%d) kyokyuu %s-siyou %s %s topdrp1o(%d)\n", idlm_, src, dst, itm, first());
  }
  for (int k = first(); valid(k); k = next(k)) {
    const Drp1& d = g_.drp1[k];
    zlog(g_.msg2 ? "E1405 ★ drp1[%2d] iday(%s) oday(%s) size(%g)\n"
                 : "E1405  drp1(%2d) iday(%s) oday(%s) size(%g)\n",
         k, zmd_td2str(g_, nullptr, d.iday), zmd_td2str(g_, nullptr, d.due), d.size);
    double subtotal = 0;
    for (int l = d.lsz; g_.lsz.valid(l); l = g_.lsz[l].cnext) {
      const Lsz& lsz = g_.lsz[l];
      if (!g_.drp2.valid(lsz.child)) break;
      subtotal += lsz.size;
      const Drp2& p = g_.drp2[lsz.child];
      zlog("E1406    drp2(%2d) iday(%s) oday(%s) size(%g) sizel(%g) subtotal(%g) lsz(%d)\n",
           lsz.child, zmd_td2str(g_, nullptr, p.iday), zmd_td2str(g_, nullptr, p.oday), p.size,
           lsz.size, subtotal, l);
    }
  }
  zlog("--------------------------------------------------------------\n");
}

// Whether the item is a phantom at the shop (flag 1 of the first period row;
// period rows that differ are reported).
bool phantom_at(G& g, int ifsh) {
  const int top = g.fsh[ifsh].topfsh2;
  const int fant = g.fsh2[top].fant;
  int left = g.fsh2.n;
  for (int k = top; g.fsh2.valid(k) && --left >= 0; k = g.fsh2[k].next) {
    if (level() >= 3) zlog("E1401A afsh2(%d) fant(%d)\n", k, g.fsh2[k].fant);
    if (g.fsh2[k].fant != fant) CHK(1, fant, g.fsh2[k].fant, fant);
  }
  if (level() >= 2) zlog("E1401 afsh2(%d) fant(%d) \n", top, fant);
  return fant == 1;
}

int group_moves(G& g, int ashm, int aitm, int afsh) {
  if (!CHK_RANGE(0, 0, aitm, g.itm.n) || !CHK_RANGE(0, 0, ashm, g.shm.n)) return 0;
  const int ifsh = zfGetFsh(g, aitm, ashm, afsh);
  if (ifsh < 0 || !g.fsh2.valid(g.fsh[ifsh].topfsh2)) return 0;
  const bool phantom = phantom_at(g, ifsh);
  int left = g.dlm.n;
  for (int d = g.fsh[ifsh].topdlm; d != -1; d = g.dlm[d].nextfsh) {
    if (!CHK_RANGE(0, 0, d, g.dlm.n) || --left < 0) break;
    if (g.dlm[d].fsh != ifsh) CHK(1, ifsh, g.dlm[d].fsh, ifsh);
    zflot::LotGrouping<ReceivingLots> pass(g, ReceivingLots(g, ifsh, d, phantom));
    if (int rc = pass.run(); rc < 0) return rc;
  }
  return 0;
}

int run(G& g, int trace, const char* name, int nodtyp, int ashm, int aitm, int afsh) {
  ZF_ENTER(trace, name, nodtyp, ashm, aitm, afsh);
  const int rc = group_moves(g, ashm, aitm, afsh);
  ZF_EXIT(trace, name, rc);
  return rc;
}

}  // namespace

int zfSMSLOA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  return run(g, DBGFLAG[140], "zfSMSLOA1", nodtyp, ashm, aitm, afsh);
}

int zfSWSLOA1(G& g, int nodtyp, int ashm, int aitm, int afsh) {
  return run(g, DBGFLAG[120], "zfSWSLOA1", nodtyp, ashm, aitm, afsh);
}
