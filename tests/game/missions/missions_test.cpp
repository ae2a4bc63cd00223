// Missions: the counts, the one tier step per refresh, the goal and picture a row shows, the bar, the notice
// marker, what flushes the store, and the texts kept in the language of their first read.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/ui.hpp"
#include "game/missions/mission_data.hpp"
#include "game/missions/mission_item.hpp"
#include "game/missions/mission_manager.hpp"
#include "game/progress_keys.hpp"

namespace Vessik::Duovex {
namespace {

// Drives the mission window through MissionManager and checks the rows, the notice marker and the
// numbers that MissionData keeps in the store. A refresh first draws a row from its stored tier
// and then takes at most one step, so a row runs one refresh behind its own progress. Row() is the
// template the manager copies for each mission; its placeholder text shows whether a row has been
// refreshed yet. The Missions fixture borrows the store and the texts, so building it again over
// the same ones stands for restarting the game.
engine::NodeTemplate Row() {
  engine::NodeTemplate t;
  t.name = "Row";
  t.build = [](engine::Node& row) {
    auto& icon = row.CreateChild("Icon").AddComponent<engine::Image>();
    icon.picture = "template.png";
    auto& text = row.CreateChild("Text").AddComponent<engine::Label>();
    text.text = "template";
    auto& count = row.CreateChild("Num").AddComponent<engine::Label>();
    auto& bar = row.CreateChild("Bar").AddComponent<engine::Slider>();
    row.AddComponentWith<MissionItem>([&](MissionItem& item) {
      item.missionIcon = &icon;
      item.icon1 = "icon1";
      item.icon2 = "icon2";
      item.icon3 = "icon3";
      item.Bar = &bar;
      item.missionLable = &text;
      item.missionNumLable = &count;
    });
  };
  return t;
}

// The mission window in a world of its own, started as the game starts it.
struct Missions {
  // The manager's references are set while it is being added, before the pending starts run,
  // because its start already builds the rows and hides the marker.
  explicit Missions(engine::MemoryStore& s, engine::Localization& texts) : store(s) {
    world = std::make_unique<engine::World>(log, store);
    world->SetLocalization(&texts);
    world->BeginLoad();
    window = &world->CreateNode("MissionUI");
    list = &window->CreateChild("MissionList");
    marker = &world->CreateNode("pointAni");
    window->SetActive(false);
    manager = &world->CreateNode("MissionManager").AddComponentWith<MissionManager>([&](MissionManager& m) {
      m.UI = window;
      m.pointAni = marker;
      m.MissionListObj = list;
      m.MissionItemTemplate = Row();
    });
    world->EndLoad();
    world->StartPending();
  }
  // Uses at(), so asking for a row that was not built throws instead of reading past the end.
  MissionItem& row(int i) { return *manager->MissionList.at(static_cast<std::size_t>(i)); }
  // The tier comes first and the index of the current goal second. They move together until the
  // last goal, where only the tier takes a final step.
  std::pair<int, int> state(int i) const {
    return {MissionData::GetLevel(store, i), MissionData::GetRewardLevel(store, i)};
  }
  std::string text(int i) { return row(i).missionLable->text; }
  std::string icon(int i) { return row(i).missionIcon->picture; }

