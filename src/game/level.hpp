#pragma once
// Kept as the design spells it (docs/architecture.md): sizeRayonRation ("size radius ratio"), DotsToBtmList.
// One level's parameters: how the two circles turn and how many dots sit on them and wait in the queues.

#include <cstdint>

namespace engine {
class KeyValueStore;
}

namespace Vessik::Duovex {

// What one level may ask of the board: the board shows and the solver checks at most this many dots per
// queue and per circle, and AngleSet stays within a turn either way. Level files are checked against these.
inline constexpr int kMaxDotsPerList = 40;
inline constexpr int kMaxAngleSet = 360;

class Level {
 public:
  static constexpr int maxLevel = 1200;  // the highest level of normal play

  int levelNumber = 0;
  float sizeRayonRation = 0.4f;
  float rotateDelay = 8.0f;  // seconds of one full turn before the speed ratio applies
  int rotateEaseType = 1;    // ease code 0..37
  int rotateLoopType = 1;    // 0 restart, 1 yoyo, 2 incremental
  float ratioRotationSpeedTOP = 0.0f;
  float ratioRotationSpeedBOTTOM = 0.0f;
  int DotsToTopList = 0;
  int DotsOnTop = 0;
  int DotsToBtmList = 0;
  int DotsOnBtm = 0;
  int AngleSet = 0;

  Level() = default;
  // The record of the fixed rule for level `n`. For n past maxLevel the rule also stores maxLevel as both
  // the highest and the current level in `store` (not flushed), when a store is given.
  Level(int n, engine::KeyValueStore* store);

  // Copies all twelve fields of `info`; a null `info` leaves this record unchanged.
  void CopyInfo(const Level* info);

  friend bool operator==(const Level&, const Level&) = default;
};

}  // namespace Vessik::Duovex
