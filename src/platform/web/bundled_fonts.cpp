/*
 * Returns a fixed table that pairs a family name with its font file. The font library walks it
 * once when constructed, skips an entry whose file does not open, and keeps the order for its
 * fallback search.
 */
#include "platform/web/bundled_fonts.hpp"

#include <array>

namespace platform {

std::span<const BundledFont> BundledFonts() {
  // tools/web/pack-fonts.sh writes these files; keep the two lists together.
  static constexpr std::array<BundledFont, 11> kFonts{{
      {"Noto Sans", "NotoSans-Regular.ttf"},
      {"Noto Sans Arabic", "NotoSansArabic-Regular.ttf"},
      {"Noto Sans Bengali", "NotoSansBengali-Regular.ttf"},
      {"Noto Sans Devanagari", "NotoSansDevanagari-Regular.ttf"},
      {"Noto Sans Tamil", "NotoSansTamil-Regular.ttf"},
      {"Noto Sans Thai", "NotoSansThai-Regular.ttf"},
      {"Noto Sans CJK SC", "NotoSansCJKsc-Game.otf"},
      {"Noto Sans CJK TC", "NotoSansCJKtc-Game.otf"},
      {"Noto Sans CJK JP", "NotoSansCJKjp-Game.otf"},
      {"Noto Sans CJK KR", "NotoSansCJKkr-Game.otf"},
      {"Material Icons", "MaterialIcons-Regular.ttf"},
  }};
  // The span points into a static array, so it stays valid after the return.
  return kFonts;
}

}  // namespace platform
