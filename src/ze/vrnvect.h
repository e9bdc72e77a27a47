// Growable record tables.
//
// A table owns an array of `cap` records of which the first `n` are in use.
// It grows by doubling from 16 records (expand_com) and only shrinks when it is
// released at shut-down. Where the run policy allows (ze/zpolicy), a large
// array is a mapping of its own whose pages move, uncopied, when it grows (see
// vrnvect.cpp), and while it is appended to, the pages a few megabytes ahead
// of its last record are made present on other threads; on the plain path it
// is an array of the standard allocator. Records refer to each other by index
// only, so the array may move when it grows: never keep a record's address
// across an append.
// Every record is copied from a value the caller built (push_back) or
// value-initialised (resize), so no field is ever read uninitialised.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Grows *array (of capacity records of recbytes bytes) so that index `needed`
// fits: want = max(needed + 1, 16); an existing array at least doubles.
// Returns the new capacity, or -1 after reporting
// "**** expand_com: cannot allocate table(...)" when a table name is given.
int expand_com(void** array, int capacity, int needed, int recbytes, const char* name);

// For a table of n records in use out of cap (of recbytes bytes) at array:
// when the array is mapped, queues its pages up to a few megabytes past the
// n records to be made present, from *warmed (bytes from the array's start
// queued before) on, and moves *warmed on. Returns the index of the record at
// which to call again: above n and at most cap.
int vrnvect_warm_ahead(void* array, int n, int cap, int recbytes, size_t* warmed);
// As vrnvect_warm_ahead, through the first upto bytes of the array instead
// of a distance past the records; returns where the warming stopped.
size_t vrnvect_warm_through(void* array, size_t cap_bytes, size_t upto, size_t warmed);

// Queues the pages of [from, to) (bytes from the array's start, whole huge
// pages) of a mapped array of cap_bytes to be made present, also beyond
// cap_bytes within the room the array grows into in place; for an array that
// will grow there and have those bytes written at once.
void vrnvect_warm_room(void* array, size_t cap_bytes, size_t from, size_t to);

// Zero-filled storage of bytes that never grows, or null: where the run
// policy maps tables, on whole huge pages of its own, its pages made present
// now when `present` (*mapped is then set); else from the standard allocator.
// Released with vrnvect_unmap_store, told what *mapped was.
void* vrnvect_map_store(size_t bytes, bool present, bool* mapped);
void vrnvect_unmap_store(void* p, size_t bytes, bool mapped);

// Sets the heap up for a run, once, before the first table grows. With
// threads beside the run's own there is one heap for every thread; where the run policy
// tunes it (else the allocator keeps its own settings), it also grows
// and shrinks by large steps, every block smaller than a mapped table comes
// from it (the other threads' too), and what it grows by is on huge pages,
// made present ahead of the heap tables as a mapped table's pages are. Each
// change of the address space waits for the pages the warming threads are
// making present at that moment, so the run makes few.
void vrnvect_prepare_heap();

template <class T>
struct Vrnvect {
  static_assert(std::is_trivially_copyable_v<T>, "table records are moved with realloc");

  static constexpr size_t kFetchAheadBytes = 512;

  int32_t n = 0;      // records in use
  int32_t cap = 0;    // records allocated
  T* v = nullptr;     // the record array, owned by the table
  bool used = false;  // some record was ever added (the dumps skip tables no file filled)
  int32_t ahead = 0;  // push_back grows or warms further ahead from this index on (at most cap)
  size_t warmed = 0;  // bytes from the array's start whose pages were queued to be made present

  T& operator[](int i) { return v[i]; }
  const T& operator[](int i) const { return v[i]; }

  // Appends a copy of rec. Returns its index (the old n), or -1 when the table
  // cannot grow (reported by expand_com).
  int push_back(const T& rec) {
    if (n >= ahead && make_room() < 0) return -1;
    // The cache line of a record a little further on is asked for now, so
    // that the stores of that append need not wait for it.
    __builtin_prefetch(reinterpret_cast<const char*>(&v[n]) + kFetchAheadBytes, 1);
    std::memcpy(static_cast<void*>(&v[n]), &rec, sizeof(T));
    used = true;
    return n++;
  }

