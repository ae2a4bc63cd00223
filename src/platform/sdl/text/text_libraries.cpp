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
  Opened out;
  TextLibraries t{};
  bool found = true;
  // Stops at the first library or function missing, whose error is kept.
  const auto library = [&](const char* soname) {
    return found ? OpenSharedLibrary(soname, out.error) : nullptr;
  };
  const auto find = [&](void* h, const char* soname, const char* symbol, auto& slot) {
    found = found && h != nullptr && FindFunction(h, soname, symbol, slot, out.error);
  };
#define DUOVEX_TEXT_FIND(name) find(h, soname, #name, t.name);
  {
    const char* soname = "libSDL2_ttf-2.0.so.0";
    void* h = library(soname);
    DUOVEX_TTF_FUNCTIONS(DUOVEX_TEXT_FIND)
  }
  {
    const char* soname = "libfontconfig.so.1";
    void* h = library(soname);
    DUOVEX_FONTCONFIG_FUNCTIONS(DUOVEX_TEXT_FIND)
  }
  {
    const char* soname = "libfribidi.so.0";
    void* h = library(soname);
    DUOVEX_FRIBIDI_FUNCTIONS(DUOVEX_TEXT_FIND)
  }
  {
    const char* soname = "libharfbuzz.so.0";
    void* h = library(soname);
    DUOVEX_HARFBUZZ_FUNCTIONS(DUOVEX_TEXT_FIND)
  }
#undef DUOVEX_TEXT_FIND
  if (found) out.table = t;
  return out;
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
