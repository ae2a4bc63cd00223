#pragma once
// Counts every heap allocation of the program at the level of malloc, so that operator new (which calls
// malloc), C libraries (SDL, SQLite, HarfBuzz) and the compiler's coroutine frames are all seen. Include it
// from exactly one source file of an executable or preloaded library: it defines the C allocation functions
// of that program, which forward to the C library's own.
//
// Counts are per thread, so that a benchmark's figures are not muddied by an audio or worker thread.

#include <malloc.h>

#include <cstddef>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace bench {

struct HeapCalls {
  long long allocations = 0;  // malloc, calloc, realloc and the aligned forms
  long long releases = 0;     // free of a non-null pointer
};

// initial-exec: reading the counter must not itself allocate (a dynamic TLS block would).
inline thread_local HeapCalls heapCallsOfThisThread __attribute__((tls_model("initial-exec")));

inline HeapCalls HeapCallsSoFar() { return heapCallsOfThisThread; }

}  // namespace bench

extern "C" {

void* malloc(std::size_t size) noexcept {
  ++bench::heapCallsOfThisThread.allocations;
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  ++bench::heapCallsOfThisThread.allocations;
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
  ++bench::heapCallsOfThisThread.allocations;
  return __libc_realloc(p, size);
}
void free(void* p) noexcept {
  if (p != nullptr) ++bench::heapCallsOfThisThread.releases;
  __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
  ++bench::heapCallsOfThisThread.allocations;
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return memalign(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  void* p = memalign(alignment, size);
  if (p == nullptr) return 12;  // ENOMEM
  *out = p;
  return 0;
}
void* valloc(std::size_t size) noexcept { return memalign(4096, size); }

}  // extern "C"