  // Appends a value-initialised record, written in place (a record built on
  // the stack and copied is read back at once, which waits for the stores
  // before it). Returns its index, or -1 when the table cannot grow.
  int push_default() {
    if (n >= ahead && make_room() < 0) return -1;
    v[n] = T{};
    used = true;
    return n++;
  }

  // Makes room for count records and sets n to count; records beyond the old
  // n are value-initialised. Returns the capacity, or -1.
  int resize(int count) {
    const int old = n;
    const int c = resize_for_overwrite(count);
    if (c < 0) return c;
    for (int i = old; i < count; ++i) v[i] = T{};
    return c;
  }

  // Makes room for count records and sets n to count, leaving the records
  // beyond the old n unset: for a table whose every record is written next.
  // Returns the capacity, or -1.
  int resize_for_overwrite(int count) {
    if (count < 0) return -1;
    void* p = v;
    int c = expand_com(&p, cap, count, static_cast<int>(sizeof(T)), "vrnvect::resize()");
    if (c < 0) return -1;
    if (p != v) warmed = 0;
    v = static_cast<T*>(p);
    cap = c;
    n = count;
    ahead = n;
    used = true;
    return cap;
  }

  // As resize, then sets every record from index 0 to value.
  int resize_fill(int count, const T& value) {
    int c = resize(count);
    if (c < 0) return c;
    for (int i = 0; i < count; ++i) v[i] = value;
    return c;
  }

  // Makes room for count records without adding any, and has the pages of
  // that room warmed for records that will come all at once (resize). Returns
  // the capacity, or -1 without a report: making room ahead only saves time,
  // and the appends and resizes that need the room report when they fail.
  int reserve(int count) {
    if (reserve_cold(count) < 0) return -1;
    warmed = vrnvect_warm_through(v, static_cast<size_t>(cap) * sizeof(T),
                                  static_cast<size_t>(std::max(count, 0)) * sizeof(T), warmed);
    return cap;
  }

  // Makes room for count records without adding any or warming that room:
  // for a table that may grow that far but seldom does, and must not move or
  // fail once it runs (its appends warm ahead of them as usual). Returns the
  // capacity, or -1 without a report, as reserve.
  int reserve_cold(int count) {
    if (count > cap) {
      void* p = v;
      int c = expand_com(&p, cap, count - 1, static_cast<int>(sizeof(T)), nullptr);
      if (c < 0) return -1;
      if (p != v) warmed = std::min(warmed, static_cast<size_t>(cap) * sizeof(T));
      v = static_cast<T*>(p);
      cap = c;
      ahead = std::min(ahead, n);
    }
    return cap;
  }

  bool valid(int i) const { return i >= 0 && i < n; }

  void release();

 private:
  // Grows a full array, then warms ahead of the next appends.
  int make_room() {
    if (n >= cap) {
      void* p = v;
      int c = expand_com(&p, cap, n + 1, static_cast<int>(sizeof(T)), "vrnvect::push_back()");
      if (c < 0) return -1;
      // Moved pages keep their offsets, but the pages queued beyond the old
      // capacity stayed behind.
      if (p != v) warmed = std::min(warmed, static_cast<size_t>(cap) * sizeof(T));
      v = static_cast<T*>(p);
      cap = c;
    }
    ahead = vrnvect_warm_ahead(v, n, cap, static_cast<int>(sizeof(T)), &warmed);
    return 0;
  }
};

// Frees the array of a table of capacity records of recbytes bytes.
void vrnvect_free(void* p, int capacity, int recbytes);
// Makes the pages of a mapping's [p, p + bytes) present on the warming
// threads, whole 2 MB steps from p, ahead of the writes that will fill them
// (nothing a program can read changes). Does nothing where pages cannot be
// made present ahead.
void vrnvect_warm(void* p, size_t bytes);

template <class T>
void Vrnvect<T>::release() {
  vrnvect_free(v, cap, static_cast<int>(sizeof(T)));
  v = nullptr;
  n = 0;
  cap = 0;
  ahead = 0;
  warmed = 0;
}
