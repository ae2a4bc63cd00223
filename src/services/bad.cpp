/*
 * Starts the ads service, requests one bottom banner and publishes the live controller through
 * `BADs`.
 */
#include "services/bad.hpp"

namespace Vessik::Plus {

thread_local BAD* BAD::BADs = nullptr;

void BAD::Awake() { BADs = this; }

void BAD::OnDestroy() {
  // A newer controller may already have taken the reference, and it must not be cleared by an
  // older one.
  if (BADs == this) BADs = nullptr;
}

void BAD::Start() {
  if (ads == nullptr) return;
  ads->Initialize([] {});  // its status is of no interest: requests do not wait for it
  ads->InitializeMediationAdapter();
  ads->SetMediationConsent(true);
  adSize = engine::BannerSize{true};
  RequestBanner();
}

void BAD::RequestBanner() {
  if (ads == nullptr) return;
  bannerView = ads->CreateBanner(adUnitId, adSize, engine::BannerPosition::Bottom);
  // The banner can outlive this component; the weak pointer expires with `alive_`, so the handler
  // then leaves `this` alone.
  const std::weak_ptr<int> alive = alive_;
  bannerView->OnPaidEvent = [this, alive](engine::BannerView& sender, const engine::AdValue& value) {
    if (!alive.expired()) HandleAdPaidEvent(sender, value);
  };
  bannerView->LoadAd();
}

void BAD::HandleAdPaidEvent(engine::BannerView&, const engine::AdValue&) {}

}  // namespace Vessik::Plus
