// Presses in a whole session, through the pointer as a player's clicks and touches come: a press on a
// control is the control's alone and never shoots, a tap on a window's body that blocks no play still does;
// and every pop-up window against every end of a level that can come while it slides in or out (a clear, a
// failure, a skip and a replay each kill every tween of the board): the window still ends fully shown or
// fully hidden, with its close control on the screen and working.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/node.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_operations.hpp"
#include "game/game_manager.hpp"
#include "scene/game_session.hpp"
#include "services/random_apps_manager.hpp"
#include "support/temp_dir.hpp"
#include "ui/window_anime_manager.hpp"

namespace Vessik::Duovex {
namespace {

namespace fs = std::filesystem;

// The game's own data with a table in which one pair clears every level and nothing is on the rims, so a
// shot lands wherever the rims are.
void WriteAssets(const fs::path& dir) {
  const fs::path shipped = DUOVEX_ASSETS_DIR;
  fs::create_directories(dir);
  for (const char* file : {"scene.json", "texts.tsv", "apps.tsv", "maker_pages.json", "services.json"})
    fs::copy_file(shipped / file, dir / file);
  fs::copy(shipped / "ui", dir / "ui");
  std::ofstream levels(dir / "levels.tsv");
  levels
      << "levelNumber\tsizeRayonRation\trotateDelay\trotateEaseType\trotateLoopType\tratioRotationSpeedTOP\t"
         "ratioRotationSpeedBOTTOM\tDotsToTopList\tDotsOnTop\tDotsToBtmList\tDotsOnBtm\tAngleSet\n";
  for (int n = 1; n <= 20; ++n) levels << n << "\t0.4\t9\t1\t2\t1\t1\t1\t0\t1\t0\t180\n";
}

enum class Outcome { Clear, Failure, Skip, Replay };
enum class Phase { Entrance, Exit };

struct Window {
  const char* root;   // the node that carries the window's animation
  const char* open;   // the operation that opens it
  const char* close;  // its close control
};

class PlaySession : public ::testing::Test {
 protected:
  void SetUp() override { WriteAssets(temp.path() / "assets"); }

  // A fresh game from level 1 (past level 8 the rate prompt would come in between).
  void Start(const std::string& name) {
    SessionOptions options;
    options.assetsDir = temp.path() / "assets";
    options.dataDir = temp.path() / ("data-" + name);
    std::string error;
    session = GameSession::Create(options, log, error);
    ASSERT_NE(session, nullptr) << error;
    session->StartPlay();
    Frames(5);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session->Frame(1.0f / 60.0f);
  }
  engine::World& world() { return session->world(); }
  GameManager& game() { return session->game(); }

  // A click on the control `name` as a player makes it: down at its centre, up the next frame.
  void Click(const std::string& name) {
    std::string error;
    engine::Button* button = session->FindControl(name, error);
    ASSERT_NE(button, nullptr) << error;
    const auto at =
        engine::PlaceOnScreen(*button->node().GetComponent<engine::RectTransform>(), world().screenSize());
    const engine::Vec2 centre{at->rect.x + at->rect.w * 0.5f, at->rect.y + at->rect.h * 0.5f};
    ASSERT_GE(centre.x, 0.0f) << name << " is off the screen";
    ASSERT_LE(centre.x, world().screenSize().x) << name << " is off the screen";
    ASSERT_EQ(engine::HitTestButton(world().root(), centre, world().screenSize()), button) << name;
    session->pointer().Press(world(), centre);
    Frames(1);
    session->pointer().Release(world(), centre);
    Frames(1);
  }
  // A press and release at `point`, a frame apart.
  void TapAt(engine::Vec2 point) {
    session->pointer().Press(world(), point);
    Frames(1);
    session->pointer().Release(world(), point);
    Frames(1);
  }
  bool Shown(const std::string& path) {
    engine::Node* n = world().root().Find("Canvas/" + path);
    return n != nullptr && n->activeInHierarchy();
  }
  // A tap on the board, away from every control.
  void Tap() {
    world().input().RecordPointerDown({world().screenSize().x * 0.5f, world().screenSize().y * 0.5f});
  }

  void End(Outcome outcome) {
    switch (outcome) {
      case Outcome::Clear:
        break;  // the pair shot before is landing
      case Outcome::Failure:
        game().DOGameOver();
        break;
      case Outcome::Skip:
        game().LevelUnlocked();
        break;
      case Outcome::Replay:
        world().uiOperations().Invoke("SettingManager.Replay");
        break;
    }
  }

  WindowAnimeManager& Anime(const Window& w) {
    engine::Node* root = world().root().Find(std::string("Canvas/") + w.root);
    WindowAnimeManager* anime = root != nullptr ? root->GetComponent<WindowAnimeManager>() : nullptr;
    EXPECT_NE(anime, nullptr) << w.root;
    return *anime;
  }
  bool FullyShown(const Window& w) {
    const WindowAnimeManager& a = Anime(w);
    return a.MainUI->activeInHierarchy() &&
           a.WindowUI->GetComponent<engine::RectTransform>()->anchoredPosition.x == 0.0f &&
           a.MainUI->GetComponent<engine::Image>()->color == WindowAnimeManager::kShownTint;
  }
  bool FullyHidden(const Window& w) { return !Anime(w).MainUI->activeInHierarchy(); }

