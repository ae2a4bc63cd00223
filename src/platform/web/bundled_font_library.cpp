// The font library of the browser build: no fontconfig there, so the faces are the fixed set packed with
// the page under /fonts (tools/web/pack-fonts.sh puts them there), and what a face covers is asked of the
// face itself through SDL_ttf.
#include <SDL2/SDL_ttf.h>

#include <array>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/sdl/text/char_class.hpp"
#include "platform/sdl/text/font_library.hpp"
#include "platform/sdl/text/open_fonts.hpp"
#include "platform/sdl/text/script_families.hpp"
#include "platform/web/bundled_fonts.hpp"

namespace platform {

struct FontLibrary::Impl {
  struct Entry {
    FontFace face;
    TtfFontPtr probe;  // opened on the first coverage question (SDL_ttf is ready by then)
    bool probeTried = false;
  };

  std::deque<Entry> entries;  // in fallback order; deque: handed-out FontFace references stay valid
  std::unordered_map<const FontFace*, Entry*> entryByFace;
  std::unordered_map<char32_t, const FontFace*> faceByChar;
  OpenFonts open;

  const Entry* FindFamily(std::string_view family) const {
    for (const Entry& e : entries) {
      if (e.face.family == family) return &e;
    }
    return nullptr;
  }

  bool Covers(Entry& entry, char32_t c) {
    if (!entry.probeTried) {
      entry.probeTried = true;
      entry.probe.reset(TTF_OpenFontIndex(entry.face.file.c_str(), 16, entry.face.index));
    }
    return entry.probe && TTF_GlyphIsProvided32(entry.probe.get(), static_cast<Uint32>(c)) != 0;
  }
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {
  for (const BundledFont& font : BundledFonts()) {
    const std::string file = std::string(kBundledFontsDir) + "/" + std::string(font.file);
    // A face left out of this build (or not yet fetched) is no face at all.
    if (SDL_RWops* probe = SDL_RWFromFile(file.c_str(), "rb")) {
      SDL_RWclose(probe);
      Impl::Entry& entry = impl_->entries.emplace_back(
          Impl::Entry{FontFace{std::string(font.family), file, 0}, nullptr, false});
      impl_->entryByFace[&entry.face] = &entry;
    }
  }
  if (impl_->FindFamily(kDefaultFamily) == nullptr)
    throw std::runtime_error(std::string("no ") + std::string(kDefaultFamily) + " face in " +
                             kBundledFontsDir);
}

FontLibrary::~FontLibrary() = default;

const FontFace& FontLibrary::FaceForRun(Script script, std::u32string_view text, std::string_view language) {
  const FontFace* best = nullptr;
  std::size_t bestCovered = 0;
  for (std::string_view family : PreferredFamilies(script, language)) {
    const Impl::Entry* entry = impl_->FindFamily(family);
    if (entry == nullptr) continue;
    std::size_t covered = 0;
    for (char32_t c : text) covered += Covers(entry->face, c) ? 1 : 0;
    if (best == nullptr || covered > bestCovered) {
      best = &entry->face;
      bestCovered = covered;
    }
    if (covered == text.size()) break;
  }
  if (best != nullptr && bestCovered > 0) return *best;
  for (char32_t c : text) {
    if (IsDefaultIgnorable(c) || IsBreakingSpace(c)) continue;
    if (const FontFace* face = FaceCovering(c)) return *face;
    break;
  }
  return best ? *best : DefaultFace();
}

const FontFace* FontLibrary::FaceCovering(char32_t c) {
  if (auto it = impl_->faceByChar.find(c); it != impl_->faceByChar.end()) return it->second;
  const FontFace* found = nullptr;
  if (Covers(DefaultFace(), c)) found = &DefaultFace();
  for (Impl::Entry& entry : impl_->entries) {
    if (found != nullptr) break;
    if (impl_->Covers(entry, c)) found = &entry.face;
  }
  impl_->faceByChar.emplace(c, found);
  return found;
}

const FontFace& FontLibrary::DefaultFace() const { return impl_->FindFamily(kDefaultFamily)->face; }

bool FontLibrary::Covers(const FontFace& face, char32_t c) const {
  const auto it = impl_->entryByFace.find(&face);
  return it != impl_->entryByFace.end() && impl_->Covers(*it->second, c);
}

std::shared_ptr<Font> FontLibrary::Open(const FontFace& face, int pixelSize) {
  return impl_->open.Open(face, pixelSize);
}

std::size_t FontLibrary::Release() { return impl_->open.Release(); }

std::size_t FontLibrary::OpenFontCount() const { return impl_->open.size(); }

}  // namespace platform
