#include "engine/tween/ease.hpp"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2.0f;

// Elastic curves: one oscillation every 0.3 of the tween, amplitude 1 (no extra overshoot). The in-out
// curve stretches the period by 1.5 so that each half keeps the same look as the one-sided curves.
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = kElasticPeriod * 1.5f;
// Back curves overshoot by about 10 % with this constant; the in-out curve scales it so that its halves
// overshoot by the same amount.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
// Flash curves swing between start and end this many times (odd, so that they finish on the end).
constexpr int kFlashSwings = 5;

float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

float InElastic(float t, float period) {
  const float shift = period / 4.0f;  // amplitude 1: the sine starts at its zero
  const float u = t - 1.0f;
  return -(std::exp2(10.0f * u) * std::sin((u - shift) * (2.0f * kPi) / period));
}

float OutElastic(float t, float period) {
  const float shift = period / 4.0f;
  return std::exp2(-10.0f * t) * std::sin((t - shift) * (2.0f * kPi) / period) + 1.0f;
}

// Shapes one swing of a flash; `shape` is the curve within the swing (0 linear, 1 in, 2 out, 3 in-out).
float FlashShape(int shape, float u) {
  switch (shape) {
    case 1:
      return u * u;
    case 2:
      return u * (2.0f - u);
    case 3:
      return u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u);
    default:
      return u;
  }
}

// The value rises to the end, falls back to the start, rises again ... kFlashSwings times, ending on the end.
float Flash(int shape, float t) {
  const float scaled = t * static_cast<float>(kFlashSwings);
  int swing = static_cast<int>(scaled);
  if (swing >= kFlashSwings) swing = kFlashSwings - 1;
  const float u = FlashShape(shape, scaled - static_cast<float>(swing));
  return swing % 2 == 0 ? u : 1.0f - u;
}

float OutQuad(float t) { return t * (2.0f - t); }

}  // namespace

float EvaluateEase(int code, float t) {
  // The ends are exact for every curve; NaN counts as the start.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;

  switch (static_cast<Ease>(code)) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
      return t * t;
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 2.0f * t - 2.0f;
      return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart: {
      const float u = t - 1.0f;
      return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      const float u = t - 1.0f;
      return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint: {
      const float u = t - 1.0f;
      return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16.0f * t * t * t * t * t;
      const float u = 2.0f * t - 2.0f;
      return 0.5f * u * u * u * u * u + 1.0f;
    }
    case Ease::InExpo:
      return std::exp2(10.0f * (t - 1.0f));
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      if (t < 0.5f) return 0.5f * std::exp2(20.0f * t - 10.0f);
      return 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: {
      const float u = t - 1.0f;
      return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
      const float u = 2.0f * t - 2.0f;
      return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    case Ease::InElastic:
      return InElastic(t, kElasticPeriod);
    case Ease::OutElastic:
      return OutElastic(t, kElasticPeriod);
    case Ease::InOutElastic:
      if (t < 0.5f) return 0.5f * InElastic(2.0f * t, kElasticInOutPeriod);
      return 0.5f * OutElastic(2.0f * t - 1.0f, kElasticInOutPeriod) + 0.5f;
    case Ease::InBack:
      return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
    }
    case Ease::InOutBack: {
      constexpr float s = kBackInOutOvershoot;
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * (u * u * ((s + 1.0f) * u - s));
      }
      const float u = 2.0f * t - 2.0f;
      return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return 0.5f * InBounce(2.0f * t);
      return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    case Ease::Flash:
      return Flash(0, t);
    case Ease::InFlash:
      return Flash(1, t);
    case Ease::OutFlash:
      return Flash(2, t);
    case Ease::InOutFlash:
      return Flash(3, t);
    case Ease::Unset:
    case Ease::OutQuad:
    case Ease::Reserved36:  // reserved codes carry no curve of their own
    case Ease::Reserved37:
      break;
  }
  // Unset, reserved and unknown codes all take the default curve.
  return OutQuad(t);
}

}  // namespace engine
