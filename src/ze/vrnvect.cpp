// Growth of the record tables.
#include "ze/vrnvect.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ze/zmrpvrn.h"

int expand_com(void** array, int capacity, int needed, int recbytes, const char* name) {
  long long want = static_cast<long long>(needed) + 1;
  if (want < 16) want = 16;
  if (capacity > 0 && want <= capacity) return capacity;
  if (capacity > 0 && want < 2LL * capacity) want = 2LL * capacity;
  void* p = nullptr;
  // A table never holds more records than a 32-bit index can name.
  if (want <= INT_MAX && recbytes > 0) {
    size_t bytes = static_cast<size_t>(want) * static_cast<size_t>(recbytes);
    p = capacity > 0 ? std::realloc(*array, bytes) : std::malloc(bytes);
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

void vrnvect_free(void* p) { std::free(p); }
