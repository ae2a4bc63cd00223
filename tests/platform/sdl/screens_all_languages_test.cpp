// Every screen and pop-up in all 34 languages, laid out and drawn offscreen as the game draws them: no
// character without a glyph, no label whose text runs out of its box, and Arabic set right to left.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/node.hpp"
#include "engine/text/language.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/ui.hpp"
#include "game/game_manager.hpp"
#include "platform/desktop/fontconfig_font_library.hpp"
#include "platform/sdl/label_box.hpp"
#include "platform/sdl/label_textures.hpp"
#include "platform/sdl/sdl_init.hpp"
#include "platform/sdl/text/glyph_coverage.hpp"
#include "platform/sdl/text/label_fit.hpp"
#include "platform/sdl/text/text_layout.hpp"
#include "platform/sdl/text/text_renderer.hpp"
#include "support/render_fixture.hpp"

namespace platform {
namespace {

using engine::Language;

// Switches a running session through every language at two window sizes and checks each visible
// label by repeating the UI pass's text steps: size, fit, layout, rendering. LabelCheck walks the
// active nodes under the canvas, checks each label that has text and counts what it saw, and the
// test then judges the counts. The order matters: the screens are activated and the language
// changed before the walk, because it skips inactive nodes and reads the text the labels hold at
// that moment.
std::string HanTag(Language l) {
  // These languages share Han code points but draw many of them differently, so the layout is told
  // which one is meant; the others get an empty tag.
  switch (l) {
    case Language::Chinese:
      return "zh-CN";
    case Language::ChineseTW:
      return "zh-TW";
    case Language::Japanese:
      return "ja";
    case Language::Korean:
      return "ko";
    default:
      return {};
  }
}

// Made afresh for each language, so the counts start from zero; it only refers to the fonts, which
// must outlive it.
struct LabelCheck {
  platform::FontLibrary& fonts;
  engine::Vec2 screen;
  Language language;
  int labels = 0;
  int rightToLeft = 0;

  void Walk(const engine::Node& n, const std::string& path) {
    // An inactive node hides its whole subtree, so a screen left inactive would go unchecked
    // without a failure.
    if (!n.activeInHierarchy()) return;
    const std::string here = path.empty() ? n.name() : path + "/" + n.name();
    const auto* label = n.GetComponent<engine::Label>();
    const auto* rt = n.GetComponent<engine::RectTransform>();
    if (label != nullptr && rt != nullptr && !label->text.empty()) Check(*label, *rt, here);
    for (std::size_t i = 0; i < n.childCount(); ++i) Walk(*n.GetChild(i), here);
  }

