#include "platform/sdl/sdl_init.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

namespace platform {

SdlSubsystem::SdlSubsystem(std::uint32_t flags) : flags_(flags) {
  ok_ = SDL_InitSubSystem(flags) == 0;
  if (!ok_) error_ = SDL_GetError();
}

SdlSubsystem::~SdlSubsystem() {
  if (ok_) SDL_QuitSubSystem(flags_);
  // SDL_Quit only once nothing else is up, so that guards may nest.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

TtfLibrary::TtfLibrary() { ok_ = TTF_Init() == 0; }

TtfLibrary::~TtfLibrary() {
  if (ok_) TTF_Quit();
}

}  // namespace platform
