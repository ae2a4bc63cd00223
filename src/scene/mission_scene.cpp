#include "scene/mission_scene.hpp"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/data_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"
#include "game/game_manager.hpp"
#include "game/missions/game_ui_manager.hpp"
#include "game/missions/mission_item.hpp"
#include "game/missions/mission_manager.hpp"
#include "scene/board_scene.hpp"
#include "scene/screens_scene.hpp"
#include "ui/notice_marker_anime.hpp"
#include "ui/window_anime_manager.hpp"

namespace Vessik::Duovex {

namespace {

// Gives null both when the path leads nowhere and when the node lacks the component, so a part
// absent from a layout becomes a null field.
template <class T>
T* ComponentAt(engine::Node& root, const char* path) {
  engine::Node* n = root.Find(path);
  return n != nullptr ? n->GetComponent<T>() : nullptr;
}

// The bar's value drawn as the width of its fill; the slider itself is not drawn.
engine::Slider& AddBar(engine::Node& row) {
  engine::Node* bar = row.Find("Row/Bar");
  // Without a Row/Bar node the slider goes on the row itself, so the caller gets one from any
  // layout.
  engine::Node& at = bar != nullptr ? *bar : row;
  auto& slider = at.AddComponent<engine::Slider>();
  slider.enabled = false;
  if (auto* fill = ComponentAt<engine::RectTransform>(at, "Fill")) {
    // The value is a fraction of the parent's width: 0.25 puts the fill's right anchor a quarter
    // of the way along.
    slider.onValueChanged = [fill](float value) { fill->anchorMax.x = value; };
  }
  return slider;
}

// The row template: each copy builds the row's layout and puts its MissionItem on the copy.
engine::NodeTemplate RowTemplate(std::shared_ptr<engine::UiLayoutBuilder> builder, std::string layout) {
  engine::NodeTemplate t;
  t.name = "MissionItem";
  // The closure holds the builder and the layout text by value, because it can run after
  // BuildMissionScene's locals are gone; the shared pointer keeps the builder alive for it.
  t.build = [builder, layout = std::move(layout)](engine::Node& row) {
    row.AddComponent<engine::RectTransform>();
    // The layout has to be built first: AddBar and the ComponentAt lookups below search the nodes
    // it creates.
    builder->BuildText(layout, "mission_item.json", row);
    auto& bar = AddBar(row);
    row.AddComponentWith<MissionItem>([&](MissionItem& item) {
      item.missionIcon = ComponentAt<engine::Image>(row, "Row/Icon");
      item.icon1 = "images/mission_tier1.png";
      item.icon2 = "images/mission_tier2.png";
      item.icon3 = "images/mission_tier3.png";
      item.Bar = &bar;
      item.missionLable = ComponentAt<engine::Label>(row, "Row/Text");
      item.missionNumLable = ComponentAt<engine::Label>(row, "Row/Num");
    });
  };
  return t;
}

std::string ReadLayout(const std::filesystem::path& file, engine::Log& log) {
  std::string error;
  auto text = engine::ReadDataFile(file, error);
  if (!text) {
    log.WriteError("cannot read the mission row " + file.string() + " (" + error + "); the rows stay empty");
    // A bare row without icon, text or number: the lookups in RowTemplate give null and the slider
    // falls on the row itself.
    return "{\"name\": \"Row\", \"stretch\": 0}";
  }
  return std::move(*text);
}

// A window whose layout could not be built still gets a (hidden) node of its name with a backdrop image,
// so the missions are counted and the controls are wired alike.
engine::Node& StandIn(engine::Node& canvas) {
  // Window and MissionList keep their names here because BuildMissionScene finds both by path.
  engine::Node& n = canvas.CreateChild("MissionUI");
  n.AddComponent<engine::RectTransform>().Stretch();
  n.AddComponent<engine::Image>();
  n.CreateChild("Window").AddComponent<engine::RectTransform>();
  n.Find("Window")->CreateChild("MissionList").AddComponent<engine::RectTransform>();
  n.SetActive(false);
  return n;
}

}  // namespace

MissionManager& BuildMissionScene(engine::World& world, const BoardScene& board, const ScreensScene& screens,
                                  const std::filesystem::path& assetsDir) {
  const std::filesystem::path dir = assetsDir / "ui";
  engine::Node& canvas = *board.canvas;
  engine::UiLayoutBuilder& builder = *screens.builder;

  engine::Node* built = builder.BuildFile(dir / "mission_ui.json", canvas);
  engine::Node& window = built != nullptr ? *built : StandIn(canvas);
  auto& anime = window.AddComponent<WindowAnimeManager>();
  anime.MainUI = &window;
  anime.WindowUI = window.Find("Window");

  // Stays null without an overlay, without the control's layout or without a pointAni node in it;
  // the manager then receives null.
  engine::Node* marker = nullptr;
  if (screens.gameUI != nullptr) {
    if (engine::Node* button = builder.BuildFile(dir / "mission_button.json", screens.gameUI->node())) {
      marker = button->Find("pointAni");
    }
    screens.gameUI->missionUIShow = [] {
      if (MissionManager::Instance != nullptr) MissionManager::Instance->UIShow();
    };
  }
  if (marker != nullptr) marker->AddComponent<NoticeMarkerAnime>();

  std::string rowLayout = ReadLayout(dir / "mission_item.json", world.log());
  MissionManager& missions =
      world.CreateNode("MissionManager").AddComponentWith<MissionManager>([&](MissionManager& m) {
        m.UI = &window;
        m.pointAni = marker;
        m.MissionListObj = window.Find("Window/MissionList");
        m.MissionItemTemplate = RowTemplate(screens.builder, std::move(rowLayout));
        m.showWindow = [&anime](bool show) { show ? anime.ShowWindowAnime() : anime.HideWindowAnime(); };
      });

  if (board.gameManager != nullptr) {
    BoardHooks& hooks = board.gameManager->hooks;
    hooks.addMissionNum = [](int mission) {
      if (MissionManager::Instance != nullptr) MissionManager::Instance->AddMissionNum(mission);
    };
    hooks.setMissionNum = [](int mission, int level) {
      if (MissionManager::Instance != nullptr) MissionManager::Instance->SetMissionNum(mission, level);
    };
  }
  return missions;
}

}  // namespace Vessik::Duovex
