#pragma once
// Kept as the design spells it (docs/architecture.md): BAD (banner ads).
// The banner controller: starts the ads service when the game starts and keeps one banner at the bottom of
// the screen for the whole run. The banner is then the service's: the game never hides, moves or reloads it.

#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/services/ads.hpp"

namespace Vessik::Plus {

class BAD : public engine::Component {
 public:
  static thread_local BAD* BADs;  // the live controller

  engine::AdsService* ads = nullptr;  // the ads service; not owned, outlives the scene
  std::string adUnitId;
  std::shared_ptr<engine::BannerView> bannerView;
  engine::BannerSize adSize;

  void Awake() override;
  void OnDestroy() override;
  void Start() override;

  void RequestBanner();
  void HandleAdPaidEvent(engine::BannerView& sender, const engine::AdValue& value);

 private:
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Vessik::Plus
