/*
 * Fills one table of GLib, GObject and GIO functions and hands that same result to every caller.
 */
#include "platform/desktop/gio_library.hpp"

#include "platform/sdl/shared_library.hpp"

namespace platform {

namespace {

OpenedTable<GioLibrary> OpenAll() {
  GioLibrary t{};
  SharedLibraryLookup lookup;
// #name gives the symbol to find and t.name the member it fills, so a function added to a header
// list needs no change here.
#define DUOVEX_GIO_FIND(name) lookup.Find(#name, t.name);
  lookup.Open("libglib-2.0.so.0");
  DUOVEX_GLIB_FUNCTIONS(DUOVEX_GIO_FIND)
  lookup.Open("libgobject-2.0.so.0");
  DUOVEX_GOBJECT_FUNCTIONS(DUOVEX_GIO_FIND)
  lookup.Open("libgio-2.0.so.0");
  DUOVEX_GIO_FUNCTIONS(DUOVEX_GIO_FIND)
#undef DUOVEX_GIO_FIND
  return {t, lookup};
}

}  // namespace

const GioLibrary* GioLibrary::Open(std::string& error) {
  static const OpenedTable<GioLibrary> opened =
      OpenAll();  // thread-safe: a second caller waits for the first
  return opened.Get(error);
}

}  // namespace platform
