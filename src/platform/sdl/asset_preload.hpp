#pragma once
// Start-up work that needs no renderer, done on a worker thread while the main thread makes the renderer
// (the slowest step of opening a window): decoding the first frame's pictures and setting up the fonts.
// The results are handed over once, and used only on the main thread from then on.

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/text/sdl_text_handles.hpp"

namespace engine {
class Node;
}

namespace platform {

class FontLibrary;

struct PreloadedAssets {
  std::map<std::string, SurfacePtr, std::less<>> pictures;  // by asset name; only those that decoded
  std::unique_ptr<FontLibrary> fonts;                       // null when fontconfig failed
  std::string fontError;
};

class AssetPreload {
 public:
  // Starts decoding `pictures` (asset names under `assetsDir`) and setting up the font library.
  AssetPreload(const std::filesystem::path& assetsDir, std::vector<std::string> pictures);
  ~AssetPreload();  // waits for the worker when Take was never called
  AssetPreload(const AssetPreload&) = delete;
  AssetPreload& operator=(const AssetPreload&) = delete;

  // Waits for the worker and hands its results over; call once.
  PreloadedAssets Take();

 private:
  std::future<PreloadedAssets> work_;
};

// The pictures of the sprites and images under `root` that are shown (their nodes active), each named once.
// Hidden ones (pop-ups, templates, an ad not loaded yet) are decoded when first drawn: decoded ahead they
// would only wait in memory, most of them for the whole run.
std::vector<std::string> PicturesUnder(const engine::Node& root);

}  // namespace platform
