// Storage of the network tables: growth by one, exact sizing, node and edge
// slots, and the chunks the node and edge segments are carved from.
#include "zg/zgnew.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "ze/vrnvect.h"
#include "ze/zmrp.h"
#include "ze/zmrpvrn.h"
#include "ze/zpolicy.h"
#include "zg/zgexec.h"

namespace {

constexpr int kMinGrowth = 200;

// Node and edge segments are carved from large zero-filled chunks, which live
// until zgnew_free_segments. Where the run policy maps tables, a chunk is a
// mapping whose pages are made present before the build writes them (the
// network is some 90 MB on large runs), and where it makes storage ready
// ahead, the next chunks are mapped ahead and their pages made present by the
// warming threads; a chunk needed before its turn is mapped with its pages
// present. On the plain path a chunk comes from the standard allocator.
constexpr size_t kChunkBytes = size_t{2} << 20;
constexpr size_t kSpareChunks = 4;

struct Chunk {
  void* base;
  size_t bytes;
  bool mapped;  // pages of its own (else from the standard allocator)
};
std::vector<Chunk> chunks;
std::vector<Chunk> spare_chunks;  // mapped ahead, oldest first, from spare_next on
size_t spare_next = 0;
size_t spares_left() { return spare_chunks.size() - spare_next; }
char* chunk_next = nullptr;  // free space left in the newest chunk
size_t chunk_left = 0;

Chunk map_chunk(size_t bytes, bool populate = true) {
  Chunk c{nullptr, bytes, false};
  c.base = vrnvect_map_store(bytes, populate, &c.mapped);
  return c;
}
void unmap_chunk(const Chunk& c) { vrnvect_unmap_store(c.base, c.bytes, c.mapped); }

// Puts chunk c on list; a chunk the list has no room for is unmapped. False then.
bool keep_chunk(std::vector<Chunk>& list, const Chunk& c) {
  try {
    list.push_back(c);
    return true;
  } catch (const std::bad_alloc&) {
    unmap_chunk(c);
    return false;
  }
}

// Maps one more chunk ahead and has its pages made present. False when none
// could be had.
bool map_spare_chunk() {
  const Chunk ahead = map_chunk(kChunkBytes, false);
  if (ahead.base == nullptr || !keep_chunk(spare_chunks, ahead)) return false;
  vrnvect_warm(ahead.base, kChunkBytes);
  return true;
}

// A chunk of bytes: one mapped ahead when it is of the usual size. Once the
// network has two chunks, keeps kSpareChunks mapped ahead, warming, where the
// run policy makes storage ready ahead.
Chunk take_chunk(size_t bytes) {
  Chunk c{nullptr, bytes, false};
  if (bytes == kChunkBytes && spares_left() > 0) {
    c = spare_chunks[spare_next++];
  } else {
    c = map_chunk(bytes);
  }
  // A network that needs a third chunk is a large one.
  while (zpolicy().memory_ahead && chunks.size() >= 2 && spares_left() < kSpareChunks &&
         map_spare_chunk()) {
  }
  return c;
}

// Zero-filled storage of bytes for one segment, or null.
void* segment_storage(size_t bytes) {
  bytes = (bytes + 63) & ~size_t{63};
  if (bytes > chunk_left) {
    const Chunk c = take_chunk(std::max(kChunkBytes, bytes));
    if (c.base == nullptr || !keep_chunk(chunks, c)) return nullptr;
    chunk_next = static_cast<char*>(c.base);
    chunk_left = c.bytes;
  }
  void* p = chunk_next;
  chunk_next += bytes;
  chunk_left -= bytes;
  return p;
}

// Bytes of count records, or -1 when they do not fit in 31 bits (a CHK).
long long table_bytes(long long count, int recbytes) {
  long long bytes = count * recbytes;
  if (count < 0 || bytes > INT_MAX) {
    CHK(1, 0, bytes, INT_MAX);
    return -1;
  }
  return bytes;
}

// Adds one segment of want records to the segment pointer array seg of the
// node table (nodes set) or the edge table. Returns the records allocated, -2
// when the pointer array cannot grow, -1 when the segment cannot be allocated.
template <class T>
int add_segment(G& g, ZgTable<T*>& seg, int want, bool nodes, int* segno) {
  int k = zgnew_com(g, seg, 256, 256, nodes ? "zg.snod.seg" : "zg.sedg.seg", false);
  *segno = k;
  if (k < 0) return -2;
  char name[48];
  if (nodes) {
    std::snprintf(name, sizeof name, "zg.snod.seg[%d] ", k);
  } else {
    std::snprintf(name, sizeof name, "zg.sedg.seg(%d) ", k);
  }
  long long bytes = table_bytes(want, static_cast<int>(sizeof(T)));
  void* p = bytes > 0 ? segment_storage(static_cast<size_t>(bytes)) : nullptr;
  if (p == nullptr) {
    zrep(g, "zgnew 0020 **** zgnew_exp: cannot expand table(%s) xwk(%d) max(%d) ***\n", name, want,
         0);
    --seg.n;
    return -1;
  }
  if (DBG[50]) zlog("zgnew_exp: table(%s) max(%d)\n", name, want);
  seg[k] = static_cast<T*>(p);
  return want;
}

}  // namespace

