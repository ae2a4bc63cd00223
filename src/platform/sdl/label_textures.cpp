#include "platform/sdl/label_textures.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/log.hpp"
#include "platform/sdl/sdl_init.hpp"
#include "platform/sdl/text/font_library.hpp"
#include "platform/sdl/text/text_renderer.hpp"

namespace platform {

int FitPixelSize(int pixelSize, int textWidth, float boxWidth) {
  if (textWidth <= 0 || static_cast<float>(textWidth) <= boxWidth) return pixelSize;
  // One size below the proportional one: glyph advances are rounded per glyph and hinted, so a text does not
  // shrink exactly in proportion, and the proportional size can still overflow by a pixel or two.
  const int proportional = static_cast<int>(std::floor(static_cast<float>(pixelSize) * boxWidth / textWidth));
  return std::max(1, proportional - 1);
}

LabelTextures::LabelTextures(SDL_Renderer* renderer, engine::Log& log) : renderer_(renderer), log_(log) {}

// The textures go before the fonts and SDL_ttf.
LabelTextures::~LabelTextures() {
  entries_.clear();
  fonts_.reset();
  ttf_.reset();
}

bool LabelTextures::StartTtf() {
  if (ttf_) return ttf_->ok();
  ttf_ = std::make_unique<TtfLibrary>();
  if (!ttf_->ok()) {
    log_.WriteError(std::string("SDL_ttf cannot start, labels are not drawn: ") + SDL_GetError());
    fontsFailed_ = true;
  }
  return ttf_->ok();
}

void LabelTextures::AdoptFonts(std::unique_ptr<FontLibrary> fonts, const std::string& error) {
  if (fonts_ || fontsFailed_ || !StartTtf()) return;
  fonts_ = std::move(fonts);
  if (!fonts_) {
    log_.WriteError("no fonts, labels are not drawn: " + error);
    fontsFailed_ = true;
  }
}

FontLibrary* LabelTextures::Fonts() {
  if (fonts_ || fontsFailed_) return fonts_.get();
  if (!StartTtf()) return nullptr;
  try {
    fonts_ = std::make_unique<FontLibrary>();
  } catch (const std::runtime_error& e) {
    log_.WriteError(std::string("no fonts, labels are not drawn: ") + e.what());
    fontsFailed_ = true;
  }
  return fonts_.get();
}

const LabelTextures::Text& LabelTextures::Get(const std::string& utf8, const TextStyle& style) {
  const std::uint32_t rgba = (std::uint32_t{style.color.r} << 24) | (std::uint32_t{style.color.g} << 16) |
                             (std::uint32_t{style.color.b} << 8) | style.color.a;
  const KeyView view{utf8,          style.pixelSize, rgba, style.maxWidth, static_cast<int>(style.align),
                     style.language};
  auto it = entries_.find(view);
  if (it == entries_.end()) {
    Key key{utf8, style.pixelSize, rgba, style.maxWidth, static_cast<int>(style.align), style.language};
    Entry e;
    if (!utf8.empty()) {
      if (FontLibrary* fonts = Fonts()) {
        RenderedText rendered = RenderText(*fonts, utf8, style);
        if (rendered.surface) {
          e.owned.reset(SDL_CreateTextureFromSurface(renderer_, rendered.surface.get()));
          if (e.owned) {
            SDL_SetTextureBlendMode(e.owned.get(), SDL_BLENDMODE_BLEND);
            e.text = {e.owned.get(), rendered.surface->w, rendered.surface->h};
          }
        }
      }
    }
    it = entries_.emplace(std::move(key), std::move(e)).first;
  }
  it->second.lastUsed = frame_;
  return it->second.text;
}

void LabelTextures::BeginFrame() {
  ++frame_;
  if (frame_ % kKeepFrames != 0) return;  // a sweep now and then is enough
  std::erase_if(entries_, [this](const auto& kv) { return kv.second.lastUsed + kKeepFrames < frame_; });
}

void LabelTextures::ReleaseUnused() {
  std::erase_if(entries_, [this](const auto& kv) { return kv.second.lastUsed < frame_; });
  if (fonts_) fonts_->Release();
}

}  // namespace platform
