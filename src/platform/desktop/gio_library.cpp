#include "platform/desktop/gio_library.hpp"

#include <optional>

#include "platform/sdl/shared_library.hpp"

namespace platform {

namespace {

struct Opened {
  std::optional<GioLibrary> table;
  std::string error;
};

Opened OpenAll() {
  GioLibrary t{};
  SharedLibraryLookup lookup;
#define DUOVEX_GIO_FIND(name) lookup.Find(#name, t.name);
  lookup.Open("libglib-2.0.so.0");
  DUOVEX_GLIB_FUNCTIONS(DUOVEX_GIO_FIND)
  lookup.Open("libgobject-2.0.so.0");
  DUOVEX_GOBJECT_FUNCTIONS(DUOVEX_GIO_FIND)
  lookup.Open("libgio-2.0.so.0");
  DUOVEX_GIO_FUNCTIONS(DUOVEX_GIO_FIND)
#undef DUOVEX_GIO_FIND
  if (!lookup.found()) return {std::nullopt, lookup.error()};
  return {t, ""};
}

}  // namespace

const GioLibrary* GioLibrary::Open(std::string& error) {
  static const Opened opened = OpenAll();  // thread-safe: a second caller waits for the first
  if (!opened.table) {
    error = opened.error;
    return nullptr;
  }
  return &*opened.table;
}

}  // namespace platform
