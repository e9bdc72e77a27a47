// Hash index from a code text to a record index.
//
// Keys are 1..255 bytes and are copied into 32,768-byte key blocks that live
// as long as the index; the stored copy serves the tables as the record's code
// text. A key length <= 0 means strlen(key) + 1, so the terminating NUL is part
// of the key. The bucket count follows a fixed table of primes, growing when
// twice the entry count reaches it; a cleared index keeps its blocks for reuse.
//
// A bucket holds a 32-bit reference to the first entry of its chain (its key
// block and place in it), so the bucket array, touched at random, takes half
// the room of an array of pointers. Each entry keeps the 32-bit hash of its
// key: a lookup compares keys only when their hashes agree, and growth moves
// entries without reading their keys again. Nothing depends on which bucket a
// key falls in, only on the bucket count.
#pragma once

#include <cstdint>

// The longest key in bytes, the terminating NUL of a code included: a code
// text has at most kHashMaxKey - 1 bytes.
inline constexpr int kHashMaxKey = 255;

inline constexpr int kHashAbsent = -1;      // lookup: the key is not stored
inline constexpr int kHashKeyPresent = -2;  // add: the key is already stored
inline constexpr int kHashClosed = -3;      // index closed, or bad argument (key too long)
inline constexpr int kHashFull = -4;        // no larger bucket count left
inline constexpr int kHashNoMemory = -11;   // allocation failed

struct Chash3gBlock;

struct Chash3g {
  int state = -1;                   // -1 closed, 1 open
  uint32_t* buckets = nullptr;      // bucket heads: 0 empty, else an entry reference
  int32_t bucketcap = 0;            // room of the bucket array (at least nbucket)
  uint32_t nbucket = 0;             // bucket count (a prime of the size table)
  int32_t nentry = 0;               // keys stored
  int32_t step = 0;                 // position of nbucket in the size table
  int32_t blockoff = 0;             // bytes used in the current key block
  int32_t cur = -1;                 // current key block in blocks, -1 none yet
  int32_t nblock = 0;               // key blocks allocated (in use and kept for reuse)
  int32_t blockcap = 0;             // room of the blocks array
  Chash3gBlock** blocks = nullptr;  // key blocks in the order they are filled
  uint64_t modmul = 0;              // 2^64 / nbucket rounded up: x mod nbucket by multiplying
};

// Resets h and opens it with 3 buckets. Returns 0 or kHashNoMemory.
[[nodiscard]] int chash3g_open(Chash3g& h);
// Adds key -> value. Returns 0 or a negative code above; *stored receives the
// stored key copy, or "" on failure. stored may be null.
[[nodiscard]] int chash3g_add(Chash3g& h, const char* key, int keylen, uint32_t value,
                              const char** stored);
// Returns the value of key, kHashAbsent, or kHashClosed.
[[nodiscard]] long long chash3g_lookup(const Chash3g& h, const char* key, int keylen);
// Removes every key, keeps the bucket count and the key blocks. Returns 0.
int chash3g_clear(Chash3g& h);
// Releases buckets and blocks; h is closed afterwards.
void chash3g_destroy(Chash3g& h);

// Where a key belongs: its length and bucket, computed once, so that a lookup
// and a later add of the same key share them (the add computes the bucket
// again only when the index has grown in between). Taking the spots of a
// row's keys before looking any of them up starts fetching their buckets
// together. A spot keeps the key pointer: the text must stay in place.
struct Chash3gSpot {
  const char* key = nullptr;
  int32_t keylen = 0;    // as given
  int32_t len = -1;      // the key's length (256: too long), -1 not measured
  uint32_t hash = 0;     // the key's hash
  uint32_t bucket = 0;   // its bucket among nbucket
  uint32_t nbucket = 0;  // the bucket count when measured, 0 none
};
Chash3gSpot chash3g_spot(const Chash3g& h, const char* key, int keylen);
// As chash3g_lookup and chash3g_add, for the key of a spot of this index.
[[nodiscard]] long long chash3g_lookup_at(const Chash3g& h, const Chash3gSpot& s);
[[nodiscard]] int chash3g_add_at(Chash3g& h, const Chash3gSpot& s, uint32_t value,
                                 const char** stored);

struct Chash3gStats {
  int32_t nentry = 0;
  int32_t nbucket = 0;
  long long bytes = 0;  // 4 per bucket, 32,772 per key block, 2,080 for the object
};
Chash3gStats chash3g_stats(const Chash3g& h);

// Looks a zero-terminated code up; -1 when absent or the index is closed.
inline int chash3g_find(const Chash3g& h, const char* code) {
  long long v = chash3g_lookup(h, code, 0);
  return v < 0 ? -1 : static_cast<int>(v);
}
// The same for the code of a spot.
inline int chash3g_find_at(const Chash3g& h, const Chash3gSpot& s) {
  long long v = chash3g_lookup_at(h, s);
  return v < 0 ? -1 : static_cast<int>(v);
}
