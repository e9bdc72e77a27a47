// Growth of the record tables.
//
// A small table lives on the heap. A large one (kMappedBytes and more) lives
// in address room of its own, 2 MB aligned and marked for transparent huge
// pages: tables of hundreds of thousands of records are filled once from start
// to end, and with huge pages one page fault maps 2 MB instead of 4 KB. The
// room is reserved far beyond the table (address space only: pages exist once
// written), so the table grows in place; beyond its room it moves its pages to
// a larger room instead of copying them.
//
// The fresh pages a table grows by are made present ahead of the appends that
// will fill them, by warming threads: on a virtual machine whose host takes
// back freed memory, the first write to a page costs far more than the write
// itself, and several threads make pages present faster than one. While a
// thread makes a huge page present, every change of the address space waits
// for it; so the rooms are cut from one reservation of address space, and the
// heap grows by large steps.
//
// All of this is the run policy's to switch on (ze/zpolicy): on the plain
// path every table is an array of the standard allocator, grown by realloc.
#include "ze/vrnvect.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ze/zmrpvrn.h"
#include "ze/zpolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>
#define ZMRP_MAPPED_TABLES 1
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it and nothing is warmed
#endif
#endif

namespace {

#ifdef ZMRP_MAPPED_TABLES
constexpr size_t kMappedBytes = size_t{1} << 21;  // a table at least this large is mapped
constexpr size_t kHugePage = size_t{1} << 21;

bool is_mapped(size_t bytes) { return bytes >= kMappedBytes; }
size_t huge_pages_up(size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }
size_t huge_pages_down(size_t bytes) { return bytes & ~(kHugePage - 1); }

// The address room a table of bytes gets: room to double several times
// (beyond, its pages move).
constexpr size_t kMinRoom = size_t{1} << 30;
size_t room_for(size_t bytes) { return std::max(kMinRoom, 8 * bytes); }

// Address room of bytes at a 2 MB boundary (so that every 2 MB of the table
// can be one huge page), reserved without committing memory; or null.
void* map_aligned(size_t bytes) {
  const size_t span = bytes + kHugePage;
  void* p = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                 -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(p);
  const uintptr_t aligned = huge_pages_up(start);
  if (aligned > start) munmap(p, aligned - start);
  const uintptr_t end = start + span;
  if (end > aligned + bytes)
    munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
  void* q = reinterpret_cast<void*>(aligned);
  madvise(q, bytes, MADV_HUGEPAGE);
  return q;
}

// Address space for the rooms, reserved once and cut into rooms without a
// system call: a change of the address space waits for every page that the
// warming threads are making present at that moment. A room handed back has
// its pages dropped; its addresses are not used again. When the reservation
// cannot be had or is used up, each room is a mapping of its own.
class Reservation {
 public:
  // Room of bytes (whole huge pages) cut from the reservation, or null.
  void* cut(size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!tried_ && zpolicy().memory_ahead) {
      tried_ = true;
      base_ = static_cast<char*>(map_aligned(kBytes));
    }
    if (base_ == nullptr || bytes > kBytes - used_) return nullptr;
    void* p = base_ + used_;
    used_ += bytes;
    return p;
  }
  bool holds(const void* p) {
    std::lock_guard<std::mutex> lock(mutex_);
    const char* c = static_cast<const char*>(p);
    return base_ != nullptr && c >= base_ && c < base_ + kBytes;
  }

 private:
  static constexpr size_t kBytes = size_t{256} << 30;
  std::mutex mutex_;
  char* base_ = nullptr;
  size_t used_ = 0;
  bool tried_ = false;
};

Reservation& reservation() {
  static Reservation* const r = new Reservation;  // never destroyed, as the rooms
  return *r;
}

// A room of bytes (rounded up to whole huge pages; *room receives the size),
// or null.
void* map_room(size_t bytes, size_t* room) {
  *room = huge_pages_up(bytes);
  if (void* p = reservation().cut(*room)) return p;
  return map_aligned(*room);
}

// Hands back [p, p + bytes) of a room: its pages are dropped.
void unmap_room(char* p, size_t bytes) {
  if (reservation().holds(p)) {
    madvise(p, bytes, MADV_DONTNEED);
  } else {
    munmap(p, bytes);
  }
}

