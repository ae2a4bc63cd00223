#pragma once
// Heap allocations of the calling thread so far, for benchmarks that report allocations per frame. Include it
// from exactly one source file of a benchmark executable: through malloc_hook.hpp it defines the program's C
// allocation functions, so operator new, the C libraries and coroutine frames are all counted.

#include "malloc_hook.hpp"

namespace bench {
inline long long AllocationsSoFar() { return HeapCallsSoFar().allocations; }
}  // namespace bench
