#include "platform/web/browser_vibrator.hpp"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(int, duovex_can_vibrate, (), {
  return typeof navigator.vibrate === "function" && matchMedia("(pointer: coarse)").matches ? 1 : 0;
});

EM_JS(void, duovex_vibrate, (const int* pattern, int count), {
  try {
    navigator.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
  } catch (e) {
    // A page not yet touched may not vibrate: the cue is lost, nothing else.
  }
});
// clang-format on

}  // namespace

namespace platform {

std::unique_ptr<BrowserVibrator> BrowserVibrator::IfAvailable() {
  return duovex_can_vibrate() != 0 ? std::make_unique<BrowserVibrator>() : nullptr;
}

void BrowserVibrator::Vibrate(std::span<const int> patternMs) {
  duovex_vibrate(patternMs.data(), static_cast<int>(patternMs.size()));
}

}  // namespace platform
