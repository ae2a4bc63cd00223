// The interstitial controller: its slots, its choice of ad and the counter-and-coin rule.
#include <gtest/gtest.h>

#include "engine/core/node.hpp"
#include "engine/ui/ui.hpp"
#include "services/random_apps_manager.hpp"
#include "support/ads_fixture.hpp"

namespace Vessik::Plus {
namespace {

using support::AdsWorld;
using support::SeedWithFirstCoin;

std::vector<std::string> Units(const std::vector<std::shared_ptr<support::FakeInterstitial>>& ads) {
  std::vector<std::string> units;
  for (const auto& a : ads) units.push_back(a->unit);
  return units;
}

TEST(Interstitial, StartsWithThresholdThreeAndFillsSixSlotsInPreferenceOrder) {
  AdsWorld w;
  // Planting 9 makes the later check prove that starting sets the threshold to 3, not that 3 was
  // merely the default.
  w.iad->numShow = 9;
  w.Start();
  EXPECT_EQ(w.iad->numShow, 3);
  EXPECT_EQ(w.iad->blockNum, 0);
  EXPECT_TRUE(w.ads.consent);
  EXPECT_EQ(Units(w.ads.interstitials),
            (std::vector<std::string>{"high", "high", "middle", "middle", "all", "all"}));
  for (const auto& ad : w.ads.interstitials) EXPECT_EQ(ad->loadCalls, 1);
  EXPECT_EQ(w.iad->AdToShow, nullptr);
}

TEST(Interstitial, PicksTheMostPreferredLoadedAdAndKeepsItsChoiceWhenNoneIsLoaded) {
  AdsWorld w;
  w.Start();
  auto& slots = w.ads.interstitials;
  // Ads are made in slot order, so the index here equals IDtoShow: 0 and 1 are high, 2 and 3
  // middle, 4 and 5 all. FinishLoad runs the loaded handler inside the call, which is why the
  // choice can be checked on the next line.
  slots[4]->FinishLoad();  // A1
  EXPECT_EQ(w.iad->IDtoShow, 4);
  slots[3]->FinishLoad();  // M2
  EXPECT_EQ(w.iad->IDtoShow, 3);
  EXPECT_EQ(w.iad->AdToShow, slots[3]);
  EXPECT_TRUE(w.capture.Contains("HandleAdLoaded event received"));
  // Loaded ads stay in their slots at a refill; the others are replaced by fresh requests.
  w.iad->RequestAds();
  EXPECT_EQ(w.iad->M2, slots[3]);
  EXPECT_EQ(w.iad->A1, slots[4]);
  // Six ads from the start plus four replacements for the slots that were not loaded.
  EXPECT_EQ(slots.size(), 10u);
  // Clearing the flag by hand fires no handler, so the choice is not reconsidered until SetAds
  // runs.
  slots[3]->loaded = false;
  slots[4]->loaded = false;
  w.iad->SetAds();
  EXPECT_EQ(w.iad->IDtoShow, 3);  // nothing loaded: the last choice stands
}

TEST(Interstitial, OffersOneAndTwoNeverShowAndOfferThreeShowsOnACoinOfZero) {
  AdsWorld w(SeedWithFirstCoin(0));
  w.Start();
  w.ads.interstitials[3]->FinishLoad();  // M2, with H1 and H2 not loaded and A1 loaded too
  w.ads.interstitials[4]->FinishLoad();
  const auto m2 = w.ads.interstitials[3];
  // A copy of the generator, not a reference. Comparing the next number of two copies shows
  // whether the world's own sequence moved, without advancing it.
  const engine::Random before = w.world->random();
  w.iad->ShowInterstitialAd();
  w.iad->ShowInterstitialAd();
  EXPECT_EQ(w.iad->blockNum, 2);
  EXPECT_EQ(m2->showCalls, 0);
  EXPECT_EQ(engine::Random(before).NextU32(), engine::Random(w.world->random()).NextU32()) << "no coin drawn";
  // The third offer lifts the count from 2 to 3, which meets the threshold, and the seeded first
  // coin is 0, so the ad shows and the count returns to 0.
  w.iad->ShowInterstitialAd();
  EXPECT_EQ(m2->showCalls, 1);
  EXPECT_EQ(w.ads.interstitials[4]->showCalls, 0);
  EXPECT_EQ(w.iad->blockNum, 0);
  EXPECT_NE(w.iad->M2, m2) << "the shown ad is replaced at once";
  // After a show the count starts again: two more offers pass.
  w.iad->AdToShow = w.ads.interstitials[4];
  // These offers only bring the count to 1 and 2, so the loaded ad put in place by hand must stay
  // unshown.
  w.iad->ShowInterstitialAd();
  w.iad->ShowInterstitialAd();
  EXPECT_EQ(w.ads.interstitials[4]->showCalls, 0);
}

TEST(Interstitial, ACoinOfOneAtOfferThreeKeepsTheCountSoOfferFourTossesAgain) {
  AdsWorld w(SeedWithFirstCoin(1));
  w.Start();
  w.ads.interstitials[0]->FinishLoad();
  for (int i = 0; i < 3; ++i) w.iad->ShowInterstitialAd();
  EXPECT_EQ(w.iad->blockNum, 3);
  EXPECT_EQ(w.ads.interstitials[0]->showCalls, 0);
  // Each later offer draws one coin and shows exactly when it is 0.
  for (int offer = 4; offer < 40; ++offer) {
    // Predicts the coin from a copy, so the draw made by the offer itself is still the first one
    // taken from the world's sequence.
    engine::Random probe = w.world->random();
    const bool coinSaysShow = probe.Range(0, 2) == 0;
    const int shownBefore = w.ads.interstitials[0]->showCalls;
    const int blockBefore = w.iad->blockNum;
    // Show clears the loaded flag and a show also changes the slots, so the ad is put back every
    // round. A missing show can then be blamed on the count or the coin alone.
    w.iad->AdToShow = w.ads.interstitials[0];
    w.ads.interstitials[0]->loaded = true;
    w.iad->ShowInterstitialAd();
    // blockBefore + 1 is the count this offer reaches. After a show it runs 1, 2 without a toss,
    // then 3 tosses; a coin of 1 leaves it at 3 and the next offer tosses at 4.
    if (blockBefore + 1 < 3) {
      EXPECT_EQ(w.ads.interstitials[0]->showCalls, shownBefore);
    } else {
      EXPECT_EQ(w.ads.interstitials[0]->showCalls, shownBefore + (coinSaysShow ? 1 : 0)) << "offer " << offer;
      EXPECT_EQ(w.iad->blockNum, coinSaysShow ? 0 : blockBefore + 1);
    }
  }
}

TEST(Interstitial, NoLoadedAdWhenTheRuleSaysShowRefillsAndKeepsTheCount) {
  AdsWorld w(SeedWithFirstCoin(0));
  w.Start();
  // No ad has finished loading, so the third offer passes the rule with a coin of 0 but has
  // nothing to show. The count stays at 3 and the refill brings the ads made from 6 to 12.
  for (int i = 0; i < 3; ++i) w.iad->ShowInterstitialAd();
  EXPECT_EQ(w.iad->blockNum, 3);
  EXPECT_EQ(w.ads.interstitials.size(), 12u) << "all six slots requested again";
}

TEST(Interstitial, AShownAdHidesTheStripAndNoShowLeavesIt) {
  AdsWorld w(SeedWithFirstCoin(0));
  engine::Node& strip = w.world->CreateNode("Strip");
  w.world->CreateNode("Apps").AddComponentWith<RandomAppsManager>(
      [&](RandomAppsManager& m) { m.holder = &strip; });
  w.Start();
  w.ads.interstitials[0]->FinishLoad();
  w.iad->ShowInterstitialAd();
  w.iad->ShowInterstitialAd();
  EXPECT_TRUE(strip.activeSelf());
  // The first two offers passed without a show and left the strip alone; this one shows the ad and
  // hides it.
  w.iad->ShowInterstitialAd();
  EXPECT_EQ(w.ads.interstitials[0]->showCalls, 1);
  EXPECT_FALSE(strip.activeSelf());
}

}  // namespace
}  // namespace Vessik::Plus
