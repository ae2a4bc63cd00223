/*
 * Moves the ads service on from an endless routine and, after each step, freezes or releases the
 * game by what the service then shows. The game's state is saved on the first covered frame and
 * put back on the first uncovered one. The JSON report reads the ad components directly and puts
 * zero, null or false where one is absent.
 */
#include "scene/ads_driver.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "game/game_manager.hpp"
#include "platform/local/house_ads.hpp"
#include "services/iad.hpp"
#include "services/rad.hpp"

namespace Vessik::Duovex {

void AdsDriver::Start() { StartRoutine(Pump()); }

engine::Routine AdsDriver::Pump() {
  while (true) {
    // The wait comes first, so the `continue` below still gives up the frame instead of spinning.
    co_await engine::EndOfFrame{};
    if (ads == nullptr) continue;
    ads->Advance(world().time().unscaledDeltaTime);
    HoldWhileCovered();
  }
}

void AdsDriver::HoldWhileCovered() {
  GameManager* board = GameManager::self;
  engine::Time& time = world().time();
  const bool covered = ads->showing() != platform::HouseAdFormat::None;
  // Saved on the first covered frame only: a second save would store the 0 and false written
  // below.
  if (covered && !holding_) {
    holding_ = true;
    timeScaleBefore_ = time.timeScale;
    wasGaming_ = board != nullptr && board->isGaming;
  }
  if (covered) {
    // Again every frame: a board built under the cover sets the time scale back to 1.
    time.timeScale = 0.0f;
    if (board != nullptr) board->isGaming = false;
  } else if (holding_) {
    holding_ = false;
    // A saved 0.5 comes back as 0.5, but a saved 0 comes back as 1.
    time.timeScale = timeScaleBefore_ > 0.0f ? timeScaleBefore_ : 1.0f;
    if (board != nullptr) board->isGaming = wasGaming_;
  }
}

nlohmann::json AdsStateJson(const platform::HouseAds* ads) {
  nlohmann::json state = nlohmann::json::object();
  const Plus::IAD* iad = Plus::IAD::IADs;
  state["blockNum"] = iad != nullptr ? iad->blockNum : 0;
  state["numShow"] = iad != nullptr ? iad->numShow : 0;
  const platform::HouseAdFormat showing = ads != nullptr ? ads->showing() : platform::HouseAdFormat::None;
  state["showing"] = showing == platform::HouseAdFormat::None ? nlohmann::json(nullptr)
                                                              : nlohmann::json(platform::FormatName(showing));
  state["rewardedLoaded"] = Plus::RAD::RADs != nullptr && Plus::RAD::RADs->HasLoadedVideo();
  return state;
}

}  // namespace Vessik::Duovex
