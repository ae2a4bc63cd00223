#include "scene/screens_scene.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/data_file.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"
#include "game/game_manager.hpp"
#include "game/missions/game_ui_manager.hpp"
#include "ui/board_fit.hpp"
#include "ui/canvas_direction.hpp"
#include "ui/canvas_fit.hpp"
#include "ui/link_manager.hpp"
#include "ui/main_ui_controller.hpp"
#include "ui/music.hpp"
#include "ui/setting_manager.hpp"
#include "ui/setting_toggles.hpp"
#include "ui/sound.hpp"
#include "ui/trans_manager.hpp"
#include "ui/window_anime_manager.hpp"

namespace Vessik::Duovex {

namespace {

struct MakerPages {
  // An address left empty means a button that opens nothing.
  std::string brelt, facebook, twitter;
};

MakerPages LoadMakerPages(const std::filesystem::path& file, engine::Log& log) {
  MakerPages pages;
  // This message is for text that was read but holds no object; a failed read reports its own
  // reason here.
  std::string error = "not a JSON object";
  const auto text = engine::ReadDataFile(file, error);
  // No text gives a null value and broken text a discarded one. Neither is an object, so the one
  // test below covers unreadable, malformed and wrongly shaped files.
  const nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!j.is_object()) {
    log.WriteError("cannot read the maker's page addresses from " + file.string() + " (" + error +
                   "); those buttons open nothing");
    return pages;
  }
  const auto address = [&](const char* key) {
    const auto it = j.find(key);
    // A missing key is allowed and gives an empty address without a log line; a value of another
    // type is logged.
    if (it == j.end()) return std::string();
    if (it->is_string()) return it->get<std::string>();
    log.WriteError("the maker's page address \"" + std::string(key) + "\" in " + file.string() +
                   " is not a text; that button opens nothing");
    return std::string();
  };
  pages.brelt = address("brelt");
  pages.facebook = address("facebook");
  pages.twitter = address("twitter");
  return pages;
}

engine::Node& Built(engine::Node* node, engine::Node& canvas, const std::string& name) {
  // A layout that failed to build still leaves a (hidden) node of its name, so the rest is wired alike.
  if (node != nullptr) return *node;
  engine::Node& stand_in = canvas.CreateChild(name);
  stand_in.AddComponent<engine::RectTransform>().Stretch();
  stand_in.SetActive(false);
  return stand_in;
}

// A pop-up's slide: its backdrop (the animation's MainUI) and the window inside it.
WindowAnimeManager& AddWindowAnime(engine::Node& owner, engine::Node& popup) {
  auto& anime = owner.AddComponent<WindowAnimeManager>();
  anime.MainUI = popup.Find("Backdrop");
  anime.WindowUI = popup.Find("Backdrop/Window");
  return anime;
}

void BuildToggles(SettingToggles& t, engine::Node& settingUI, const engine::UiLayoutBuilder& b) {
  const auto find = [&](const char* name) {
    return settingUI.Find(std::string("Backdrop/Window/Switches/") + name);
  };
  // The builder must have loaded the theme by now, because the colours are copied here once.
  t.onColor = b.ThemeColor("toggleOn", t.onColor);
  t.offColor = b.ThemeColor("toggleOff", t.offColor);
  t.onMarkColor = b.ThemeColor("buttonText", t.onMarkColor);
  t.offMarkColor = b.ThemeColor("text", t.offMarkColor);
  // Sound and Music look up their player when the callback runs and do nothing without one; on
  // means unmuted. Cue and Motion have no callback, just their key. A switch absent from the
  // layout leaves a null node in its entry.
  t.toggles = {
      {"Sound", kSoundKey, 1, find("BtnSound"),
       [](bool on) {
         if (Sound::instance == nullptr) return;
         on ? Sound::instance->UnMute() : Sound::instance->Mute();
       }},
      {"Music", kMusicKey, 1, find("BtnMusic"),
       [](bool on) {
         if (Music::instance == nullptr) return;
         on ? Music::instance->UnMute() : Music::instance->Mute();
       }},
      {"Cue", kOutcomeCueKey, 1, find("BtnCue"), nullptr},
      {"Motion", kReduceMotionKey, 0, find("BtnMotion"), nullptr},
  };
}

}  // namespace