  support::TempDir temp;
  engine::Log log;
  std::unique_ptr<GameSession> session;
};

TEST_F(PlaySession, APressOnAnyControlOfThePlayScreenOpensItsWindowAndShootsNothing) {
  Start("hud");
  engine::LogCapture capture(log);
  world().root().Find("Canvas/GameUI/AboveBanner/LockBtn")->SetActive(true);
  Plus::RandomAppsManager::Instance->RandomAppsShow();
  Frames(40);  // the banner's ad has loaded
  const struct {
    const char* control;
    const char* opens;  // a node that shows, or a log line
    const char* close;
  } controls[] = {
      {"GameUI/BtnSetting", "SettingUI/Backdrop/Window", "SettingUI/BtnHome"},
      {"GameUI/BtnMission", "MissionUI/Window", "MissionUI/BtnClose"},
      {"GameUI/LockBtn", "UnlockUI/Backdrop/Window", "UnlockUI/BtnClose"},
      {"RandomApps/Button", "LinkUI/Backdrop/Window", "LinkUI/BtnClose"},
      {"AdBanner", "open link ", nullptr},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.control);
    const int top = game().topNums;
    const int bottom = game().btmNums;
    Click(c.control);
    Frames(30);
    EXPECT_EQ(game().topNums, top) << "no pair left the queues";
    EXPECT_EQ(game().btmNums, bottom);
    if (c.close != nullptr) {
      EXPECT_TRUE(Shown(c.opens));
      Click(c.close);
      Frames(30);
    } else {
      const auto& lines = capture.lines();
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.rfind(c.opens, 0) == 0;
      })) << "the banner opens its game's page";
    }
  }
  EXPECT_FALSE(capture.Contains("关卡胜利")) << "no level was cleared";

  // The skip window blocks no play: a tap on its body, away from its controls, shoots.
  world().uiOperations().Invoke("UnlockManager.UIShow");
  Frames(30);
  const auto title = engine::PlaceOnScreen(
      *world().root().Find("Canvas/UnlockUI/Backdrop/Window/Title")->GetComponent<engine::RectTransform>(),
      world().screenSize());
  TapAt({title->rect.x + title->rect.w * 0.5f, title->rect.y + title->rect.h * 0.5f});
  Frames(2);
  EXPECT_EQ(game().topNums, 0) << "the pair is on its way";
}

TEST_F(PlaySession, AWindowCaughtInItsSlideByAnyOutcomeEndsShownOrHiddenAndCloses) {
  const Window windows[] = {
      {"SettingUI", "SettingManager.UIShow", "SettingUI/BtnHome"},
      {"TransUI", "TransManager.UIShow", "TransUI/BtnClose"},
      {"LinkUI", "LinkManager.UIShow", "LinkUI/BtnClose"},
      {"MissionUI", "MissionManager.UIShow", "MissionUI/BtnClose"},
      {"RateUI", "RateUsManger.RateUIShow", "RateUI/BtnLater"},
      {"UnlockUI", "UnlockManager.UIShow", "UnlockUI/BtnClose"},
      {"ShareUI", "ShareManager.ShareString", "ShareUI/BtnClose"},
  };
  const struct {
    Outcome outcome;
    const char* name;
  } outcomes[] = {{Outcome::Clear, "clear"},
                  {Outcome::Failure, "failure"},
                  {Outcome::Skip, "skip"},
                  {Outcome::Replay, "replay"}};
  for (const Window& w : windows) {
    Start(w.root);
    for (const Phase phase : {Phase::Entrance, Phase::Exit}) {
      for (const auto& o : outcomes) {
        SCOPED_TRACE(std::string(w.root) + (phase == Phase::Entrance ? " coming in, " : " going out, ") +
                     o.name);
        const int level = game().levelPlayed();
        if (phase == Phase::Exit) {
          world().uiOperations().Invoke(w.open);
          Frames(30);
          Click(w.close);
        }
        // A clear comes from a pair shot just before: it lands a few frames into the slide.
        if (o.outcome == Outcome::Clear) {
          Tap();
          Frames(1);
        }
        if (phase == Phase::Entrance) world().uiOperations().Invoke(w.open);
        Frames(6);
        End(o.outcome);
        Frames(60);  // the flash, the next board, and what is left of the slide
        EXPECT_EQ(game().levelPlayed(),
                  o.outcome == Outcome::Clear || o.outcome == Outcome::Skip ? level + 1 : level)
            << "the outcome happened";
        // A replay closes the settings panel at once: the panel is where it is chosen.
        const bool stays =
            phase == Phase::Entrance && !(o.outcome == Outcome::Replay && std::string(w.root) == "SettingUI");
        if (stays) {
          EXPECT_TRUE(FullyShown(w));
          Click(w.close);
          Frames(30);
        }
        EXPECT_TRUE(FullyHidden(w));
        EXPECT_TRUE(game().isGaming) << "play goes on once the window has closed";
      }
    }
  }
}

}  // namespace
}  // namespace Vessik::Duovex
