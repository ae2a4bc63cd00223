#include "platform/sdl/asset_preload.hpp"

#include <chrono>
#include <set>
#include <stdexcept>

#include "engine/core/asset_path.hpp"
#include "engine/core/node.hpp"
#include "engine/core/sprite.hpp"
#include "engine/ui/ui.hpp"
#include "platform/sdl/image_library.hpp"

namespace platform {

AssetPreload::AssetPreload(const std::filesystem::path& assetsDir, FontLibraryMaker makeFonts) {
  work_ = std::async(std::launch::async, [assetsDir, makeFonts, pictures = pictures_.get_future()]() mutable {
    PreloadedAssets out;
    // Without SDL_image nothing is decoded here; the main thread reports it as it draws.
    std::string missing;
    const std::optional<ImageLibrary> images = ImageLibrary::Open(missing);
    try {
      if (makeFonts != nullptr) out.fonts = makeFonts();
    } catch (const std::runtime_error& e) {
      out.fontError = e.what();
    }
    if (!out.fonts && out.fontError.empty()) out.fontError = "no font library";
    for (const std::string& name : images ? pictures.get() : std::vector<std::string>{}) {
      // IMG_Load reports nothing across threads; a picture that fails here is loaded (and reported) again
      // on the main thread when it is first drawn.
      // A refused name is left for the main thread, which reports it.
      std::string refused;
      const auto path = engine::ResolveAssetPath(assetsDir, name, refused);
      if (!path) continue;
      if (SurfacePtr s{images->Load(path->c_str())}) out.pictures.emplace(name, std::move(s));
    }
    return out;
  });
}

AssetPreload::~AssetPreload() {
  if (!decodeAsked_) pictures_.set_value({});
  if (work_.valid()) work_.wait();
}

void AssetPreload::Decode(std::vector<std::string> pictures) {
  decodeAsked_ = true;
  pictures_.set_value(std::move(pictures));
}

bool AssetPreload::Ready() const {
  return work_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

PreloadedAssets AssetPreload::Take() {
  if (!decodeAsked_) Decode({});
  return work_.get();
}

std::vector<std::string> PicturesUnder(const engine::Node& root) {
  std::set<std::string> names;
  std::vector<engine::SpriteRenderer*> sprites;
  root.GetComponentsInChildren(sprites);
  for (const auto* s : sprites) {
    if (!s->picture.empty() && s->node().activeInHierarchy()) names.insert(s->picture);
  }
  std::vector<engine::Image*> images;
  root.GetComponentsInChildren(images);
  for (const auto* i : images) {
    if (!i->picture.empty() && i->node().activeInHierarchy()) names.insert(i->picture);
  }
  return {names.begin(), names.end()};
}

}  // namespace platform
