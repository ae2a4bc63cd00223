#include "game/solver/rim_motion.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/math.hpp"
#include "engine/tween/tween.hpp"

namespace Vessik::Duovex {

struct RimMotion::Driver {
  engine::TweenManager tweens;
  float value = 0.0f;
  float frameSeconds = 0.0f;
};

namespace {
void Turn(float degrees, float& cos, float& sin) {
  if (degrees == 0.0f) return;  // the transform skips the rotation then
  const float radians = degrees * engine::kDegToRad;
  cos = std::cos(radians);
  sin = std::sin(radians);
}
}  // namespace

RimPose PoseOf(float degrees) {
  RimPose p;
  p.degrees = degrees;
  // Both ways at once: a pose is made once a frame and then asked for both many times. The way back is the
  // same turn mirrored: cos is even and sin odd, bit for bit, so it costs no second sin and cos.
  Turn(degrees, p.cos, p.sin);
  if (degrees != 0.0f) {
    p.backCos = p.cos;
    p.backSin = -p.sin;
  }
  return p;
}

RimMotion::RimMotion(float turnSeconds, int easeCode, int loopCode, float direction, float frameSeconds)
    : driver_(std::make_unique<Driver>()) {
  driver_->frameSeconds = frameSeconds;
  float* value = &driver_->value;
  driver_->tweens
      .ToAngle(
          value, [value] { return *value; }, [value](float z) { *value = z; }, direction * 360.0f,
          turnSeconds, engine::RotateMode::FastBeyond360)
      .SetEase(easeCode)
      .SetLoops(-1, static_cast<engine::LoopType>(loopCode));
}

RimMotion::RimMotion(RimMotion&&) noexcept = default;
RimMotion& RimMotion::operator=(RimMotion&&) noexcept = default;
RimMotion::~RimMotion() = default;

const RimPose& RimMotion::Grow(int frame) {
  const auto needed = static_cast<std::size_t>(frame) + 1;
  // Grow geometrically, and only when the room is short: frames are asked for one by one, and reserving a
  // little more at every call would copy the whole history each time.
  if (poses_.capacity() < needed) poses_.reserve(std::max(needed, poses_.capacity() * 2));
  while (poses_.size() < needed) {
    driver_->tweens.Update(driver_->frameSeconds, driver_->frameSeconds);
    poses_.push_back(PoseOf(driver_->value));
  }
  return poses_[static_cast<std::size_t>(frame)];
}

float RimMotion::PeakStep(int frames) {
  float peak = 0.0f;
  float previous = 0.0f;
  for (int f = 0; f < frames; ++f) {
    const float now = At(f).degrees;
    // Modulo a full turn: a restart loop jumps from one full turn back to 0, which is no motion at all.
    peak = std::max(peak, std::fabs(engine::RemainderOfTurn(now - previous)));
    previous = now;
  }
  return peak;
}

}  // namespace Vessik::Duovex
