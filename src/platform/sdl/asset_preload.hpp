#pragma once
// Work that needs no renderer, done on a worker thread once the first frame is shown (that frame draws
// neither a label nor a picture, and the menu's fade-in needs them a few hundred milliseconds later):
// opening SDL_image and the text libraries, setting up the fonts, decoding the pictures of what is shown.
// The results are handed over once, and used only on the main thread from then on.

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/text/font_library.hpp"
#include "platform/sdl/text/sdl_text_handles.hpp"

namespace engine {
class Node;
}

namespace platform {

struct PreloadedAssets {
  std::map<std::string, SurfacePtr, std::less<>> pictures;  // by asset name; only those that decoded
  std::unique_ptr<FontLibrary> fonts;                       // null when no fonts could be set up
  std::string fontError;
};

class AssetPreload {
 public:
  // Starts setting up the font library (`makeFonts`); the pictures wait for Decode.
  AssetPreload(const std::filesystem::path& assetsDir, FontLibraryMaker makeFonts);
  ~AssetPreload();  // waits for the worker when Take was never called
  AssetPreload(const AssetPreload&) = delete;
  AssetPreload& operator=(const AssetPreload&) = delete;

  // The pictures to decode (asset names under the assets folder) once the fonts are set up; call once.
  void Decode(std::vector<std::string> pictures);
  // Whether Take would not wait.
  bool Ready() const;
  // Waits for the worker and hands its results over; call once, after Decode.
  PreloadedAssets Take();

 private:
  std::promise<std::vector<std::string>> pictures_;
  std::future<PreloadedAssets> work_;
  bool decodeAsked_ = false;
};

// The pictures of the sprites and images under `root` that are shown (their nodes active), each named once.
// Hidden ones (pop-ups, templates, an ad not loaded yet) are decoded when first drawn: decoded ahead they
// would only wait in memory, most of them for the whole run.
std::vector<std::string> PicturesUnder(const engine::Node& root);

}  // namespace platform
