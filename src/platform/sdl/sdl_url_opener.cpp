#include "platform/sdl/sdl_url_opener.hpp"

#include <SDL2/SDL.h>

#include <string>

#include "engine/core/log.hpp"

namespace platform {

void SdlUrlOpener::Open(std::string_view address) {
  const std::string url(address);
  // Only web addresses: a stored or listed address must not make the opener run a local file.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0 && url.rfind("market://", 0) != 0) {
    log_.WriteError("not opening '" + url + "': only http, https and market addresses are opened");
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0) log_.WriteError("cannot open " + url + ": " + SDL_GetError());
}

}  // namespace platform
