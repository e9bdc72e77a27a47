// Network dumps (network debug flag 0) and memory report (flag 2), written to
// the log. Every dump is a header line "name<TAB>count", a caption line and one
// TAB-separated line per record; items and shops are shown by index and code,
// so a node can be traced back to the input rows.
#include <cstdint>

#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"
#include "zg/zgmake.h"

namespace {

// Any index outside g.itm gives "-", so the %s columns get a string even for the global nodes,
// whose item is -1.
const char* item_code(const G& g, int iptm) {
  return iptm >= 0 && iptm < g.itm.n ? g.itm[iptm].code : "-";
}

// Works as item_code does; the item-level dummy nodes have shop -1 and print "-".
const char* shop_code(const G& g, int ishp) {
  return ishp >= 0 && ishp < g.shm.n ? g.shm[ishp].code : "-";
}

void dump_scalars() {
  zlog("zg\t1\n");
  zlog(
      "numptm\tnumubm\tnumshp\tnumptmshp\theadptm\tnDABGN\tnDAEND\tebomlinktop\tnsnod_regen\t"
      "nsedg_regen\tdbgfname\n");
  // The arguments follow the caption, with the node count before the edge count, which is the
  // reverse of their order in Zg. A column added to one must be added to the other at the same
  // place.
  zlog("%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%s\n", zg.numptm, zg.numubm, zg.numshp,
       zg.numptmshp, zg.headptm, zg.nDABGN, zg.nDAEND, zg.ebomlinktop, zg.nsnod_regen,
       zg.nsedg_regen, zg.dbgfname);
}

void dump_ft() {
  zlog("zg.ft\t%d\n", zg.ft.n);
  zlog("type\tname\tlabel\n");
  for (int t = 0; t < zg.ft.n; ++t) {
    // Types without a name are skipped, yet the header counts them, so it can announce more
    // records than there are lines. The name is read without a null test: an unnamed type must
    // hold "", not a null pointer.
    if (zg.ft[t].name[0] != '\0') zlog("%d\t%s\t%s\n", t, zg.ft[t].name, zg.ft[t].label);
  }
}

void dump_ptm(const G& g) {
  zlog("zg.ptm\t%d\n", zg.ptm.n);
  zlog(
      "ptm\tcode\tord\toya\tko\tRC\tDPBGN\tDPEND1\tDPEND2\tDWOEND\tDUEND\tDWABGN\tDWAEND\tDSBGN\t"
      "usp\tsok\tssp\tnext\n");
  for (int i = 0; i < zg.ptm.n; ++i) {
    const ZgPtm& p = zg.ptm[i];
    zlog("%d\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\n", i,
         item_code(g, i), p.ord, p.oya, p.ko, p.RC, p.DPBGN, p.DPEND1, p.DPEND2, p.DWOEND, p.DUEND,
         p.DWABGN, p.DWAEND, p.DSBGN, p.usp, p.sok, p.ssp, p.next);
  }
  zlog("zg.ptm order:");
  // Bounds the walk should the next links form a loop. The test lets n + 1 codes through: with 3
  // items in a loop, four codes are printed, and the repeated one reveals the loop.
  int guard = 0;
  for (int i = zg.headptm; i >= 0 && i < zg.ptm.n && guard <= zg.ptm.n; i = zg.ptm[i].next) {
    zlog(" %s", item_code(g, i));
    ++guard;
  }
  zlog("\n");
}

void dump_shp(const G& g) {
  zlog("zg.shp\t%d\n", zg.shp.n);
  zlog("shp\tcode\tsoko\ttopusp\ttopsok\ttopssp\tnCMSSLA1\n");
  for (int s = 0; s < zg.shp.n; ++s) {
    const ZgShp& r = zg.shp[s];
    zlog("%d\t%s\t%d\t%d\t%d\t%d\t%d\n", s, shop_code(g, s), r.soko, r.topusp, r.topsok, r.topssp,
         r.nCMSSLA1);
  }
}

// Items and shops appear as codes, but ptmnext and shpnext stay record numbers of the same table,
// so a chain can be followed by the first column. DWBGN is a node number, to be looked up in the
// zg.snod dump.
void dump_shop_records(const G& g) {
  zlog("zg.usp\t%d\n", zg.usp.n);
  zlog("usp\tptm\tshp\tptmnext\tshpnext\n");
  for (int u = 0; u < zg.usp.n; ++u) {
    const ZgUsp& r = zg.usp[u];
    zlog("%d\t%s\t%s\t%d\t%d\n", u, item_code(g, r.ptm), shop_code(g, r.shp), r.ptmnext, r.shpnext);
  }
  zlog("zg.sok\t%d\n", zg.sok.n);
  zlog("sok\tptm\tshp\tusesup\tDWBGN\tptmnext\tshpnext\n");
  for (int w = 0; w < zg.sok.n; ++w) {
    const ZgSok& r = zg.sok[w];
    zlog("%d\t%s\t%s\t%d\t%d\t%d\t%d\n", w, item_code(g, r.ptm), shop_code(g, r.shp), r.usesup,
         r.DWBGN, r.ptmnext, r.shpnext);
  }
  zlog("zg.ssp\t%d\n", zg.ssp.n);
  zlog("ssp\tptm\tshp\tptmnext\tshpnext\n");
  for (int x = 0; x < zg.ssp.n; ++x) {
    const ZgSsp& r = zg.ssp[x];
    zlog("%d\t%s\t%s\t%d\t%d\n", x, item_code(g, r.ptm), shop_code(g, r.shp), r.ptmnext, r.shpnext);
  }
}

void dump_nodes(const G& g) {
  zlog("zg.snod\t%d\n", zg.snod.n);
  zlog("nod\ttype\tname\tlabel\tptm\tshp\tvisitf\toynum\tedgoya\tedgko\n");
  for (int i = 0; i < zg.snod.n; ++i) {
    const ZgNod& n = zg.snod[i];
    // The visit state and parent count belong to the execution, not to the build. Before the first
    // execution the vectors are empty, and a node prints as kVisitNew with count 0. The test on
    // visitf also covers wnod, which is made along with it and has one record more than there are
    // nodes.
    const int visitf = zg.visitf.valid(i) ? zg.visitf[i] : kVisitNew;
    const int oynum = zg.visitf.valid(i) ? zg.wnod[i].oynum : 0;
    zlog("%d\t%d\t%s\t%s\t%s\t%s\t%d\t%d\t%d\t%d\n", i, n.type, zgtype_name(n.type),
         zgtype_label(n.type), item_code(g, n.ptm), shop_code(g, n.shp), visitf, oynum, n.edgoya,
         n.edgko);
  }
  zlog("zg.sedg\t%d\n", zg.sedg.n);
  zlog("edg\tnodoya\tnodko\tnextoya\tnextko\toya\tko\n");
  for (int e = 0; e < zg.sedg.n; ++e) {
    const ZgEdg& r = zg.sedg[e];
    // An end outside the node table becomes type -1, because reading snod there could follow a
    // segment pointer that does not exist.
    int ta = zg.snod.valid(r.nodoya) ? zg.snod[r.nodoya].type : -1;
    int tb = zg.snod.valid(r.nodko) ? zg.snod[r.nodko].type : -1;
    zlog("%d\t%d\t%d\t%d\t%d\t%s\t%s\n", e, r.nodoya, r.nodko, r.nextoya, r.nextko, zgtype_name(ta),
         zgtype_name(tb));
  }
}

// T serves only for its size. Bytes are counted from max, the records allocated, not from those in
// use. KB means 1000 bytes, rounded to nearest: 2048 records of 20 bytes are 40960 bytes and print
// as 41 KB. The exact byte count is returned so that the caller's total is free of the rounding of
// the lines.
template <class T>
long long mem_line(const char* name, int n, int max) {
  long long bytes = static_cast<long long>(max) * static_cast<long long>(sizeof(T));
  zlog("%-12s %8d %8d * %4d = %6lld KB\n", name, n, max, static_cast<int>(sizeof(T)),
       (bytes + 500) / 1000);
  return bytes;
}

}  // namespace

