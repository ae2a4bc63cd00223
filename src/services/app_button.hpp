#pragma once
// One button of the cross-promotion strip: a game's icon and name; a tap opens the link notice for it.

#include <filesystem>
#include <string>

#include "engine/core/component.hpp"
#include "services/app_info.hpp"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

namespace Vessik::Duovex {
class LinkManager;
}

namespace Vessik::Plus {

class AppButton : public engine::Component {
 public:
  Duovex::LinkManager* LM = nullptr;  // the link notice, taken when the button first shows
  engine::Image* img = nullptr;
  engine::Label* text = nullptr;
  engine::Button* btn = nullptr;
  std::filesystem::path assetsDir;  // icons are looked up only in its image folder

  void Start() override;
  void SetInfo(const AppInfo& info);
  // Opens the link notice with this game's icon and link.
  void OpenLinkNotice();
  const AppInfo& info() const { return _info; }

 private:
  AppInfo _info;
};

// The picture name ("images/...") of an icon named `name` inside the image folder of `assetsDir`, or empty
// when the name is empty, absolute, climbs out with "..", or names no file there.
std::string IconPicture(const std::filesystem::path& assetsDir, const std::string& name);

}  // namespace Vessik::Plus
