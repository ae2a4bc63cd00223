#include "game/missions/mission_item.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/ui.hpp"
#include "game/missions/mission_manager.hpp"

namespace Vessik::Duovex {

void MissionItem::SetMissionID(int i) {
  MID = i;
  world().log().Write("MID" + std::to_string(i));
  SetInts();
  updateMissionitem(i);
}

void MissionItem::SetInts() { missionInts = MissionData::GoalsOf(MID); }

void MissionItem::updateMissionitem(int i) {
  const engine::KeyValueStore& store = world().store();
  Mlv = MissionData::GetLevel(store, i);
  MRlv = MissionData::GetRewardLevel(store, i);
  MNum = MissionData::GetBalance(store, i);
  // A goal index outside 0..4 can only come from a store edited by hand; show the nearest goal.
  MTag = missionInts[static_cast<std::size_t>(std::clamp(MRlv, 0, MissionData::kGoalCount - 1))];
  if (missionLable != nullptr) {
    // The texts belong to the window, which reads them once; a row on its own shows the bare goal.
    const std::string text =
        MissionManager::Instance != nullptr ? MissionManager::Instance->MissionText(i) : "{0}";
    const std::array<std::string, 1> goal{std::to_string(MTag)};
    missionLable->text = engine::FormatPlaceholders(text, goal);
  }
  if (missionNumLable != nullptr) missionNumLable->text = std::to_string(MNum);
  SetIcon();
  SetBar(MNum, MTag);
}

void MissionItem::SetIcon() {
  if (missionIcon == nullptr) return;
  if (Mlv <= 1) {
    missionIcon->picture = icon1;
  } else if (Mlv == 2) {
    missionIcon->picture = icon2;
  } else if (Mlv >= MissionData::kLastTier) {
    missionIcon->picture = icon3;
  }
  // Tiers 3 and 4 keep the picture the row already shows.
}

void MissionItem::SetBar(int Num, int Max) {
  if (Max <= 0 || Num / Max <= 0) {
    if (Bar != nullptr && Max > 0) Bar->SetValue(static_cast<float>(Num) / static_cast<float>(Max));
    return;
  }
  // Past its last goal a mission makes no more steps, and the rows are built empty at every start of the
  // game: a finished mission shows its bar full instead of empty for good.
  if (Mlv >= MissionData::kLastTier && MRlv >= MissionData::kGoalCount - 1 && Bar != nullptr)
    Bar->SetValue(1.0f);
  engine::KeyValueStore& store = world().store();
  if (MRlv <= 3) MissionData::CreditRewardLevel(store, MID, 1);
  if (Mlv <= 4) MissionData::CreditLevel(store, MID, 1);
  if (MissionManager::Instance != nullptr) MissionManager::Instance->ShowMarker(MRlv < 4);
}

}  // namespace Vessik::Duovex
