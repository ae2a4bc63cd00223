/*
 * An offer must pass a counter, a coin toss and a loaded check before an ad is shown. RequestAds
 * refills the slots and SetAds picks the ad to show; the load events run SetAds too, so the choice
 * follows ads as they arrive.
 */
#include "services/iad.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "services/ad_slots.hpp"
#include "services/random_apps_manager.hpp"

namespace Vessik::Plus {

thread_local IAD* IAD::IADs = nullptr;

void IAD::Awake() { IADs = this; }

void IAD::OnDestroy() {
  if (IADs == this) IADs = nullptr;
}

void IAD::Start() {
  numShow = 3;
  if (ads != nullptr) ads->SetMediationConsent(true);
  RequestAds();
}

void IAD::ShowInterstitialAd() {
  blockNum += 1;
  // With numShow at 3 the first two offers end here and the third goes on. A lost toss or a
  // missing ad keeps the count, so the fourth offer gets past this line as well.
  if (blockNum < numShow) return;
  if (world().random().Range(0, 2) == 1) return;  // the coin says not this time; the next offer tosses again
  // SetAds leaves the old choice in place when nothing is loaded, so a non-null AdToShow may be an
  // ad already used.
  if (!AdToShow || !AdToShow->IsLoaded()) {
    RequestAds();
    return;
  }
  AdToShow->Show();
  if (RandomAppsManager::Instance != nullptr) RandomAppsManager::Instance->RandomAppsHide();
  RequestAds();
  blockNum = 0;
}

void IAD::RequestAds() {
  RefillSlots<engine::InterstitialAd>({&H1, &H2, &M1, &M2, &A1, &A2},
                                      {&adUnitIdHigh, &adUnitIdMiddle, &adUnitIdAll},
                                      [this](const std::string& unit) { return LoadAd(unit); });
  SetAds();
}

void IAD::SetAds() {
  AdList = {H1, H2, M1, M2, A1, A2};
  SelectLoaded(AdList, AdToShow, IDtoShow);
}

std::shared_ptr<engine::InterstitialAd> IAD::LoadAd(const std::string& IDToLoad) {
  if (ads == nullptr) return nullptr;
  std::shared_ptr<engine::InterstitialAd> ad = ads->CreateInterstitial(IDToLoad);
  // Once the controller and its alive_ are gone this weak pointer has expired, and a late event no
  // longer reaches `this`.
  const std::weak_ptr<int> alive = alive_;
  ad->OnAdLoaded = [this, alive](engine::InterstitialAd& sender) {
    if (!alive.expired()) HandleOnAdLoaded(sender);
  };
  ad->OnPaidEvent = [this, alive](engine::InterstitialAd& sender, const engine::AdValue& value) {
    if (!alive.expired()) HandleAdPaidEvent(sender, value);
  };
  ad->LoadAd();
  return ad;
}

void IAD::HandleOnAdLoaded(engine::InterstitialAd&) {
  world().log().Write("HandleAdLoaded event received");
  SetAds();
}

void IAD::HandleAdPaidEvent(engine::InterstitialAd&, const engine::AdValue&) {}

}  // namespace Vessik::Plus