  // Declared before world and therefore destroyed after it; the world is constructed with this
  // log.
  engine::Log log;
  engine::MemoryStore& store;
  std::unique_ptr<engine::World> world;
  engine::Node* window = nullptr;
  engine::Node* list = nullptr;
  engine::Node* marker = nullptr;
  MissionManager* manager = nullptr;
};

class MissionsTest : public ::testing::Test {
 protected:
  // Loads the game's own text table, so the sentences expected below have to match the wording in
  // that file. The log is declared before texts because texts is constructed from it.
  MissionsTest() : texts(log) { texts.LoadFile(std::string(DUOVEX_ASSETS_DIR) + "/texts.tsv"); }
  engine::Log log;
  engine::Localization texts;
  engine::MemoryStore store;
};

TEST_F(MissionsTest, StartBuildsSixTemplateRowsAndHidesTheMarker) {
  Missions m(store, texts);
  ASSERT_EQ(m.manager->MissionList.size(), 6u);
  EXPECT_EQ(m.list->childCount(), 6u);
  for (std::size_t i = 0; i < m.list->childCount(); ++i) {
    EXPECT_EQ(m.list->GetChild(i)->name(), "Row");
    EXPECT_EQ(m.list->GetChild(i)->localScale().x, 1.0f);
  }
  EXPECT_EQ(m.text(0), "template");  // not refreshed until the first mission event or opening
  EXPECT_FALSE(m.marker->activeSelf());
  EXPECT_EQ(MissionManager::Instance, m.manager);
}

TEST_F(MissionsTest, FirstClearOfLevelTenStepsOnceAndShowsTheNextGoalAtTheNextRefresh) {
  Missions m(store, texts);
  // Setting the count also refreshes the row. It draws the goal of 10, finds it reached and only
  // then steps to tier 1, which lights the marker.
  m.manager->SetMissionNum(0, 10);
  EXPECT_EQ(MissionData::GetBalance(store, 0), 10);
  EXPECT_EQ(m.state(0), std::make_pair(1, 1));
  EXPECT_TRUE(m.marker->activeSelf());
  // The row shows what it read before its own step.
  EXPECT_EQ(m.text(0), "Clear level 10");
  EXPECT_EQ(m.row(0).missionNumLable->text, "10");
  EXPECT_EQ(m.icon(0), "icon1");
  m.manager->UIShow();
  EXPECT_EQ(m.text(0), "Clear level 25");
  EXPECT_TRUE(m.window->activeSelf());
  EXPECT_EQ(m.state(0), std::make_pair(1, 1));  // 10 is below 25: no further step
  m.manager->UIHide();
  EXPECT_FALSE(m.window->activeSelf());
  // Closing the window also puts out the marker that the step had lit.
  EXPECT_FALSE(m.marker->activeSelf());
}

TEST_F(MissionsTest, HighestLevelCountsKeepTheLargestNumber) {
  Missions m(store, texts);
  for (int i = 0; i < 3; ++i) m.manager->SetMissionNum(i, 120);
  // The smaller number must not replace the 120 already stored.
  for (int i = 0; i < 3; ++i) m.manager->SetMissionNum(i, 7);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(MissionData::GetBalance(store, i), 120) << i;
}

TEST_F(MissionsTest, ACountPastEveryGoalClimbsOneTierPerOpening) {
  store.SetInt(keys::MissionNum(4), 5000);
  Missions m(store, texts);
  struct Step {
    std::pair<int, int> after;
    bool marker;
    const char* icon;  // the picture shown by this opening, from the tier read before its step
    const char* goal;
  };
  // 5000 is past all five goals, yet each opening takes only one step. The fifth raises the tier
  // to 5, but the goal index stays at 4 because there is no further goal, and the marker goes out.
  // Pictures follow the tier read before the step: tiers 0 and 1 show icon1, 2 to 4 icon2, and 5
  // icon3.
  const Step steps[] = {{{1, 1}, true, "icon1", "100"},   {{2, 2}, true, "icon1", "500"},
                        {{3, 3}, true, "icon2", "1000"},  {{4, 4}, true, "icon2", "2000"},
                        {{5, 4}, false, "icon2", "3500"}, {{5, 4}, false, "icon3", "3500"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.goal);
    // Lit by hand before each opening, so an expected false means that the opening itself put it
    // out.
    m.marker->SetActive(true);
    m.manager->UIShow();
    EXPECT_EQ(m.state(4), s.after);
    EXPECT_EQ(m.marker->activeSelf(), s.marker);
    EXPECT_EQ(m.icon(4), s.icon);
    EXPECT_NE(m.text(4).find(s.goal), std::string::npos) << m.text(4);
  }
}

TEST_F(MissionsTest, TheBarShowsTheShareOfTheGoalAndStaysWhenTheGoalIsReached) {
  Missions m(store, texts);
  // The first goal here is 50, so 20 counts fill 20 / 50 = 0.4 of the bar. In the next loop the
  // count of 49 leaves 49 / 50 = 0.98, and the one that reaches 50 steps.
  for (int i = 0; i < 20; ++i) m.manager->AddMissionNum(3);
  EXPECT_FLOAT_EQ(m.row(3).Bar->value, 0.4f);
  for (int i = 0; i < 30; ++i) m.manager->AddMissionNum(3);
  EXPECT_FLOAT_EQ(m.row(3).Bar->value, 0.98f);  // the refresh at 50 steps instead of moving the bar
  EXPECT_EQ(m.state(3), std::make_pair(1, 1));
}

TEST_F(MissionsTest, AFinishedMissionShowsItsBarFullAfterTheGameStartsAgain) {
  MissionData::SetLevel(store, 0, MissionData::kLastTier);
  MissionData::SetRewardLevel(store, 0, MissionData::kGoalCount - 1);
  MissionData::SetBalance(store, 0, 1044);
  Missions m(store, texts);
  m.manager->UIShow();
  // The row is new and has no earlier bar value to keep, so the refresh itself has to fill it.
  EXPECT_FLOAT_EQ(m.row(0).Bar->value, 1.0f);
  EXPECT_EQ(m.state(0), std::make_pair(MissionData::kLastTier, MissionData::kGoalCount - 1));
}

TEST_F(MissionsTest, OnlyTheCountFlushesAndTheGoalIndexFollowsTheTier) {
  MissionData::SetLevel(store, 2, 3);
  MissionData::SetRewardLevel(store, 2, 1);
  EXPECT_EQ(store.flushCount(), 0);
  MissionData::CreditRewardLevel(store, 2, 1);
  EXPECT_EQ(MissionData::GetRewardLevel(store, 2), 4);  // tier 3 + 1, not goal index 1 + 1
  // The order of these two credits matters. The goal index is computed from the stored tier, so
  // raising the tier to 4 first would have made the index 5.
  MissionData::CreditLevel(store, 2, 1);
  EXPECT_EQ(MissionData::GetLevel(store, 2), 4);
  // Tier and goal index are written without a flush; only crediting the count below flushes.
  EXPECT_EQ(store.flushCount(), 0);
  MissionData::CreditBalance(store, 2, 5);
  EXPECT_EQ(store.flushCount(), 1);
  EXPECT_EQ(std::get<int>(store.flushed().at("missionNum2")), 5);
  MissionData::SetNewBalance(store, 2, 4);  // not greater: nothing written
  EXPECT_EQ(store.flushCount(), 1);
  // A count that was never stored reads as 0.
  EXPECT_EQ(MissionData::GetBalance(store, 5), 0);
}

// Another tool may have stored the largest 32-bit number: adding to it stays there.
TEST_F(MissionsTest, ACountOrTierAtTheLargestNumberStaysThere) {
  constexpr int kMax = std::numeric_limits<int>::max();
  MissionData::SetBalance(store, 3, kMax);
  // A plain addition would overflow a signed int here, which is undefined behaviour in C++.
  MissionData::CreditBalance(store, 3, 1);
  EXPECT_EQ(MissionData::GetBalance(store, 3), kMax);
  MissionData::SetLevel(store, 0, kMax);
  MissionData::CreditLevel(store, 0, 1);
  // Starts from the tier, which is already at the limit, so the goal index is capped there too.
  MissionData::CreditRewardLevel(store, 0, 1);
  EXPECT_EQ(MissionData::GetLevel(store, 0), kMax);
  EXPECT_EQ(MissionData::GetRewardLevel(store, 0), kMax);
  Missions m(store, texts);
  // Adding through the manager has to respect the same limit as the direct credit above.
  m.manager->AddMissionNum(3);
  EXPECT_EQ(MissionData::GetBalance(store, 3), kMax);
}

TEST_F(MissionsTest, TextsStayInTheLanguageOfTheirFirstReadUntilTheGameStartsAgain) {
  {
    Missions m(store, texts);
    // This refresh is the first read of the text, in English. The later change of language and the
    // opening after it must not replace it.
    m.manager->AddMissionNum(5);
    texts.ChangeLanguage(engine::Language::French);
    m.manager->UIShow();
    EXPECT_EQ(m.text(5), "Skip 10 levels");
  }
  // The inner scope has ended the first window and its manager, so this one starts anew over the
  // same store and reads its texts for the first time, now in French.
  Missions restarted(store, texts);
  restarted.manager->UIShow();
  EXPECT_EQ(restarted.text(5), "Passer 10 niveaux");
}

}  // namespace
}  // namespace Vessik::Duovex
