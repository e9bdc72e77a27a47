// A small planning world built by hand for unit tests: items, shops, supply-
// and use-shop infos, supply masters, bills of material, use-up bills, orders
// and stock, with their chains linked the way the readers link them (every new
// row at the head of its chains).
#pragma once

#include "testutil.h"
#include "ze/zmrp.h"

class PlanWorld {
 public:
  G g;

  // A horizon of 100 days from 2024-04-01 (base day = day 10), set up as the run driver does.
  PlanWorld() {
    g.tol = 0.001;
    g.msg2 = 1;
    make_horizon(g, 2024, 4, 11, 10, 90);
  }

  int item(const char* code, int order = 0) {
    Itm r{};
    r.code = code;
    r.name = code;
    r.order = order;
    return g.itm.push_back(r);
  }
  // kind 1 making shop, 2 warehouse, 3 vendor; a leveled shop has a capacity code and kuzusi > 0.
  int shop(const char* code, int kind = 1, int kuzusi = 0, int cpm = -1) {
    Shm r{};
    r.code = code;
    r.name = code;
    r.kind = static_cast<int8_t>(kind);
    r.kuzusi = static_cast<int8_t>(kuzusi);
    r.cpm = cpm;
    return g.shm.push_back(r);
  }
  int fsh(int itm, int shm) {
    Fsh r{};
    r.itm = itm;
    r.shm = shm;
    r.nextitm = g.itm[itm].topfsh;
    r.nextshm = g.shm[shm].topfsh;
    int i = g.fsh.push_back(r);
    g.itm[itm].topfsh = i;
    g.shm[shm].topfsh = i;
    return i;
  }
  int tsh(int itm, int shm) {
    Tsh r{};
    r.itm = itm;
    r.shm = shm;
    r.nextitm = g.itm[itm].toptsh;
    r.nextshm = g.shm[shm].toptsh;
    int i = g.tsh.push_back(r);
    g.itm[itm].toptsh = i;
    g.shm[shm].toptsh = i;
    return i;
  }
  // Supply master: supply-shop info f feeds use-shop info t.
  int dlm(int f, int t) {
    Dlm r{};
    r.itm = g.fsh[f].itm;
    r.fsh = f;
    r.tsh = t;
    r.nextfsh = g.fsh[f].topdlm;
    r.nexttsh = g.tsh[t].topdlm;
    int i = g.dlm.push_back(r);
    g.fsh[f].topdlm = i;
    g.tsh[t].topdlm = i;
    return i;
  }
  // BOM row parent -> child; at item level (shop -1) or at the parent's supply-shop info f.
  int bom(int parent, int child, int f = -1) {
    Bom r{};
    r.oy = parent;
    r.ko = child;
    r.inzu = 1;
    r.shm = f < 0 ? -1 : g.fsh[f].shm;
    int* head = f < 0 ? &g.itm[parent].topkobom : &g.fsh[f].topbom;
    r.nextchild = *head;
    int i = g.bom.push_back(r);
    *head = i;
    return i;
  }
  // Use-up bill: old item replaced by new item, at item level (t -1) or at use-shop info t.
  int ubm(int olditm, int newitm, int t = -1) {
    Ubm r{};
    r.olditm = olditm;
    r.newitm = newitm;
    r.inzu = 1;
    r.shm = t < 0 ? -1 : g.tsh[t].shm;
    int* head = t < 0 ? &g.itm[olditm].topnewubm : &g.tsh[t].topnewubm;
    r.nextold = *head;
    int i = g.ubm.push_back(r);
    *head = i;
    return i;
  }
  // An order number of the kind (its code is not read by the network or the nodes).
  int odm(int kind) {
    Odm r{};
    r.kind = static_cast<int8_t>(kind);
    return g.odm.push_back(r);
  }
  int rod(int f, double qty, int due) {
    Rod r{};
    r.odm = odm(kOdmRod);
    r.fsh = f;
    r.qty = r.inzu = qty;
    r.due = due;
    r.next = g.fsh[f].toprod;
    int i = g.rod.push_back(r);
    g.fsh[f].toprod = i;
    return i;
  }
  int pln(int f, double qty, int due, int expiry) {
    Pln r{};
    r.odm = odm(kOdmPln);
    r.fsh = f;
    r.qty = r.inzu = r.rest = qty;
    r.due = r.useday = due;
    r.expiry = expiry;
    r.next = g.fsh[f].toppln;
    int i = g.pln.push_back(r);
    g.fsh[f].toppln = i;
    return i;
  }
  int opo(int f, double qty, int fday, int expiry) {
    Opo r{};
    r.odm = odm(kOdmOpo);
    r.fsh = f;
    r.qty = r.inzu = r.rest = qty;
    r.due = r.fday = r.useday = fday;
    r.relday = r.sday = fday > 0 ? fday - 1 : fday;
    r.expiry = expiry;
    r.next = g.fsh[f].topopo;
    int i = g.opo.push_back(r);
    g.fsh[f].topopo = i;
    return i;
  }
  // Scheduled move on supply master d; oday -1 when nothing is left to ship.
  int fto(int d, double qty, int oday, int iday) {
    Fto r{};
    r.odm = odm(kOdmFto);
    r.dlm = d;
    r.tsh = g.dlm[d].tsh;
    r.qty = r.inzu = r.rest = qty;
    r.oday = oday;
    r.iday = r.iday2 = r.useday = iday;
    r.expiry = g.endtd;
    r.nextdlm = g.dlm[d].topfto;
    int i = g.fto.push_back(r);
    g.dlm[d].topfto = i;
    return i;
  }
  // On-hand stock of a supply-shop info.
  int onh(int f, double qty, int expiry) {
    Onh r{};
    r.fsh = f;
    r.qty = r.rest = qty;
    r.expiry = expiry;
    r.next = g.fsh[f].toponh;
    int i = g.onh.push_back(r);
    g.fsh[f].toponh = i;
    return i;
  }
};
