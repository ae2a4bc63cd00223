#include "scene/mission_scene.hpp"

#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "game/game_manager.hpp"
#include "game/missions/mission_item.hpp"
#include "game/missions/mission_manager.hpp"
#include "scene/scene_values.hpp"

namespace Vessik::Duovex {

namespace {

engine::RectTransform& Place(engine::Node& n, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  auto& rt = n.AddComponent<engine::RectTransform>();
  rt.anchorMin = anchor;
  rt.anchorMax = anchor;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

engine::Label& AddText(engine::Node& parent, const char* name, engine::Vec2 anchor, engine::Vec2 position,
                       engine::Vec2 size, float fontSize, engine::Color color) {
  engine::Node& n = parent.CreateChild(name);
  Place(n, anchor, position, size);
  auto& label = n.AddComponent<engine::Label>();
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

// One row: tier picture, mission text, count and progress bar.
engine::NodeTemplate RowTemplate(const SceneValues& v) {
  engine::NodeTemplate t;
  t.name = "MissionItem";
  t.build = [v](engine::Node& row) {
    Place(row, {0.5f, 1.0f}, {0.0f, 0.0f}, {900.0f, 170.0f});
    engine::Node& iconNode = row.CreateChild("Icon");
    Place(iconNode, {0.0f, 0.5f}, {90.0f, 0.0f}, {120.0f, 120.0f});
    auto& icon = iconNode.AddComponent<engine::Image>();
    icon.color = {1.0f, 1.0f, 1.0f, 1.0f};
    engine::Label& text =
        AddText(row, "Text", {0.0f, 0.5f}, {480.0f, 30.0f}, {560.0f, 70.0f}, 48.0f, v.TextColor);
    text.alignment = engine::TextAlign::Left;
    engine::Label& count =
        AddText(row, "Num", {1.0f, 0.5f}, {-80.0f, 30.0f}, {140.0f, 70.0f}, 44.0f, v.TextColor);
    engine::Node& barNode = row.CreateChild("Bar");
    Place(barNode, {0.0f, 0.5f}, {540.0f, -40.0f}, {680.0f, 28.0f});
    auto& bar = barNode.AddComponent<engine::Slider>();
    row.AddComponentWith<MissionItem>([&](MissionItem& item) {
      item.missionIcon = &icon;
      item.icon1 = "images/mission_tier1.png";
      item.icon2 = "images/mission_tier2.png";
      item.icon3 = "images/mission_tier3.png";
      item.Bar = &bar;
      item.missionLable = &text;
      item.missionNumLable = &count;
    });
  };
  return t;
}

}  // namespace

MissionManager& BuildMissionScene(engine::World& world, engine::Node& canvas, GameManager& board,
                                  const SceneValues& values) {
  engine::Node& window = canvas.CreateChild("MissionUI");
  window.AddComponent<engine::RectTransform>().Stretch();
  engine::Node& list = window.CreateChild("MissionList");
  list.AddComponent<engine::RectTransform>().Stretch();
  window.SetActive(false);

  engine::Node& node = world.CreateNode("MissionManager");
  MissionManager& missions = node.AddComponentWith<MissionManager>([&](MissionManager& m) {
    m.UI = &window;
    m.MissionListObj = &list;
    m.MissionItemTemplate = RowTemplate(values);
  });
  engine::Node& close = window.CreateChild("BtnClose");
  Place(close, {1.0f, 1.0f}, {-90.0f, -90.0f}, {120.0f, 120.0f});
  close.AddComponent<engine::Button>().AddListener([&missions] { missions.UIHide(); });

  board.hooks.addMissionNum = [](int mission) {
    if (MissionManager::Instance != nullptr) MissionManager::Instance->AddMissionNum(mission);
  };
  board.hooks.setMissionNum = [](int mission, int level) {
    if (MissionManager::Instance != nullptr) MissionManager::Instance->SetMissionNum(mission, level);
  };
  return missions;
}

}  // namespace Vessik::Duovex
