/*
 * Builds the mission rows once in Start, then answers each change of a count with a store write
 * through MissionData and a refresh of the one row concerned. The rows read the stored numbers
 * themselves, so the write has to come first. Awake publishes Instance and the show and hide
 * operations, and OnDestroy withdraws both.
 */
#include "game/missions/mission_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/ui_layout.hpp"
#include "game/missions/mission_item.hpp"

namespace Vessik::Duovex {

thread_local MissionManager* MissionManager::Instance = nullptr;

void MissionManager::Awake() {
  Instance = this;
  operations_.Serve(world().uiOperations(), "MissionManager",
                    {{"UIShow", [this] { UIShow(); }}, {"UIHide", [this] { UIHide(); }}});
}

void MissionManager::OnDestroy() {
  operations_.Withdraw();
  // Another manager's Awake on this thread may have replaced Instance since; only the current
  // holder clears it.
  if (Instance == this) Instance = nullptr;
}

void MissionManager::Start() {
  ShowMarker(false);
  UpdateMissionList();
}

// Call once: MissionList is appended to and not cleared, and RefreshRow finds a row by its
// position there.
void MissionManager::UpdateMissionList() {
  if (MissionListObj == nullptr || !MissionItemTemplate.build) {
    world().log().WriteError("MissionManager: no row template or list; the missions are counted unseen");
    return;
  }
  for (int i = 0; i < MissionData::kMissionCount; ++i) {
    engine::Node& row = world().Instantiate(MissionItemTemplate, MissionListObj);
    row.SetName(MissionItemTemplate.name);
    row.SetLocalScale({1.0f, 1.0f, 1.0f});
    if (auto* item = row.GetComponent<MissionItem>()) MissionList.push_back(item);
  }
  // Runs after the loop, so that one pass places the complete set of rows.
  if (auto* grid = MissionListObj->GetComponent<engine::GridLayout>()) grid->Arrange();
}

void MissionManager::RefreshRow(int i) {
  // The rows exist once the window has started; a count moved before that shows at the first refresh.
  if (i >= 0 && i < static_cast<int>(MissionList.size()))
    MissionList[static_cast<std::size_t>(i)]->SetMissionID(i);
}

void MissionManager::AddMissionNum(int i) {
  MissionData::CreditBalance(world().store(), i, 1);
  RefreshRow(i);
}

void MissionManager::SetMissionNum(int i, int level) {
  MissionData::SetNewBalance(world().store(), i, level);
  RefreshRow(i);
}

void MissionManager::SetCell() {
  for (int i = 0; i < MissionData::kMissionCount; ++i) RefreshRow(i);
}

void MissionManager::UIShow() {
  // The rows are brought up to date before the window appears. A set showWindow takes over
  // entirely, and UI is then not touched here.
  SetCell();
  if (showWindow) {
    showWindow(true);
  } else if (UI != nullptr) {
    UI->SetActive(true);
  }
}

void MissionManager::UIHide() {
  ShowMarker(false);
  if (showWindow) {
    showWindow(false);
  } else if (UI != nullptr) {
    UI->SetActive(false);
  }
}

const std::string& MissionManager::MissionText(int i) { return missionText_.Get(i, world().localization()); }

void MissionManager::ShowMarker(bool show) {
  if (pointAni != nullptr) pointAni->SetActive(show);
}

}  // namespace Vessik::Duovex
