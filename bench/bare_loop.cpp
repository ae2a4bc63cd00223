// The yardstick of a drawn frame: a bare SDL2 program that opens a window of the game's size with the same
// kind of renderer and, for each of N frames, clears, presents and waits for the next 1/60 s as the game's
// window loop does. tools/drawn_frame_cpu.py sets its CPU time against the game's.

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 600;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bare_loop: %s\n", SDL_GetError());
    return 2;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                        : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "bare_loop: %s\n", SDL_GetError());
    return 2;
  }
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  for (long i = 0; i < frames; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
    }
    SDL_SetRenderDrawColor(renderer, 20, 26, 41, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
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
