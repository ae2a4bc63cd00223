// Every window, the overlay and the board at six screen shapes (9:21 to 16:9) in all 34 languages, checked
// from what the state file reports (each shown node's "rect", each label's "textRect", the board's
// "screenGeometry"): nothing shown lies over anything else shown, every text stays inside its box, every
// control is a finger's size, the hint stands above the banner and every dot is on the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/text/language.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/ui.hpp"
#include "game/game_manager.hpp"
#include "platform/local/house_ads.hpp"
#include "platform/sdl/label_box.hpp"
#include "platform/sdl/label_measure.hpp"
#include "scene/board_state.hpp"
#include "scene/fonts.hpp"
#include "scene/game_session.hpp"
#include "scene/ui_lookup.hpp"
#include "services/share_manager.hpp"
#include "support/render_fixture.hpp"

namespace {

using Json = nlohmann::json;

// The text names the box in failure messages, and Nested also reads a node path from it, up to the
// first space. A label's entry therefore puts its path first and its quoted words after it.
struct Box {
  std::string what;
  engine::Rect r;
};

// The four numbers stand in the order x, y, width, height. Indexing a const Json does not check
// bounds, so the array must hold all four.
engine::Rect RectOf(const Json& j) {
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

// The boxes must share more than the slack on both axes, so neighbours that touch or round into
// each other pass. With one box ending at x = 10, another starting at 9.6 is clear of it (10.1 is
// not below 10), while one starting at 9 overlaps.
bool Overlap(const engine::Rect& a, const engine::Rect& b, float slack = 0.5f) {
  return a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h &&
         b.y + slack < a.y + a.h;
}

// Here the slack widens the outer box on every side: with an outer box starting at 100, an inner
// one may start at 99 but not at 98.5.
bool Inside(const engine::Rect& inner, const engine::Rect& outer, float slack = 1.0f) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.w <= outer.x + outer.w + slack && inner.y + inner.h <= outer.y + outer.h + slack;
}

// Clamping the centre to the rectangle gives the rectangle's nearest point, or the centre itself
// when it lies inside. A centre 3 pixels from the edge passes with radius 3 (3 is not below 2.5)
// and overlaps with radius 4 (3 is below 3.5).
bool OverlapsCircle(const engine::Rect& r, float cx, float cy, float radius) {
  const float x = std::clamp(cx, r.x, r.x + r.w);
  const float y = std::clamp(cy, r.y, r.y + r.h);
  return std::hypot(cx - x, cy - y) < radius - 0.5f;
}

// One screen as a person sees it: checks its state-file entries and reports each fault once.
class ScreenCheck {
 public:
  // The scale is in pixels per canvas unit. An object serves a single Run, since the hint and the
  // count of faults are not reset.
  ScreenCheck(std::string where, engine::Vec2 screen, float canvasScale)
      : where_(std::move(where)), screen_(screen), canvasScale_(canvasScale) {}

