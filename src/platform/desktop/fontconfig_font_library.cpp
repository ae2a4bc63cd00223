/*
 * Finds installed fonts through fontconfig and answers which face belongs to a family and which
 * face can draw a character. Family lookups go through an exact listing, character lookups through
 * the default face and then a sorted list of faces. Both register what they pick in one shared
 * table, so a font file and index has one entry and one stable address. Results, including
 * failures, are cached for the life of the library object.
 */
#include "platform/desktop/fontconfig_font_library.hpp"

#include "platform/sdl/text/script_families.hpp"
#include "platform/sdl/text/text_libraries.hpp"

#include <fontconfig/fontconfig.h>

#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace platform {
namespace {

// Like the deleters below, this calls through Text(). A unique_ptr skips its deleter when null, so
// an Impl dropped before the libraries open makes no such call.
struct ConfigDeleter {
  void operator()(FcConfig* config) const { Text().FcConfigDestroy(config); }
};
struct PatternDeleter {
  void operator()(FcPattern* pattern) const { Text().FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { Text().FcFontSetDestroy(set); }
};
struct ObjectSetDeleter {
  void operator()(FcObjectSet* set) const { Text().FcObjectSetDestroy(set); }
};
struct CharSetDeleter {
  void operator()(FcCharSet* set) const { Text().FcCharSetDestroy(set); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigDeleter>;
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;
using ObjectSetPtr = std::unique_ptr<FcObjectSet, ObjectSetDeleter>;
using CharSetPtr = std::unique_ptr<FcCharSet, CharSetDeleter>;

std::string StringOf(const FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  // Reads the first value only. The pattern owns that string, so the caller gets a copy, or an
  // empty string when the property is absent.
  if (Text().FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) return {};
  return reinterpret_cast<const char*>(value);
}

int IntOf(const FcPattern* pattern, const char* object, int fallback) {
  int value = fallback;
  // The result code can be ignored: without a match the call leaves the fallback in place.
  Text().FcPatternGetInteger(pattern, object, 0, &value);
  return value;
}

// How far a listed style is from upright regular at normal width; 0 is exactly that.
int StyleDistance(const FcPattern* pattern) {
  // Regular weight is 80 and bold 200, so upright bold scores 120, while a regular italic scores
  // 1000 and loses to it. A missing property counts as regular.
  return std::abs(IntOf(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR) - FC_WEIGHT_REGULAR) +
         std::abs(IntOf(pattern, FC_WIDTH, FC_WIDTH_NORMAL) - FC_WIDTH_NORMAL) +
         (IntOf(pattern, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN ? 1000 : 0);
}

}  // namespace

struct FontconfigFontLibrary::Impl {
  struct Entry {
    FontFace face;
    CharSetPtr charset;
  };

  // Declared first and so destroyed last, after the font set and character sets obtained through
  // it.
  ConfigPtr config;
  std::deque<Entry> entries;  // deque: FontFace references handed out stay valid as faces are added
  // The index is part of the key because one collection file can hold several faces.
  std::map<std::pair<std::string, int>, Entry*> entryByFile;
  // Keyed by address, so only the FontFace objects stored in the entries are found, not copies of
  // them.
  std::unordered_map<const FontFace*, const Entry*> entryByFace;
  std::map<std::string, const Entry*, std::less<>> entryByFamily;  // nullptr: family not installed
  FontSetPtr fallbackOrder;  // every face, nearest to the default family first; sorted on first need
  std::unordered_map<char32_t, const FontFace*> faceByChar;
  const Entry* defaultEntry = nullptr;

  const Entry& Register(const FcPattern* pattern, std::string family) {
    const std::string file = StringOf(pattern, FC_FILE);
    const int index = IntOf(pattern, FC_INDEX, 0);
    // A face met again under another family name keeps the family it was first registered with.
    if (auto it = entryByFile.find({file, index}); it != entryByFile.end()) return *it->second;
    FcCharSet* charset = nullptr;
    Text().FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset);
    // Takes its own reference to the character set, as the pattern it came from may be freed when
    // the caller's font list goes.
    Entry& entry = entries.emplace_back(Entry{FontFace{std::move(family), file, index},
                                              CharSetPtr(charset ? Text().FcCharSetCopy(charset) : nullptr)});
    entryByFile[{file, index}] = &entry;
    entryByFace[&entry.face] = &entry;
    return entry;
  }

  // The upright regular face of exactly this family, through fontconfig's list (not its closest match, which
  // happily substitutes another family).
  const Entry* FindFamily(std::string_view family) {
    if (auto it = entryByFamily.find(family); it != entryByFamily.end()) return it->second;
    // The view need not end in a null character, which fontconfig's strings require.
    const std::string name(family);
    PatternPtr pattern(Text().FcPatternCreate());
    Text().FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    // The listing returns only the properties named here, so each one read later must be included;
    // without the character set a face would seem to cover nothing.
    ObjectSetPtr objects(Text().FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_CHARSET, FC_WEIGHT,
                                                 FC_WIDTH, FC_SLANT, static_cast<char*>(nullptr)));
    FontSetPtr listed(Text().FcFontList(config.get(), pattern.get(), objects.get()));
    const FcPattern* best = nullptr;
    for (int i = 0; listed && i < listed->nfont; ++i) {
      const FcPattern* candidate = listed->fonts[i];
      // Fontconfig's own family matching is looser, ignoring case for one, so the name is compared
      // again exactly.
      if (StringOf(candidate, FC_FAMILY) != name || StringOf(candidate, FC_FILE).empty()) continue;
      if (best == nullptr || StyleDistance(candidate) < StyleDistance(best)) best = candidate;
    }
    const Entry* found = best ? &Register(best, name) : nullptr;
    // A miss is stored too, so an absent family is listed only once.
    entryByFamily.emplace(name, found);
    return found;
  }

