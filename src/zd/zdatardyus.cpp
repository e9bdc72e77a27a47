// YUSOM.TXT: transport masters (g.tpm), one per destination and source shop
// whatever the item, and their validity periods (g.tpm2) with the transport
// and purchase lead times.
//
// A transport master hangs in front of the destination shop's and the source
// shop's chains; every accepted row adds a period in front of its chain.
#include "zd/zdatard.h"
#include "zd/zdrdfiles.h"
#include "zd/zdrdsub.h"

namespace {

constexpr int kFields = 13;

// The transport master from src to dst, found along the source shop's chain;
// a new one goes in front of both shops' chains.
int find_or_add_tpm(G& g, int dst, int src) {
  for (int i = g.shm[src].toptpm_src; i >= 0; i = g.tpm[i].nextsrc) {
    if (!CHK_RANGE(0, 0, i, g.tpm.n)) break;
    if (g.tpm[i].dst == dst) return i;
  }
  Tpm tpm;
  tpm.dst = dst;
  tpm.src = src;
  tpm.nextdst = g.shm[dst].toptpm_dst;
  tpm.nextsrc = g.shm[src].toptpm_src;
  const int itpm = g.tpm.push_back(tpm);
  if (itpm < 0) return itpm;
  g.shm[dst].toptpm_dst = itpm;
  g.shm[src].toptpm_src = itpm;
  return itpm;
}

// Transport lead time: calendar days, the destination's or the source's calendar.
int transport_calendar(const G& g, int kind, int dst, int src) {
  if (kind == 0) return 0;
  if (kind == 2) return g.shm[dst].clm;
  if (kind == 3) return g.shm[src].clm;
  CHK(1, 0, kind, 0);
  return -1;
}

// Purchase lead time: calendar days or the destination's calendar.
int purchase_calendar(const G& g, int kind, int dst) {
  if (kind == 0) return 0;
  if (kind == 2) return g.shm[dst].clm;
  CHK(1, 0, kind, 0);
  return -1;
}

// Columns 3 to 8.
void read_lead_times(G& g, char** f, int dst, int src, Tpm2& p) {
  int v = 0;
  zdGetInt(g, f[2], &p.trlt, 0, 366, 0, "輸送LT");
  zdGetInt(g, f[3], &v, 0, 0, 0, "輸送ＬＴ単位");
  p.trlt_unit = zdInt8(v);
  zdGetInt(g, f[4], &v, 0, 3, 0, "輸送ＬＴ種別");
  p.trlt_kind = zdInt8(v);
  p.trlt_clm = transport_calendar(g, v, dst, src);
  zdGetInt(g, f[5], &p.purlt, 0, 366, 0, "購買LT");
  zdGetInt(g, f[6], &v, 0, 0, 0, "購買ＬＴ単位");
  p.purlt_unit = zdInt8(v);
  zdGetInt(g, f[7], &v, 0, 3, 0, "購買ＬＴ種別");
  p.purlt_kind = zdInt8(v);
  p.purlt_clm = purchase_calendar(g, v, dst);
}

}  // namespace

int zadYUSOM01(G& g, char** f) {
  const int dst = chash3g_find(g.h_shm, f[0]);
  const int src = chash3g_find(g.h_shm, f[1]);
  if (dst < 0) {
    ZINERR(g, "zdatardyus 0010 (%s:%d) (%s)\n",
           "輸送マスタファイル(%s:%d)の使用先ショップコード(%s)がショップマスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[0]);
  }
  if (src < 0) {
    ZINERR(g, "zdatardyus 0020 (%s:%d) (%s)\n",
           "輸送マスタファイル(%s:%d)の供給元ショップコード(%s)がショップマスタに未登録です\n",
           g.fpath.c_str(), g.lineno, f[1]);
  }
  if (dst < 0 || src < 0) return 0;

  Tpm2 p;
  switch (zdReadPeriod(g, f[8], f[9], &p.bgn, &p.end)) {
    case ZdPeriod::kOutside:
      ZMSG(g, "zdatardyus 0030 (%s:%d) (%s) (%s)\n",
           "輸送マスタファイル(%s:%d)の有効開始日(%s)有効終了日(%s)が共に計画範囲外です\n",
           g.fpath.c_str(), g.lineno, f[8], f[9]);
      return 0;
    case ZdPeriod::kInverted:
      ZINERR(g, "zdatardyus 0040 (%s:%d) (%s) (%s)\n",
             "輸送マスタファイル(%s:%d)の有効開始日(%s)有効終了日(%s)が不正です\n", g.fpath.c_str(),
             g.lineno, f[8], f[9]);
      return 0;
    case ZdPeriod::kInside:
      break;
  }

  const int itpm = find_or_add_tpm(g, dst, src);
  if (itpm < 0) return itpm;
  read_lead_times(g, f, dst, src, p);
  p.tpm = itpm;
  p.next = g.tpm[itpm].toptpm2;
  const int ip = g.tpm2.push_back(p);
  if (ip < 0) return ip;
  g.tpm[itpm].toptpm2 = ip;
  return ip;
}

int zrdYUSOM01(G& g, const char* fname) {
  const int rc = zdReadFile(g, fname, kFields, zadYUSOM01);
  return rc < 0 ? rc : g.tpm.n;
}
