#pragma once
// Builds the maker's services into the scene: the ads controllers and their driver, the skip window's
// controller, the cross-promotion strip; and connects the board's hooks to them.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scene/board_scene.hpp"
#include "scene/screens_scene.hpp"

namespace platform {
class HouseAds;
struct HouseAd;
}  // namespace platform

namespace Vessik::Duovex {

struct AdsScene {
  engine::Node* strip = nullptr;     // the cross-promotion strip's holder
  engine::Node* unlockUI = nullptr;  // "UnlockUI"
};

// Reads the cross-promotion list; a missing file is one log line and no list.
std::optional<std::string> ReadAppList(const std::filesystem::path& assetsDir, engine::Log& log);
// The maker's games as the desktop's house ads show them.
std::vector<platform::HouseAd> HouseAdCatalogue(const std::optional<std::string>& appList,
                                                const std::filesystem::path& assetsDir);

// Adds the services while the world is loading, after the board and the screens: their windows are layouts
// of assets/ui built with the screens' builder, on top of the screens.
AdsScene BuildAdsScene(engine::World& world, const BoardScene& board, const ScreensScene& screens,
                       platform::HouseAds& ads, std::optional<std::string> appList,
                       const std::filesystem::path& assetsDir);

}  // namespace Vessik::Duovex
