// Hash index from a code text to a record index.
#include "ze/chash3g.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "ze/vrnvect.h"

struct Chash3gEntry {
  uint32_t next;   // reference of the next entry of the same bucket, 0 none
  uint32_t value;  // the record index
  uint32_t hash;   // hash of the key
  uint8_t keylen;  // 1..255
  char key[1];     // keylen bytes follow
};

namespace {

constexpr int kBlockData = 32768;
constexpr uint32_t kSizes[] = {3,      8179,    16381,   32749,   65371,   131059,
                               524309, 1000003, 4000037, 8388587, 16776989};
constexpr int kNumSizes = sizeof kSizes / sizeof kSizes[0];
constexpr size_t kEntryHeader = offsetof(Chash3gEntry, key);
// How many entries a key block holds decides the number of blocks, which the
// memory report shows: the header keeps its 13 bytes.
static_assert(kEntryHeader == 13);

// An entry reference is 1 + the block number * 4,096 + the entry's offset in
// its block / 8 (entries start on 8 bytes), so it fits 32 bits while the
// block number stays below kMaxBlocks; 0 is no entry.
constexpr int kOffsetBits = 12;
constexpr uint32_t kOffsetMask = (1u << kOffsetBits) - 1;
constexpr int32_t kMaxBlocks = (1 << (32 - kOffsetBits)) - 1;
static_assert(kBlockData / 8 == 1 << kOffsetBits);

}  // namespace

struct Chash3gBlock {
  int32_t used;  // bytes of data in use, set when a newer block follows
  alignas(8) char data[kBlockData];
};

