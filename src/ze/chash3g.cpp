// Hash index from a code text to a record index.
#include "ze/chash3g.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

struct Chash3gEntry {
  Chash3gEntry* next;  // next entry of the same bucket
  uint32_t value;      // the record index
  uint8_t keylen;      // 1..255
  char key[1];         // keylen bytes follow
};

namespace {

constexpr int kBlockData = 32768;
constexpr uint32_t kSizes[] = {3,      8179,    16381,   32749,   65371,   131059,
                               524309, 1000003, 4000037, 8388587, 16776989};
constexpr int kNumSizes = sizeof kSizes / sizeof kSizes[0];
constexpr size_t kEntryHeader = offsetof(Chash3gEntry, key);

}  // namespace

struct Chash3gBlock {
  Chash3gBlock* prev;  // older block
  int32_t used;        // bytes of data in use, set when a newer block follows
  alignas(8) char data[kBlockData];
};

namespace {

void build_multipliers(Chash3g& h) {
  h.mult[0] = 1;
  for (int i = 1; i < 256; ++i) {
    h.mult[i] = static_cast<uint32_t>((static_cast<uint64_t>(h.mult[i - 1]) * 256u) % h.nbucket);
  }
}

uint32_t hash_of(const Chash3g& h, const char* key, int len) {
  uint32_t sum = 0;
  for (int i = 0; i < len; ++i) sum += static_cast<uint8_t>(key[i]) * h.mult[i];
  return sum % h.nbucket;
}

// The length of a key (see the header: <= 0 means the text with its NUL; a
// text of 256 bytes or more gives 256, too long) and its bucket, in one pass
// over a text key: its NUL adds nothing to the sum.
uint32_t hash_key(const Chash3g& h, const char* key, int keylen, int* len) {
  if (keylen > 0) {
    *len = keylen;
    return keylen > 255 ? 0 : hash_of(h, key, keylen);
  }
  uint32_t sum = 0;
  int i = 0;
  for (; i < 255; ++i) {
    const uint8_t c = static_cast<uint8_t>(key[i]);
    if (c == 0) break;
    sum += c * h.mult[i];
  }
  *len = i + 1;
  return sum % h.nbucket;
}

void free_chain(Chash3gBlock* b) {
  while (b != nullptr) {
    Chash3gBlock* p = b->prev;
    std::free(b);
    b = p;
  }
}

// The offset of the entry after the one at off: entries lie one after the
// other in a key block, each starting on 8 bytes.
size_t next_entry(size_t off, const Chash3gEntry* e) {
  return (off + kEntryHeader + e->keylen + 1 + 7) & ~static_cast<size_t>(7);
}

// Puts every entry of the key blocks in front of its bucket's chain. The
// blocks are walked in memory order, and each bucket is fetched a few entries
// ahead of its use: a large bucket array is touched at random, and the waits
// for its cache lines overlap instead of following one another.
void relink_entries(Chash3g& h) {
  constexpr int kAhead = 16;  // entries whose bucket is being fetched
  Chash3gEntry* pending[kAhead];
  uint32_t bucket[kAhead];
  int n = 0;
  auto link = [&h](Chash3gEntry* e, uint32_t k) {
    e->next = h.buckets[k];
    h.buckets[k] = e;
  };
  for (Chash3gBlock* b = h.block; b != nullptr; b = b->prev) {
    const size_t used = b == h.block ? static_cast<size_t>(h.blockoff) : b->used;
    for (size_t off = 0; off < used;) {
      auto* e = reinterpret_cast<Chash3gEntry*>(b->data + off);
      off = next_entry(off, e);
      const uint32_t k = hash_of(h, e->key, e->keylen);
      __builtin_prefetch(&h.buckets[k], 1);
      const int slot = n % kAhead;
      if (n >= kAhead) link(pending[slot], bucket[slot]);
      pending[slot] = e;
      bucket[slot] = k;
      ++n;
    }
  }
  for (int i = n > kAhead ? n - kAhead : 0; i < n; ++i)
    link(pending[i % kAhead], bucket[i % kAhead]);
}

// Moves every entry into a bucket array of the next size.
int grow(Chash3g& h) {
  if (h.step + 1 >= kNumSizes) return kHashFull;
  uint32_t nb = kSizes[h.step + 1];
  auto** nbk = static_cast<Chash3gEntry**>(std::calloc(nb, sizeof(Chash3gEntry*)));
  if (nbk == nullptr) return kHashNoMemory;
  std::free(h.buckets);
  h.buckets = nbk;
  h.nbucket = nb;
  ++h.step;
  build_multipliers(h);
  relink_entries(h);
  return 0;
}

// Room for an entry of `bytes` bytes in the current key block.
char* entry_room(Chash3g& h, size_t bytes) {
  size_t off = (static_cast<size_t>(h.blockoff) + 7) & ~static_cast<size_t>(7);
  if (h.block == nullptr || off + bytes > kBlockData) {
    Chash3gBlock* b = h.freeblocks;
    if (b != nullptr) {
      h.freeblocks = b->prev;
    } else {
      b = static_cast<Chash3gBlock*>(std::malloc(sizeof(Chash3gBlock)));
      if (b == nullptr) return nullptr;
    }
    if (h.block != nullptr) h.block->used = h.blockoff;
    b->prev = h.block;
    h.block = b;
    off = 0;
  }
  h.blockoff = static_cast<int32_t>(off + bytes);
  return h.block->data + off;
}

}  // namespace

