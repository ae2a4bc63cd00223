#include "platform/sdl/sdl_init.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "platform/sdl/text/text_libraries.hpp"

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

TtfLibrary::TtfLibrary() {
  std::string missing;
  ok_ = TextLibraries::Open(missing) != nullptr && Text().TTF_Init() == 0;
}

TtfLibrary::~TtfLibrary() {
  if (ok_) Text().TTF_Quit();
}

}  // namespace platform
