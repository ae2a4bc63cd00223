#pragma once
// The device's vibration motor, where it has one (a phone's browser through the Vibration API). A
// pattern alternates milliseconds of vibration and of pause, starting with vibration; a new pattern
// replaces one still running.

#include <span>

namespace engine {

class Vibrator {
 public:
  virtual ~Vibrator() = default;
  virtual void Vibrate(std::span<const int> patternMs) = 0;
};

}  // namespace engine
