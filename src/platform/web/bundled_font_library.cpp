/*
 * Keeps a list of the packed faces whose files are present and answers which of them can draw a
 * character. The constructor fills the list once, and the lookups hand out pointers into it, so a
 * face's address also leads back to its entry. Font objects are made only when coverage is first
 * asked, which has to come after SDL_ttf is initialised. FaceCovering remembers its answer for
 * each character.
 */
#include "platform/web/bundled_font_library.hpp"

#include <SDL2/SDL_ttf.h>

#include <array>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/sdl/text/script_families.hpp"
#include "platform/web/bundled_fonts.hpp"

namespace platform {

struct BundledFontLibrary::Impl {
  struct Entry {
    FontFace face;
    TtfFontPtr probe;  // opened on the first coverage question (SDL_ttf is ready by then)
    bool probeTried = false;
  };

  std::deque<Entry> entries;  // in fallback order; deque: handed-out FontFace references stay valid
  std::unordered_map<const FontFace*, Entry*> entryByFace;
  std::unordered_map<char32_t, const FontFace*> faceByChar;

  const Entry* FindFamily(std::string_view family) const {
    for (const Entry& e : entries) {
      if (e.face.family == family) return &e;
    }
    return nullptr;
  }

  bool Covers(Entry& entry, char32_t c) {
    if (!entry.probeTried) {
      // Set before the attempt, so a file SDL_ttf refuses is tried once and from then on covers
      // nothing.
      entry.probeTried = true;
      entry.probe.reset(TTF_OpenFontIndex(entry.face.file.c_str(), 16, entry.face.index));
    }
    return entry.probe && TTF_GlyphIsProvided32(entry.probe.get(), static_cast<Uint32>(c)) != 0;
  }
};

BundledFontLibrary::BundledFontLibrary() : impl_(std::make_unique<Impl>()) {
  for (const BundledFont& font : BundledFonts()) {
    const std::string file = std::string(kBundledFontsDir) + "/" + std::string(font.file);
    // A face left out of this build (or not yet fetched) is no face at all.
    if (SDL_RWops* probe = SDL_RWFromFile(file.c_str(), "rb")) {
      SDL_RWclose(probe);
      Impl::Entry& entry = impl_->entries.emplace_back(
          Impl::Entry{FontFace{std::string(font.family), file, 0}, nullptr, false});
      // The key is the address inside the deque, so it can be taken only once the entry is in
      // place.
      impl_->entryByFace[&entry.face] = &entry;
    }
  }
  if (impl_->FindFamily(kDefaultFamily) == nullptr)
    throw std::runtime_error(std::string("no ") + std::string(kDefaultFamily) + " face in " +
                             kBundledFontsDir);
}

BundledFontLibrary::~BundledFontLibrary() = default;

const FontFace* BundledFontLibrary::FamilyFace(std::string_view family) {
  const Impl::Entry* entry = impl_->FindFamily(family);
  return entry != nullptr ? &entry->face : nullptr;
}

const FontFace* BundledFontLibrary::FaceCovering(char32_t c) {
  if (auto it = impl_->faceByChar.find(c); it != impl_->faceByChar.end()) return it->second;
  const FontFace* found = nullptr;
  // The default face wins wherever it stands in the list; the others follow in list order.
  if (Covers(DefaultFace(), c)) found = &DefaultFace();
  for (Impl::Entry& entry : impl_->entries) {
    if (found != nullptr) break;
    if (impl_->Covers(entry, c)) found = &entry.face;
  }
  // Null is stored too, so a character that no face covers is not searched for again.
  impl_->faceByChar.emplace(c, found);
  return found;
}

// The lookup cannot fail here: the constructor throws when this family is absent.
const FontFace& BundledFontLibrary::DefaultFace() const { return impl_->FindFamily(kDefaultFamily)->face; }

bool BundledFontLibrary::Covers(const FontFace& face, char32_t c) const {
  // Faces are matched by address, so an equal copy made elsewhere counts as covering nothing.
  const auto it = impl_->entryByFace.find(&face);
  return it != impl_->entryByFace.end() && impl_->Covers(*it->second, c);
}

}  // namespace platform