  // A failed ASSERT leaves only this method: Walk goes on to the next label, and one whose box
  // cannot be placed is not counted.
  void Check(const engine::Label& label, const engine::RectTransform& rt, const std::string& path) {
    const auto at = engine::PlaceOnScreen(rt, screen);
    ASSERT_TRUE(at.has_value()) << path;
    platform::TextStyle style;
    // Canvas units become screen pixels: a font size of 40 at scale 0.5 is laid out at 20 pixels.
    style.pixelSize = static_cast<int>(std::lround(label.fontSize * at->scale));
    // Rounded down so that wrapped lines never get more room than the box has; 0 stands for no
    // wrapping.
    style.maxWidth = label.wrap ? static_cast<int>(std::floor(at->rect.w)) : 0;
    style.language = HanTag(language);
    // Drawn smaller to fit, as the UI pass does, down to the label's floor.
    const int floor = std::min(style.pixelSize, static_cast<int>(std::lround(label.minFontSize * at->scale)));
    // The floor is capped at the wanted size, so it never lies above the start: 20 pixels with a
    // minimum of 24 gives a floor of 20. Each size tried is measured by a full layout, which also
    // reports whether a word had to be broken.
    style.pixelSize =
        platform::FitLabelSize(style.pixelSize, floor, at->rect.w, at->rect.h, label.wrap, [&](int size) {
          platform::TextStyle tried = style;
          tried.pixelSize = size;
          const auto l = platform::LayOutText(fonts, label.text, tried);
          return platform::MeasuredText{l.width, l.height, l.brokeWord};
        });
    platform::TextLayout layout = platform::LayOutText(fonts, label.text, style);
    ++labels;
    const std::string where =
        std::string(engine::LanguageName(language)) + " " + path + " \"" + label.text + "\"";
    for (const platform::MissingGlyph& m : platform::FindMissingGlyphs(layout))
      ADD_FAILURE() << where << ": no glyph for U+" << std::hex << static_cast<unsigned long>(m.character);
    EXPECT_LE(layout.width, at->rect.w + 1.0f) << where << ": wider than its box";
    // The ink, placed as the UI pass places the text (centred on the box's height), stays inside the box.
    const platform::SurfacePtr surface = platform::RenderLayout(layout);
    ASSERT_NE(surface, nullptr);
    // Starting values for an empty picture: with no ink found, bottom stays -1, below top, and the
    // check after the loop fails.
    int top = surface->h, bottom = -1;
    for (int y = 0; y < surface->h; ++y) {
      // Rows are stepped by pitch in bytes, as a surface's rows may be padded beyond its width.
      const auto* row =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) {
        // The top byte is the pixel's alpha; faint edge pixels of 32 or less do not count as ink.
        if ((row[x] >> 24) > 32) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
    EXPECT_GE(bottom, top) << where << ": nothing drawn";
    // The surface may be taller than the box as long as its ink is not. With a box at y 100 of
    // height 40 and a surface of height 50, y0 is 95, so ink may span rows 4 to 46, one pixel of
    // slack included.
    const float y0 = std::round(at->rect.y + (at->rect.h - static_cast<float>(surface->h)) * 0.5f);
    EXPECT_GE(y0 + static_cast<float>(top), at->rect.y - 1.0f) << where << ": cut at the top of its box";
    EXPECT_LE(y0 + static_cast<float>(bottom), at->rect.y + at->rect.h + 1.0f)
        << where << ": cut at the bottom";
    if (layout.rightToLeft) ++rightToLeft;
  }
};

TEST(ScreensAllLanguages, EveryLabelFitsItsBoxWithAGlyphForEveryCharacter) {
  for (const engine::Vec2 size : {engine::Vec2{540, 960}, engine::Vec2{1280, 720}}) {
    support::DrawnSession d(size);
    d.Frames(80);  // the menu's entrance
    engine::World& world = d.session->world();
    // Every screen and pop-up at once: each is checked on its own boxes.
    for (const char* path : {"Canvas/GameUI", "Canvas/SettingUI", "Canvas/TransUI"})
      world.root().Find(path)->SetActive(true);
    // Activated separately from its parent GameUI, because a node shows only when it and all its
    // ancestors are active.
    world.root().Find("Canvas/GameUI/InterGameUI")->SetActive(true);
    world.root().Find("Canvas/LinkUI/Backdrop")->SetActive(true);
    world.root().Find("Canvas/DailyResult/Backdrop")->SetActive(true);
    d.session->game().SetTextLevel();
    // Declared before the fonts and so destroyed after them: SDL_ttf has to outlast the fonts
    // opened with it.
    platform::TtfLibrary ttf;
    platform::FontconfigFontLibrary fonts;
    for (int i = 0; i < engine::kLanguageCount; ++i) {
      const auto language = static_cast<Language>(i);
      SCOPED_TRACE(std::string(engine::LanguageName(language)) + " at " + std::to_string(int(size.x)) + "x" +
                   std::to_string(int(size.y)));
      d.session->localization().ChangeLanguage(language);
      // Repeated after each change so that the level text is set with the new language in force.
      d.session->game().SetTextLevel();
      LabelCheck check{fonts, size, language};
      check.Walk(*world.root().Find("Canvas"), "");
      // Guards against an empty pass: a walk that reached few labels would otherwise succeed
      // without checking much.
      EXPECT_GT(check.labels, 60);
      if (language == Language::Arabic) {
        EXPECT_GE(check.rightToLeft, 10) << "Arabic labels are laid out right to left";
      } else {
        EXPECT_LE(check.rightToLeft, 1) << "only the Arabic entry of the language list";
      }
      d.Frames(1);  // drawn, too
    }
  }
}

}  // namespace
}  // namespace platform
