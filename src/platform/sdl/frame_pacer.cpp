#include "platform/sdl/frame_pacer.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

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
  const std::uint64_t due = last_ + frequency_ / static_cast<std::uint64_t>(targetFps);
  const std::uint64_t now = SDL_GetPerformanceCounter();
  if (now >= due) return;
  // One sleep to the due time: the kernel wakes the thread within some tens of microseconds of it. Whole
  // milliseconds of SDL_Delay and yields for the last one would spin away a millisecond of every frame.
  std::this_thread::sleep_for(std::chrono::nanoseconds((due - now) * 1'000'000'000ULL / frequency_));
}

double FramePacer::EndFrame() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const std::uint64_t before = std::exchange(lastEnd_, now);
  return before == 0 ? 0.0 : static_cast<double>(now - before) / static_cast<double>(frequency_);
}

void FramePacer::Reset() {
  last_ = SDL_GetPerformanceCounter();
  lastEnd_ = 0;
}

}  // namespace platform
