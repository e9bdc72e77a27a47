// Nodes and edges of the network: the node type catalogue, node creation with
// its argument checks, and edge creation into the two adjacency lists.
#include <cstring>

#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"
#include "zg/zgmake.h"
#include "zg/zgnew.h"

namespace {

// Both texts are string literals, so the pointers that zgft_init copies into zg.ft stay valid for
// the whole run.
struct TypeEntry {
  ZgType type;
  const char* name;
  const char* label;
};

// Row order is free, because zgft_init places each row by its type number. A type without a row
// keeps the empty name and the one-space label.
constexpr TypeEntry kCatalogue[] = {
    {ZgType::SWSOAA1, "SWSOAA1", "[単非供出可１]"},
    {ZgType::SMSOAA1, "SMSOAA1", "[単製供出可１]"},
    {ZgType::SMUDMA1, "SMUDMA1", "[単製使MRP削除]"},
    {ZgType::SMUBMA1, "SMUBMA1", "[単製使展開１]"},
    {ZgType::SMUNEA1, "SMUNEA1", "[単製使正味１]"},
    {ZgType::SMUKIA1, "SMUKIA1", "[単製使仮入１]"},
    {ZgType::SMUNKA1, "SMUNKA1", "[単製使正仮１]"},
    {ZgType::SMULSA1, "SMULSA1", "[単製使ロ注１]"},
    {ZgType::SMUASA1, "SMUASA1", "[単製使割付１]"},
    {ZgType::SMUTLA1, "SMUTLA1", "[単製使ＴＬ１]"},
    {ZgType::SWSLOA1, "SWSLOA1", "[単非供ロ出１]"},
    {ZgType::SWSTOA1, "SWSTOA1", "[単非供ＴＯ１]"},
    {ZgType::SWSDMA1, "SWSDMA1", "[単非供MRP削除１]"},
    {ZgType::SWSGRA1, "SWSGRA1", "[単非供総所１]"},
    {ZgType::SWSGOA1, "SWSGOA1", "[単非供総出１]"},
    {ZgType::SWSGMA1, "SWSGMA1", "[単非供総受１]"},
    {ZgType::SWSNMA1, "SWSNMA1", "[単非供正見１]"},
    {ZgType::SWSGPA1, "SWSGPA1", "[単非供総見１]"},
    {ZgType::SWSNEA1, "SWSNEA1", "[単非供正作１]"},
    {ZgType::SWSLSA1, "SWSLSA1", "[単非供ロ出１]"},
    {ZgType::SWSLAA1, "SWSLAA1", "[単非供オロ１]"},
    {ZgType::SWSTLA1, "SWSTLA1", "[単非供ＴＬ１]"},
    {ZgType::SWUDMA1, "SWUDMA1", "[単非使MRP削除１]"},
    {ZgType::SWUBMA1, "SWUBMA1", "[単非使展開１]"},
    {ZgType::SWUNEA1, "SWUNEA1", "[単非使正味１]"},
    {ZgType::SWULSA1, "SWULSA1", "[単非使ロ注１]"},
    {ZgType::SWUASA1, "SWUASA1", "[単非使割付１]"},
    {ZgType::SWUTLA1, "SWUTLA1", "[単非使ＴＬ１]"},
    {ZgType::SMSLOA1, "SMSLOA1", "[単製供出ロ１]"},
    {ZgType::SMSTOA1, "SMSTOA1", "[単製供輸Ｌ１]"},
    {ZgType::SMSDMA1, "SMSDMA1", "[単製供MRP削除１]"},
    {ZgType::SMSGRA1, "SMSGRA1", "[単製供総所１]"},
    {ZgType::SMSGOA1, "SMSGOA1", "[単製供総出１]"},
    {ZgType::SMSGMA1, "SMSGMA1", "[単製供総受１]"},
    {ZgType::SMSNMA1, "SMSNMA1", "[単製供正見１]"},
    {ZgType::SMSGPA1, "SMSGPA1", "[単製供総見１]"},
    {ZgType::SMSNEA1, "SMSNEA1", "[単製供正味１]"},
    {ZgType::SMSLSA1, "SMSLSA1", "[単製供ロ注１]"},
    {ZgType::SMSLAA1, "SMSLAA1", "[単製供オロ１]"},
    {ZgType::SMSTLA1, "SMSTLA1", "[単製供ＴＬ１]"},
    {ZgType::CMSSLA1, "CMSSLA1", "[複供山崩1]"},
    {ZgType::DABGN, "DABGN", "[ダ全開始]"},
    {ZgType::DAEND, "DAEND", "[ダ全完了]"},
    {ZgType::DPBGN, "DPBGN", "[ダ品開始]"},
    {ZgType::DPEND1, "DPEND1", "[ダ品単終了]"},
    {ZgType::DPEND2, "DPEND2", "[ダ品複終了]"},
    {ZgType::DWOEND, "DWOEND", "[ダ出可終了]"},
    {ZgType::DUEND, "DUEND", "[ダ使シ算終]"},
    {ZgType::DWABGN, "DWABGN", "[ダ品非算開始]"},
    {ZgType::DW1BGN, "DW1BGN", "[ダ１非算開始]"},
    {ZgType::DWAEND, "DWAEND", "[ダ品非算終了]"},
    {ZgType::DSBGN, "DSBGN", "[ダ供開始]"},
};

// What a node of the type must carry.
enum class NodeArgs { kNone, kItem, kItemShop };

NodeArgs node_args(ZgType type) {
  int t = zgtype_int(type);
  if (type == ZgType::DABGN || type == ZgType::DAEND) return NodeArgs::kNone;
  // This test relies on the numeric order of ZgType: a type added between DPBGN and DSBGN counts
  // as an item node and must carry shop -1. DW1BGN is excepted because each warehouse has its own,
  // so it needs a shop as well.
  if (t >= zgtype_int(ZgType::DPBGN) && t <= zgtype_int(ZgType::DSBGN) && type != ZgType::DW1BGN) {
    return NodeArgs::kItem;
  }
  return NodeArgs::kItemShop;
}

// Gives no verdict back: zgadd_nod takes a slot and stores the arguments once this returns. An
// index a type does not use must be -1.
void check_node_args(ZgType type, int iptm, int ishp) {
  switch (node_args(type)) {
    case NodeArgs::kNone:
      if (iptm != -1) CHK(1, -1, iptm, -1);
      if (ishp != -1) CHK(1, -1, ishp, -1);
      break;
    case NodeArgs::kItem:
      CHK_RANGE(0, 0, iptm, zg.numptm);
      if (ishp != -1) CHK(1, -1, ishp, -1);
      break;
    case NodeArgs::kItemShop:
      CHK_RANGE(0, 0, iptm, zg.numptm);
      CHK_RANGE(0, 0, ishp, zg.numshp);
      break;
  }
}

}  // namespace

