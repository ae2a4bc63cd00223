/*
 * Opens each face once per file, index and pixel size and shares the result until Release drops
 * the fonts that only the map still owns.
 */
#include "platform/sdl/text/open_fonts.hpp"

#include "platform/sdl/text/text_libraries.hpp"

namespace platform {

std::shared_ptr<Font> OpenFonts::Open(const FontFace& face, int pixelSize) {
  auto key = std::make_tuple(face.file, face.index, pixelSize);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  TtfFontPtr ttf(Text().TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index));
  // A failed open is not cached, so the next call tries again.
  if (!ttf) return nullptr;
  auto font = std::make_shared<Font>(face, pixelSize, std::move(ttf));
  open_.emplace(std::move(key), font);
  return font;
}

std::size_t OpenFonts::Release() {
  return std::erase_if(open_, [](const auto& item) { return item.second.use_count() == 1; });
}

}  // namespace platform
