// The yardstick of the game's start-up: a bare SDL2 program that opens a window of the game's size with the
// same kind of renderer, presents one cleared frame and quits. It prints the time from main() to the first
// present in the game's words, so tools/perf_table.sh reads both the same way. With "--frames N" it
// goes on clearing and presenting N frames at 60 a second, and waits for events while its window is
// hidden, as the game does: the yardstick of a drawn frame's cost.

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  // --version: load and leave, to time what comes before main() (as "duovex --version" does for the game).
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) return 0;
  const long frames =
      argc > 2 && std::strcmp(argv[1], "--frames") == 0 ? std::strtol(argv[2], nullptr, 10) : 1;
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
  const Uint64 ticksPerFrame = SDL_GetPerformanceFrequency() / 60;
  Uint64 next = SDL_GetPerformanceCounter();
  bool hidden = false;
  for (long frame = 0; frame < frames; ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      if (e.type == SDL_QUIT) frame = frames;
      if (e.type == SDL_WINDOWEVENT) {
        const Uint8 w = e.window.event;
        if (w == SDL_WINDOWEVENT_HIDDEN || w == SDL_WINDOWEVENT_MINIMIZED) hidden = true;
        if (w == SDL_WINDOWEVENT_SHOWN || w == SDL_WINDOWEVENT_RESTORED || w == SDL_WINDOWEVENT_EXPOSED)
          hidden = false;
      }
    }
    if (frame >= frames) break;
    if (hidden) {
      // Like the game: no frames while nobody can see them, only a wait for events.
      if (SDL_WaitEventTimeout(nullptr, 250) != 0) {
      }
      --frame;
      next = SDL_GetPerformanceCounter();
      continue;
    }
    SDL_SetRenderDrawColor(renderer, 33, 36, 43, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (frame == 0) {
      const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
      std::fprintf(stderr, "first frame presented after %d ms\n", static_cast<int>(ms.count()));
    }
    next += ticksPerFrame;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now < next) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / SDL_GetPerformanceFrequency()));
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