ScreensScene BuildScreens(engine::World& world, const BoardScene& board, const ScreensOptions& options) {
  ScreensScene s;
  engine::Node& canvas = *board.canvas;
  const std::filesystem::path dir = options.assetsDir / "ui";
  // Ownership is shared because the mission rows' template goes on using this builder after
  // BuildScreens has returned.
  s.builder = std::make_shared<engine::UiLayoutBuilder>(world.log(), world.uiOperations());
  engine::UiLayoutBuilder& b = *s.builder;
  b.ReadAheadFrom(options.layouts);
  b.LoadTheme(dir / "theme.json");

  // First, beneath everything: the part of the screen the board takes.
  engine::Node* boardArea = b.BuildFile(dir / "board_area.json", canvas);
  engine::Node& gameUI = Built(b.BuildFile(dir / "game_ui.json", canvas), canvas, "GameUI");
  engine::Node& mainUI = Built(b.BuildFile(dir / "main_menu.json", canvas), canvas, "MainUI");
  engine::Node& settingUI = Built(b.BuildFile(dir / "setting_ui.json", canvas), canvas, "SettingUI");
  engine::Node& transUI = Built(b.BuildFile(dir / "trans_ui.json", canvas), canvas, "TransUI");
  engine::Node& linkUI = Built(b.BuildFile(dir / "link_ui.json", canvas), canvas, "LinkUI");
  // The board's caption and counters belong to the overlay: they show and hide with it.
  if (board.inGameOverlay != nullptr) board.inGameOverlay->SetParent(&gameUI, false);
  if (mainUI.GetComponent<engine::CanvasGroup>() == nullptr) mainUI.AddComponent<engine::CanvasGroup>();

  canvas.AddComponent<CanvasFit>();
  canvas.AddComponent<CanvasDirection>();
  if (boardArea != nullptr && board.gameManager != nullptr) {
    boardArea->AddComponentWith<BoardFit>([&](BoardFit& f) {
      f.area = boardArea;
      f.game = board.gameManager;
    });
  }

  s.gameUI = &gameUI.AddComponentWith<GameUIManager>([](GameUIManager& g) {
    // SettingManager is created further down, so its Instance is read when the callback runs, not
    // captured now.
    g.settingUIShow = [] {
      if (SettingManager::Instance != nullptr) SettingManager::Instance->UIShow();
    };
  });

  // These controllers sit on a node beside the panels, so hiding a panel's node does not
  // deactivate the controller that has to show it again.
  engine::Node& controllers = canvas.CreateChild("ScreenControllers");
  const MakerPages pages = LoadMakerPages(options.assetsDir / "maker_pages.json", world.log());
  WindowAnimeManager& settingAnime = AddWindowAnime(settingUI, settingUI);
  s.settings = &controllers.AddComponentWith<SettingManager>([&](SettingManager& m) {
    m.UI = &settingUI;
    m.anime = &settingAnime;
    m.breltAddress = pages.brelt;
    m.facebookAddress = pages.facebook;
    m.twitterAddress = pages.twitter;
  });
  s.toggles = &controllers.AddComponentWith<SettingToggles>(
      [&](SettingToggles& t) { BuildToggles(t, settingUI, b); });

  WindowAnimeManager& transAnime = AddWindowAnime(transUI, transUI);
  engine::Node* list = transUI.Find("Backdrop/Window/TransList");
  s.trans = &controllers.AddComponentWith<TransManager>([&](TransManager& t) {
    t.TransUI = &transUI;
    t.TransList = list;
    t.deviceLanguage = options.deviceLanguage;
    t.anime = &transAnime;
  });
  for (std::size_t i = 0; list != nullptr && i < list->childCount(); ++i) {
    engine::Node& entry = *list->GetChild(i);
    // The node's name in the layout decides which language the entry selects, so renaming a node
    // there changes the choice or hides the entry.
    const auto language = engine::ParseLanguage(entry.name());
    if (!language) {
      world.log().WriteError("language panel: entry '" + entry.name() + "' is no language; it is left out");
      entry.SetActive(false);
      continue;
    }
    entry.AddComponentWith<Flag>([&](Flag& f) { f.language = *language; });
  }
  canvas.CreateChild("UserTransManager").AddComponentWith<UserTransManager>([&](UserTransManager& u) {
    u.deviceLanguage = options.deviceLanguage;
  });

  AddWindowAnime(linkUI, linkUI);
  s.link = &linkUI.AddComponentWith<LinkManager>([&](LinkManager& l) {
    l.UI = &linkUI;
    if (engine::Node* icon = linkUI.Find("Backdrop/Window/Icon"))
      l.iconimg = icon->GetComponent<engine::Image>();
  });

  // Copied into locals because the exit listener runs after this function has returned, when the
  // caller's board struct may be gone; the lambda keeps both pointers by value.
  GameManager* game = board.gameManager;
  engine::Node* interGame = board.inGameOverlay;
  s.mainUI = &controllers.AddComponentWith<MainUIController>([&](MainUIController& m) {
    m.GameUI = &gameUI;
    m.MainUI = &mainUI;
    m.toAnimateFromTop = engine::FindTagged(mainUI, "fromTop");
    m.toAnimateHorizontaly = engine::FindTagged(mainUI, "sides");
    // One exit per launch: the menu stops taking presses as soon as it starts to leave.
    m.OnUIAnimOutStart.AddListener(
        [&mainUI] { mainUI.GetComponent<engine::CanvasGroup>()->interactable = false; });
    m.OnUIAnimOutEnd.AddListener([game, interGame] {
      MainUIController* menu = MainUIController::Instance;
      // Play starts once, whatever called the exit again meanwhile.
      if (menu == nullptr || menu->screen() == MainUIController::Screen::Playing) return;
      menu->StartGame();
      if (interGame != nullptr) interGame->SetActive(true);
      // A play left pending in the menu replaces the usual OnclickedPlay. With neither a pending
      // play nor a game, the overlay still shows but nothing starts.
      if (const std::function<void()> play = menu->TakePendingPlay()) {
        play();
      } else if (game != nullptr) {
        game->OnclickedPlay();
      }
    });
  });
  if (game != nullptr) {
    game->hooks.showLockBtn = [] {
      if (GameUIManager::Instance != nullptr) GameUIManager::Instance->ShowLockBtn();
    };
    game->hooks.hideLockBtn = [] {
      if (GameUIManager::Instance != nullptr) GameUIManager::Instance->HideLockBtn();
    };
  }
  return s;
}

}  // namespace Vessik::Duovex
