// The yardstick of the game's start-up: a bare SDL2 program that opens a window of the game's size with the
// same kind of renderer, presents one cleared frame and quits. It prints the time from main() to the first
// present in the game's words, so tools/perf_table.sh reads both the same way. With --frames N it goes on
// clearing and presenting N frames paced at 60 a second as the game's window is: the yardstick of a drawn
// frame (tools/drawn_frame_cpu.py, tools/perf_table.sh). While its window is hidden it only waits for events,
// as the game does. With --shape each frame also draws one blended triangle: software GL then compiles a
// shader as it must for any drawing, which a clear alone never needs, so the game's start-up and memory can
// also be set against a program that draws something.

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  // --version: load and leave, to time what comes before main() (as "duovex --version" does for the game).
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) return 0;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 2;
  }
  // As the game's window does: SDL batches draw calls even when a renderer is picked by name.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                        : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 2;
  }
  long frames = 1;
  bool shape = false;
  for (int a = 1; a < argc; ++a) {
    if (std::strcmp(argv[a], "--frames") == 0 && a + 1 < argc) {
      frames = std::strtol(argv[++a], nullptr, 10);
    } else if (std::strcmp(argv[a], "--shape") == 0) {
      shape = true;
    } else {
      std::fprintf(stderr, "bare_sdl: unknown argument '%s' (known: --frames N, --shape, --version)\n",
                   argv[a]);
      return 2;
    }
  }
  if (shape) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  const SDL_Vertex triangle[3] = {{{200.0f, 400.0f}, {255, 210, 60, 230}, {0.0f, 0.0f}},
                                  {{340.0f, 400.0f}, {255, 210, 60, 230}, {0.0f, 0.0f}},
                                  {{270.0f, 520.0f}, {255, 210, 60, 230}, {0.0f, 0.0f}}};
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  bool hidden = false;
  bool quit = false;
  for (long i = 0; i < frames && !quit; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      if (e.type == SDL_QUIT) quit = true;
      if (e.type != SDL_WINDOWEVENT) continue;
      const Uint8 w = e.window.event;
      if (w == SDL_WINDOWEVENT_HIDDEN || w == SDL_WINDOWEVENT_MINIMIZED) hidden = true;
      if (w == SDL_WINDOWEVENT_SHOWN || w == SDL_WINDOWEVENT_RESTORED || w == SDL_WINDOWEVENT_EXPOSED)
        hidden = false;
    }
    if (quit) break;
    if (hidden) {
      // Like the game: no frames while nobody can see them, only a wait for events.
      SDL_WaitEventTimeout(nullptr, 250);
      --i;
      last = SDL_GetPerformanceCounter();
      continue;
    }
    SDL_SetRenderDrawColor(renderer, 33, 36, 43, 255);
    SDL_RenderClear(renderer);
    if (shape) SDL_RenderGeometry(renderer, nullptr, triangle, 3, nullptr, 0);
    SDL_RenderPresent(renderer);
    if (i == 0) {
      const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
      std::fprintf(stderr, "first frame presented after %d ms\n", static_cast<int>(ms.count()));
    }
    if (i + 1 == frames) break;
    // The game's pacing: one sleep to the next 1/60 s.
    const Uint64 due = last + frequency / 60;
    if (const Uint64 now = SDL_GetPerformanceCounter(); now < due)
      std::this_thread::sleep_for(std::chrono::nanoseconds((due - now) * 1'000'000'000ULL / frequency));
    last = SDL_GetPerformanceCounter();
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
