// The desktop's house ads: loading, fill, the covers and their close controls, and when notifications come.
#include "platform/local/house_ads.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"

namespace platform {
namespace {

// Each test here drives a HouseAds service by hand: it creates ad objects, calls LoadAd on them
// and moves time on with Run, which calls Advance one frame at a time. No real clock is involved,
// so a load, a notification or a countdown progresses only while Run or Advance is called. The
// results are read from three sides: the ad object and its callbacks, the service's own queries
// such as showing() and banner(), and the captured log lines.
constexpr double kFrame = 1.0 / 60.0;

class HouseAdsTest : public ::testing::Test {
 protected:
  // Replaces the service held in `ads`, so a reference from an earlier call no longer holds. The
  // reference stays good until the fixture goes or Make runs again.
  HouseAds& Make(double fillRate = 1.0) {
    HouseAdsSettings s;
    s.fillRate = fillRate;
    ads = std::make_unique<HouseAds>(
        std::vector<HouseAd>{{"One", "images/apps/one.png", "https://one"}, {"Two", "", "https://two"}}, s,
        log);
    return *ads;
  }
  void Run(double seconds) {
    // The 1e-9 absorbs the rounding of repeated additions. Run(0.45) is 27 frames; without it, a
    // sum that lands just under 0.45 would add a 28th.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) ads->Advance(kFrame);
  }