int zgnew_com_raw(G& g, void** v, int recbytes, int32_t* n, int32_t* max, int ini, int add,
                  const char* name, bool zero) {
  if (*n >= *max) {
    int grow = std::max(*max == 0 ? ini : add, kMinGrowth);
    long long want = static_cast<long long>(*max) + grow;
    long long bytes = want <= INT_MAX ? table_bytes(want, recbytes) : table_bytes(-1, recbytes);
    void* p = bytes > 0 ? std::realloc(*v, static_cast<size_t>(bytes)) : nullptr;
    if (p == nullptr) {
      ZMSG(g, "zgnew 0010 **** zgnew_com: cannot allocate table(%s) num(%d) max(%d) add(%d) ***\n",
           "**** zgnew_com: cannot allocate table(%s) num(%d) max(%d) add(%d) ***\n", name, *n,
           *max, grow);
      return -1;
    }
    *v = p;
    *max = static_cast<int32_t>(want);
    if (DBG[50]) zlog("zgnew_com: table(%s) num(%d) max(%d)\n", name, *n, *max);
  }
  int i = (*n)++;
  if (zero) std::memset(static_cast<char*>(*v) + static_cast<size_t>(i) * recbytes, 0, recbytes);
  return i;
}

int zgnew_exp_raw(G& g, void** v, int recbytes, int32_t* max, int want, const char* name) {
  if (*max < want) {
    long long bytes = table_bytes(want, recbytes);
    void* p = bytes > 0 ? std::realloc(*v, static_cast<size_t>(bytes)) : nullptr;
    if (p == nullptr) {
      zrep(g, "zgnew 0020 **** zgnew_exp: cannot expand table(%s) xwk(%d) max(%d) ***\n", name,
           want, *max);
      return -1;
    }
    *v = p;
    *max = want;
    if (DBG[50]) zlog("zgnew_exp: table(%s) max(%d)\n", name, *max);
  }
  if (*max > 0) std::memset(*v, 0, static_cast<size_t>(*max) * recbytes);
  return *max;
}

void zgnew_free_raw(void** v, int32_t* n, int32_t* max) {
  std::free(*v);
  *v = nullptr;
  *n = 0;
  *max = 0;
}

int zgnew2_snod_grow(G& g) {
  auto& t = zg.snod;
  if (t.n == INT_MAX) {
    ZMSG(g, "zgnew 0030 **** zgnew2_snod: nod_s(%d)\n",
         "**** zgnew2_snod: nod_s(%d)の個数はlongの最大値を超えます。これ以上格納できません。\n",
         t.n);
    return -1;
  }
  if (t.n >= t.max) {
    int want = t.max > INT_MAX - t.kSegRecords ? INT_MAX - t.max : t.kSegRecords;
    int segno = -1;
    int c = add_segment(g, t.seg, want, true, &segno);
    if (c == -2) {
      ZMSG(g, "zgnew 0040 **** zgnew2_snod: cannot allocate table(zg.snod.seg)\n",
           "**** zgnew2_snod: cannot allocate table(zg.snod.seg)\n");
      return -1;
    }
    if (c < 0) {
      ZMSG(g, "zgnew 0050 **** zgnew2_snod: cannot allocate table(zg.snod.seg(%d))\n",
           "**** zgnew2_snod: cannot allocate table(zg.snod.seg[%d])\n", segno);
      return -1;
    }
    t.max += c;
    zgexec_reserve(t.max, 0);
  }
  return t.n++;
}

int zgnew2_sedg_grow(G& g) {
  auto& t = zg.sedg;
  if (t.n == INT_MAX) {
    ZMSG(g, "zgnew 0060 **** zgnew2_sedg: edg_s(%d)\n",
         "**** zgnew2_sedg: edg_s(%d)の個数はlongの最大値を超えます。これ以上格納できません。\n",
         t.n);
    return -1;
  }
  if (t.n >= t.max) {
    int want = t.max > INT_MAX - t.kSegRecords ? INT_MAX - t.max : t.kSegRecords;
    int segno = -1;
    int c = add_segment(g, t.seg, want, false, &segno);
    if (c == -2) {
      ZMSG(g, "zgnew 0070 **** zgnew2_sedg: cannot allocate table(zg.sedg.seg)\n",
           "**** zgnew2_sedg: cannot allocate table(zg.sedg.seg)\n");
      return -1;
    }
    if (c < 0) {
      ZMSG(g, "zgnew 0080 (%d)\n", "**** zgnew2_sedg: cannot allocate table(zg.sedg.seg[%d])\n",
           segno);
      return -1;
    }
    t.max += c;
    zgexec_reserve(0, t.max);
  }
  return t.n++;
}

void zgnew_prepare(size_t bytes) {
  if (!zpolicy().memory_ahead) return;
  constexpr size_t kMostAhead = size_t{1} << 30;
  bytes = std::min(bytes, kMostAhead);
  while (spares_left() * kChunkBytes < bytes && map_spare_chunk()) {
  }
}

void zgnew_free_segments() {
  for (const Chunk& c : chunks) unmap_chunk(c);
  for (size_t i = spare_next; i < spare_chunks.size(); ++i) unmap_chunk(spare_chunks[i]);
  spare_chunks.clear();
  spare_chunks.shrink_to_fit();
  spare_next = 0;
  chunks.clear();
  chunks.shrink_to_fit();
  chunk_next = nullptr;
  chunk_left = 0;
  zgnew_free(zg.snod.seg);
  zgnew_free(zg.sedg.seg);
  zg.snod.n = zg.snod.max = 0;
  zg.sedg.n = zg.sedg.max = 0;
}
