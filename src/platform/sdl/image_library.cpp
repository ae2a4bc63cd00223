/*
 * Fills the table of image functions from the linked library in the browser and by name from the
 * shared library elsewhere; the caller gets a complete table or none.
 */
#include "platform/sdl/image_library.hpp"

#include "platform/sdl/shared_library.hpp"

namespace platform {

#ifdef __EMSCRIPTEN__

// Linked functions need no lookup, so this cannot fail and leaves the error untouched.
std::optional<ImageLibrary> ImageLibrary::Open(std::string&) { return ImageLibrary{IMG_Load, IMG_SavePNG}; }

#else

std::optional<ImageLibrary> ImageLibrary::Open(std::string& error) {
  // The soname of SDL_image 2: every 2.x release has both functions.
  constexpr const char* kName = "libSDL2_image-2.0.so.0";
  void* h = OpenSharedLibrary(kName, error);
  ImageLibrary images{};
  // The checks stop at the first failure, so the error describes that one.
  if (h == nullptr || !FindFunction(h, kName, "IMG_Load", images.Load, error) ||
      !FindFunction(h, kName, "IMG_SavePNG", images.SavePNG, error))
    return std::nullopt;
  return images;
}

#endif

}  // namespace platform
