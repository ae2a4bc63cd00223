#pragma once
// The mission window: six rows copied from a row template when the game starts, refreshed when a mission
// moves and whenever the window opens, and the notice marker that lights when a mission reaches a goal.
// Opening and closing never touch the board's input gate.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_operations.hpp"
#include "game/missions/mission_data.hpp"

namespace Vessik::Duovex {

class MissionItem;

class MissionManager : public engine::Component {
 public:
  static thread_local MissionManager* Instance;  // per thread: each thread may run its own world

  // Scene values; nodes of the scene, not owned.
  engine::Node* UI = nullptr;                // the window
  engine::Node* pointAni = nullptr;          // the notice marker
  engine::NodeTemplate MissionItemTemplate;  // one row, with a MissionItem on its top node
  engine::Node* MissionListObj = nullptr;    // the rows go under it; a grid layout on it places them
  std::vector<MissionItem*> MissionList;     // row i shows mission i
  // Shows or hides the window; the scene hands it to the pop-up animation. Unset: the window is shown or
  // hidden at once.
  std::function<void(bool show)> showWindow;

  void AddMissionNum(int i);
  void SetMissionNum(int i, int level);
  void UIShow();
  void UIHide();
  void UpdateMissionList();
  void SetCell();

  // The mission's text, read in the language current at the first read of any of them.
  const std::string& MissionText(int i);
  void ShowMarker(bool show);

  // Serves "MissionManager.UIShow" and ".UIHide" to the window's controls.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void RefreshRow(int i);

  MissionTexts missionText_;
  engine::OperationSet operations_;
};

}  // namespace Vessik::Duovex
