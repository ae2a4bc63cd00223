#pragma once
// Easing curves: pure functions that turn the normalised time t of a tween (0 at its start, 1 at its end)
// into the fraction of the change applied so far. The codes are the ones stored in level data, so their
// numbers are fixed; do not reorder.

namespace engine {

enum class Ease : int {
  Unset = 0,  // no curve chosen: behaves as OutQuad
  Linear = 1,
  InSine = 2,
  OutSine = 3,
  InOutSine = 4,
  InQuad = 5,
  OutQuad = 6,
  InOutQuad = 7,
  InCubic = 8,
  OutCubic = 9,
  InOutCubic = 10,
  InQuart = 11,
  OutQuart = 12,
  InOutQuart = 13,
  InQuint = 14,
  OutQuint = 15,
  InOutQuint = 16,
  InExpo = 17,
  OutExpo = 18,
  InOutExpo = 19,
  InCirc = 20,
  OutCirc = 21,
  InOutCirc = 22,
  InElastic = 23,
  OutElastic = 24,
  InOutElastic = 25,
  InBack = 26,
  OutBack = 27,
  InOutBack = 28,
  InBounce = 29,
  OutBounce = 30,
  InOutBounce = 31,
  // Flash curves swing from start to end and back five times, ending on the end; the in, out and in-out
  // variants shape each swing with the quad curve of that name.
  Flash = 32,
  InFlash = 33,
  OutFlash = 34,
  InOutFlash = 35,
  Reserved36 = 36,  // reserved codes: behave as OutQuad
  Reserved37 = 37,
};

// The tween layer's curve when none is set: out-quad, the same as code 0.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Fraction of the change at normalised time t for ease `code`. t is clamped to [0, 1]; the result is exactly
// 0 at t = 0 and exactly 1 at t = 1 for every code. Elastic, back and bounce leave [0, 1] in between.
// Code 0, the reserved codes 36 and 37 and every code outside 0..37 follow OutQuad (code 6).
float EvaluateEase(int code, float t);
inline float EvaluateEase(Ease ease, float t) { return EvaluateEase(static_cast<int>(ease), t); }

}  // namespace engine
