/*
 * Looks up each listed libsystemd function by its own name in the shared library, then keeps the
 * table together with the lookup's outcome in one static that all later calls reuse.
 */
#include "platform/desktop/systemd_library.hpp"

#include "platform/sdl/shared_library.hpp"

namespace platform {

namespace {

OpenedTable<SystemdLibrary> OpenAll() {
  SystemdLibrary t{};
  SharedLibraryLookup lookup;
#define DUOVEX_SYSTEMD_FIND(name) lookup.Find(#name, t.name);
  lookup.Open("libsystemd.so.0");
  DUOVEX_SYSTEMD_FUNCTIONS(DUOVEX_SYSTEMD_FIND)
#undef DUOVEX_SYSTEMD_FIND
  return {t, lookup};
}

}  // namespace

const SystemdLibrary* SystemdLibrary::Open(std::string& error) {
  static const OpenedTable<SystemdLibrary> opened =
      OpenAll();  // thread-safe: a second caller waits for the first
  return opened.Get(error);
}

}  // namespace platform