namespace {

uint32_t entry_ref(int32_t block, size_t off) {
  return ((static_cast<uint32_t>(block) << kOffsetBits) | static_cast<uint32_t>(off >> 3)) + 1;
}

Chash3gEntry* entry_at(const Chash3g& h, uint32_t ref) {
  if (ref == 0) return nullptr;
  --ref;
  char* data = h.blocks[ref >> kOffsetBits]->data;
  return reinterpret_cast<Chash3gEntry*>(data + (static_cast<size_t>(ref & kOffsetMask) << 3));
}

// ------------------------------------------------------------------- hashing
uint64_t load8(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

uint64_t load4(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Both halves of the 128-bit product folded together: every bit of a and b
// reaches every bit of the result.
uint64_t fold_mul(uint64_t a, uint64_t b) {
  const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
  return static_cast<uint64_t>(r) ^ static_cast<uint64_t>(r >> 64);
}

constexpr uint64_t kSeed0 = 0xa0761d6478bd642full;
constexpr uint64_t kSeed1 = 0xe7037ed1a0b428dbull;
constexpr uint64_t kSeed2 = 0x8ebc6af09c88c6e3ull;

// A well-mixed hash of len (0..255) bytes from h, read 16 at a time and the
// rest as two overlapping words, never beyond the bytes.
uint64_t mix_bytes(const char* p, size_t len, uint64_t h) {
  for (; len > 16; len -= 16, p += 16) h = fold_mul(load8(p) ^ kSeed1 ^ h, load8(p + 8) ^ kSeed2);
  uint64_t a = 0, b = 0;
  if (len >= 8) {
    a = load8(p);
    b = load8(p + len - 8);
  } else if (len >= 4) {
    a = load4(p);
    b = load4(p + len - 4);
  } else if (len > 0) {
    a = (static_cast<uint64_t>(static_cast<uint8_t>(p[0])) << 16) |
        (static_cast<uint64_t>(static_cast<uint8_t>(p[len >> 1])) << 8) |
        static_cast<uint8_t>(p[len - 1]);
  }
  return fold_mul(a ^ kSeed1 ^ h, b ^ kSeed2);
}

// The hash of a key of len (1..255) bytes: a well-mixed hash of all but its
// last four bytes (a text's NUL not counted) plus those four read as a
// number. Codes that count up, as order numbers do, fall into neighbouring
// buckets, so a file that lists them in order touches the bucket array a few
// cache lines and pages at a time instead of all over.
uint32_t hash_bytes(const char* p, size_t len) {
  const size_t n = p[len - 1] == '\0' ? len - 1 : len;
  uint32_t last = 0;
  size_t head = 0;
  if (n >= 4) {
    head = n - 4;
    last = __builtin_bswap32(static_cast<uint32_t>(load4(p + head)));
  } else {
    for (size_t i = 0; i < n; ++i) last = last << 8 | static_cast<uint8_t>(p[i]);
  }
  const uint64_t h = fold_mul(mix_bytes(p, head, kSeed0 ^ len) ^ kSeed0, kSeed1 ^ len);
  return static_cast<uint32_t>(h ^ (h >> 32)) + last;
}

// The same bytes (keys of the same length).
bool same_bytes(const char* a, const char* b, size_t len) {
  if (len >= 8 && len <= 16) {
    return load8(a) == load8(b) && load8(a + len - 8) == load8(b + len - 8);
  }
  if (len >= 4 && len < 8) {
    return load4(a) == load4(b) && load4(a + len - 4) == load4(b + len - 4);
  }
  return std::memcmp(a, b, len) == 0;
}

// x mod h.nbucket, by multiplying with the inverse of the bucket count.
uint32_t bucket_of(const Chash3g& h, uint32_t x) {
  const uint64_t low = h.modmul * x;
  return static_cast<uint32_t>((static_cast<unsigned __int128>(low) * h.nbucket) >> 64);
}

void set_bucket_count(Chash3g& h, uint32_t nbucket) {
  h.nbucket = nbucket;
  h.modmul = ~uint64_t{0} / nbucket + 1;
}

// The length of a key (see the header: <= 0 means the text with its NUL; a
// text of 256 bytes or more gives 256, too long) and its hash.
uint32_t hash_key(const char* key, int keylen, int* len) {
  if (keylen <= 0) {
    const size_t n = std::strlen(key);
    keylen = n >= kHashMaxKey ? kHashMaxKey + 1 : static_cast<int>(n) + 1;
  }
  *len = keylen;
  return keylen > kHashMaxKey ? 0 : hash_bytes(key, static_cast<size_t>(keylen));
}

// The hash and bucket of the spot's key in h as it is now: the spot's own
// bucket when h has not grown since it was taken.
uint32_t spot_bucket(const Chash3g& h, const Chash3gSpot& s, int* len, uint32_t* hash) {
  if (s.len >= 0) {
    *len = s.len;
    *hash = s.hash;
    return s.nbucket == h.nbucket ? s.bucket : bucket_of(h, s.hash);
  }
  *hash = hash_key(s.key, s.keylen, len);
  return bucket_of(h, *hash);
}

const Chash3gEntry* find_entry(const Chash3g& h, uint32_t k, uint32_t hash, const char* key,
                               int len) {
  for (const Chash3gEntry* e = entry_at(h, h.buckets[k]); e != nullptr; e = entry_at(h, e->next)) {
    if (e->hash == hash && e->keylen == len && same_bytes(e->key, key, static_cast<size_t>(len))) {
      return e;
    }
  }
  return nullptr;
}

// ----------------------------------------------------------- key blocks
// The offset of the entry after the one at off: entries lie one after the
// other in a key block, each starting on 8 bytes.
size_t next_entry(size_t off, const Chash3gEntry* e) {
  return (off + kEntryHeader + e->keylen + 1 + 7) & ~static_cast<size_t>(7);
}

void link_entry(Chash3g& h, Chash3gEntry* e, uint32_t ref, uint32_t k) {
  e->next = h.buckets[k];
  h.buckets[k] = ref;
}

// Puts every entry of the key blocks in front of its bucket's chain. The
// blocks are walked in memory order, and each bucket is fetched a few entries
// ahead of its use: a large bucket array is touched at random, and the waits
// for its cache lines overlap instead of following one another.
void relink_entries(Chash3g& h) {
  constexpr int kAhead = 16;  // entries whose bucket is being fetched
  Chash3gEntry* pending[kAhead];
  uint32_t ref[kAhead];
  uint32_t bucket[kAhead];
  int n = 0;
  for (int32_t b = 0; b <= h.cur; ++b) {
    const size_t used = b == h.cur ? static_cast<size_t>(h.blockoff) : h.blocks[b]->used;
    for (size_t off = 0; off < used;) {
      auto* e = reinterpret_cast<Chash3gEntry*>(h.blocks[b]->data + off);
      const uint32_t k = bucket_of(h, e->hash);
      __builtin_prefetch(&h.buckets[k], 1);
      const int slot = n % kAhead;
      if (n >= kAhead) link_entry(h, pending[slot], ref[slot], bucket[slot]);
      pending[slot] = e;
      ref[slot] = entry_ref(b, off);
      bucket[slot] = k;
      ++n;
      off = next_entry(off, e);
    }
  }
  for (int i = n > kAhead ? n - kAhead : 0; i < n; ++i) {
    link_entry(h, pending[i % kAhead], ref[i % kAhead], bucket[i % kAhead]);
  }
}

// An empty bucket array of nb buckets, allocated as a table is (a large one
// on huge pages: its buckets are touched at random), or null; *cap receives
// the room allocated, for free_buckets.
uint32_t* new_buckets(uint32_t nb, int32_t* cap) {
  void* p = nullptr;
  *cap = expand_com(&p, 0, static_cast<int>(nb) - 1, sizeof(uint32_t), nullptr);
  if (*cap < 0) return nullptr;
  std::memset(p, 0, nb * sizeof(uint32_t));
  return static_cast<uint32_t*>(p);
}

void free_buckets(Chash3g& h) {
  if (h.buckets != nullptr) vrnvect_free(h.buckets, h.bucketcap, sizeof(uint32_t));
  h.buckets = nullptr;
  h.bucketcap = 0;
}

// Moves every entry into a bucket array of the next size. The entries are
// linked again from the key blocks, so the array grows as a table does
// (keeping the pages it has, which are cheaper to clear than new ones) and
// starts empty.
int grow(Chash3g& h) {
  if (h.step + 1 >= kNumSizes) return kHashFull;
  uint32_t nb = kSizes[h.step + 1];
  void* p = h.buckets;
  const int32_t cap =
      expand_com(&p, h.bucketcap, static_cast<int>(nb) - 1, sizeof(uint32_t), nullptr);
  if (cap < 0) return kHashNoMemory;
  std::memset(p, 0, nb * sizeof(uint32_t));
  h.buckets = static_cast<uint32_t*>(p);
  h.bucketcap = cap;
  set_bucket_count(h, nb);
  ++h.step;
  relink_entries(h);
  return 0;
}

// The bucket array of a filling index grows in place and is cleared at once,
// all of it: the pages it grows by are made present ahead, while the last
// quarter of the keys before the growth comes in.
void warm_next_buckets(const Chash3g& h) {
  if (h.step + 1 >= kNumSizes) return;
  vrnvect_warm_room(h.buckets, static_cast<size_t>(h.bucketcap) * sizeof(uint32_t),
                    static_cast<size_t>(h.nbucket) * sizeof(uint32_t),
                    static_cast<size_t>(kSizes[h.step + 1]) * sizeof(uint32_t));
}

// The next key block to fill: one kept from before a clear, or a new one.
bool next_block(Chash3g& h) {
  if (h.cur + 1 >= h.nblock) {
    if (h.nblock >= kMaxBlocks) return false;
    if (h.nblock == h.blockcap) {
      const int32_t cap = h.blockcap == 0 ? 16 : 2 * h.blockcap;
      void* p = std::realloc(h.blocks, static_cast<size_t>(cap) * sizeof(Chash3gBlock*));
      if (p == nullptr) return false;
      h.blocks = static_cast<Chash3gBlock**>(p);
      h.blockcap = cap;
    }
    auto* b = static_cast<Chash3gBlock*>(std::malloc(sizeof(Chash3gBlock)));
    if (b == nullptr) return false;
    h.blocks[h.nblock++] = b;
  }
  if (h.cur >= 0) h.blocks[h.cur]->used = h.blockoff;
  ++h.cur;
  return true;
}

// Room for an entry of `bytes` bytes in the current key block; *ref receives
// its reference.
char* entry_room(Chash3g& h, size_t bytes, uint32_t* ref) {
  size_t off = (static_cast<size_t>(h.blockoff) + 7) & ~static_cast<size_t>(7);
  if (h.cur < 0 || off + bytes > kBlockData) {
    if (!next_block(h)) return nullptr;
    off = 0;
  }
  h.blockoff = static_cast<int32_t>(off + bytes);
  *ref = entry_ref(h.cur, off);
  return h.blocks[h.cur]->data + off;
}

}  // namespace

int chash3g_open(Chash3g& h) {
  chash3g_destroy(h);
  h.step = 0;
  set_bucket_count(h, kSizes[0]);
  h.buckets = new_buckets(h.nbucket, &h.bucketcap);
  if (h.buckets == nullptr) return kHashNoMemory;
  h.nentry = 0;
  h.blockoff = 0;
  h.state = 1;
  return 0;
}

Chash3gSpot chash3g_spot(const Chash3g& h, const char* key, int keylen) {
  Chash3gSpot s;
  s.key = key;
  s.keylen = keylen;
  if (h.state != 1 || key == nullptr) return s;
  int len = 0;
  s.hash = hash_key(key, keylen, &len);
  s.len = len;
  s.nbucket = h.nbucket;
  s.bucket = bucket_of(h, s.hash);
  if (len <= kHashMaxKey) __builtin_prefetch(&h.buckets[s.bucket]);
  return s;
}

long long chash3g_lookup_at(const Chash3g& h, const Chash3gSpot& s) {
  if (h.state != 1 || s.key == nullptr) return kHashClosed;
  int len = 0;
  uint32_t hash = 0;
  const uint32_t k = spot_bucket(h, s, &len, &hash);
  if (len > kHashMaxKey) return kHashClosed;
  const Chash3gEntry* e = find_entry(h, k, hash, s.key, len);
  return e != nullptr ? static_cast<long long>(e->value) : kHashAbsent;
}

int chash3g_add_at(Chash3g& h, const Chash3gSpot& s, uint32_t value, const char** stored) {
  if (stored != nullptr) *stored = "";
  if (h.state != 1 || s.key == nullptr || value == 0xffffffffu) return kHashClosed;
  if (2LL * h.nentry >= h.nbucket) {
    if (int rc = grow(h); rc < 0) return rc;
  } else if (h.nentry == static_cast<int32_t>(3LL * h.nbucket / 8)) {
    warm_next_buckets(h);
  }
  int len = 0;
  uint32_t hash = 0;
  const uint32_t k = spot_bucket(h, s, &len, &hash);
  if (len > kHashMaxKey) return kHashClosed;
  if (find_entry(h, k, hash, s.key, len) != nullptr) return kHashKeyPresent;
  // One byte more than the key, so a key given with an explicit length still
  // reads as a terminated text.
  uint32_t ref = 0;
  char* room = entry_room(h, kEntryHeader + static_cast<size_t>(len) + 1, &ref);
  if (room == nullptr) return kHashNoMemory;
  auto* e = reinterpret_cast<Chash3gEntry*>(room);
  e->value = value;
  e->hash = hash;
  e->keylen = static_cast<uint8_t>(len);
  std::memcpy(e->key, s.key, static_cast<size_t>(len));
  e->key[len] = '\0';
  link_entry(h, e, ref, k);
  ++h.nentry;
  if (stored != nullptr) *stored = e->key;
  return 0;
}

int chash3g_add(Chash3g& h, const char* key, int keylen, uint32_t value, const char** stored) {
  Chash3gSpot s;
  s.key = key;
  s.keylen = keylen;  // measured by the add
  return chash3g_add_at(h, s, value, stored);
}

long long chash3g_lookup(const Chash3g& h, const char* key, int keylen) {
  Chash3gSpot s;
  s.key = key;
  s.keylen = keylen;
  return chash3g_lookup_at(h, s);
}

int chash3g_clear(Chash3g& h) {
  h.state = -1;
  if (h.buckets != nullptr) std::memset(h.buckets, 0, h.nbucket * sizeof(uint32_t));
  h.nentry = 0;
  // The blocks stay for reuse, filled again from the first.
  h.cur = -1;
  h.blockoff = 0;
  if (h.buckets != nullptr) h.state = 1;
  return 0;
}

void chash3g_destroy(Chash3g& h) {
  free_buckets(h);
  for (int32_t b = 0; b < h.nblock; ++b) std::free(h.blocks[b]);
  std::free(h.blocks);
  h.blocks = nullptr;
  h.nblock = 0;
  h.blockcap = 0;
  h.cur = -1;
  h.nbucket = 0;
  h.modmul = 0;
  h.nentry = 0;
  h.blockoff = 0;
  h.state = -1;
}

Chash3gStats chash3g_stats(const Chash3g& h) {
  Chash3gStats s;
  s.nentry = h.nentry;
  s.nbucket = static_cast<int32_t>(h.nbucket);
  s.bytes = 4LL * h.nbucket + 32772LL * h.nblock + 2080;
  return s;
}
