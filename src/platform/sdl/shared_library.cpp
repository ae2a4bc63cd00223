/*
 * Wraps the POSIX loader and turns its failures into one-line error texts.
 */
#include "platform/sdl/shared_library.hpp"

#ifndef __EMSCRIPTEN__

#include <dlfcn.h>

namespace platform {

void* OpenSharedLibrary(const char* soname, std::string& error) {
  // RTLD_NOW makes unresolved functions fail here rather than at a later call; RTLD_LOCAL keeps
  // the library's names out of other libraries' lookups.
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    error = std::string("cannot open ") + soname + (why != nullptr ? std::string(": ") + why : "");
  }
  return library;
}

void* FindSharedSymbol(void* library, const char* soname, const char* symbol, std::string& error) {
  void* address = dlsym(library, symbol);
  if (address == nullptr) error = std::string(soname) + " has no " + symbol;
  return address;
}

}  // namespace platform

#endif
