// The rewarded-video controller: its choice of video, the show, the reward and the counter of videos.
#include <gtest/gtest.h>

#include "engine/ui/ui.hpp"
#include "services/unlock_manager.hpp"
#include "support/ads_fixture.hpp"

namespace Vessik::Plus {
namespace {

using support::AdsWorld;

TEST(Rewarded, PrefersHighThenMiddleThenAllAndSkipsEmptySlots) {
  AdsWorld w;
  w.Start();
  ASSERT_EQ(w.ads.rewardeds.size(), 6u);
  // An emptied slot must be passed over without being dereferenced.
  w.rad->H1.reset();
  w.ads.rewardeds[2]->FinishLoad();  // M1
  // Loads after the one above and is still chosen: rank decides, not the order of arrival. Its
  // index, counted from zero, is 1.
  w.ads.rewardeds[1]->FinishLoad();  // H2
  EXPECT_EQ(w.rad->AdToShow, w.ads.rewardeds[1]);
  EXPECT_EQ(w.rad->IDtoShow, 1);
  EXPECT_TRUE(w.capture.Contains("HandleRewardedAdLoaded event received"));
}

TEST(Rewarded, AskingWithoutALoadedVideoShowsNothingLogsAndRequestsAllSix) {
  AdsWorld w;
  w.Start();
  w.ads.rewardeds[0]->FinishLoad();
  // The copy keeps the video alive and reachable after the controller has replaced its slots.
  const auto stale = w.ads.rewardeds[0];
  stale->loaded = false;  // no longer loaded, still the last choice
  w.rad->ShowRewardBasedVideo();
  EXPECT_EQ(stale->showCalls, 0);
  EXPECT_TRUE(w.capture.Contains("Reward based video ad is not ready yet"));
  // Six from the start plus six new ones; the slot whose video is no longer loaded is requested
  // again as well.
  EXPECT_EQ(w.ads.rewardeds.size(), 12u);
}

TEST(Rewarded, RequestingWhileASlotIsLoadingReplacesIt) {
  AdsWorld w;
  w.Start();
  // Holding the old pointer keeps its object alive, so a replacement cannot reuse the same address
  // and compare equal by chance.
  const auto loading = w.rad->M1;
  w.ads.rewardeds[0]->FinishLoad();
  w.rad->RequestAds();
  // A slot that has finished loading keeps its video; just the ones still loading are replaced.
  EXPECT_EQ(w.rad->H1, w.ads.rewardeds[0]);
  EXPECT_NE(w.rad->M1, loading);
}

// The parameter is the controller's mode.
class Reward : public ::testing::TestWithParam<int> {};

// Mode 0 skips the level (the skip window closes); any mode posts the two events, counts the video,
// raises the interstitial threshold and refills.
TEST_P(Reward, PaysOutByMode) {
  const int mode = GetParam();
  AdsWorld w;
  engine::Node& window = w.world->CreateNode("UnlockUI");
  window.AddComponentWith<Duovex::UnlockManager>([&](Duovex::UnlockManager& u) { u.UI = &window; });
  w.Start();
  w.ads.rewardeds[0]->FinishLoad();
  w.rad->mode = mode;
  w.rad->ShowRewardBasedVideo();
  ASSERT_EQ(w.ads.rewardeds[0]->showCalls, 1);
  // Taken before the reward, since the refill is checked only as growth and not as an exact
  // number.
  const std::size_t made = w.ads.rewardeds.size();
  // The reward arrives before the close, and both are needed here; the test below closes without
  // earning.
  w.ads.rewardeds[0]->Earn();
  w.ads.rewardeds[0]->Close();
  EXPECT_EQ(window.activeSelf(), mode != 0);
  // The order matters: the counter event, carrying the number before it is raised, comes ahead of
  // the mode event.
  EXPECT_EQ(w.analytics.names, (std::vector<std::string>{"Ads0", "Mode" + std::to_string(mode)}));
  // The threshold starts at 3, as the early-close test shows, so one reward raises it by two.
  EXPECT_EQ(w.iad->numShow, 5);
  EXPECT_EQ(w.store.GetInt("Adstimes", 0), 1);
  EXPECT_EQ(w.rad->Adstimes, 1);
  EXPECT_GT(w.ads.rewardeds.size(), made);
  EXPECT_TRUE(w.capture.Contains("========HandleRewardBasedVideoRewarded========"));
  EXPECT_TRUE(w.capture.Contains("HandleRewardedAdClosed event received"));
}

INSTANTIATE_TEST_SUITE_P(Modes, Reward, ::testing::Values(0, 1));

TEST(Rewarded, AVideoClosedEarlyPaysNothing) {
  AdsWorld w;
  engine::Node& window = w.world->CreateNode("UnlockUI");
  window.AddComponentWith<Duovex::UnlockManager>([&](Duovex::UnlockManager& u) { u.UI = &window; });
  w.Start();
  w.ads.rewardeds[0]->FinishLoad();
  // Goes through the skip window's own entry instead of calling the controller, so the path from
  // button to video is covered too.
  Duovex::UnlockManager::Instance->WatchRewardVedio();
  ASSERT_EQ(w.ads.rewardeds[0]->showCalls, 1);
  w.ads.rewardeds[0]->Close();
  EXPECT_TRUE(window.activeSelf());
  EXPECT_TRUE(w.analytics.names.empty());
  EXPECT_EQ(w.iad->numShow, 3);
  // The key must not exist at all; a stored 0 would already mean that something was counted.
  EXPECT_FALSE(w.store.HasKey("Adstimes"));
}

TEST(Rewarded, TheCountResumesOneAboveTheStoredValue) {
  struct Case {
    int stored;
    std::string nextEvent;
    int nextStored;
  };
  constexpr int kMax = std::numeric_limits<int>::max();  // stored by another tool: the count stays there
  // With 7 stored the count starts at 8, so the event is Ads8 and 9 is saved. With nothing stored
  // it starts at 0 and saves 1. At the largest int it neither starts one higher nor grows, which
  // avoids signed overflow.
  for (const Case& c :
       {Case{0, "Ads0", 1}, Case{7, "Ads8", 9}, Case{kMax, "Ads" + std::to_string(kMax), kMax}}) {
    AdsWorld w;
    if (c.stored != 0) w.store.SetInt("Adstimes", c.stored);
    w.Start();
    w.rad->NewEvent();
    EXPECT_EQ(w.analytics.names.front(), c.nextEvent) << c.stored;
    EXPECT_EQ(w.store.GetInt("Adstimes", -1), c.nextStored) << c.stored;
  }
}

TEST(Rewarded, HandlersOfADroppedControllerDoNothing) {
  auto w = std::make_unique<AdsWorld>();
  w->Start();
  // This copy keeps the video alive after its controller is gone, so its callbacks can still fire.
  const auto ad = w->ads.rewardeds[0];
  w->rad->node().Destroy();
  // Runs a frame so the destruction is carried out before the static pointer is checked.
  w->world->Frame(1.0f / 60.0f);
  EXPECT_EQ(RAD::RADs, nullptr);
  ad->FinishLoad();  // must not reach the destroyed controller
  ad->Earn();
  EXPECT_TRUE(w->analytics.names.empty());
}

}  // namespace
}  // namespace Vessik::Plus
