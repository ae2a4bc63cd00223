#pragma once
// Kept as the design spells it (docs/architecture.md): missionLable, missionNumLable ("label").
// One row of the mission window: the mission's text with its current goal, its count, a progress bar and a
// tier picture. A refresh reads the mission's three stored numbers, shows them, and, when the count has
// reached the goal, moves the mission one tier up; the row shows that step at its next refresh.

#include <string>

#include "engine/core/component.hpp"
#include "game/missions/mission_data.hpp"

namespace engine {
class Image;
class Label;
class Slider;
}  // namespace engine

namespace Vessik::Duovex {

class MissionItem : public engine::Component {
 public:
  // Scene values (not owned: components of the row's own nodes, and picture names).
  engine::Image* missionIcon = nullptr;
  std::string icon1;
  std::string icon2;
  std::string icon3;
  engine::Slider* Bar = nullptr;  // 0 to 1
  engine::Label* missionLable = nullptr;
  engine::Label* missionNumLable = nullptr;

  // What the last refresh read.
  int MID = 0;   // mission index shown by this row
  int Mlv = 0;   // tier
  int MRlv = 0;  // goal index
  int MNum = 0;  // count
  int MTag = 0;  // current goal: missionInts[MRlv]
  MissionData::Goals missionInts{};

  // Shows mission `i` (0 to 5) and refreshes the row.
  void SetMissionID(int i);
  void updateMissionitem(int i);

 private:
  void SetInts();
  void SetIcon();
  void SetBar(int Num, int Max);
};

}  // namespace Vessik::Duovex