  const FcFontSet& FallbackOrder() {
    if (!fallbackOrder) {
      PatternPtr pattern(Text().FcPatternCreate());
      Text().FcPatternAddString(pattern.get(), FC_FAMILY,
                                reinterpret_cast<const FcChar8*>(kDefaultFamily.data()));
      Text().FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
      // Sorting expects both substitutions first: the configuration's rules, then defaults for
      // whatever is still unset.
      Text().FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
      Text().FcDefaultSubstitute(pattern.get());
      FcResult result = FcResultNoMatch;
      // FcFalse turns trimming off, which would drop faces that add no characters beyond those
      // before them.
      fallbackOrder.reset(Text().FcFontSort(config.get(), pattern.get(), FcFalse, nullptr, &result));
      // An empty set stands for a failed sort, so the reference is valid and the sort is not
      // repeated.
      if (!fallbackOrder) fallbackOrder.reset(Text().FcFontSetCreate());
    }
    return *fallbackOrder;
  }
};

FontconfigFontLibrary::FontconfigFontLibrary() : impl_(std::make_unique<Impl>()) {
  // Must come before the first Text() call.
  if (std::string missing; TextLibraries::Open(missing) == nullptr) throw std::runtime_error(missing);
  impl_->config.reset(Text().FcInitLoadConfigAndFonts());
  if (!impl_->config) throw std::runtime_error("fontconfig: cannot load its configuration");
  impl_->defaultEntry = impl_->FindFamily(kDefaultFamily);
  if (impl_->defaultEntry == nullptr) {
    const FcFontSet& order = impl_->FallbackOrder();
    for (int i = 0; i < order.nfont && impl_->defaultEntry == nullptr; ++i) {
      if (StringOf(order.fonts[i], FC_FILE).empty()) continue;
      impl_->defaultEntry = &impl_->Register(order.fonts[i], StringOf(order.fonts[i], FC_FAMILY));
    }
  }
  // Past this point defaultEntry is never null, which DefaultFace relies on.
  if (impl_->defaultEntry == nullptr) throw std::runtime_error("fontconfig: no font installed");
}

FontconfigFontLibrary::~FontconfigFontLibrary() = default;

const FontFace* FontconfigFontLibrary::FamilyFace(std::string_view family) {
  const Impl::Entry* entry = impl_->FindFamily(family);
  return entry != nullptr ? &entry->face : nullptr;
}

// Repeated characters count each time; a face without a known character set covers 0.
std::size_t FontconfigFontLibrary::CountCovered(const FontFace& face, std::u32string_view text) const {
  // One lookup of the face's character set for the whole run.
  const auto it = impl_->entryByFace.find(&face);
  if (it == impl_->entryByFace.end() || !it->second->charset) return 0;
  const FcCharSet* charset = it->second->charset.get();
  std::size_t covered = 0;
  for (char32_t c : text) {
    if (Text().FcCharSetHasChar(charset, c)) ++covered;
  }
  return covered;
}

const FontFace* FontconfigFontLibrary::FaceCovering(char32_t c) {
  if (auto it = impl_->faceByChar.find(c); it != impl_->faceByChar.end()) return it->second;
  const FontFace* found = nullptr;
  if (Covers(DefaultFace(), c)) found = &DefaultFace();
  const FcFontSet& order = impl_->FallbackOrder();
  for (int i = 0; found == nullptr && i < order.nfont; ++i) {
    FcCharSet* charset = nullptr;
    // Coverage is read from the pattern itself, so only the chosen face is registered, not those
    // passed over.
    if (Text().FcPatternGetCharSet(order.fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch) continue;
    if (!Text().FcCharSetHasChar(charset, c) || StringOf(order.fonts[i], FC_FILE).empty()) continue;
    found = &impl_->Register(order.fonts[i], StringOf(order.fonts[i], FC_FAMILY)).face;
  }
  // Null is remembered as well, sparing another walk for a character that no face has.
  impl_->faceByChar.emplace(c, found);
  return found;
}

const FontFace& FontconfigFontLibrary::DefaultFace() const { return impl_->defaultEntry->face; }

bool FontconfigFontLibrary::Covers(const FontFace& face, char32_t c) const {
  const auto it = impl_->entryByFace.find(&face);
  return it != impl_->entryByFace.end() && it->second->charset &&
         Text().FcCharSetHasChar(it->second->charset.get(), c);
}

}  // namespace platform
