#pragma once
// The faces packed with the browser build, in the order a character no preferred face covers is looked for
// (the default face first). Families are the desktop's names, so the script's preferred families
// (script_families.hpp) find them. The CJK faces are cut down to the characters of the game's texts.

#include <span>
#include <string_view>

namespace platform {

inline constexpr const char* kBundledFontsDir = "/fonts";

struct BundledFont {
  std::string_view family;
  std::string_view file;  // under kBundledFontsDir
};

std::span<const BundledFont> BundledFonts();

}  // namespace platform
