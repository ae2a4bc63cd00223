// Heap calls per presented frame of any SDL2 program, without rebuilding it:
//
//   FRAME_ALLOCATIONS_OUT=FILE LD_PRELOAD=libframe_allocations.so PROGRAM ...
//
// Every allocation (malloc and its kin, hence operator new too) of the thread that presents is counted, and
// SDL_RenderPresent closes a frame. At exit FILE gets one line: "frames N median M p99 P max X", over the
// frames after the first FRAME_ALLOCATIONS_SKIP (default 60), which let caches and buffers reach their size.
// The count of a frame ends inside SDL_RenderPresent, so it includes what presenting itself allocates.

#include <dlfcn.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "malloc_hook.hpp"

namespace {

constexpr std::size_t kMaxFrames = 1 << 16;
// Fixed storage: recording a frame must not allocate.
std::array<long long, kMaxFrames> frameCounts;
std::size_t framesSeen = 0;
long long countAtLastPresent = -1;

using PresentFn = void (*)(SDL_Renderer*);

void Report() {
  const char* out = std::getenv("FRAME_ALLOCATIONS_OUT");
  if (out == nullptr) return;
  const char* skipText = std::getenv("FRAME_ALLOCATIONS_SKIP");
  const std::size_t skip = skipText != nullptr ? std::strtoul(skipText, nullptr, 10) : 60;
  const std::size_t n = std::min(framesSeen, kMaxFrames);
  std::FILE* f = std::fopen(out, "w");
  if (f == nullptr) return;
  if (n <= skip) {
    std::fprintf(f, "frames 0 median nan p99 nan max nan\n");
  } else {
    long long* begin = frameCounts.data() + skip;
    long long* end = frameCounts.data() + n;
    std::sort(begin, end);
    const std::size_t count = static_cast<std::size_t>(end - begin);
    std::fprintf(f, "frames %zu median %lld p99 %lld max %lld\n", count, begin[count / 2],
                 begin[count * 99 / 100], end[-1]);
  }
  std::fclose(f);
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  static const auto real = reinterpret_cast<PresentFn>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  static const bool reportAtExit = std::atexit(Report) == 0;
  (void)reportAtExit;
  real(renderer);
  const long long now = bench::HeapCallsSoFar().allocations;
  if (countAtLastPresent >= 0 && framesSeen < kMaxFrames) frameCounts[framesSeen] = now - countAtLastPresent;
  if (countAtLastPresent >= 0) ++framesSeen;
  countAtLastPresent = bench::HeapCallsSoFar().allocations;
}
