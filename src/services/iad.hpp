#pragma once
// Kept as the design spells it (docs/architecture.md): IAD (interstitial ads), IADs.
// The interstitial controller: keeps six interstitial ads loading or loaded from three ad units and, each
// time the play flow offers a break, decides by a counter and a coin toss whether to show one.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/services/ads.hpp"

namespace Vessik::Plus {

class IAD : public engine::Component {
 public:
  static thread_local IAD* IADs;  // the live controller; per thread like every live-component reference

  engine::AdsService* ads = nullptr;  // the ads service; not owned, outlives the scene
  std::string adUnitIdHigh;
  std::string adUnitIdMiddle;
  std::string adUnitIdAll;
  int blockNum = 0;  // offers since the last interstitial shown
  int numShow = 3;   // offers needed before one may show; 5 once a rewarded video has paid out
  int IDtoShow = 0;
  std::vector<std::shared_ptr<engine::InterstitialAd>> AdList;
  std::shared_ptr<engine::InterstitialAd> H1, H2, M1, M2, A1, A2;
  std::shared_ptr<engine::InterstitialAd> AdToShow;

  void Awake() override;
  void OnDestroy() override;
  void Start() override;

  // The offer of a break (a lost or cleared level past level 10): counts it and may show an ad.
  void ShowInterstitialAd();
  void RequestAds();
  void SetAds();
  std::shared_ptr<engine::InterstitialAd> LoadAd(const std::string& IDToLoad);
  void HandleOnAdLoaded(engine::InterstitialAd& sender);
  void HandleAdPaidEvent(engine::InterstitialAd& sender, const engine::AdValue& value);

 private:
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // handlers of dropped ads check it
};

}  // namespace Vessik::Plus
