#pragma once
// An ads service that tests drive by hand: every object it makes is kept, loads only when a test says so,
// and its notifications fire when a test calls them.

#include <memory>
#include <string>
#include <vector>

#include "engine/services/ads.hpp"

namespace support {

template <class Base>
class FakeAd : public Base {
 public:
  std::string unit;
  bool loaded = false;
  int loadCalls = 0;
  int showCalls = 0;
  void LoadAd() override { ++loadCalls; }
  bool IsLoaded() const override { return loaded; }
  void Show() override {
    ++showCalls;
    loaded = false;
  }
  // The load succeeded: the ad reports itself loaded and the loaded handler runs.
  void FinishLoad() {
    loaded = true;
    if (this->OnAdLoaded) this->OnAdLoaded(*this);
  }
};

using FakeInterstitial = FakeAd<engine::InterstitialAd>;

class FakeRewarded : public FakeAd<engine::RewardedAd> {
 public:
  void Earn() {
    if (OnUserEarnedReward) OnUserEarnedReward(*this, engine::AdReward{"coins", 1.0});
  }
  void Close() {
    if (OnAdClosed) OnAdClosed(*this);
  }
};

class FakeBanner : public engine::BannerView {
 public:
  int loadCalls = 0;
  void LoadAd() override { ++loadCalls; }
};

class FakeAds : public engine::AdsService {
 public:
  std::vector<std::shared_ptr<FakeInterstitial>> interstitials;  // every one made, in order
  std::vector<std::shared_ptr<FakeRewarded>> rewardeds;
  std::vector<std::shared_ptr<FakeBanner>> banners;
  int initializeCalls = 0;
  bool consent = false;

  void Initialize(std::function<void()>) override { ++initializeCalls; }
  void InitializeMediationAdapter() override {}
  void SetMediationConsent(bool c) override { consent = c; }
  std::shared_ptr<engine::BannerView> CreateBanner(const std::string&, engine::BannerSize,
                                                   engine::BannerPosition) override {
    return banners.emplace_back(std::make_shared<FakeBanner>());
  }
  std::shared_ptr<engine::InterstitialAd> CreateInterstitial(const std::string& unit) override {
    auto ad = std::make_shared<FakeInterstitial>();
    ad->unit = unit;
    return interstitials.emplace_back(ad);
  }
  std::shared_ptr<engine::RewardedAd> CreateRewarded(const std::string& unit) override {
    auto ad = std::make_shared<FakeRewarded>();
    ad->unit = unit;
    return rewardeds.emplace_back(ad);
  }
};

}  // namespace support