  // The first pass checks each entry by itself and gathers the boxes; the pairs, the banner and
  // the circles follow, because they need the full lists. A null geometry leaves out the board's
  // circles.
  void Run(const Json& ui, const Json* geometry) {
    std::vector<Box> things;  // controls and texts outside any control
    // A label lies over its own control by design, so texts are grouped by control and compared
    // with the others of the same group.
    std::vector<std::pair<std::string, std::vector<Box>>> buttonTexts;
    engine::Rect banner{};
    bool hasBanner = false;
    for (auto it = ui.begin(); it != ui.end(); ++it) {
      const std::string& path = it.key();
      const Json& e = it.value();
      if (!e.contains("rect")) continue;
      const engine::Rect rect = RectOf(e["rect"]);
      if (path == "AdBanner") {
        banner = rect;
        hasBanner = true;
      }
      // The key's presence marks a control, whatever its value. A disabled control must still keep
      // clear of other things, but its size is not checked.
      const bool button = e.contains("interactable");
      // A control as wide as the screen and at least half as high, such as 390 x 422 on 390 x 844,
      // counts as a backdrop. It stays out of the list, or everything standing on it would be
      // reported as an overlap.
      const bool fullScreen = rect.w >= screen_.x - 1.0f && rect.h >= screen_.y * 0.5f;
      if (button && !fullScreen) {
        things.push_back({path, rect});
        OnScreen(path, rect);
        // 44 pixels at the 390-pixel-wide reference (81 canvas units), and in proportion elsewhere.
        const float least = 44.0f * canvasScale_ / (390.0f / 720.0f) - 0.5f;
        // A row half scrolled out of its list shows only a part of itself: its whole is measured when in
        // view.
        if (e["interactable"].get<bool>() && !e.value("clipped", false) && (rect.w < least || rect.h < least))
          Fail(path + " is " + std::to_string(int(rect.w)) + "x" + std::to_string(int(rect.h)) +
               " pixels, under a finger's " + std::to_string(int(least + 0.5f)));
      }
      // The hint joins the list here without being a control. If it were one too, it would be
      // listed twice and reported as overlapping itself.
      if (path == "Hint" || path.ends_with("/Hint")) {
        things.push_back({path, rect});
        OnScreen(path, rect);
        hint_ = rect;
      }
      if (!e.contains("textRect")) continue;
      const engine::Rect text = RectOf(e["textRect"]);
      OnScreen(path + " (text \"" + e.value("text", "") + "\")", text);
      if (!Inside(text, rect)) Fail(path + ": text \"" + e.value("text", "") + "\" runs out of its box");
      // The nearest control at or above the label owns its text, and that may be a full-screen
      // backdrop left out of the list above.
      const std::string owner = OwningButton(ui, path);
      if (owner.empty()) {
        things.push_back({path + " \"" + e.value("text", "") + "\"", text});
      } else {
        // A label's own box can reach beyond its control, so fitting the first does not prove that
        // the text fits the second.
        if (!Inside(text, RectOf(ui[owner]["rect"])))
          Fail(path + ": text \"" + e.value("text", "") + "\" runs out of its control");
        auto at =
            std::find_if(buttonTexts.begin(), buttonTexts.end(), [&](auto& b) { return b.first == owner; });
        if (at == buttonTexts.end()) at = buttonTexts.insert(buttonTexts.end(), {owner, {}});
        at->second.push_back({path, text});
      }
    }
    // Starting at i + 1 takes each pair once and keeps a box from meeting itself. A thing and its
    // descendant may share space.
    for (std::size_t i = 0; i < things.size(); ++i)
      for (std::size_t j = i + 1; j < things.size(); ++j)
        if (Overlap(things[i].r, things[j].r) && !Nested(things[i].what, things[j].what))
          Fail(things[i].what + " overlaps " + things[j].what);
    for (const auto& [owner, texts] : buttonTexts)
      for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
          if (Overlap(texts[i].r, texts[j].r)) Fail(texts[i].what + " overlaps " + texts[j].what);
    // A width of zero means that no hint was met.
    if (hint_.w > 0.0f && hasBanner && hint_.y + hint_.h > banner.y + 0.5f)
      Fail("the hint is not wholly above the banner");
    if (geometry == nullptr) return;
    for (const char* kind : {"rims", "dots"}) {
      for (const Json& c : (*geometry)[kind]) {
        const float x = c["x"].get<float>(), y = c["y"].get<float>(), r = c["r"].get<float>();
        if (x - r < -0.5f || y - r < -0.5f || x + r > screen_.x + 0.5f || y + r > screen_.y + 0.5f)
          Fail(std::string("a ") + kind + " circle at (" + std::to_string(int(x)) + ", " +
               std::to_string(int(y)) + ") is cut by the screen's edge");
        // Only heights are compared: a circle reaching below the banner's top edge fails wherever
        // it stands across the screen.
        if (hasBanner && y + r > banner.y + 0.5f)
          Fail(std::string("a ") + kind + " circle at (" + std::to_string(int(x)) + ", " +
               std::to_string(int(y)) + ") is under the banner");
        // The banner is left out because the check above has already dealt with it.
        for (const Box& t : things)
          if (t.what != "AdBanner" && OverlapsCircle(t.r, x, y, r))
            Fail(t.what + " lies over the board's " + kind + " at (" + std::to_string(int(x)) + ", " +
                 std::to_string(int(y)) + ")");
      }
    }
  }

  const engine::Rect& hint() const { return hint_; }

 private:
  // Tries the path itself, then each parent: "A/B/C", "A/B", "A". The break at the last part is
  // needed, since cutting a path without a slash would return it unchanged and the loop would not
  // end. An empty result means no control owns the node.
  static std::string OwningButton(const Json& ui, const std::string& path) {
    for (std::string p = path;; p = p.substr(0, p.rfind('/'))) {
      if (ui.contains(p) && ui[p].contains("interactable")) return p;
      if (p.find('/') == std::string::npos) break;
    }
    return {};
  }
  // Cutting at the first space drops a label's quoted words, so node paths are taken to hold no
  // spaces. The added slash makes "A/B" a parent of "A/B/C" but not of "A/B2".
  static bool Nested(const std::string& a, const std::string& b) {
    return a.starts_with(b.substr(0, b.find(' ')) + "/") || b.starts_with(a.substr(0, a.find(' ')) + "/");
  }
  void OnScreen(const std::string& what, const engine::Rect& r) {
    if (r.x < -0.5f || r.y < -0.5f || r.x + r.w > screen_.x + 0.5f || r.y + r.h > screen_.y + 0.5f)
      Fail(what + " is cut by the screen's edge");
  }
  void Fail(const std::string& why) {
    // Past twelve faults a screen's messages stop, which keeps one broken layout from flooding the
    // output; the test has failed by then anyway.
    if (++faults_ <= 12) ADD_FAILURE() << where_ << ": " << why;
  }

