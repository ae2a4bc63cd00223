/*
 * Turns one list entry into a visible button and hands it to the link notice on a tap. SetInfo
 * keeps the entry and has IconPicture resolve the icon name; OpenLinkNotice reads the kept entry
 * later, so SetInfo must come before the tap.
 */
#include "services/app_button.hpp"

#include <system_error>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui.hpp"
#include "ui/link_manager.hpp"

namespace Vessik::Plus {

namespace fs = std::filesystem;

std::string IconPicture(const fs::path& assetsDir, const std::string& name) {
  if (name.empty()) return {};
  const fs::path relative(name);
  // Appending a path with a root of its own can replace the folder before it; on Windows "C:a.png"
  // does so without being absolute, hence three tests.
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) return {};
  for (const fs::path& part : relative) {
    if (part == "..") return {};
  }
  // A link inside the folder may still point out of it: the real path must stay inside.
  std::error_code ec;
  const fs::path folder = fs::canonical(assetsDir / "images", ec);
  if (ec) return {};
  const fs::path file = fs::canonical(folder / relative, ec);
  if (ec || !fs::is_regular_file(file, ec)) return {};
  // A file at images/a/b.png gives "a/b.png" and passes; a link to a sibling folder gives a path
  // starting with ".." and is refused.
  const fs::path inside = file.lexically_relative(folder);
  if (inside.empty() || *inside.begin() == "..") return {};
  return (fs::path("images") / inside).generic_string();
}

void AppButton::Start() { LM = Duovex::LinkManager::instance; }

void AppButton::SetInfo(const AppInfo& info) {
  _info = info;
  if (text != nullptr) text->text = info.name;
  if (img == nullptr) return;
  img->picture = IconPicture(assetsDir, info.icon);
  img->color = {1.0f, 1.0f, 1.0f,
                img->picture.empty() ? 0.0f : 1.0f};  // no icon: nothing, not a blank square
  if (img->picture.empty()) {
    world().log().WriteError("cross-promotion: no icon '" + info.icon + "' in the image folder for " +
                             info.name);
  }
}

void AppButton::OpenLinkNotice() {
  if (LM == nullptr) return;
  LM->UIShow();
  LM->Address = _info.aaddres;
  if (img != nullptr) LM->SetImg(*img);
}

}  // namespace Vessik::Plus
