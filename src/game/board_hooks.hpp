#pragma once
// What the board tells the rest of the game: notifications whose results the board never uses. The scene
// assembly connects each to the part of the game that serves it (sounds, adverts, the rate prompt, the
// cross-promotion strip, the skip button, missions); an unconnected hook does nothing.

#include <functional>

namespace Vessik::Duovex {

struct BoardHooks {
  std::function<void()> playShootSound;
  std::function<void()> playPassSound;
  std::function<void()> playFailSound;
  std::function<void()> showInterstitialAd;  // may show an interstitial; applies its own pacing
  std::function<void()> rateUIAutoShow;      // may show the rate prompt; decides by itself
  std::function<void()> randomShowCtrl;      // throws the cross-promotion dice after each restart
  std::function<void()> showLockBtn;         // the skip-level button
  std::function<void()> hideLockBtn;
  std::function<void(int mission)> addMissionNum;
  std::function<void(int mission, int value)> setMissionNum;
};

// Calls a hook when it is connected.
template <class Fn, class... Args>
void Notify(const Fn& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace Vessik::Duovex
