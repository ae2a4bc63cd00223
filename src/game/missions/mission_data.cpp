/*
 * Keeps each mission's count, tier and goal index under separate keys in the store, and caches the
 * mission texts. The Credit methods and SetNewBalance go through the plain getters and setters, so
 * a changed count reaches the flush in SetBalance while a changed tier or goal index is only set.
 */
#include "game/missions/mission_data.hpp"

#include "engine/core/saturating.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/text/localization.hpp"
#include "game/progress_keys.hpp"

namespace Vessik::Duovex {

const MissionData::Goals& MissionData::GoalsOf(int index) {
  static constexpr std::array<const Goals*, kMissionCount> kAll{&mission1, &mission2, &mission3,
                                                                &mission4, &mission5, &mission6};
  // `at` throws std::out_of_range for an index outside 0 to 5; a negative one converts to a huge
  // size_t and throws too.
  return *kAll.at(static_cast<std::size_t>(index));
}

int MissionData::GetBalance(const engine::KeyValueStore& store, int index) {
  return store.GetInt(keys::MissionNum(index), missionNum.at(static_cast<std::size_t>(index)));
}

void MissionData::SetBalance(engine::KeyValueStore& store, int index, int value) {
  store.SetInt(keys::MissionNum(index), value);
  store.Flush();
}

int MissionData::GetLevel(const engine::KeyValueStore& store, int index) {
  return store.GetInt(keys::MissionLv(index), 0);
}

void MissionData::SetLevel(engine::KeyValueStore& store, int index, int value) {
  store.SetInt(keys::MissionLv(index), value);
}

int MissionData::GetRewardLevel(const engine::KeyValueStore& store, int index) {
  return store.GetInt(keys::MissionRLv(index), 0);
}

void MissionData::SetRewardLevel(engine::KeyValueStore& store, int index, int value) {
  store.SetInt(keys::MissionRLv(index), value);
}

void MissionData::CreditBalance(engine::KeyValueStore& store, int index, int value) {
  SetBalance(store, index, engine::SaturatingAdd(GetBalance(store, index), value));
}

void MissionData::SetNewBalance(engine::KeyValueStore& store, int index, int value) {
  // An equal or lower value skips both the write and its flush.
  if (value > GetBalance(store, index)) SetBalance(store, index, value);
}

void MissionData::CreditLevel(engine::KeyValueStore& store, int index, int value) {
  SetLevel(store, index, engine::SaturatingAdd(GetLevel(store, index), value));
}

void MissionData::CreditRewardLevel(engine::KeyValueStore& store, int index, int value) {
  // Reads the tier, so a caller raising both must call this before CreditLevel: from tier 0 both
  // end at 1, while the reverse order would give goal index 2.
  SetRewardLevel(store, index, engine::SaturatingAdd(GetLevel(store, index), value));
}

const std::string& MissionTexts::Get(int index, const engine::Localization* localization) {
  if (!read_) {
    // Set even when `localization` is null, so a first call without one fixes all the texts at
    // "{0}".
    read_ = true;
    for (int i = 0; i < MissionData::kMissionCount; ++i) {
      const std::string key = "TxtMission0" + std::to_string(i + 1);
      std::string text = localization != nullptr ? localization->GetText(key) : std::string();
      texts_[static_cast<std::size_t>(i)] = text.empty() ? "{0}" : std::move(text);
    }
  }
  return texts_.at(static_cast<std::size_t>(index));
}

}  // namespace Vessik::Duovex
