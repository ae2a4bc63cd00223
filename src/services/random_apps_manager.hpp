#pragma once
// The cross-promotion strip: one hidden button per game of the list, made when the scene is created; after
// each level restart a dice decides whether the strip shows one of them, once the player is past level 30.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/world.hpp"
#include "services/app_parse_manager.hpp"

namespace Vessik::Plus {

class AppButton;

class RandomAppsManager : public engine::Component {
 public:
  static thread_local RandomAppsManager* Instance;  // the live controller

  engine::NodeTemplate buttonTemplate;  // one button carrying an AppButton
  engine::Node* holder = nullptr;       // the strip; showing it shows the strip
  std::vector<AppButton*> uiList;
  std::optional<std::string> textAsset;  // the list text; none: no buttons
  std::filesystem::path assetsDir;       // where the buttons look up their icons
  std::unique_ptr<AppParseManager> appsInfo;
  bool Locked = true;

  void Awake() override;
  void OnDestroy() override;

  void SetLock();
  void CreateAppUI(const AppInfo& info);
  void RandomShowCtrl();
  void RandomAppsShow();
  void RandomAppsHide();
  void _showIcon(int index);
};

}  // namespace Vessik::Plus
