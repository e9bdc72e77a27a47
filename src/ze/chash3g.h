// Hash index from a code text to a record index.
//
// Keys are 1..255 bytes and are copied into 32,768-byte key blocks that live
// as long as the index; the stored copy serves the tables as the record's code
// text. A key length <= 0 means strlen(key) + 1, so the terminating NUL is part
// of the key. The bucket count follows a fixed table of primes, growing when
// twice the entry count reaches it; a cleared index keeps its blocks for reuse.
#pragma once

#include <cstdint>

inline constexpr int kHashAbsent = -1;      // lookup: the key is not stored
inline constexpr int kHashKeyPresent = -2;  // add: the key is already stored
inline constexpr int kHashClosed = -3;      // index closed, or bad argument (key too long)
inline constexpr int kHashFull = -4;        // no larger bucket count left
inline constexpr int kHashNoMemory = -11;   // allocation failed

struct Chash3gEntry;
struct Chash3gBlock;

struct Chash3g {
  int state = -1;                      // -1 closed, 1 open
  Chash3gEntry** buckets = nullptr;    // bucket heads
  uint32_t nbucket = 0;                // bucket count (a prime of the size table)
  int32_t nentry = 0;                  // keys stored
  int32_t step = 0;                    // position of nbucket in the size table
  int32_t blockoff = 0;                // bytes used in the current key block
  Chash3gBlock* block = nullptr;       // current key block (linked to the older ones)
  uint32_t mult[256] = {};             // m[0] = 1, m[i] = m[i-1] * 256 mod nbucket
  Chash3gBlock* freeblocks = nullptr;  // blocks kept for reuse after a clear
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
