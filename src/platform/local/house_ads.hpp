#pragma once
// The ads service of a desktop: it serves the maker's own games (house ads) instead of a network's. Loading
// takes a short while and fills with a set probability, each object on its own; a banner then shows one
// game along the bottom edge, an interstitial covers the game until closed (the close control works after a
// short wait), and a rewarded video runs for a fixed time and earns its reward only when it reaches the end.
// Nothing leaves the machine.
//
// The service keeps its own clock, advanced by the main loop (Advance), and delivers every notification from
// there, in the order the events happened. What is on screen is read from it (banner, showing) by whoever
// draws it; the close control calls Close.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/services/ads.hpp"

namespace engine {
class Log;
}

namespace platform {

// One of the maker's games as an ad shows it.
struct HouseAd {
  std::string name;
  std::string icon;  // picture asset name; empty: no icon
  std::string link;  // opened when the ad is clicked
};

struct HouseAdsSettings {
  double loadSeconds = 0.5;        // from a load request to its outcome
  double fillRate = 1.0;           // chance that a load gives an ad; 0: never
  double closeAfterSeconds = 2.0;  // an interstitial's close control works from then on
  double rewardedSeconds = 15.0;   // length of a rewarded video
  std::uint64_t seed = engine::Random::kDefaultSeed;
};

enum class HouseAdFormat { None, Interstitial, Rewarded };

// Name of a format as the log writes it: "interstitial", "rewarded", or "none".
const char* FormatName(HouseAdFormat format);

class HouseAds : public engine::AdsService {
 public:
  // `catalogue` is what the ads show; an empty catalogue fills nothing.
  HouseAds(std::vector<HouseAd> catalogue, HouseAdsSettings settings, engine::Log& log);
  ~HouseAds() override;

  void Initialize(std::function<void()> onComplete) override;
  void InitializeMediationAdapter() override;
  void SetMediationConsent(bool consent) override;
  std::shared_ptr<engine::BannerView> CreateBanner(const std::string& adUnitId, engine::BannerSize size,
                                                   engine::BannerPosition position) override;
  std::shared_ptr<engine::InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<engine::RewardedAd> CreateRewarded(const std::string& adUnitId) override;

  // Moves the clock on by `seconds` of game time (time that goes on while the game is paused) and delivers
  // the notifications that became due.
  void Advance(double seconds);

  // The game shown in the banner; null while no banner has loaded.
  const HouseAd* banner() const;
  HouseAdFormat showing() const;
  const HouseAd* showingAd() const;  // null when nothing covers the game
  // The game a loaded ad of `format` would show (the first such object the game holds); null when none has
  // loaded. Its window can be made ready before it shows.
  const HouseAd* loadedAd(HouseAdFormat format) const;
  double showingSeconds() const;  // since the cover appeared
  // The interstitial's close control works; a rewarded video can always be closed (early: no reward).
  bool CanClose() const;
  double rewardedSecondsLeft() const;
  // The close control of what covers the game. An interstitial before its wait is over stays.
  void Close();

  struct Object;  // the state every ad object shares; public for the ad classes in the source file

 private:
  friend struct HouseAdsAccess;
  void StartLoad(Object& object);
  // Ends the loads that are due, in the order the objects were made.
  void Resolve();
  // Serves a new object from now on; the game holds it, this service only watches it.
  template <class Ad>
  std::shared_ptr<Ad> Track(std::shared_ptr<Ad> ad) {
    ad->service = this;
    std::erase_if(objects_, [](const std::weak_ptr<Object>& w) { return w.expired(); });
    objects_.push_back(ad);
    return ad;
  }
  void Queue(std::function<void()> notification);
  void Finish(bool rewardEarned);

  std::vector<HouseAd> catalogue_;
  HouseAdsSettings settings_;
  engine::Log& log_;
  engine::Random random_;
  double now_ = 0.0;
  std::vector<std::weak_ptr<Object>> objects_;  // every object made, until the game drops it
  std::vector<std::function<void()>> pending_;  // notifications for the next Advance
  // Objects loading, at most: one the game dropped counts until the next look at the objects.
  int loading_ = 0;
  std::shared_ptr<Object> covering_;  // kept alive while it shows, whatever the game drops
  std::shared_ptr<Object> banner_;    // the banner view that is displayed
  double coverStarted_ = 0.0;
};

}  // namespace platform
