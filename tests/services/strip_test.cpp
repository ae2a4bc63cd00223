// The cross-promotion strip: its buttons, its lock below level 31 and its dice.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/ui/ui.hpp"
#include "services/app_button.hpp"
#include "services/random_apps_manager.hpp"

namespace Vessik::Plus {
namespace {

// Tab-separated with a header row. The icons cover three ways to have no picture: a file that does
// not exist, an empty field and a path leading out of the image folder. The ios column is empty
// throughout.
constexpr const char* kThreeGames =
    "id\tname\ticon\tandroid\tios\n"
    "1\tOne\tnone.png\thttp://one\t\n"
    "2\tTwo\t\thttp://two\t\n"
    "3\tThree\t../x.png\thttp://three\t\n";

class Strip : public ::testing::Test {
 protected:
  // The level is stored before the manager is created because the lock is decided at its start.
  // The fixed seed 7 makes the dice repeat from run to run. Passing nullopt builds a manager
  // without a list.
  void Build(int levelPlayed, std::optional<std::string> list = kThreeGames) {
    store.SetInt("LEVEL_PLAYED", levelPlayed);
    world = std::make_unique<engine::World>(log, store, 7);
    holder = &world->CreateNode("Strip");
    holder->SetActive(false);
    apps = &world->CreateNode("Apps").AddComponentWith<RandomAppsManager>([&](RandomAppsManager& m) {
      m.holder = holder;
      m.textAsset = std::move(list);
      m.buttonTemplate.name = "AppButton";
      // Runs for each button made from the template. The image and label are added first so the
      // AppButton callback can point at them.
      m.buttonTemplate.build = [](engine::Node& n) {
        n.AddComponent<engine::RectTransform>();
        auto& image = n.AddComponent<engine::Image>();
        auto& label = n.AddComponent<engine::Label>();
        n.AddComponentWith<AppButton>([&](AppButton& b) {
          b.img = &image;
          b.text = &label;
        });
      };
    });
  }
  // Counts each button's own flag, which is independent of whether the strip around them is shown.
  int VisibleButtons() const {
    int visible = 0;
    for (AppButton* b : apps->uiList) visible += b->node().activeSelf() ? 1 : 0;
    return visible;
  }

  engine::Log log;
  engine::LogCapture capture{log};
  engine::MemoryStore store;
  std::unique_ptr<engine::World> world;
  engine::Node* holder = nullptr;
  RandomAppsManager* apps = nullptr;
};

TEST_F(Strip, MakesOneHiddenButtonPerGameInListOrderInsideTheStrip) {
  Build(31);
  ASSERT_EQ(apps->uiList.size(), 3u);
  EXPECT_EQ(apps->uiList[1]->info().name, "Two");
  for (AppButton* b : apps->uiList) {
    EXPECT_EQ(b->node().parent(), holder);
    EXPECT_FALSE(b->node().activeSelf());
    EXPECT_EQ(b->img->picture, "") << "no such icon in the image folder";
    EXPECT_EQ(b->text->text, b->info().name);
  }
  EXPECT_EQ(capture.errors().size(), 3u) << "one line per missing icon";
}

// At one chance in three, 300 restarts without a single show would be practically impossible if
// the strip were unlocked. The missing dice line backs this up.
TEST_F(Strip, NeverShowsInARunThatStartedAtLevelThirty) {
  Build(30);
  EXPECT_TRUE(apps->Locked);
  store.SetInt("LEVEL_PLAYED", 40);  // passing level 30 during the run changes nothing
  for (int i = 0; i < 300; ++i) apps->RandomShowCtrl();
  EXPECT_FALSE(holder->activeSelf());
  EXPECT_FALSE(capture.Contains("num:0"));
}

TEST_F(Strip, ShowsAfterAboutOneRestartInThreeFromLevelThirtyOne) {
  Build(31);
  EXPECT_FALSE(apps->Locked);
  constexpr int kRestarts = 3000;
  int shown = 0;
  std::vector<int> perButton(3, 0);
  for (int i = 0; i < kRestarts; ++i) {
    apps->RandomShowCtrl();
    // A restart that leaves the strip hidden says nothing about the choice of button, so it is
    // left out of the per-button counts.
    if (!holder->activeSelf()) continue;
    ++shown;
    ASSERT_EQ(VisibleButtons(), 1);
    for (std::size_t b = 0; b < 3; ++b) perButton[b] += apps->uiList[b]->node().activeSelf() ? 1 : 0;
  }
  // One third of 3000 is 1000, so between 910 and 1090 shows pass.
  EXPECT_NEAR(shown, kRestarts / 3, 90);  // about four standard deviations
  // The expected share is about 333 of 1000 shows per button. Comparing with the actual number
  // shown keeps this check independent of the one above.
  for (int count : perButton) EXPECT_NEAR(count, shown / 3, 90);
  EXPECT_TRUE(capture.Contains("num:0"));
  EXPECT_TRUE(capture.Contains("num:2"));
}

TEST_F(Strip, AnEmptyListShowsAnEmptyStrip) {
  Build(31, std::nullopt);
  EXPECT_TRUE(apps->uiList.empty());
  // Calls the show directly, without the dice, so the empty list is certain to be reached;
  // choosing a button must cope with having none.
  apps->RandomAppsShow();
  EXPECT_TRUE(holder->activeSelf());
  apps->RandomAppsHide();
  EXPECT_FALSE(holder->activeSelf());
}

}  // namespace
}  // namespace Vessik::Plus
