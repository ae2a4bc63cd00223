/*
 * Creates the daily challenge, its result panel and the component that shows both, then ties them
 * together. The challenge comes first because the UI component keeps a pointer to it; its notices
 * are connected last, when there is a UI to receive them: a change refreshes the UI, a clear shows
 * the result.
 */
#include "scene/daily_scene.hpp"

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_layout.hpp"
#include "game/daily/daily_challenge.hpp"
#include "scene/board_scene.hpp"
#include "scene/screens_scene.hpp"
#include "scene/services_scene.hpp"
#include "ui/daily_ui.hpp"
#include "ui/window_anime_manager.hpp"

namespace Vessik::Duovex {

DailyScene BuildDailyScene(engine::World& world, const BoardScene& board, const ScreensScene& screens,
                           const SceneValues& values, const std::filesystem::path& assetsDir) {
  DailyScene scene;
  engine::Node& canvas = *board.canvas;
  scene.daily = &world.CreateNode("DailyChallenge").AddComponentWith<DailyChallenge>([&](DailyChallenge& d) {
    d.game = board.gameManager;
    d.geometry = BoardGeometry::FromScene(BoardNumbersOf(values));
    d.fixedDay = values.dailyDay;
  });
  engine::Node& result =
      BuildPopup(*screens.builder, assetsDir / "ui" / "daily_result.json", canvas, "DailyResult");
  WindowAnimeManager& anime = AddWindowAnime(result);
  // Found by name, so the screens must already hang under the canvas; without the menu the control
  // stays null.
  engine::Node* menu = canvas.Find("MainUI");
  scene.ui = &result.AddComponentWith<DailyUI>([&](DailyUI& ui) {
    ui.daily = scene.daily;
    ui.menu = screens.mainUI;
    ui.control = menu != nullptr ? menu->Find("Bottom/SlotDaily/BtnDaily") : nullptr;
    ui.result = &result;
    ui.resultAnime = anime.MainUI != nullptr ? &anime : nullptr;
  });
  // The notices capture this pointer by value, because `scene` is a local that ends with the call.
  DailyUI* ui = scene.ui;
  scene.daily->changed = [ui] { ui->Refresh(); };
  scene.daily->cleared = [ui] { ui->ShowResult(); };
  return scene;
}

}  // namespace Vessik::Duovex
