#pragma once
// Kept as the design spells it (docs/architecture.md): RAD (rewarded ads), RADs, PlayUnlcokVideo, Adstimes.
// The rewarded-video controller: keeps six rewarded videos loading or loaded from three ad units, shows the
// most preferred loaded one when the skip window asks, and pays out when a video is watched to its end:
// the level is skipped, two events are posted, the videos watched are counted in the saved progress, and
// interstitials come less often for the rest of the run.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/services/ads.hpp"

namespace Vessik::Plus {

class RAD : public engine::Component {
 public:
  static thread_local RAD* RADs;  // the live controller

  engine::AdsService* ads = nullptr;  // the ads service; not owned, outlives the scene
  std::vector<std::shared_ptr<engine::RewardedAd>> AdList;
  std::shared_ptr<engine::RewardedAd> H1, H2, M1, M2, A1, A2;
  std::shared_ptr<engine::RewardedAd> AdToShow;
  int IDtoShow = 0;
  int mode = 0;      // what the next video is for: 0 skips the current level
  int Adstimes = 0;  // rewarded videos counted; mirrored under "Adstimes"
  std::string adUnitIdHigh;
  std::string adUnitIdMiddle;
  std::string adUnitIdAll;

  void Awake() override;
  void OnDestroy() override;
  void Start() override;

  void RequestAds();
  void SetAds();
  std::shared_ptr<engine::RewardedAd> CreateAndLoadRewardedAd(const std::string& adUnitId);
  void ShowRewardBasedVideo();
  void PlayUnlcokVideo();
  void ResetTime();
  void NewEvent();
  // True while a video can be shown at once: the selected ad exists and is loaded.
  bool HasLoadedVideo() const { return AdToShow && AdToShow->IsLoaded(); }

  void HandleRewardedAdLoaded(engine::RewardedAd& sender);
  void HandleUserEarnedReward(engine::RewardedAd& sender, const engine::AdReward& reward);
  void HandleRewardedAdClosed(engine::RewardedAd& sender);
  void HandleAdPaidEvent(engine::RewardedAd& sender, const engine::AdValue& value);

 private:
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // handlers of dropped ads check it
};

}  // namespace Vessik::Plus
