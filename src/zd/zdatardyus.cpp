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

// A source shop may supply hundreds of destinations, so the masters are
// found by shop pair in g.rdtpm (open addressing, a power of two of slots at
// most half in use) instead of along the source shop's chain: the lookup holds
// for each pair the first master of the source's chain, as the walk finds it.
// It is built from the chains when the table grew without it, and a chain
// that cannot be indexed (a link out of the table, a master met twice) is
// walked instead, with its CHK.
constexpr int kWalkChains = -2;

// The slot of the pair: its own, or the free one where it goes.
int pair_slot(const G& g, int src, int dst) {
  const uint32_t mask = static_cast<uint32_t>(g.rdtpm.n - 1);
  const uint64_t key =
      (static_cast<uint64_t>(static_cast<uint32_t>(src)) << 32) | static_cast<uint32_t>(dst);
  for (uint32_t s = static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;;
       s = (s + 1) & mask) {
    const TpmPair& p = g.rdtpm[static_cast<int>(s)];
    if (p.tpm < 0 || (p.src == src && p.dst == dst)) return static_cast<int>(s);
  }
}

// Room for count pairs: at least twice as many slots. False when the lookup
// cannot be allocated.
bool reserve_pairs(G& g, int count) {
  if (2 * count <= g.rdtpm.n) return true;
  int size = 1024;
  while (size < 2 * count) size *= 2;
  Vrnvect<TpmPair> old = g.rdtpm;
  g.rdtpm = Vrnvect<TpmPair>{};
  if (g.rdtpm.resize_fill(size, TpmPair{}) < 0) {
    old.release();
    return false;
  }
  for (int i = 0; i < old.n; ++i) {
    if (old[i].tpm >= 0) g.rdtpm[pair_slot(g, old[i].src, old[i].dst)] = old[i];
  }
  old.release();
  return true;
}

// Builds the lookup from every shop's chain of the masters it supplies.
void build_pairs(G& g) {
  g.rdtpm_for = kWalkChains;
  if (!reserve_pairs(g, g.tpm.n + 1)) return;
  for (int i = 0; i < g.rdtpm.n; ++i) g.rdtpm[i] = TpmPair{};
  int steps = 0;
  for (int s = 0; s < g.shm.n; ++s) {
    for (int i = g.shm[s].toptpm_src; i >= 0; i = g.tpm[i].nextsrc) {
      if (i >= g.tpm.n || ++steps > g.tpm.n) return;
      TpmPair& p = g.rdtpm[pair_slot(g, s, g.tpm[i].dst)];
      if (p.tpm < 0) p = TpmPair{s, g.tpm[i].dst, i};
    }
  }
  g.rdtpm_for = g.tpm.n;
}

// The first master of the source shop's chain to dst, or -1.
int find_tpm(G& g, int dst, int src) {
  if (g.rdtpm_for != g.tpm.n && g.rdtpm_for != kWalkChains) build_pairs(g);
  if (g.rdtpm_for == g.tpm.n) return g.rdtpm[pair_slot(g, src, dst)].tpm;
  for (int i = g.shm[src].toptpm_src; i >= 0; i = g.tpm[i].nextsrc) {
    if (!CHK_RANGE(0, 0, i, g.tpm.n)) break;
    if (g.tpm[i].dst == dst) return i;
  }
  return -1;
}

// The transport master from src to dst, the first along the source shop's
// chain; a new one goes in front of both shops' chains.
int find_or_add_tpm(G& g, int dst, int src) {
  if (int i = find_tpm(g, dst, src); i >= 0) return i;
  const bool indexed = g.rdtpm_for == g.tpm.n;
  Tpm tpm;
  tpm.dst = dst;
  tpm.src = src;
  tpm.nextdst = g.shm[dst].toptpm_dst;
  tpm.nextsrc = g.shm[src].toptpm_src;
  const int itpm = g.tpm.push_back(tpm);
  if (itpm < 0) return itpm;
  g.shm[dst].toptpm_dst = itpm;
  g.shm[src].toptpm_src = itpm;
  // The new master comes first in the source's chain.
  if (indexed && reserve_pairs(g, g.tpm.n)) {
    g.rdtpm[pair_slot(g, src, dst)] = TpmPair{src, dst, itpm};
    g.rdtpm_for = g.tpm.n;
  }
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
    case ZdPeriod::kUnreadable:  // a date given that is none: as wrong as a reversed period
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
  g.rdtpm.release();  // only the reading of this file uses it
  g.rdtpm_for = -1;
  return rc < 0 ? rc : g.tpm.n;
}
