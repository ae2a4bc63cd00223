#pragma once
// Touch feedback of play on a device that can vibrate: a short tick when a pair of dots lands, a longer
// buzz when a level fails, a double tick when one clears. The settings panel's switch (kHapticsKey, on
// by default) turns it off; with reduced motion on, every pattern is shorter and softer to feel. Without
// a vibrator nothing happens.

#include <span>

#include "engine/core/component.hpp"

namespace engine {
class Vibrator;
}

namespace Vessik::Duovex {

inline constexpr const char* kHapticsKey = "haptics";

class Haptics : public engine::Component {
 public:
  enum class Cue { Landed, Failed, Cleared };

  engine::Vibrator* vibrator = nullptr;  // null: the device cannot vibrate

  // The pattern a cue plays (vibration and pause in turn, ms), full or with motion reduced.
  static std::span<const int> Pattern(Cue cue, bool reduced);
  // Plays the cue's pattern unless the switch is off; the store is read at every cue, so the switch and
  // reduced motion take effect at once.
  void Play(Cue cue);
};

}  // namespace Vessik::Duovex
