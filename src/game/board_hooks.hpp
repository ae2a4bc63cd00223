#pragma once
// What the board tells the rest of the game: notifications whose results the board never uses. The scene
// assembly connects each to the part of the game that serves it (sounds, adverts, the rate prompt, the
// cross-promotion strip, the skip button, missions); an unconnected hook does nothing.

#include <functional>

namespace engine {
class Node;
}

namespace Vessik::Duovex {

class DotManager;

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

  // Visual notices for the board's effects (they draw; they change nothing of the board). Either dot of a
  // pair may be null.
  std::function<void(DotManager* bottom, DotManager* top)> dotsLaunched;  // left their queues
  std::function<void(DotManager* bottom, DotManager* top)> dotsLanded;    // fixed on their rims
  std::function<void(engine::Node& a, engine::Node& b)> dotsTouched;      // the contact that fails the level
  std::function<void(bool cleared)> outcomeFlash;                         // a flash starts
  std::function<void()> boardBuilt;  // a new board stands; the old one's dots go at the end of the frame
};

// Calls a hook when it is connected.
template <class Fn, class... Args>
void Notify(const Fn& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace Vessik::Duovex
