#include "platform/sdl/frame_pacer.hpp"

#include <SDL2/SDL.h>

#include <algorithm>

namespace platform {

FramePacer::FramePacer() : frequency_(SDL_GetPerformanceFrequency()), last_(SDL_GetPerformanceCounter()) {}

float FramePacer::Tick(float cap) {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const double seconds = static_cast<double>(now - last_) / static_cast<double>(frequency_);
  last_ = now;
  return std::min(static_cast<float>(seconds), cap);
}

void FramePacer::WaitForNext(int targetFps) {
  if (targetFps <= 0) return;
  const std::uint64_t period = frequency_ / static_cast<std::uint64_t>(targetFps);
  const std::uint64_t due = last_ + period;
  for (;;) {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (now >= due) return;
    const std::uint64_t leftMs = (due - now) * 1000 / frequency_;
    // Sleep most of the way and yield for the last millisecond, as sleeps overshoot.
    SDL_Delay(leftMs > 1 ? static_cast<Uint32>(leftMs - 1) : 0);
  }
}

void FramePacer::Reset() { last_ = SDL_GetPerformanceCounter(); }

}  // namespace platform
