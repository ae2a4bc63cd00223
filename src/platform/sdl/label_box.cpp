/*
 * Maps the world's current language to the tag that tells text layout which Han glyph shapes to
 * use; without localization, or in a language not listed here, the tag is empty.
 */
#include "platform/sdl/label_box.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/text/localization.hpp"

namespace platform {

std::string LabelLanguage(const engine::World& world) {
  const engine::Localization* l10n = world.localization();
  if (l10n == nullptr) return {};
  // Han characters look different in each of these.
  switch (l10n->CurrentLanguage()) {
    case engine::Language::Chinese:
      return "zh-CN";
    case engine::Language::ChineseTW:
      return "zh-TW";
    case engine::Language::Japanese:
      return "ja";
    case engine::Language::Korean:
      return "ko";
    default:
      return {};
  }
}

}  // namespace platform
