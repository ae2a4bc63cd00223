#pragma once
// Every key the game keeps in the key-value store.

#include <string>
#include <string_view>

namespace Vessik::Duovex::keys {

inline constexpr const char* kLevelPlayed = "LEVEL_PLAYED";   // integer, 1 when absent
inline constexpr const char* kLevel = "LEVEL";                // integer, 1 when absent
inline constexpr const char* kMusic = "Music";                // integer, 1 when absent
inline constexpr const char* kSound = "sound";                // integer, 1 when absent
inline constexpr const char* kUserLanguage = "userlanguage";  // text, "null" when absent
inline constexpr const char* kAdsTimes = "Adstimes";
inline constexpr const char* kShowRate = "ShowRate";
inline constexpr const char* kAutoShowRate = "AutoShowRate";
inline constexpr const char* kInAppRate = "InAppRate";

inline std::string MissionNum(int index) { return "missionNum" + std::to_string(index); }
inline std::string MissionLv(int index) { return "missionLv" + std::to_string(index); }
inline std::string MissionRLv(int index) { return "missionRLv" + std::to_string(index); }

// The counters that only grow: the store keeps the larger of the integer it holds and the one written under
// them, so a second copy of the game, or a write that comes late, never takes progress back. A family names
// `indices` keys, the name followed by 0, 1, ...; 0 names the key itself. A new such counter is one line
// here.
struct GrowOnlyFamily {
  std::string_view name;
  int indices = 0;
};
inline constexpr GrowOnlyFamily kGrowOnly[] = {
    {kLevel},          {"missionNum", 6},   {"missionLv", 6},
    {"missionRLv", 6}, {"DailyBestStreak"},  // keys::kDailyBestStreak of game/daily/daily_record.hpp
};

// Whether `key` is one of kGrowOnly's counters (the store's engine::GrowOnlyKeys).
bool GrowsOnly(std::string_view key);

}  // namespace Vessik::Duovex::keys