int chash3g_open(Chash3g& h) {
  chash3g_destroy(h);
  h.step = 0;
  h.nbucket = kSizes[0];
  h.buckets = static_cast<Chash3gEntry**>(std::calloc(h.nbucket, sizeof(Chash3gEntry*)));
  if (h.buckets == nullptr) return kHashNoMemory;
  build_multipliers(h);
  h.nentry = 0;
  h.blockoff = 0;
  h.state = 1;
  return 0;
}

int chash3g_add(Chash3g& h, const char* key, int keylen, uint32_t value, const char** stored) {
  if (stored != nullptr) *stored = "";
  if (h.state != 1 || key == nullptr || value == 0xffffffffu) return kHashClosed;
  if (2LL * h.nentry >= h.nbucket) {
    if (int rc = grow(h); rc < 0) return rc;
  }
  int len = 0;
  const uint32_t k = hash_key(h, key, keylen, &len);
  if (len > 255) return kHashClosed;
  for (Chash3gEntry* e = h.buckets[k]; e != nullptr; e = e->next) {
    if (e->keylen == len && std::memcmp(e->key, key, static_cast<size_t>(len)) == 0) {
      return kHashKeyPresent;
    }
  }
  // One byte more than the key, so a key given with an explicit length still
  // reads as a terminated text.
  char* room = entry_room(h, kEntryHeader + static_cast<size_t>(len) + 1);
  if (room == nullptr) return kHashNoMemory;
  auto* e = reinterpret_cast<Chash3gEntry*>(room);
  e->value = value;
  e->keylen = static_cast<uint8_t>(len);
  std::memcpy(e->key, key, static_cast<size_t>(len));
  e->key[len] = '\0';
  e->next = h.buckets[k];
  h.buckets[k] = e;
  ++h.nentry;
  if (stored != nullptr) *stored = e->key;
  return 0;
}

long long chash3g_lookup(const Chash3g& h, const char* key, int keylen) {
  if (h.state != 1 || key == nullptr) return kHashClosed;
  int len = 0;
  const uint32_t k = hash_key(h, key, keylen, &len);
  if (len > 255) return kHashClosed;
  for (const Chash3gEntry* e = h.buckets[k]; e != nullptr; e = e->next) {
    if (e->keylen == len && std::memcmp(e->key, key, static_cast<size_t>(len)) == 0) {
      return e->value;
    }
  }
  return kHashAbsent;
}

int chash3g_clear(Chash3g& h) {
  h.state = -1;
  if (h.buckets != nullptr) std::memset(h.buckets, 0, h.nbucket * sizeof(Chash3gEntry*));
  h.nentry = 0;
  // The used blocks go to the free list for reuse.
  while (h.block != nullptr) {
    Chash3gBlock* p = h.block->prev;
    h.block->prev = h.freeblocks;
    h.freeblocks = h.block;
    h.block = p;
  }
  h.blockoff = 0;
  if (h.buckets != nullptr) h.state = 1;
  return 0;
}

void chash3g_destroy(Chash3g& h) {
  std::free(h.buckets);
  h.buckets = nullptr;
  free_chain(h.block);
  free_chain(h.freeblocks);
  h.block = nullptr;
  h.freeblocks = nullptr;
  h.nbucket = 0;
  h.nentry = 0;
  h.blockoff = 0;
  h.state = -1;
}

Chash3gStats chash3g_stats(const Chash3g& h) {
  Chash3gStats s;
  s.nentry = h.nentry;
  s.nbucket = static_cast<int32_t>(h.nbucket);
  long long blocks = 0;
  for (const Chash3gBlock* b = h.block; b != nullptr; b = b->prev) ++blocks;
  for (const Chash3gBlock* b = h.freeblocks; b != nullptr; b = b->prev) ++blocks;
  s.bytes = 4LL * h.nbucket + 32772LL * blocks + 2080;
  return s;
}
