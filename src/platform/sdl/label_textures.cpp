/*
 * Turns label texts into textures trimmed to their ink and keeps them in a map. In Get, a hit only
 * stamps the entry with the current frame, while a miss obtains the fonts, renders the text, cuts
 * out the ink and uploads it. The fonts may be made here, adopted or replaced later. BeginFrame
 * advances the counter the stamps are compared with, so old entries are dropped only if it is
 * called for every frame.
 */
#include "platform/sdl/label_textures.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "engine/core/log.hpp"
#include "platform/sdl/sdl_init.hpp"
#include "platform/sdl/text/font_library.hpp"
#include "platform/sdl/text/sdl_text_handles.hpp"
#include "platform/sdl/text/text_renderer.hpp"

namespace platform {

SDL_Rect InkBounds(SDL_Surface* surface) {
  if (surface->format->Amask == 0) return {0, 0, surface->w, surface->h};
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return {0, 0, surface->w, surface->h};
  const int bpp = surface->format->BytesPerPixel;
  // The bounds start inverted, so the first pixel with ink sets all four, and an x1 still at -1
  // means none was found.
  int x0 = surface->w;
  int y0 = surface->h;
  int x1 = -1;
  int y1 = -1;
  for (int y = 0; y < surface->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      Uint32 value = 0;
      std::memcpy(&value, row + x * bpp, static_cast<std::size_t>(bpp));
      if ((value & surface->format->Amask) == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = y;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (x1 < 0) return {0, 0, 0, 0};
  // Both ends are inclusive, hence the + 1: ink in columns 3 to 6 gives x = 3 and a width of 4.
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

namespace {

// The ink of `surface` as a texture of its own size.
SDL_Texture* InkTexture(SDL_Renderer* renderer, SDL_Surface* surface, const SDL_Rect& ink) {
  if (ink.w <= 0 || ink.h <= 0) return nullptr;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return nullptr;
  // The part borrows the surface's pixels and keeps its full pitch, so that each step down a row
  // skips the columns outside the ink. The surface must stay locked until SDL has copied them into
  // the texture.
  Uint8* first =
      static_cast<Uint8*>(surface->pixels) + ink.y * surface->pitch + ink.x * surface->format->BytesPerPixel;
  SurfacePtr part(SDL_CreateRGBSurfaceWithFormatFrom(first, ink.w, ink.h, surface->format->BitsPerPixel,
                                                     surface->pitch, surface->format->format));
  SDL_Texture* texture = part ? SDL_CreateTextureFromSurface(renderer, part.get()) : nullptr;
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return texture;
}

}  // namespace

LabelTextures::LabelTextures(SDL_Renderer* renderer, engine::Log& log, FontLibraryMaker makeFonts)
    : renderer_(renderer), log_(log), makeFonts_(makeFonts) {}

// The textures go before the fonts and SDL_ttf.
LabelTextures::~LabelTextures() {
  entries_.clear();
  fonts_.reset();
  ttf_.reset();
}

bool LabelTextures::StartTtf() {
  // A failed start also leaves ttf_ set, so it is neither tried nor logged again.
  if (ttf_) return ttf_->ok();
  ttf_ = std::make_unique<TtfLibrary>();
  if (!ttf_->ok()) {
    log_.WriteError(std::string("SDL_ttf cannot start, labels are not drawn: ") + SDL_GetError());
    fontsFailed_ = true;
  }
  return ttf_->ok();
}

void LabelTextures::AdoptFonts(std::unique_ptr<FontLibrary> fonts, const std::string& error) {
  awaitFonts_ = nullptr;
  // Fonts already there win, and fonts that come after a failure are ignored; ReplaceFonts is what
  // recovers from one.
  if (fonts_ || fontsFailed_ || !StartTtf()) return;
  fonts_ = std::move(fonts);
  if (!fonts_) {
    log_.WriteError("no fonts, labels are not drawn: " + error);
    fontsFailed_ = true;
  }
}

void LabelTextures::ReplaceFonts(std::unique_ptr<FontLibrary> fonts) {
  if (!fonts || !StartTtf()) return;
  awaitFonts_ = nullptr;
  entries_.clear();  // the textures drawn with the fonts going now
  fonts_ = std::move(fonts);
  // With the entries gone too, texts cached without a texture get another chance to be drawn.
  fontsFailed_ = false;
}

FontLibrary* LabelTextures::Fonts() {
  // The callback is moved out before it runs: adopting clears awaitFonts_, which would otherwise
  // destroy the function while it executes.
  if (!fonts_ && !fontsFailed_ && awaitFonts_) std::exchange(awaitFonts_, nullptr)();
  if (fonts_ || fontsFailed_) return fonts_.get();
  if (!StartTtf()) return nullptr;
  std::string error = "no font library";
  try {
    if (makeFonts_ != nullptr) fonts_ = makeFonts_();
  } catch (const std::runtime_error& e) {
    error = e.what();
  }
  if (!fonts_) {
    log_.WriteError("no fonts, labels are not drawn: " + error);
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
    // Only a miss copies the strings. The fields must keep the view's order, since KeyLess
    // compares the two forms field by field.
    Key key{utf8, style.pixelSize, rgba, style.maxWidth, static_cast<int>(style.align), style.language};
    Entry e;
    if (!utf8.empty()) {
      if (FontLibrary* fonts = Fonts()) {
        RenderedText rendered = RenderText(*fonts, utf8, style);
        if (rendered.surface) {
          const SDL_Rect ink = InkBounds(rendered.surface.get());
          e.owned.reset(InkTexture(renderer_, rendered.surface.get(), ink));
          if (e.owned) {
            SDL_SetTextureBlendMode(e.owned.get(), SDL_BLENDMODE_BLEND);
            e.text = {e.owned.get(), rendered.surface->w, rendered.surface->h, ink,
                      rendered.layout.brokeWord};
          }
        }
      }
    }
    // Stored even without a texture, so an empty or failed text is not rendered again every frame.
    // Map nodes do not move, so the returned reference holds until its entry is dropped.
    it = entries_.emplace(std::move(key), std::move(e)).first;
  }
  it->second.lastUsed = frame_;
  return it->second.text;
}

std::size_t LabelTextures::TexturesOf(std::string_view utf8) const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [&](const auto& kv) { return std::get<0>(kv.first) == utf8; }));
}

void LabelTextures::BeginFrame() {
  ++frame_;
  if (frame_ % kKeepFrames != 0) return;  // a sweep now and then is enough
  // Sweeps fall on multiples of 120: a text last used in frame 119 goes at frame 240 (239 < 240),
  // one last used in frame 120 stays until 360.
  std::erase_if(entries_, [this](const auto& kv) { return kv.second.lastUsed + kKeepFrames < frame_; });
}

void LabelTextures::ReleaseUnused() {
  std::erase_if(entries_, [this](const auto& kv) { return kv.second.lastUsed < frame_; });
  if (fonts_) fonts_->Release();
}

}  // namespace platform
