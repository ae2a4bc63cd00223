#pragma once
// A mobile ads service: a banner, interstitial and rewarded ad objects, each loaded from an ad unit. The
// game's controllers create the objects, attach handlers by assigning the callbacks below, load, ask
// whether an ad is loaded, and show. A service delivers every handler call on the game's main loop, never
// from inside the call that caused it (Load, Show, a close), so handlers may create, load and show ads.
// Ad objects are shared: the service holds them weakly, so an object the game drops is simply forgotten and
// its pending notifications are discarded.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.hpp"

namespace engine {

// What the service reports with a paid notification; accepted and ignored by the game.
struct AdValue {
  long long valueMicros = 0;
  std::string currencyCode;
};

// The reward record of a rewarded video; its type and amount are the service's business.
struct AdReward {
  std::string type;
  double amount = 0.0;
};

enum class BannerPosition { Bottom, Top };

// The smart banner: the full screen width, a height the service chooses for the device.
struct BannerSize {
  bool smart = true;
};

// Height in pixels of a smart banner on a screen of `screenPixels`: 32, 50 or 90 density-independent
// pixels by the screen's height in them, with the density taken from a phone whose narrow side is 360 units.
float SmartBannerHeightPixels(Vec2 screenPixels);

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd() = 0;  // a default request: no keywords, no extras
  std::function<void(BannerView& sender, const AdValue&)> OnPaidEvent;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void LoadAd() = 0;
  virtual bool IsLoaded() const = 0;  // true only while the ad can be shown
  virtual void Show() = 0;            // covers the game until the player closes it
  std::function<void(InterstitialAd& sender)> OnAdLoaded;
  std::function<void(InterstitialAd& sender, const AdValue&)> OnPaidEvent;
  std::function<void(InterstitialAd& sender)> OnAdClosed;
};

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual void LoadAd() = 0;
  virtual bool IsLoaded() const = 0;
  // Plays the video over the game; the earned-reward notification (when watched to its end) and then the
  // closed notification follow.
  virtual void Show() = 0;
  std::function<void(RewardedAd& sender)> OnAdLoaded;
  std::function<void(RewardedAd& sender, const AdReward&)> OnUserEarnedReward;
  std::function<void(RewardedAd& sender)> OnAdClosed;
  std::function<void(RewardedAd& sender, const AdValue&)> OnPaidEvent;
};

class AdsService {
 public:
  virtual ~AdsService() = default;
  // Prepares the service in the background; `onComplete` follows on the main loop.
  virtual void Initialize(std::function<void()> onComplete) = 0;
  // The mediation adapter of one further ad network, and its user consent.
  virtual void InitializeMediationAdapter() = 0;
  virtual void SetMediationConsent(bool consent) = 0;
  // Each call makes a distinct object.
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, BannerSize size,
                                                   BannerPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) = 0;
};

}  // namespace engine