  std::string where_;
  engine::Vec2 screen_;
  float canvasScale_;
  engine::Rect hint_{};
  int faults_ = 0;
};

// The smallest size a text of the window may be drawn at: at least 26 canvas units (14 pixels at the
// reference).
void ExpectReadableText(const engine::Node& n, const std::string& where) {
  // An inactive node ends the descent, so its children are not judged either.
  if (!n.activeInHierarchy()) return;
  const auto* label = n.GetComponent<engine::Label>();
  if (label != nullptr && label->font == engine::LabelFont::Text && !label->text.empty()) {
    // Both sizes must pass: a label of size 40 allowed to shrink to 20 fails. The limit sits 0.2
    // below 26 to allow for rounding.
    EXPECT_GE(std::min(label->fontSize, label->minFontSize), 25.8f)
        << where << ": " << n.name() << " is too small";
  }
  for (std::size_t i = 0; i < n.childCount(); ++i) ExpectReadableText(*n.GetChild(i), where);
}

// A rebuilt board may bring the interstitial that its count of plays is due: closed as a player would,
// as soon as its close control works, so that the board behind it is what gets checked.
void CloseInterstitial(Vessik::Duovex::GameSession& session) {
  platform::HouseAds& ads = session.ads();
  // The bound is 1800 frames, 30 seconds of play, so an advertisement that cannot be closed fails
  // the assertion below instead of hanging the test. Without an interstitial the loop does not
  // run.
  for (int frame = 0; frame < 60 * 30 && ads.showing() == platform::HouseAdFormat::Interstitial; ++frame) {
    if (ads.CanClose()) ads.Close();
    session.Frame(1.0f / 60.0f);
  }
  ASSERT_NE(ads.showing(), platform::HouseAdFormat::Interstitial) << "the interstitial never closed";
  for (int i = 0; i < 30; ++i) session.Frame(1.0f / 60.0f);  // its window's fade
}

// The first path also tells the test which child of the canvas to check; later paths are parts
// shown along with it.
struct Window {
  const char* name;
  std::vector<const char*> show;  // shown for the check, in order (root first)
};

const Window kWindows[] = {
    {"settings", {"Canvas/SettingUI"}},
    {"languages", {"Canvas/TransUI"}},
    {"missions", {"Canvas/MissionUI"}},
    {"skip", {"Canvas/UnlockUI/Backdrop"}},
    {"video", {"Canvas/AdRewarded"}},
    {"interstitial", {"Canvas/AdInterstitial"}},
    {"rate", {"Canvas/RateUI/Backdrop", "Canvas/RateUI/Backdrop/Window/BtnNever"}},
    {"share", {"Canvas/ShareUI/Backdrop", "Canvas/ShareUI/Backdrop/Window/Picture"}},
    {"link notice", {"Canvas/LinkUI/Backdrop"}},
    {"daily result", {"Canvas/DailyResult/Backdrop"}},
    {"save notice", {"Canvas/SaveNoticeWatcher/SaveNotice"}},
};

// Each shape gets a new session, and the languages then follow one another inside it, so every
// step must leave the screen ready for the next. A language takes 2 boards and 11 windows, 13
// checks; the menu is checked once per shape.
TEST(EveryScreenFits, EveryWindowTheOverlayAndTheBoardAtSixShapesInEveryLanguage) {
  engine::Log log;
  platform::LabelMeasure text(log, &Vessik::Duovex::MakeFontLibrary);
  for (const engine::Vec2 size : {engine::Vec2{390, 844}, engine::Vec2{360, 800}, engine::Vec2{412, 915},
                                  engine::Vec2{360, 840}, engine::Vec2{768, 1024}, engine::Vec2{1280, 720}}) {
    // Declared before the session, so that the directory is destroyed after it.
    support::TempDir dir;
    auto session = support::MakeSession(log, dir.path(), size);
    engine::World& world = session->world();
    for (int i = 0; i < 80; ++i) session->Frame(1.0f / 60.0f);  // the menu's entrance
    engine::Node& canvas = *world.root().Find("Canvas");
    const float scale = canvas.GetComponent<engine::Canvas>()->ScaleFactor(size);
    const std::string shape = std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
    // Lays out the labels, reads the state below the given root and checks it, returning the
    // hint's rectangle. The boxes must be grown before UiState reads them, and both steps use the
    // same language.
    const auto check = [&](engine::Node& root, const std::string& where, bool board) {
      const std::string language = platform::LabelLanguage(world);
      text.GrowBoxes(root, size, language);  // as the drawing does before each frame
      const Json ui =
          Vessik::Duovex::UiState(root, size, [&](const engine::Label& l, const engine::ScreenPlacement& at) {
            return text.TextBox(l, at, language);
          });
      Json all = ui;
      if (&root != &canvas) {  // the banner stays in view over every window
        const Json banner = Vessik::Duovex::UiState(*canvas.Find("AdBanner"), size);
        for (auto it = banner.begin(); it != banner.end(); ++it) all[it.key()] = it.value();
      }
      const Json geometry = Vessik::Duovex::ScreenGeometryJson(session->game(), size);
      ScreenCheck c(where, size, scale);
      c.Run(all, board ? &geometry : nullptr);
      ExpectReadableText(root, where);
      return c.hint();
    };
    for (int l = 0; l < engine::kLanguageCount; ++l) {
      const auto language = static_cast<engine::Language>(l);
      session->localization().ChangeLanguage(language);
      const std::string at = std::string(engine::LanguageName(language)) + " at " + shape;
      Vessik::Duovex::GameManager& game = session->game();
      // Play is pressed once per session, so the menu can be checked in the first language alone;
      // later ones return to the board by showing its panel.
      if (l == 0) {
        check(canvas, at + ", menu", true);
        ASSERT_TRUE(session->PressPlay());
        for (int i = 0; i < 150; ++i) session->Frame(1.0f / 60.0f);
      } else {
        world.root().Find("Canvas/GameUI/InterGameUI")->SetActive(true);
      }
      for (const int level : {1, 1199}) {
        game.SetLevelPlayed(level);
        game.CleanDots();
        game.CreateGame();
        game.OnclickedPlay();
        session->Frame(1.0f / 60.0f);
        CloseInterstitial(*session);
        // Where the first levels' hand stands (when it shows is the board effects' test's).
        engine::Node& hintNode = *world.root().Find("Canvas/GameUI/InterGameUI/Hint");
        hintNode.SetActive(level == 1);
        // No frame runs between showing the hint and the check, so it has to be placed by hand.
        hintNode.GetComponent<engine::WorldAnchor>()->Place();
        const engine::Rect hint = check(canvas, at + ", board of level " + std::to_string(level), true);
        // Without this, a missing hint would pass unnoticed, as the checks on it are skipped when
        // there is none.
        if (level == 1) {
          EXPECT_GT(hint.w, 0.0f) << at << ": no hint on the first level";
        }
      }
      for (const Window& w : kWindows) {
        std::vector<engine::Node*> shown;
        for (const char* path : w.show) {
          engine::Node* n = world.root().Find(path);
          ASSERT_NE(n, nullptr) << path;
          // Remembers just the nodes that were off before, so that the clean-up below leaves alone
          // whatever was already on.
          if (!n->activeSelf()) shown.push_back(n);
          n->SetActive(true);
        }
        // The share panel as the menu's invitation opens it, with the invitation's text.
        if (std::string(w.name) == "share") {
          const auto* share =
              world.root().Find("Services/ShareManager")->GetComponent<Vessik::Plus::ShareManager>();
          world.root().Find("Canvas/ShareUI/Backdrop/Window/Preview")->GetComponent<engine::Label>()->text =
              share->ShareText();
        }
        // At rest, as the slide in leaves it.
        for (const char* window : {"Backdrop/Window", "Window"})
          if (engine::Node* n = world.root().Find(w.show.front())->Find(window))
            n->GetComponent<engine::RectTransform>()->anchoredPosition.x = 0.0f;
        // Climbs to the canvas's direct child, so "Canvas/RateUI/Backdrop" is checked as the whole
        // of RateUI. The climb ends because each listed path lies below Canvas.
        engine::Node* root = world.root().Find(w.show.front());
        while (root->parent() != &canvas) root = root->parent();
        // No frame has run since the window was shown, so the position set above still holds. The
        // board is behind the window here, hence no circles.
        check(*root, at + ", " + w.name, false);
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) (*it)->SetActive(false);
      }
    }
  }
}

}  // namespace
