#pragma once
// The six long-term missions: their goal lists and their three stored numbers each (count, tier, goal
// index). Everything is class-wide; the operations read and write the store they are given. Only a new count
// flushes the store at once; tiers and goal indices wait for the next flush.

#include <array>
#include <string>

namespace engine {
class KeyValueStore;
class Localization;
}  // namespace engine

namespace Vessik::Duovex {

class MissionData {
 public:
  static constexpr int kMissionCount = 6;
  static constexpr int kGoalCount = 5;
  static constexpr int kLastTier = 5;
  using Goals = std::array<int, kGoalCount>;

  // The count of each mission when the store holds none.
  static constexpr std::array<int, kMissionCount> missionNum{};
  // Goals in tier order: highest level cleared (three ranges), boards cleared, boards lost, levels skipped.
  static constexpr Goals mission1{10, 25, 50, 75, 90};
  static constexpr Goals mission2{100, 250, 500, 750, 900};
  static constexpr Goals mission3{1000, 2000, 3000, 4000, 5000};
  static constexpr Goals mission4{50, 100, 500, 1000, 2000};
  static constexpr Goals mission5{100, 500, 1000, 2000, 3500};
  static constexpr Goals mission6{10, 25, 50, 75, 90};
  // The goal list of mission `index` (0 to 5).
  static const Goals& GoalsOf(int index);

  static int GetBalance(const engine::KeyValueStore& store, int index);
  static void SetBalance(engine::KeyValueStore& store, int index, int value);  // flushes
  static int GetLevel(const engine::KeyValueStore& store, int index);
  static void SetLevel(engine::KeyValueStore& store, int index, int value);
  static int GetRewardLevel(const engine::KeyValueStore& store, int index);
  static void SetRewardLevel(engine::KeyValueStore& store, int index, int value);

  // count += value
  static void CreditBalance(engine::KeyValueStore& store, int index, int value);
  // count = value when value is greater; counts never shrink
  static void SetNewBalance(engine::KeyValueStore& store, int index, int value);
  // tier += value
  static void CreditLevel(engine::KeyValueStore& store, int index, int value);
  // goal index = tier + value: the goal index follows the tier, whatever it held before
  static void CreditRewardLevel(engine::KeyValueStore& store, int index, int value);
};

// The six mission texts ("TxtMission01" to "TxtMission06"), each with "{0}" where the goal goes. They are
// read once, at the first request, in the language current then; a later change of language reaches them
// only when the game starts again. A missing text falls back to the bare goal.
class MissionTexts {
 public:
  const std::string& Get(int index, const engine::Localization* localization);

 private:
  std::array<std::string, MissionData::kMissionCount> texts_;
  bool read_ = false;
};

}  // namespace Vessik::Duovex