  engine::Log log;
  engine::LogCapture capture{log};
  // Declared last, so it is destroyed first, while the log it was given still exists.
  std::unique_ptr<HouseAds> ads;
};

TEST_F(HouseAdsTest, LoadsInHalfASecondAndNotifiesOnlyFromTheLoop) {
  HouseAds& service = Make();
  auto ad = service.CreateInterstitial("u");
  int loaded = 0;
  ad->OnAdLoaded = [&](engine::InterstitialAd&) { ++loaded; };
  ad->LoadAd();
  // 27 frames reach 0.45 s and the next six reach 0.55 s, so the half second passes inside the
  // second Run.
  Run(0.45);
  EXPECT_FALSE(ad->IsLoaded());
  Run(0.1);
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(loaded, 1);
}

TEST_F(HouseAdsTest, WithNoFillNothingEverLoads) {
  HouseAds& service = Make(0.0);
  auto rewarded = service.CreateRewarded("u");
  auto banner = service.CreateBanner("b", {}, engine::BannerPosition::Bottom);
  rewarded->LoadAd();
  banner->LoadAd();
  Run(5.0);
  EXPECT_FALSE(rewarded->IsLoaded());
  EXPECT_EQ(service.banner(), nullptr);
}

TEST_F(HouseAdsTest, ABannerShowsOneOfTheGamesOnceLoaded) {
  HouseAds& service = Make();
  auto banner = service.CreateBanner("b", {}, engine::BannerPosition::Bottom);
  banner->LoadAd();
  EXPECT_EQ(service.banner(), nullptr);
  Run(0.6);
  ASSERT_NE(service.banner(), nullptr);
  EXPECT_FALSE(service.banner()->link.empty());
}

TEST_F(HouseAdsTest, AnInterstitialClosesOnlyAfterTwoSeconds) {
  HouseAds& service = Make();
  auto ad = service.CreateInterstitial("u");
  ad->LoadAd();
  Run(0.6);
  ad->Show();
  // Showing uses up the load: the object needs a new LoadAd before it can be shown again.
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_EQ(service.showing(), HouseAdFormat::Interstitial);
  Run(1.9);
  // At 1.9 s this call is ignored and the cover stays. The next 0.2 s take it to 2.1 s, past the
  // limit of two.
  service.Close();
  EXPECT_EQ(service.showing(), HouseAdFormat::Interstitial);
  Run(0.2);
  EXPECT_TRUE(service.CanClose());
  service.Close();
  EXPECT_EQ(service.showing(), HouseAdFormat::None);
  // Stops the test before `size() - 2` can wrap round on a short list, as the size is unsigned.
  ASSERT_GE(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[capture.lines().size() - 2].rfind("house ad shown: interstitial", 0), 0u);
  EXPECT_EQ(capture.lines().back(), "house ad closed: interstitial");
}

TEST_F(HouseAdsTest, ALoadedAdNamesTheGameItWillShowUntilItShows) {
  HouseAds& service = Make();
  auto ad = service.CreateInterstitial("u");
  ad->LoadAd();
  EXPECT_EQ(service.loadedAd(HouseAdFormat::Interstitial), nullptr) << "still loading";
  Run(0.6);
  const HouseAd* next = service.loadedAd(HouseAdFormat::Interstitial);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(service.loadedAd(HouseAdFormat::Rewarded), nullptr) << "of its own format only";
  ad->Show();
  // Compares addresses, not contents: the game announced while waiting must be the very entry that
  // is then shown.
  EXPECT_EQ(service.showingAd(), next);
  EXPECT_EQ(service.loadedAd(HouseAdFormat::Interstitial), nullptr) << "shown, it waits no more";
}

class Video : public HouseAdsTest {
 protected:
  // Builds a fresh service and returns with the video just started: the 0.6 s spent here are
  // loading time, so a caller's Run counts from the start of the video.
  std::shared_ptr<engine::RewardedAd> Shown() {
    // Dropped by the game right after the show, as a refill does: the service keeps it until it is over.
    auto ad = Make().CreateRewarded("u");
    ad->OnUserEarnedReward = [&](engine::RewardedAd&, const engine::AdReward&) { order.push_back("reward"); };
    ad->OnAdClosed = [&](engine::RewardedAd&) { order.push_back("closed"); };
    ad->LoadAd();
    Run(0.6);
    ad->Show();
    return ad;
  }
  std::vector<std::string> order;
};

TEST_F(Video, WatchedToItsEndEarnsTheRewardThenCloses) {
  // The returned shared_ptr is a temporary and the weak_ptr owns nothing, so after this line the
  // test no longer keeps the ad alive. The callbacks checked below can come only if the service
  // does.
  std::weak_ptr<engine::RewardedAd> weak = Shown();
  EXPECT_EQ(ads->showing(), HouseAdFormat::Rewarded);
  Run(14.9);
  EXPECT_TRUE(order.empty());
  // A video lasts 15 s, so 14.9 s leave 0.1. The tolerance of 0.02 is a little more than one frame
  // (0.0167 s).
  EXPECT_NEAR(ads->rewardedSecondsLeft(), 0.1, 0.02);
  Run(0.2);
  EXPECT_EQ(order, (std::vector<std::string>{"reward", "closed"}));
  EXPECT_EQ(ads->showing(), HouseAdFormat::None);
  EXPECT_EQ(capture.lines().back(), "house ad closed: rewarded (reward earned)");
}

TEST_F(Video, ClosedEarlyOnlyCloses) {
  auto ad = Shown();
  Run(5.0);
  EXPECT_TRUE(ads->CanClose());
  ads->Close();
  EXPECT_TRUE(order.empty()) << "delivered from the loop, not inside Close";
  ads->Advance(kFrame);
  EXPECT_EQ(order, (std::vector<std::string>{"closed"}));
  EXPECT_EQ(capture.lines().back(), "house ad closed: rewarded (closed early, no reward)");
}

TEST_F(HouseAdsTest, ADroppedObjectHearsNothing) {
  HouseAds& service = Make();
  int loaded = 0;
  {
    auto ad = service.CreateInterstitial("u");
    ad->OnAdLoaded = [&](engine::InterstitialAd&) { ++loaded; };
    ad->LoadAd();
  }
  // The ad went out of scope before its half second was over. Unlike a video being shown, an ad
  // that is only loading is not kept for its callbacks.
  Run(1.0);
  EXPECT_EQ(loaded, 0);
}

TEST_F(HouseAdsTest, LoadsStartedAtAnyTimeLoadOnTimeWhateverWasDroppedOrLoadedBefore) {
  HouseAds& service = Make();
  service.CreateInterstitial("dropped while loading")->LoadAd();
  Run(1.0);  // nothing is loading now: the service looks at no object for a while
  auto first = service.CreateInterstitial("u");
  auto second = service.CreateRewarded("u");
  int loaded = 0;
  first->OnAdLoaded = [&](engine::InterstitialAd&) {
    ++loaded;
    // This runs at about 0.5 s, so the second load is due at about 1.0 s: not yet at the 0.55 s
    // check, but done by the one at 1.1 s.
    second->LoadAd();  // from inside a notification, as a refill does
  };
  second->OnAdLoaded = [&](engine::RewardedAd&) { ++loaded; };
  first->LoadAd();
  Run(0.55);
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(second->IsLoaded());
  Run(0.55);
  EXPECT_EQ(loaded, 2);
  EXPECT_TRUE(second->IsLoaded());
}

// The expected values use the shorter side divided by 360 as pixels per unit: 1080 gives 3, so 50
// units are 150 pixels; 540 gives 1.5, so 75; 720 gives 2, so 32 units are 64.
TEST(SmartBanner, HeightFollowsThePhonesSize) {
  EXPECT_FLOAT_EQ(engine::SmartBannerHeightPixels({1080.0f, 1920.0f}), 150.0f);  // 640 units high: 50
  EXPECT_FLOAT_EQ(engine::SmartBannerHeightPixels({1080.0f, 2340.0f}), 270.0f);  // 780 units high: 90
  EXPECT_FLOAT_EQ(engine::SmartBannerHeightPixels({540.0f, 960.0f}), 75.0f);
  EXPECT_FLOAT_EQ(engine::SmartBannerHeightPixels({1280.0f, 720.0f}), 64.0f);  // held sideways: 360 high, 32
}

}  // namespace
}  // namespace platform
