/*
 * Fills one table of function pointers for the text libraries, from linked symbols under
 * Emscripten and by opening shared libraries elsewhere. TextLibraries::Open does this once and
 * reports failure to its caller, while Text serves code that runs after a successful Open and
 * treats failure as fatal.
 */
#include "platform/sdl/text/text_libraries.hpp"

#include <cstdio>
#include <cstdlib>

#include "platform/sdl/shared_library.hpp"

namespace platform {

namespace {

#ifdef __EMSCRIPTEN__

OpenedTable<TextLibraries> OpenAll() {
  TextLibraries t{};
#define DUOVEX_TEXT_LINKED(name) t.name = &::name;
  DUOVEX_TTF_FUNCTIONS(DUOVEX_TEXT_LINKED)
  DUOVEX_FRIBIDI_FUNCTIONS(DUOVEX_TEXT_LINKED)
  DUOVEX_HARFBUZZ_FUNCTIONS(DUOVEX_TEXT_LINKED)
#undef DUOVEX_TEXT_LINKED
  return {t, SharedLibraryLookup()};  // linked: nothing to look up
}

#else

OpenedTable<TextLibraries> OpenAll() {
  TextLibraries t{};
  SharedLibraryLookup lookup;
// One name gives both the symbol to look up, as a string, and the typed member that receives it,
// so the two cannot drift apart.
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
  return {t, lookup};
}

#endif

}  // namespace

const TextLibraries* TextLibraries::Open(std::string& error) {
  static const OpenedTable<TextLibraries> opened =
      OpenAll();  // thread-safe: a second caller waits for the first
  return opened.Get(error);
}

const TextLibraries& Text() {
  std::string error;
  const TextLibraries* t = TextLibraries::Open(error);
  // Aborting here means the returned reference never comes from a null table.
  if (t == nullptr) {
    std::fprintf(stderr, "duovex: %s\n", error.c_str());
    std::abort();
  }
  return *t;
}

}  // namespace platform
