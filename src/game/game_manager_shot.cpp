// The tap test and the shot.
#include "engine/physics/collider.hpp"
#include "game/dot_manager.hpp"
#include "game/game_manager.hpp"

namespace Vessik::Duovex {

// One tap shoots the front dot of both queues at once, so 3 dots on top and 1 at the bottom take 3
// taps. An emptied side passes null. The dots stay queued until ShootDot launches them.
void GameManager::FixedUpdate() {
  if (!world().input().GetPointerDownInFixedStep()) return;
  if (isGameOver || !canShoot || !isGaming) return;
  if (DotsTop.empty() && DotsBottom.empty()) return;
  DotManager* dTop = DotsTop.empty() ? nullptr : DotsTop.front();
  DotManager* dBottom = DotsBottom.empty() ? nullptr : DotsBottom.front();
  StartRoutine(ShootDot(dBottom, dTop));
}

void GameManager::SnapQueues() {
  for (std::size_t i = 0; i < DotsTop.size(); ++i) {
    DotsTop[i]->node().SetLocalScale({1.0f, 1.0f, 1.0f});
    DotsTop[i]->node().SetPosition(getDotPositionTop(static_cast<int>(i)));
  }
  for (std::size_t i = 0; i < DotsBottom.size(); ++i) {
    DotsBottom[i]->node().SetLocalScale({1.0f, 1.0f, 1.0f});
    DotsBottom[i]->node().SetPosition(getDotPositionBottom(static_cast<int>(i)));
  }
}

namespace {
// Returns right after the erase, which invalidates `it`. A dot that is not in the queue leaves it
// unchanged.
void RemoveFirst(std::vector<DotManager*>& queue, DotManager* d) {
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (*it == d) {
      queue.erase(it);
      return;
    }
  }
}
}  // namespace

engine::Routine GameManager::ShootDot(DotManager* dBottom, DotManager* dTop) {
  // Start, inside the physics step of the tap.
  canShoot = false;
  // A side that shoots nothing this time keeps null here.
  lastShootTop = nullptr;
  lastShootBottom = nullptr;
  for (DotManager* d : {dBottom, dTop}) {
    if (d == nullptr) continue;
    d->SetShapeEnabled(true);
    // In flight the dot is a trigger, which reports contacts without being pushed; ActivateLine
    // makes it solid on landing.
    d->SetShapeTrigger(true);
  }
  SnapQueues();
  co_await engine::NextFrame{};

  // Launch.
  if (DotsTop.empty() && DotsBottom.empty()) co_return;
  Notify(hooks.playShootSound);
  if (dBottom != nullptr) {
    RemoveFirst(DotsBottom, dBottom);
    btmNums -= 1;
    SetNum();
    lastShootBottom = dBottom;
  }
  if (dTop != nullptr) {
    RemoveFirst(DotsTop, dTop);
    topNums -= 1;
    SetNum();
    lastShootTop = dTop;
  }
  // Started after the removals: the dot at index 1 now slides to slot 0, and the shot dots keep
  // their colliders, which PositioningDots switches off for every dot still queued.
  StartRoutine(PositioningDots());
  Notify(hooks.dotsLaunched, dBottom, dTop);
  engine::Vec3 targetBottom{0.0f, positionTouchBorderBOTTOM, 0.0f};
  engine::Vec3 targetTop{0.0f, positionTouchBorderTOP, 0.0f};
  if (dBottom != nullptr) dBottom->node().SetPosition(getDotPositionBottom(0));
  if (dTop != nullptr) dTop->node().SetPosition(getDotPositionTop(0));

  // Flight, once per frame until the reference dot arrives.
  DotManager* reference = dBottom != nullptr ? dBottom : dTop;
  // One reference is enough, as the two paths mirror each other and have the same length.
  const engine::Vec3 referenceTarget = dBottom != nullptr ? targetBottom : targetTop;
  while (true) {
    const float d = speed * world().time().deltaTime;
    if (dBottom != nullptr) {
      dBottom->node().SetPosition(engine::MoveTowards(dBottom->node().position(), targetBottom, d));
    }
    if (dTop != nullptr) dTop->node().SetPosition(engine::MoveTowards(dTop->node().position(), targetTop, d));
    // The exact comparison needs MoveTowards to end on the target itself. At speed 30 and a frame
    // of 0.02 s, a step is 0.6 units.
    if (reference->node().position() == referenceTarget || isGameOver) {
      canShoot = true;
      if (dBottom != nullptr) dBottom->ActivateLine(targetBottom, CircleBorderBOTTOM);
      if (dTop != nullptr) dTop->ActivateLine(targetTop, CircleBorderTOP);
      Notify(hooks.dotsLanded, dBottom, dTop);
      // A contact reported during this wait calls GameOver, which stops this routine before the
      // level can count as cleared.
      co_await engine::WaitSeconds{0.001f};
      break;
    }
    co_await engine::EndOfFrame{};
  }

  // Finish.
  if (DotsTop.empty() && DotsBottom.empty() && !isGameOver) success = true;
  if (success && !isGameOver) LevelCleared();
  SnapQueues();
  targetBottom = {};
  targetTop = {};
}

}  // namespace Vessik::Duovex
