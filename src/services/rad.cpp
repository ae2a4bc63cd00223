/*
 * Keeps rewarded videos ready, shows the selected one and pays out from the reward event.
 * PlayUnlcokVideo sets the mode and shows; the reward handler later reads that mode, records the
 * video and slows the interstitials. Showing, rewarding and closing each refill the slots through
 * RequestAds, which ends in SetAds, and each load event selects again.
 */
#include "services/rad.hpp"

#include "engine/core/log.hpp"
#include "engine/core/saturating.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "game/data_manager.hpp"
#include "game/progress_keys.hpp"
#include "services/ad_slots.hpp"
#include "services/iad.hpp"
#include "services/unlock_manager.hpp"

namespace Vessik::Plus {

namespace keys = Duovex::keys;

thread_local RAD* RAD::RADs = nullptr;

void RAD::Awake() { RADs = this; }

void RAD::OnDestroy() {
  // A newer controller may already have taken the reference in its Awake; it must not be cleared
  // then.
  if (RADs == this) RADs = nullptr;
}

void RAD::Start() {
  if (ads != nullptr) ads->SetMediationConsent(true);
  RequestAds();
  ResetTime();
}

void RAD::RequestAds() {
  // Slot i loads from units[i / 2], so the two lists must keep matching orders: M1 at index 2 gets
  // adUnitIdMiddle.
  RefillSlots<engine::RewardedAd>({&H1, &H2, &M1, &M2, &A1, &A2},
                                  {&adUnitIdHigh, &adUnitIdMiddle, &adUnitIdAll},
                                  [this](const std::string& unit) { return CreateAndLoadRewardedAd(unit); });
  SetAds();
}

void RAD::SetAds() {
  AdList = {H1, H2, M1, M2, A1, A2};
  // With A1 and M1 loaded the walk meets index 4, then 2, and ends on M1. If H2 loads later, the
  // next call moves the choice to index 1.
  SelectLoaded(AdList, AdToShow, IDtoShow);
}

std::shared_ptr<engine::RewardedAd> RAD::CreateAndLoadRewardedAd(const std::string& adUnitId) {
  if (ads == nullptr) return nullptr;
  std::shared_ptr<engine::RewardedAd> ad = ads->CreateRewarded(adUnitId);
  const std::weak_ptr<int> alive = alive_;
  ad->OnAdLoaded = [this, alive](engine::RewardedAd& sender) {
    if (!alive.expired()) HandleRewardedAdLoaded(sender);
  };
  ad->OnUserEarnedReward = [this, alive](engine::RewardedAd& sender, const engine::AdReward& reward) {
    if (!alive.expired()) HandleUserEarnedReward(sender, reward);
  };
  ad->OnAdClosed = [this, alive](engine::RewardedAd& sender) {
    if (!alive.expired()) HandleRewardedAdClosed(sender);
  };
  ad->OnPaidEvent = [this, alive](engine::RewardedAd& sender, const engine::AdValue& value) {
    if (!alive.expired()) HandleAdPaidEvent(sender, value);
  };
  // Loading starts after the handlers are attached, so that even an event raised at once finds
  // them.
  ad->LoadAd();
  return ad;
}

void RAD::ShowRewardBasedVideo() {
  if (HasLoadedVideo()) {
    AdToShow->Show();
  } else {
    world().log().Write("Reward based video ad is not ready yet");
  }
  // Refills on both paths: after a show to replace the used video, and after a miss to try the
  // units again.
  RequestAds();
}

void RAD::PlayUnlcokVideo() {
  // The mode must be set before the show, because the payout reads it when the reward event
  // arrives.
  mode = 0;
  ShowRewardBasedVideo();
}

void RAD::ResetTime() {
  const int stored = world().store().GetInt(keys::kAdsTimes, 0);
  if (stored != 0) Adstimes = engine::SaturatingAdd(stored, 1);
}

void RAD::NewEvent() {
  const int n = Adstimes;
  // The events carry the count before this step: from 0, "Ads0" is posted and 1 is stored. The
  // saturating add keeps the count at the int maximum instead of overflowing.
  Adstimes = engine::SaturatingAdd(n, 1);
  if (Duovex::DataManager::instance != nullptr) {
    Duovex::DataManager::instance->DataUpload("Ads" + std::to_string(n));
    Duovex::DataManager::instance->DataUpload("Mode" + std::to_string(mode));
  }
  world().store().SetInt(keys::kAdsTimes, Adstimes);
}

void RAD::HandleRewardedAdLoaded(engine::RewardedAd&) {
  world().log().Write("HandleRewardedAdLoaded event received");
  SetAds();
}

void RAD::HandleUserEarnedReward(engine::RewardedAd&, const engine::AdReward&) {
  world().log().Write("========HandleRewardBasedVideoRewarded========");
  if (mode == 0 && Duovex::UnlockManager::Instance != nullptr)
    Duovex::UnlockManager::Instance->UnlockNextLevel();
  NewEvent();
  // From now on four offers pass without an interstitial and the fifth is the first that may show
  // one.
  if (IAD::IADs != nullptr) IAD::IADs->numShow = 5;
  RequestAds();
}

void RAD::HandleRewardedAdClosed(engine::RewardedAd&) {
  // Closing pays nothing by itself; the reward has its own event, so a video closed early only
  // leads to a refill.
  world().log().Write("HandleRewardedAdClosed event received");
  RequestAds();
}

void RAD::HandleAdPaidEvent(engine::RewardedAd&, const engine::AdValue&) {}

}  // namespace Vessik::Plus