// The rooms of the mapped tables (a few dozen; tables grow on one thread at
// a time, but the lock keeps the list sound whatever the caller).
class Rooms {
 public:
  // A new room of at least bytes, and its size; null when none can be had
  // (the room is then exactly bytes, if those can be had).
  void* open(size_t bytes, size_t* room) {
    void* p = map_room(room_for(bytes), room);
    if (p == nullptr) p = map_room(bytes, room);
    if (p != nullptr) add(p, *room);
    return p;
  }
  // Registers a room mapped elsewhere (see PreparedRooms).
  void adopt(void* p, size_t bytes) { add(p, bytes); }
  // The size of the room at p; 0 when p is no room's (a heap array).
  size_t room_of(const void* p) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Room& r : rooms_) {
      if (r.base == p) return r.bytes;
    }
    return 0;
  }
  // Unmaps the room at p (of at least bytes) from its first `from` bytes on
  // (those before were moved away already).
  void close(void* p, size_t bytes, size_t from = 0) {
    size_t room = bytes;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (Room& r : rooms_) {
        if (r.base != p) continue;
        room = r.bytes;
        r = rooms_.back();
        rooms_.pop_back();
        break;
      }
    }
    if (room > from) unmap_room(static_cast<char*>(p) + from, room - from);
  }

 private:
  struct Room {
    void* base;
    size_t bytes;
  };
  void add(void* p, size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    rooms_.push_back(Room{p, bytes});
  }
  std::mutex mutex_;
  std::vector<Room> rooms_;
};

// Never destroyed: tables held by objects of static storage may be released
// after every function-local static is gone.
Rooms& rooms() {
  static Rooms* const r = new Rooms;
  return *r;
}

// Threads that make the fresh pages of grown tables present, one huge page at
// a time, in the order the tables grew; as many as the run policy gives.
// Populating a page changes nothing a program can read: a page already
// present is left as it is, and a range unmapped or mapped again meanwhile is
// at worst populated for its new owner. So a range is queued and forgotten.

class PageWarmers {
 public:
  // Queues [p, p + bytes) (whole huge pages) to be made present: after what
  // is queued, or when `urgent` (pages the run writes next) before it.
  void warm(char* p, size_t bytes, bool urgent = false) {
    const int warmers = zpolicy().warmers();
    if (warmers <= 0) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (refused_) return;
      if (threads_.empty()) start_threads(static_cast<unsigned>(warmers));
      if (threads_.empty()) return;
      if (urgent) {
        ranges_.emplace_front(p, bytes);
      } else {
        ranges_.emplace_back(p, bytes);
      }
    }
    cv_.notify_all();
  }

 private:
  void start_threads(unsigned n) {
    for (unsigned i = 0; i < n; ++i) {
      try {
        threads_.emplace_back(&PageWarmers::run, this);
      } catch (const std::exception&) {  // no thread, or no memory for one
        break;                           // fewer warmers
      }
    }
    if (threads_.empty()) refused_ = true;  // the appends fault the pages in
  }

  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      cv_.wait(lock, [this] { return !ranges_.empty(); });
      auto& [p, bytes] = ranges_.front();
      char* page = p;
      if (bytes > kHugePage) {
        p += kHugePage;
        bytes -= kHugePage;
      } else {
        ranges_.pop_front();
      }
      lock.unlock();
      const bool refused = madvise(page, kHugePage, MADV_POPULATE_WRITE) != 0 && errno == EINVAL;
      lock.lock();
      if (refused) {
        refused_ = true;
        ranges_.clear();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::pair<char*, size_t>> ranges_;
  std::vector<std::thread> threads_;
  bool refused_ = false;  // the kernel cannot populate, or no thread could be started
};

// Never destroyed either: its threads wait for work until the process ends.
PageWarmers& page_warmers() {
  static PageWarmers* const warmers = new PageWarmers;
  return *warmers;
}

// How far ahead of its last record a mapped table is warmed: far enough that
// the warmers are done with a page before the appends reach it, and no
// further, since what is warmed and never filled is memory spent for nothing.
constexpr size_t kWarmStep = kHugePage;  // the appends call again after this many bytes
size_t warm_distance(size_t cap_bytes) {
  return cap_bytes >= (size_t{16} << 20) ? size_t{8} << 20 : size_t{4} << 20;
}

// Rooms for the tables that leave the heap, mapped ahead with their first
// huge page warmed: a table's first mapped page is written at once, by the
// copy of its records from the heap. Prepared once a heap table comes near
// the size of a mapped one, two at a time.
class PreparedRooms {
 public:
  // Starts preparing (once).
  void prime() {
    if (!zpolicy().memory_ahead) return;
    std::lock_guard<std::mutex> lock(mutex_);
    refill();
  }
  // A prepared room (of kMinRoom bytes) for a table of bytes, or null.
  void* take(size_t bytes) {
    if (room_for(bytes) != kMinRoom) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    if (rooms_.empty()) return nullptr;
    void* p = rooms_.back();
    rooms_.pop_back();
    refill();
    return p;
  }