int zgft_init(G& g) {
  if (zgnew_exp(g, zg.ft, kZgTypes, "zg.ft") < 0) return -1;
  // zgnew_exp sets only the capacity, and the lookups below are bounded by the count.
  zg.ft.n = kZgTypes;
  // The zero-filled records hold null pointers, so every type first gets printable defaults.
  for (int t = 0; t < kZgTypes; ++t) zg.ft[t] = ZgFt{"", " "};
  for (const TypeEntry& e : kCatalogue) {
    zg.ft[zgtype_int(e.type)] = ZgFt{e.name, g.msg2 ? e.label : " "};
  }
  return 0;
}

// The pointer can go straight to a %s: a number outside the table, or any number while the table
// is empty, gives an empty string.
const char* zgtype_name(int type) {
  if (type < 0 || type >= zg.ft.n) return "";
  return zg.ft[type].name;
}

const char* zgtype_label(int type) {
  if (type < 0 || type >= zg.ft.n) return " ";
  return zg.ft[type].label;
}

int zgadd_nod(G& g, ZgType type, int iptm, int ishp) {
  check_node_args(type, iptm, ishp);
  int i = zgnew2_snod(g);
  if (i < 0) {
    CHK(0, 0, i, zg.snod.max);
    return i;
  }
  // zgnode restarts the count at 0 but keeps the segments, so a slot may still hold a node of the
  // previous build. The whole record is written, with both edge lists empty (-1).
  zg.snod[i] = ZgNod{zgtype_int(type), iptm, ishp, -1, -1};
  if (DBG[12]) {
    zlog("zgadd_nod: nod(%d) type(%d %s) ptm(%d) shp(%d)\n", i, zgtype_int(type),
         zgtype_name(zgtype_int(type)), iptm, ishp);
  }
  return i;
}

// Returns the new edge's index, 0 when no edge is needed, or a negative value on failure. Since 0
// is also the first edge's index, callers can only test for >= 0.
int zgadd_edg(G& g, int nodoya, int nodko) {
  if (nodoya < 0 || nodko < 0) {
    CHK(0, 0, nodoya < 0 ? nodoya : nodko, zg.snod.n);
    return -1;
  }
  if (!CHK_RANGE(0, 0, nodoya, zg.snod.n) || !CHK_RANGE(0, 0, nodko, zg.snod.n)) return -1;
  // Only the newest edge at each end is compared, so the cost does not grow with the lists. After
  // 5->7 and 5->8, a second 5->7 misses at node 5, whose head is 5->8, but is found at the head of
  // node 7.
  int ko_head = zg.snod[nodoya].edgko;
  if (ko_head != -1 && zg.sedg[ko_head].nodko == nodko) return 0;
  int oya_head = zg.snod[nodko].edgoya;
  if (oya_head != -1 && zg.sedg[oya_head].nodoya == nodoya) return 0;
  if (nodoya == nodko) return 0;
  int e = zgnew2_sedg(g);
  if (e < 0) {
    CHK(0, 0, e, zg.sedg.max);
    return e;
  }
  // The new edge goes in front of both lists, keeping the old heads as its next links, so walks
  // meet the newest edge first. If node 5 has edgko 10 and edge 12 is added, edge 12 links to 10
  // and edgko becomes 12.
  zg.sedg[e] = ZgEdg{nodoya, nodko, oya_head, ko_head, 0};
  zg.snod[nodoya].edgko = e;
  zg.snod[nodko].edgoya = e;
  if (DBG[12]) zlog("zgadd_edg: edg(%d) nod(%d)->nod(%d)\n", e, nodoya, nodko);
  return e;
}
