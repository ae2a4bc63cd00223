/*
 * Checks the easing functions, which map a time from 0 to 1 to a progress value, without any tween
 * around them. A table of sample points fixes the shape of the curves, and the other tests state
 * rules across codes: exact ends, clamped times, a fallback curve for codes that name none, and
 * the mirror relation between in and out variants. EvaluateEase is called with enumerators and
 * with plain integers, since numbers outside the enum must work too.
 */
#include "engine/tween/ease.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

// One point on a curve. The expected value may lie outside 0 to 1, as with the back and elastic
// curves, so nothing may clamp the result.
struct EaseSample {
  Ease ease;
  float t;
  float expected;
};

// Values worked out by hand (and cross-checked in double precision) from the textbook equations, not from
// the code under test.
const std::vector<EaseSample> kSamples = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InOutQuart, 0.75f, 0.96875f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InOutQuint, 0.75f, 0.984375f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InOutExpo, 0.75f, 0.984375f},
    {Ease::InCirc, 0.5f, 0.13397460f},
    {Ease::OutCirc, 0.5f, 0.86602540f},
    {Ease::InOutCirc, 0.25f, 0.06698730f},
    {Ease::InOutCirc, 0.75f, 0.93301270f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::InElastic, 0.75f, 0.08838835f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::OutElastic, 0.25f, 0.91161165f},
    {Ease::InOutElastic, 0.25f, 0.01196944f},
    {Ease::InOutElastic, 0.75f, 0.98803056f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.09968184f},
    {Ease::InOutBack, 0.75f, 1.09968184f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.8f, 0.94f},
    {Ease::OutBounce, 0.95f, 0.98453125f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::InOutBounce, 0.75f, 0.8828125f},
    // Flash: five swings of 0.2 each, up, down, up, down, up.
    {Ease::Flash, 0.1f, 0.5f},
    {Ease::Flash, 0.2f, 1.0f},
    {Ease::Flash, 0.3f, 0.5f},
    {Ease::Flash, 0.4f, 0.0f},
    {Ease::Flash, 0.9f, 0.5f},
    {Ease::InFlash, 0.1f, 0.25f},
    {Ease::InFlash, 0.3f, 0.75f},
    {Ease::OutFlash, 0.1f, 0.75f},
    {Ease::OutFlash, 0.3f, 0.25f},
    {Ease::InOutFlash, 0.05f, 0.125f},
    {Ease::InOutFlash, 0.25f, 0.875f},
};

TEST(EaseTest, MatchesTheStandardCurvesAtSamplePoints) {
  for (const EaseSample& sample : kSamples) {
    // 2e-6 is about thirty float steps just below 1: room for rounding in sines and powers, yet
    // far too tight for a wrong formula.
    EXPECT_NEAR(EvaluateEase(sample.ease, sample.t), sample.expected, 2e-6f)
        << "code " << static_cast<int>(sample.ease) << " at t=" << sample.t;
  }
}

TEST(EaseTest, EveryCodeIsExactAtBothEnds) {
  // The range runs past both ends of the known codes, so the fallback is covered as well.
  for (int code = -3; code <= 40; ++code) {
    // Compared without tolerance because a formula alone can miss the ends: InExpo as 2^(10(t -
    // 1)) fits the sample 0.03125 at one half but gives about 0.00098 at t = 0.
    EXPECT_EQ(EvaluateEase(code, 0.0f), 0.0f) << "code " << code;
    EXPECT_EQ(EvaluateEase(code, 1.0f), 1.0f) << "code " << code;
    // Out-of-range times are clamped, so a caller's overshoot cannot leak into the value.
    EXPECT_EQ(EvaluateEase(code, -0.5f), 0.0f) << "code " << code;
    EXPECT_EQ(EvaluateEase(code, 1.5f), 1.0f) << "code " << code;
  }
}

TEST(EaseTest, UnsetReservedAndUnknownCodesFollowOutQuad) {
  for (int code : {0, -1, -100, 36, 37, 38, 1000}) {
    for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) {
      // Exact equality holds because the same curve must be evaluated, not merely a similar one.
      EXPECT_EQ(EvaluateEase(code, t), EvaluateEase(Ease::OutQuad, t)) << "code " << code << " at t=" << t;
    }
  }
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

// Relies on the enum listing each family as three consecutive codes, in, out and in-out, which is
// why the loop steps by 3 and uses in + 1 and in + 2. For the quad family at t = 0.3, in(0.7) is
// 0.49 and out(0.3) is 0.51. An enumerator inserted in the middle of a family would pair the wrong
// curves.
TEST(EaseTest, InAndOutMirrorEachOther) {
  // out(t) = 1 - in(1 - t) for each family; the in-out curve passes the middle at one half.
  for (int in = static_cast<int>(Ease::InSine); in <= static_cast<int>(Ease::InBounce); in += 3) {
    for (float t : {0.1f, 0.3f, 0.6f, 0.85f}) {
      EXPECT_NEAR(EvaluateEase(in + 1, t), 1.0f - EvaluateEase(in, 1.0f - t), 2e-6f) << "code " << in;
    }
    EXPECT_NEAR(EvaluateEase(in + 2, 0.5f), 0.5f, 2e-6f) << "code " << in + 2;
  }
}

// NaN fails every ordered comparison, so a plain clamp to 0 and 1 would let it through and into
// the tweened value.
TEST(EaseTest, NanTimeGivesTheStart) { EXPECT_EQ(EvaluateEase(Ease::Linear, std::nanf("")), 0.0f); }

}  // namespace
}  // namespace engine
