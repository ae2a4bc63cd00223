/*
 * Computes a level's parameters from its number alone, for levels that have no usable table row,
 * and copies whole records.
 */
#include "game/level.hpp"

#include "engine/services/kv_store.hpp"
#include "game/progress_keys.hpp"

namespace Vessik::Duovex {

Level::Level(int n, engine::KeyValueStore* store) {
  levelNumber = n;
  const int r = n % 3;  // truncating: takes the sign of n
  // For level 11, r is 2, so the size is 0.2 and the turn 7 seconds; levels 1 to 9 have their size
  // set back to 0.4 below.
  sizeRayonRation = static_cast<float>(r) / -10.0f + 0.4f;
  rotateDelay = static_cast<float>(9 - r);
  rotateEaseType = 1;
  rotateLoopType = 1;
  if (n >= 1 && n <= 9) {
    sizeRayonRation = 0.4f;
    ratioRotationSpeedTOP = 1.0f;
    ratioRotationSpeedBOTTOM = 1.0f;
  } else {
    rotateLoopType = (n % 2 < 1) ? 1 : 0;
    rotateEaseType = n % 28;
    if (n < 500) {
      ratioRotationSpeedTOP = 1.0f;
      ratioRotationSpeedBOTTOM = 1.0f;
    }
  }
  if (n > maxLevel && store != nullptr) {
    store->SetInt(keys::kLevel, maxLevel);
    store->SetInt(keys::kLevelPlayed, maxLevel);
  }
}

void Level::CopyInfo(const Level* info) {
  if (info == nullptr) return;
  *this = *info;
}

}  // namespace Vessik::Duovex
