#pragma once
// Frame timing of the world: scaled and real time, the fixed physics step and its cap per frame.

#include <cstdint>

namespace engine {

struct Time {
  // Settings.
  float fixedDeltaTime = 0.016666668f;   // seconds of one physics step
  float maximumDeltaTime = 0.33333334f;  // longest scaled step one frame may take
  float timeScale = 1.0f;                // 0 stops scaled time
  int targetFrameRate = -1;              // frames per second the front end aims for; -1: the display's rate

  // Readings, valid during a frame.
  float deltaTime = 0.0f;          // scaled seconds of this frame
  float unscaledDeltaTime = 0.0f;  // real seconds of this frame
  double time = 0.0;               // scaled seconds since the world started
  double unscaledTime = 0.0;       // real seconds since the world started
  std::int64_t frameCount = 0;     // frames completed before this one
  int fixedStepsThisFrame = 0;
  bool inFixedStep = false;
  bool inFrame = false;  // false between frames (a loaded scene starting, a call of the front end)
};

}  // namespace engine
