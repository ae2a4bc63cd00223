#pragma once
// The Vibration API of a phone's browser. Only a touch device whose browser has it gets one (a desktop
// browser answers navigator.vibrate and does nothing).

#include <memory>

#include "engine/services/vibrator.hpp"

namespace platform {

class BrowserVibrator : public engine::Vibrator {
 public:
  // Null where the page cannot vibrate the device.
  static std::unique_ptr<BrowserVibrator> IfAvailable();
  void Vibrate(std::span<const int> patternMs) override;
};

}  // namespace platform