// Writes all dumps whenever it is called; the debug flag is not tested here. It only reads the
// network, so it can run before or after an execution, and only the visitf and oynum columns
// depend on which.
int zgdump(G& g) {
  dump_scalars();
  dump_ft();
  dump_ptm(g);
  dump_shp(g);
  dump_shop_records(g);
  dump_nodes(g);
  return 0;
}

// Returns the total in KB, the same number it logs.
int zgmemreport(G& g) {
  (void)g;
  long long bytes = 0;
  bytes += mem_line<ZgFt>("zg.ft", zg.ft.n, zg.ft.max);
  bytes += mem_line<ZgPtm>("zg.ptm", zg.ptm.n, zg.ptm.max);
  bytes += mem_line<ZgShp>("zg.shp", zg.shp.n, zg.shp.max);
  bytes += mem_line<ZgUsp>("zg.usp", zg.usp.n, zg.usp.max);
  bytes += mem_line<ZgSok>("zg.sok", zg.sok.n, zg.sok.max);
  bytes += mem_line<ZgSsp>("zg.ssp", zg.ssp.n, zg.ssp.max);
  bytes += mem_line<ZgNod>("zg.snod", zg.snod.n, zg.snod.max);
  // A segmented table takes two lines: its records, and the separate table of segment pointers
  // that finds them.
  bytes += mem_line<ZgNod*>("zg.snod.seg", zg.snod.seg.n, zg.snod.seg.max);
  bytes += mem_line<ZgEdg>("zg.sedg", zg.sedg.n, zg.sedg.max);
  bytes += mem_line<ZgEdg*>("zg.sedg.seg", zg.sedg.seg.n, zg.sedg.seg.max);
  bytes += mem_line<ZgEda>("zg.eda", zg.eda.n, zg.eda.max);
  bytes += mem_line<int32_t>("zg.arptm", zg.arptm.n, zg.arptm.max);
  bytes += mem_line<int32_t>("zg.arshp", zg.arshp.n, zg.arshp.max);
  bytes += mem_line<int32_t>("zg.stk", zg.stk.n, zg.stk.max);
  bytes += mem_line<int32_t>("zg.kmark", zg.kmark.n, zg.kmark.max);
  bytes += mem_line<ZgDfs>("zg.dfs", zg.dfs.n, zg.dfs.max);
  bytes += mem_line<ZgWalkNod>("zg.wnod", zg.wnod.n, zg.wnod.cap);
  bytes += mem_line<int32_t>("zg.wkid", zg.wkid.n, zg.wkid.cap);
  bytes += mem_line<uint8_t>("zg.visitf", zg.visitf.n, zg.visitf.cap);
  bytes += mem_line<int32_t>("zg.worder", zg.worder.n, zg.worder.cap);
  bytes += mem_line<int32_t>("zg.zgheap", zg.zgheap.a.n, zg.zgheap.a.cap);
  // Rounded once over the sum, so the total can differ from the sum of the printed lines: two
  // tables of 400 bytes print 0 KB each but add 1 KB here.
  int kb = static_cast<int>((bytes + 500) / 1000);
  zlog("zg total memory reserved(%d KB)\n", kb);
  return kb;
}
