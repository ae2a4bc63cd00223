/* The baseline of the game page's start-up time: an SDL2 page built like the game's (the same SDL from
 * tools/web/build-deps.sh, the same flags and shell) that only clears its canvas. Both mark their first
 * presented frame as "first-frame" in the page's performance timeline. */
#include <SDL2/SDL.h>
#include <emscripten.h>

static SDL_Renderer* renderer;
static int frames;

static void Frame(void) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  SDL_SetRenderDrawColor(renderer, 0x1d, 0x23, 0x30, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  if (++frames == 1) EM_ASM(performance.mark("first-frame"));
}

int main(void) {
  SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  SDL_Window* window =
      SDL_CreateWindow("bare", 0, 0, 540, 960, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
