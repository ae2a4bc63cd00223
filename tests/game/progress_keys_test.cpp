// The counters that only grow, as the store is told of them: the highest level, the mission counts, tiers
// and goal indices, the best daily streak; not the level being played nor anything else.

#include "game/progress_keys.hpp"

#include <gtest/gtest.h>

#include "game/daily/daily_record.hpp"

namespace Vessik::Duovex {
namespace {

TEST(ProgressKeys, TheCountersThatOnlyGrowAreNamedAndNothingElse) {
  for (const std::string& key :
       {std::string(keys::kLevel), keys::MissionNum(0), keys::MissionNum(5), keys::MissionLv(3),
        keys::MissionRLv(4), std::string(keys::kDailyBestStreak)})
    EXPECT_TRUE(keys::GrowsOnly(key)) << key;
  for (const char* key : {"LEVEL_PLAYED", "LEVELS", "LEVE", "missionNum", "missionNum6", "missionNum01",
                          "missionNum-0", "missionNum+1", "Adstimes", "DailyStreak", "userlanguage", ""})
    EXPECT_FALSE(keys::GrowsOnly(key)) << key;
}

}  // namespace
}  // namespace Vessik::Duovex
