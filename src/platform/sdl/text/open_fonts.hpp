#pragma once
// The faces a font library has opened, by (file, index, pixel size), shared by the layouts that hold them.

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/sdl/text/font.hpp"

namespace platform {

class OpenFonts {
 public:
  // The face opened at `pixelSize`, cached; nullptr when SDL_ttf cannot open it (see SDL_GetError()).
  std::shared_ptr<Font> Open(const FontFace& face, int pixelSize);
  // Closes every font no layout holds any more; returns how many were closed.
  std::size_t Release();
  std::size_t size() const { return open_.size(); }

 private:
  std::map<std::tuple<std::string, int, int>, std::shared_ptr<Font>> open_;
};

}  // namespace platform
