// Growth of the record tables.
//
// A small table lives on the heap. A large one (kMappedBytes and more) is a
// mapping of its own, 2 MB aligned and marked for transparent huge pages:
// tables of hundreds of thousands of records are filled once from start to
// end, and with huge pages one page fault maps 2 MB instead of 4 KB. Growing a
// large table moves its pages to the new place instead of copying them.
#include "ze/vrnvect.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ze/zmrpvrn.h"

#if defined(__linux__)
#include <sys/mman.h>
#define ZMRP_MAPPED_TABLES 1
#endif

namespace {

#ifdef ZMRP_MAPPED_TABLES
constexpr size_t kMappedBytes = size_t{1} << 21;  // a table at least this large is mapped
constexpr size_t kHugePage = size_t{1} << 21;

bool is_mapped(size_t bytes) { return bytes >= kMappedBytes; }

// Address room for bytes at a 2 MB boundary (so that every 2 MB of the table
// can be one huge page), or null.
void* map_aligned(size_t bytes) {
  const size_t span = bytes + kHugePage;
  void* p = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(p);
  const uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > start) munmap(p, aligned - start);
  const uintptr_t end = start + span;
  if (end > aligned + bytes)
    munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
  void* q = reinterpret_cast<void*>(aligned);
  madvise(q, bytes, MADV_HUGEPAGE);
  return q;
}

// The array of old_bytes (0: none) grown to bytes, contents kept; null when
// no room was found (the old array is then unchanged).
void* grow_array(void* old, size_t old_bytes, size_t bytes) {
  if (!is_mapped(bytes)) return old_bytes > 0 ? std::realloc(old, bytes) : std::malloc(bytes);
  void* p = map_aligned(bytes);
  if (p == nullptr || old_bytes == 0) return p;
  if (!is_mapped(old_bytes)) {
    std::memcpy(p, old, old_bytes);
    std::free(old);
    return p;
  }
  // The old pages move into the new room; the rest of it stays untouched.
  void* moved = mremap(old, old_bytes, old_bytes, MREMAP_MAYMOVE | MREMAP_FIXED, p);
  if (moved == MAP_FAILED) {
    munmap(p, bytes);
    return nullptr;
  }
  return p;
}

void free_array(void* p, size_t bytes) {
  if (p == nullptr) return;
  if (is_mapped(bytes)) {
    munmap(p, bytes);
  } else {
    std::free(p);
  }
}
#else
void* grow_array(void* old, size_t old_bytes, size_t bytes) {
  return old_bytes > 0 ? std::realloc(old, bytes) : std::malloc(bytes);
}
void free_array(void* p, size_t) { std::free(p); }
#endif

}  // namespace

int expand_com(void** array, int capacity, int needed, int recbytes, const char* name) {
  long long want = static_cast<long long>(needed) + 1;
  if (want < 16) want = 16;
  if (capacity > 0 && want <= capacity) return capacity;
  if (capacity > 0 && want < 2LL * capacity) want = 2LL * capacity;
  void* p = nullptr;
  // A table never holds more records than a 32-bit index can name.
  if (want <= INT_MAX && recbytes > 0) {
    const size_t old_bytes = capacity > 0 ? static_cast<size_t>(capacity) * recbytes : 0;
    const size_t bytes = static_cast<size_t>(want) * static_cast<size_t>(recbytes);
    p = grow_array(*array, old_bytes, bytes);
  }
  if (p == nullptr) {
    if (name != nullptr) {
      char buf[256];
      std::snprintf(buf, sizeof buf,
                    "**** expand_com: cannot allocate table(%s) nsz(%lld) max(%d) leng(%d)***\n",
                    name, want, capacity, recbytes);
      zvrn_report(buf);
    }
    return -1;
  }
  *array = p;
  return static_cast<int>(want);
}

void vrnvect_free(void* p, int capacity, int recbytes) {
  free_array(p, static_cast<size_t>(capacity) * static_cast<size_t>(recbytes));
}