 private:
  static constexpr size_t kPrepared = 2;
  void refill() {
    while (!failed_ && rooms_.size() < kPrepared) {
      size_t room = 0;
      void* p = map_room(kMinRoom, &room);
      if (p == nullptr) {
        failed_ = true;  // the tables open their rooms themselves
        return;
      }
      rooms_.push_back(p);
      page_warmers().warm(static_cast<char*>(p), kMappedBytes, true);
    }
  }
  std::mutex mutex_;
  std::vector<void*> rooms_;
  bool failed_ = false;
};

PreparedRooms& prepared_rooms() {
  static PreparedRooms* const r = new PreparedRooms;  // never destroyed, as the rooms
  return *r;
}

// A room for a table of bytes leaving the heap: a prepared one, or a new one.
void* room_for_heap_table(size_t bytes, size_t* room) {
  if (void* p = prepared_rooms().take(bytes)) {
    *room = kMinRoom;
    rooms().adopt(p, kMinRoom);
    return p;
  }
  return rooms().open(bytes, room);
}

// The heap on huge pages too: the run fills its small tables and the key
// blocks of its indexes from the heap, tens of megabytes on a large world,
// and one fault per 2 MB costs far less than one per 4 KB. The heap's end is
// looked at after each heap table grows; what it grew by since is marked
// before the table's new records are written (what another allocation
// wrote meanwhile keeps its small pages).
#if defined(__GLIBC__)
std::atomic<uintptr_t> heap_marked_end{0};

void mark_heap_growth() {
  const uintptr_t end = reinterpret_cast<uintptr_t>(sbrk(0)) & ~uintptr_t{4095};
  uintptr_t from = heap_marked_end.load(std::memory_order_relaxed);
  if (end <= from || !heap_marked_end.compare_exchange_strong(from, end)) return;
  if (from == 0) return;  // the first look only takes the end: the heap before it is in use
  madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
}
#else
void mark_heap_growth() {}
#endif

// The heap's fresh pages are made present ahead of its allocations, as a
// mapped table's are: the heap fills upwards from its top, and the end of
// the highest block a heap table got is where the next blocks come.
std::atomic<uintptr_t> heap_high{0};
std::atomic<uintptr_t> heap_warmed{0};
constexpr uintptr_t kHeapWarmAhead = uintptr_t{8} << 20;

void warm_heap_after(const void* p, size_t bytes) {
  const uintptr_t end = heap_marked_end.load(std::memory_order_relaxed);
  const uintptr_t at = reinterpret_cast<uintptr_t>(p);
  if (p == nullptr || at >= end) return;  // not a block of the marked heap
  const uintptr_t top = at + bytes;
  uintptr_t high = heap_high.load(std::memory_order_relaxed);
  while (top > high && !heap_high.compare_exchange_weak(high, top)) {
  }
  if (top <= high) return;
  const uintptr_t to = huge_pages_down(std::min(top + kHeapWarmAhead, end));
  uintptr_t warmed = heap_warmed.load(std::memory_order_relaxed);
  const uintptr_t from = std::max(warmed, huge_pages_up(top));
  if (from >= to || !heap_warmed.compare_exchange_strong(warmed, to)) return;
  page_warmers().warm(reinterpret_cast<char*>(from), to - from, true);
}

void* grow_heap_array(void* old, size_t old_bytes, size_t bytes) {
  void* p = old_bytes > 0 ? std::realloc(old, bytes) : std::malloc(bytes);
  if (zpolicy().memory_ahead) {
    mark_heap_growth();
    warm_heap_after(p, bytes);
  }
  return p;
}

// The array of old_bytes (0: none) grown to bytes, contents kept; null when
// no room was found (the old array is then unchanged).
// Whether the array of bytes at p lives in a room (else on the heap).
bool in_room(const void* p, size_t bytes) {
  return p != nullptr && is_mapped(bytes) && rooms().room_of(p) > 0;
}

void* grow_array(void* old, size_t old_bytes, size_t bytes) {
  const size_t old_room = old_bytes > 0 && is_mapped(old_bytes) ? rooms().room_of(old) : 0;
  const bool was_mapped = old_room > 0;
  if (!was_mapped && (!is_mapped(bytes) || !zpolicy().memory_ahead)) {
    if (2 * bytes >= kMappedBytes) prepared_rooms().prime();
    return grow_heap_array(old, old_bytes, bytes);
  }
  if (was_mapped && bytes <= old_room) return old;  // grows in place
  size_t room = 0;
  void* p =
      old_bytes > 0 && !was_mapped ? room_for_heap_table(bytes, &room) : rooms().open(bytes, &room);
  if (p == nullptr) return nullptr;
  if (old_bytes == 0) return p;
  if (!was_mapped) {
    std::memcpy(p, old, old_bytes);
    std::free(old);
    return p;
  }
  // The old pages move into the new room; the rest of it stays untouched.
  void* moved = mremap(old, old_bytes, old_bytes, MREMAP_MAYMOVE | MREMAP_FIXED, p);
  if (moved == MAP_FAILED) {
    rooms().close(p, room);
    return nullptr;
  }
  rooms().close(old, old_room, old_bytes);  // what is left of the old room: no pages in it
  return p;
}

