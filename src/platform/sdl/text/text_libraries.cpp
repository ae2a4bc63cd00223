#include "platform/sdl/text/text_libraries.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/sdl/shared_library.hpp"

namespace platform {

namespace {

struct Opened {
  std::optional<TextLibraries> table;
  std::string error;
};

#ifdef __EMSCRIPTEN__

Opened OpenAll() {
  TextLibraries t{};
#define DUOVEX_TEXT_LINKED(name) t.name = &::name;
  DUOVEX_TTF_FUNCTIONS(DUOVEX_TEXT_LINKED)
  DUOVEX_FRIBIDI_FUNCTIONS(DUOVEX_TEXT_LINKED)
  DUOVEX_HARFBUZZ_FUNCTIONS(DUOVEX_TEXT_LINKED)
#undef DUOVEX_TEXT_LINKED
  return {t, ""};
}

#else

Opened OpenAll() {
  TextLibraries t{};
  SharedLibraryLookup lookup;
#define DUOVEX_TEXT_FIND(name) lookup.Find(#name, t.name);
  lookup.Open("libSDL2_ttf-2.0.so.0");
  DUOVEX_TTF_FUNCTIONS(DUOVEX_TEXT_FIND)
  lookup.Open("libfontconfig.so.1");
  DUOVEX_FONTCONFIG_FUNCTIONS(DUOVEX_TEXT_FIND)
  lookup.Open("libfribidi.so.0");
  DUOVEX_FRIBIDI_FUNCTIONS(DUOVEX_TEXT_FIND)
  lookup.Open("libharfbuzz.so.0");
  DUOVEX_HARFBUZZ_FUNCTIONS(DUOVEX_TEXT_FIND)
#undef DUOVEX_TEXT_FIND
  if (!lookup.found()) return {std::nullopt, lookup.error()};
  return {t, ""};
}

#endif

}  // namespace

const TextLibraries* TextLibraries::Open(std::string& error) {
  static const Opened opened = OpenAll();  // thread-safe: a second caller waits for the first
  if (!opened.table) {
    error = opened.error;
    return nullptr;
  }
  return &*opened.table;
}

const TextLibraries& Text() {
  std::string error;
  const TextLibraries* t = TextLibraries::Open(error);
  if (t == nullptr) {
    std::fprintf(stderr, "duovex: %s\n", error.c_str());
    std::abort();
  }
  return *t;
}

}  // namespace platform
