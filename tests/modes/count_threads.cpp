// Counts the threads a process starts, for tests that run the program with
// this library preloaded (LD_PRELOAD): every thread the process creates goes
// through pthread_create, which this library stands in for. At exit the count
// is written to the file ZMRP_TEST_THREADS_FILE names.
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<int> started{0};

using CreateFn = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

CreateFn real_create() {
  static const CreateFn real = reinterpret_cast<CreateFn>(dlsym(RTLD_NEXT, "pthread_create"));
  return real;
}

[[gnu::destructor]] void write_count() {
  const char* path = std::getenv("ZMRP_TEST_THREADS_FILE");
  if (path == nullptr) return;
  if (std::FILE* f = std::fopen(path, "w")) {
    std::fprintf(f, "%d\n", started.load());
    std::fclose(f);
  }
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                              void* arg) {
  const CreateFn real = real_create();
  if (real == nullptr) return EAGAIN;
  const int rc = real(thread, attr, start, arg);
  if (rc == 0) ++started;
  return rc;
}
