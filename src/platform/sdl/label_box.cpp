#include "platform/sdl/label_box.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/text/localization.hpp"

namespace platform {

int FitPixelSize(int pixelSize, int textWidth, float boxWidth) {
  if (textWidth <= 0 || static_cast<float>(textWidth) <= boxWidth) return pixelSize;
  // One size below the proportional one: glyph advances are rounded per glyph and hinted, so a text does not
  // shrink exactly in proportion, and the proportional size can still overflow by a pixel or two.
  const int proportional = static_cast<int>(std::floor(static_cast<float>(pixelSize) * boxWidth / textWidth));
  return std::max(1, proportional - 1);
}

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