void free_array(void* p, size_t bytes) {
  if (p == nullptr) return;
  if (in_room(p, bytes)) {
    rooms().close(p, bytes);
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

int vrnvect_warm_ahead(void* array, int n, int cap, int recbytes, size_t* warmed) {
#ifdef ZMRP_MAPPED_TABLES
  const size_t rb = static_cast<size_t>(recbytes);
  const size_t used = static_cast<size_t>(n) * rb;
  const size_t cap_bytes = static_cast<size_t>(cap) * rb;
  if (array == nullptr || rb == 0 || !is_mapped(cap_bytes) || zpolicy().warmers() == 0) return cap;
  // Up to the room's end: a table mapped without room beyond it ends there.
  const size_t room = std::max(cap_bytes, rooms().room_of(array));
  const size_t from = std::max(*warmed, huge_pages_up(used));
  const size_t to = huge_pages_down(std::min(used + warm_distance(cap_bytes), room));
  if (from < to) {
    page_warmers().warm(static_cast<char*>(array) + from, to - from, true);
    *warmed = to;
  }
  const size_t next = std::max((used + kWarmStep) / rb, static_cast<size_t>(n) + 1);
  return static_cast<int>(std::min(next, static_cast<size_t>(cap)));
#else
  (void)array;
  (void)n;
  (void)recbytes;
  (void)warmed;
  return cap;
#endif
}

size_t vrnvect_warm_through(void* array, size_t cap_bytes, size_t upto, size_t warmed) {
#ifdef ZMRP_MAPPED_TABLES
  if (array == nullptr || !is_mapped(cap_bytes) || zpolicy().warmers() == 0) return warmed;
  const size_t to = huge_pages_down(std::min(upto, cap_bytes));
  if (warmed < to) {
    page_warmers().warm(static_cast<char*>(array) + warmed, to - warmed);
    warmed = to;
  }
  return warmed;
#else
  (void)array;
  (void)cap_bytes;
  (void)upto;
  return warmed;
#endif
}

void vrnvect_warm_room(void* array, size_t cap_bytes, size_t from, size_t to) {
#ifdef ZMRP_MAPPED_TABLES
  if (array == nullptr || !is_mapped(cap_bytes)) return;
  const size_t room = std::max(cap_bytes, rooms().room_of(array));
  from = huge_pages_up(from);
  to = std::min(huge_pages_up(to), huge_pages_down(room));
  if (from < to) page_warmers().warm(static_cast<char*>(array) + from, to - from);
#else
  (void)array;
  (void)cap_bytes;
  (void)from;
  (void)to;
#endif
}

void vrnvect_warm(void* p, size_t bytes) {
#ifdef ZMRP_MAPPED_TABLES
  const size_t whole = huge_pages_down(bytes);
  if (p != nullptr && whole > 0) page_warmers().warm(static_cast<char*>(p), whole);
#else
  (void)p;
  (void)bytes;
#endif
}

void* vrnvect_map_store(size_t bytes, bool present, bool* mapped) {
  *mapped = false;
#ifdef ZMRP_MAPPED_TABLES
  if (zpolicy().memory_ahead) {
    size_t room = 0;
    void* p = map_room(bytes, &room);
    if (p != nullptr && present) madvise(p, room, MADV_POPULATE_WRITE);
    *mapped = p != nullptr;
    if (p != nullptr) return p;
  }
#endif
  (void)present;
  return std::calloc(1, bytes);
}

void vrnvect_unmap_store(void* p, size_t bytes, bool mapped) {
  if (p == nullptr) return;
#ifdef ZMRP_MAPPED_TABLES
  if (mapped) {
    unmap_room(static_cast<char*>(p), huge_pages_up(bytes));  // as map_room rounded it
    return;
  }
#endif
  (void)bytes;
  (void)mapped;
  std::free(p);
}

void vrnvect_prepare_heap() {
#if defined(__GLIBC__)
  if (zpolicy().plain()) return;  // the heap keeps the allocator's own settings
  // One heap: a feed thread's blocks come from the warmed pages too, and no thread
  // takes address space for a heap of its own.
  mallopt(M_ARENA_MAX, 1);
  if (!zpolicy().memory_ahead) return;
  mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the largest the allocator takes
  mallopt(M_TOP_PAD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#ifdef ZMRP_MAPPED_TABLES
  mark_heap_growth();
#endif
#endif
}

void vrnvect_free(void* p, int capacity, int recbytes) {
  free_array(p, static_cast<size_t>(capacity) * static_cast<size_t>(recbytes));
}
