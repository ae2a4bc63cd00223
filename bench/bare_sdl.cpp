// The yardstick of the game's start-up: a bare SDL2 program that opens a window of the game's size with the
// same kind of renderer, presents one cleared frame and quits. It prints the time from main() to the first
// present in the game's words, so tools/bench_startup.sh reads both the same way. With --frames N it goes on
// clearing and presenting N frames paced at 60 a second as the game's window is: the yardstick of a drawn
// frame (tools/drawn_frame_cpu.py).

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  // --version: load and leave, to time what comes before main() (as "duovex --version" does for the game).
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) return 0;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 2;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                        : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 2;
  }
  const long frames =
      argc > 2 && std::strcmp(argv[1], "--frames") == 0 ? std::strtol(argv[2], nullptr, 10) : 1;
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  for (long i = 0; i < frames; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
    }
    SDL_SetRenderDrawColor(renderer, 33, 36, 43, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (i == 0) {
      const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
      std::fprintf(stderr, "first frame presented after %d ms\n", static_cast<int>(ms.count()));
    }
    if (i + 1 == frames) break;
    // The game's pacing: sleep most of the way to the next 1/60 s, then yield.
    const Uint64 due = last + frequency / 60;
    for (Uint64 now = SDL_GetPerformanceCounter(); now < due; now = SDL_GetPerformanceCounter()) {
      const Uint64 leftMs = (due - now) * 1000 / frequency;
      SDL_Delay(leftMs > 1 ? static_cast<Uint32>(leftMs - 1) : 0);
    }
    last = SDL_GetPerformanceCounter();
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
