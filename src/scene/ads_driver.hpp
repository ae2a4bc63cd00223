#pragma once
// Runs the desktop ads service on the game's main loop: at the end of every frame it moves the service's
// clock on by the frame's real time (ads go on while the game is paused) and lets it deliver what became
// due. While an interstitial or a rewarded video covers the game, the game is paused and taps do not
// reach the board; both come back as they were when the cover goes.

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.hpp"

namespace platform {
class HouseAds;
}

namespace Vessik::Duovex {

class AdsDriver : public engine::Component {
 public:
  platform::HouseAds* ads = nullptr;  // not owned; the session keeps it beside the world

  void Start() override;

 private:
  engine::Routine Pump();
  void HoldWhileCovered();

  bool holding_ = false;
  bool wasGaming_ = false;
  float timeScaleBefore_ = 1.0f;
};

// The ads' part of the state file: the interstitial counter and threshold, what covers the game
// ("interstitial", "rewarded" or null) and whether a rewarded video is ready.
nlohmann::json AdsStateJson(const platform::HouseAds* ads);

}  // namespace Vessik::Duovex
