#include "platform/sdl/image_library.hpp"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace platform {

#ifdef __EMSCRIPTEN__

std::optional<ImageLibrary> ImageLibrary::Open(std::string&) { return ImageLibrary{IMG_Load, IMG_SavePNG}; }

#else

std::optional<ImageLibrary> ImageLibrary::Open(std::string& error) {
  // The soname of SDL_image 2: every 2.x release has both functions.
  constexpr const char* kLibraryName = "libSDL2_image-2.0.so.0";
  void* h = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (h == nullptr) {
    const char* why = dlerror();
    error = std::string("cannot open ") + kLibraryName + (why != nullptr ? std::string(": ") + why : "");
    return std::nullopt;
  }
  ImageLibrary images{reinterpret_cast<decltype(&IMG_Load)>(dlsym(h, "IMG_Load")),
                      reinterpret_cast<decltype(&IMG_SavePNG)>(dlsym(h, "IMG_SavePNG"))};
  if (images.Load == nullptr || images.SavePNG == nullptr) {
    error = std::string(kLibraryName) + " lacks IMG_Load or IMG_SavePNG";
    return std::nullopt;
  }
  return images;
}

#endif

}  // namespace platform
