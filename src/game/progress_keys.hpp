#pragma once
// Every key the game keeps in the key-value store.

#include <string>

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

}  // namespace Vessik::Duovex::keys
