/*
 * Drives a TweenManager by hand, one Update per step, and checks the values its tweens write and
 * the callbacks they make. Update takes two time steps, a scaled one and a real one, and each
 * tween follows one of them. A tween reads its start value through the getter when it starts,
 * writes through the setter, and is identified by its target pointer for IsTweening and Kill.
 * Later tests change the set of tweens from inside callbacks, where the rules are that killed
 * tweens get no turn and new ones wait for the next Update.
 */
#include "engine/tween/tween.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// A float property with a tween on it, and a record of what the callbacks saw.
class TweenTest : public ::testing::Test {
 protected:
  // Uses the address of value as the target, so Kill(&value) and IsTweening(&value) find these
  // tweens. The end and duration are fixed here; curve, loops and callbacks are chained on the
  // returned handle.
  Tween TweenValue(float end, float duration) {
    return tweens.To(
        &value, [this] { return value; }, [this](float v) { value = v; }, end, duration);
  }

  TweenManager tweens;
  float value = 0.0f;
  std::vector<std::string> events;
};

TEST_F(TweenTest, LinearTweenReachesTheEndExactlyAndCompletesOnce) {
  value = 0.1f;
  TweenValue(0.7f, 1.0f).SetEase(Ease::Linear).OnComplete([this] { events.push_back("complete"); });
  tweens.Update(0.25f, 0.25f);
  EXPECT_NEAR(value, 0.1f + 0.6f * 0.25f, 1e-6f);
  tweens.Update(0.5f, 0.5f);
  EXPECT_NEAR(value, 0.1f + 0.6f * 0.75f, 1e-6f);
  // Takes the total to 1.25 s, past the end. The excess must not overshoot.
  tweens.Update(0.5f, 0.5f);
  // Compared exactly, since start plus difference in float arithmetic could miss 0.7 by a rounding
  // step.
  EXPECT_EQ(value, 0.7f);
  // A further update after the end shows that the callback does not fire again.
  tweens.Update(1.0f, 1.0f);
  EXPECT_EQ(events, std::vector<std::string>{"complete"});
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultCurveIsOutQuad) {
  TweenValue(1.0f, 1.0f);
  tweens.Update(0.5f, 0.5f);
  // Out-quad at one half is 1 - 0.5 * 0.5 = 0.75; a linear default would give 0.5.
  EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, StartValueIsReadAfterTheDelayAndLeftoverTimeCarriesOver) {
  TweenValue(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([this] {
    events.push_back("start at " + std::to_string(static_cast<int>(value)));
  });
  tweens.Update(0.4f, 0.4f);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(value, 0.0f);
  value = 2.0f;                 // someone else moves the value while the tween waits
  tweens.Update(0.35f, 0.35f);  // 0.25 s past the delay
  // OnStart runs before the first write: it sees the 2 set from outside, not the 4 that this same
  // update then produces.
  EXPECT_EQ(events, std::vector<std::string>{"start at 2"});
  EXPECT_NEAR(value, 2.0f + 8.0f * 0.25f, 1e-5f);
}

// One row of the loop table: deltas and expected run in parallel and need the same length. Worked
// example for a single step of 3.25 s: three whole plays are done and the fourth is a quarter
// through, so Restart gives 2.5, Yoyo is on a backward play and gives 7.5, and Incremental gives 3
// * 10 + 2.5 = 32.5.
struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  std::vector<float> deltas;    // one Update each
  std::vector<float> expected;  // value after each Update
};

// Linear 0 -> 10 over 1 s. Deltas of 1.5 land mid-loop; larger ones cross several loops at once.
const std::vector<LoopCase> kLoopCases = {
    {"restart", LoopType::Restart, -1, {0.5f, 1.0f, 1.0f, 0.25f}, {5.0f, 5.0f, 5.0f, 7.5f}},
    {"yoyo", LoopType::Yoyo, -1, {0.25f, 1.0f, 1.0f, 1.0f}, {2.5f, 7.5f, 2.5f, 7.5f}},
    {"incremental", LoopType::Incremental, -1, {0.5f, 1.0f, 1.0f}, {5.0f, 15.0f, 25.0f}},
    {"restart crossing loops", LoopType::Restart, -1, {3.25f}, {2.5f}},
    {"yoyo crossing an odd count", LoopType::Yoyo, -1, {3.25f}, {7.5f}},
    {"incremental crossing loops", LoopType::Incremental, -1, {3.25f}, {32.5f}},
    {"restart finite", LoopType::Restart, 3, {2.5f, 1.0f}, {5.0f, 10.0f}},
    {"yoyo finite even ends on the start", LoopType::Yoyo, 2, {1.5f, 5.0f}, {5.0f, 0.0f}},
    {"yoyo finite odd ends on the end", LoopType::Yoyo, 3, {9.0f}, {10.0f}},
    {"incremental finite", LoopType::Incremental, 3, {2.5f, 9.0f}, {25.0f, 30.0f}},
};

TEST_F(TweenTest, LoopModesOverSeveralLoops) {
  for (const LoopCase& c : kLoopCases) {
    SCOPED_TRACE(c.name);
    value = 0.0f;
    int completions = 0;
    Tween tween = TweenValue(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
      ++completions;
    });
    for (std::size_t i = 0; i < c.deltas.size(); ++i) {
      tweens.Update(c.deltas[i], c.deltas[i]);
      EXPECT_NEAR(value, c.expected[i], 1e-4f) << "after update " << i;
    }
    // The steps of each finite case add up to more than its loops last, so a tween is still active
    // exactly when its loop count is negative.
    EXPECT_EQ(tween.IsActive(), c.loops < 0);
    EXPECT_EQ(completions, c.loops < 0 ? 0 : 1);
    // The endless tweens would otherwise keep writing to value in the next case, and their
    // callbacks refer to a counter that ends with this iteration.
    tweens.KillAll();
  }
}

TEST_F(TweenTest, YoyoPlaysTheSameCurveBackwardInReversedTime) {
  TweenValue(1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(-1, LoopType::Yoyo);
  tweens.Update(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(value, 0.0625f);  // forward: in-quad at 0.25
  tweens.Update(1.0f, 1.0f);        // backward at 0.25 is the forward value at 0.75
  EXPECT_FLOAT_EQ(value, 0.5625f);
}

// A time exactly on the boundary belongs to the next loop, so the result is 4 and not 8. It also
// shows the stored start is reused: reading value again at that moment would give 6.
TEST_F(TweenTest, RestartLoopsJumpBackToTheStartValueReadOnce) {
  value = 4.0f;
  TweenValue(8.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
  tweens.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(value, 6.0f);
  tweens.Update(0.5f, 0.5f);  // exactly at the loop boundary: back at the start
  EXPECT_FLOAT_EQ(value, 4.0f);
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  bool completed = false;
  Tween tween = TweenValue(1.0f, 0.1f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
  for (int i = 0; i < 1000; ++i) tweens.Update(0.37f, 0.37f);
  // 1e30 s at 0.1 s per loop is about 1e31 loops, more than any built-in integer can count and far
  // too many to step through one by one.
  tweens.Update(1e30f, 1e30f);  // absurd steps do not overflow or hang either
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensOnly) {
  float realValue = 0.0f;
  TweenValue(1.0f, 1.0f).SetEase(Ease::Linear);
  // A tween without a target is allowed. SetUpdate(true) puts it on the real time step, the second
  // argument of Update.
  tweens
      .To(
          nullptr, [&] { return realValue; }, [&](float v) { realValue = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetUpdate(true);
  bool realCall = false;
  bool scaledCall = false;
  // Delayed calls follow real time by default; the false passed to the next one ties it to scaled
  // time.
  tweens.DelayedCall(0.3f, [&] { realCall = true; });
  tweens.DelayedCall(
      0.3f, [&] { scaledCall = true; }, false);
  // Scaled time stands still while real time advances by 0.5 s in total, past the 0.3 s of both
  // delays.
  for (int i = 0; i < 5; ++i) tweens.Update(0.0f, 0.1f);
  EXPECT_EQ(value, 0.0f);
  EXPECT_NEAR(realValue, 0.5f, 1e-5f);
  EXPECT_TRUE(realCall);
  EXPECT_FALSE(scaledCall);
}

TEST_F(TweenTest, ZeroLengthTweenCompletesAtItsFirstUpdate) {
  TweenValue(-720.0f, 0.0f).OnComplete([this] { events.push_back("complete"); });
  // Creating the tween writes nothing, even with zero length; the value changes in Update, and a
  // step of zero is enough.
  EXPECT_EQ(value, 0.0f);
  tweens.Update(0.0f, 0.0f);
  EXPECT_EQ(value, -720.0f);
  EXPECT_EQ(events, std::vector<std::string>{"complete"});
}

// With a length of zero there is no loop count to derive from the elapsed time, as that would
// divide by zero. Whatever the loop type, the tween writes its end value each update, so Yoyo does
// not flip to 0 and Incremental does not climb past 360.
TEST_F(TweenTest, ZeroLengthEndlessTweenHoldsTheEndWithoutLooping) {
  for (LoopType type : {LoopType::Restart, LoopType::Yoyo, LoopType::Incremental}) {
    value = 0.0f;
    bool completed = false;
    Tween tween = TweenValue(360.0f, 0.0f).SetLoops(-1, type).OnComplete([&] { completed = true; });
    for (int i = 0; i < 3; ++i) {
      value = 5.0f;  // overwritten by each update
      tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
      EXPECT_EQ(value, 360.0f);
    }
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(completed);
    tweens.KillAll();
  }
}

TEST_F(TweenTest, KillDoesNotCompleteUnlessAsked) {
  Tween plain =
      TweenValue(10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([this] { events.push_back("plain"); });
  tweens.Update(0.5f, 0.5f);
  plain.Kill();
  tweens.Update(1.0f, 1.0f);
  // A plain kill leaves the value where the last update put it, halfway.
  EXPECT_FLOAT_EQ(value, 5.0f);
  EXPECT_FALSE(plain.IsActive());

  Tween completing = TweenValue(20.0f, 1.0f).OnComplete([this] { events.push_back("completed"); });
  // Applies the end value and calls back right away, without an Update in between.
  completing.Kill(true);
  EXPECT_EQ(value, 20.0f);
  completing.Kill(true);  // a stale handle does nothing
  EXPECT_EQ(events, std::vector<std::string>{"completed"});
}

TEST_F(TweenTest, KillAllCancelsPendingDelayedCalls) {
  TweenValue(10.0f, 1.0f);
  tweens.DelayedCall(0.3f, [this] { events.push_back("late"); });
  tweens.Update(0.1f, 0.1f);
  // A delayed call counts as a tween here, hence 2.
  EXPECT_EQ(tweens.KillAll(), 2);
  EXPECT_EQ(tweens.ActiveCount(), 0);
  // Runs a full second, well past the 0.3 s at which the call was due.
  for (int i = 0; i < 10; ++i) tweens.Update(0.1f, 0.1f);
  EXPECT_TRUE(events.empty());
}

TEST_F(TweenTest, KillAllWithCompleteAppliesEndsAndCallsBack) {
  TweenValue(10.0f, 1.0f).SetLoops(2, LoopType::Yoyo).OnComplete([this] { events.push_back("tween"); });
  tweens.DelayedCall(5.0f, [this] { events.push_back("call"); });
  // Neither has been updated yet. Completing still has to read the start value, because two yoyo
  // plays end on it, and has to fire the delayed call long before its 5 s are up, in order of
  // creation.
  EXPECT_EQ(tweens.KillAll(true), 2);
  EXPECT_EQ(value, 0.0f);  // two yoyo plays end where they began
  EXPECT_EQ(events, (std::vector<std::string>{"tween", "call"}));
}

TEST_F(TweenTest, KillAllSparesTweensMarkedToSurviveItAndKillByTargetStillEndsThem) {
  float kept = 0.0f;
  TweenValue(10.0f, 1.0f);
  tweens
      .To(
          &kept, [&] { return kept; }, [&](float v) { kept = v; }, 10.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SurviveKillAll()
      .OnComplete([this] { events.push_back("kept"); });
  tweens.Update(0.5f, 0.5f);
  // The returned count leaves out the tween marked to survive.
  EXPECT_EQ(tweens.KillAll(true), 1);
  EXPECT_EQ(value, 10.0f) << "the other one completed";
  tweens.Update(0.5f, 0.5f);
  EXPECT_EQ(kept, 10.0f) << "the marked one played on to its end";
  EXPECT_EQ(events, (std::vector<std::string>{"kept"}));
  tweens
      .To(
          &kept, [&] { return kept; }, [&](float v) { kept = v; }, 0.0f, 1.0f)
      .SurviveKillAll();
  // The mark protects against KillAll alone; naming the target still ends the tween.
  EXPECT_EQ(tweens.Kill(&kept), 1);
}

TEST_F(TweenTest, KillByTargetLeavesOtherTargetsAlone) {
  float other = 0.0f;
  TweenValue(10.0f, 1.0f);
  TweenValue(10.0f, 1.0f);
  tweens.To(
      &other, [&] { return other; }, [&](float v) { other = v; }, 10.0f, 1.0f);
  // A delayed call has no target of its own until SetTarget gives it one, which lets it be found
  // and killed along with that target's tweens.
  tweens.DelayedCall(1.0f, [] {}).SetTarget(&other);
  EXPECT_TRUE(tweens.IsTweening(&value));
  EXPECT_EQ(tweens.Kill(&value), 2);
  EXPECT_FALSE(tweens.IsTweening(&value));
  EXPECT_TRUE(tweens.IsTweening(&other));
  EXPECT_EQ(tweens.Kill(nullptr), 0);  // untargeted tweens are not one group
  // The tween on other and the delayed call aimed at it remain.
  EXPECT_EQ(tweens.ActiveCount(), 2);
}

// Many targets share the manager's bookkeeping of who has tweens; a target is found exactly while it has a
// live one, however its tweens came and went (retargeted, completed, killed, reborn from a callback).
TEST_F(TweenTest, KillByTargetFindsExactlyTheLiveTweensAmongManyTargets) {
  // Sized once and not grown afterwards: the addresses of its elements serve as targets, and a
  // reallocation would change them.
  std::vector<float> values(600, 0.0f);
  const auto tweenOf = [&](std::size_t i, float duration) {
    return tweens.To(
        &values[i], [&values, i] { return values[i]; }, [&values, i](float v) { values[i] = v; }, 1.0f,
        duration);
  };
  // The expected state, kept by hand next to the manager's own: true where a target should have a
  // live tween at the end.
  std::vector<bool> live(values.size(), false);
  for (std::size_t i = 0; i < values.size(); i += 3) {
    tweenOf(i, 1.0f);
    live[i] = true;
  }
  for (std::size_t i = 0; i < values.size(); i += 30) {  // moved to its neighbour
    // Only the target moves. The getter and setter still use values[i], so the target is purely an
    // identity for lookup.
    tweenOf(i, 1.0f).SetTarget(&values[i + 1]);
    live[i + 1] = true;
  }
  // These indices leave remainder 2 when divided by 3, so no other tween shares their target and
  // live stays false for them.
  for (std::size_t i = 2; i < values.size(); i += 60) tweenOf(i, 0.25f);  // done at the first update
  // Killing this one completes it, and its callback tweens the same target anew.
  tweenOf(5, 1.0f).OnComplete([&] { tweenOf(5, 1.0f); });
  live[5] = true;
  tweens.Update(0.5f, 0.5f);
  // Completes the tween on 5, whose callback starts a new one on the same target while the kill is
  // still under way. The new one must survive that kill, and it has no callback of its own, so the
  // chain ends there.
  tweens.Kill(&values[5], true);
  // Multiples of 9 are multiples of 3, so each of them had a tween. A tween that was moved to a
  // neighbour is not hit, since its target leaves remainder 1 when divided by 3.
  for (std::size_t i = 9; i < values.size(); i += 9) {
    tweens.Kill(&values[i]);
    live[i] = false;
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(tweens.IsTweening(&values[i]), live[i]) << "target " << i;
  }
  int killed = 0;
  for (float& v : values) killed += tweens.Kill(&v);
  // Each live target has exactly one tween by now, so tweens killed and targets marked are the
  // same number: 200 + 20 + 1 - 66 = 155.
  EXPECT_EQ(killed, static_cast<int>(std::count(live.begin(), live.end(), true)));
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, StaleHandleDoesNotTouchTheTweenThatReusedItsSlot) {
  Tween old = TweenValue(1.0f, 0.0f);
  // Finishes the zero-length tween, which frees its slot for the next one.
  tweens.Update(0.0f, 0.0f);
  ASSERT_FALSE(old.IsActive());
  Tween fresh = TweenValue(10.0f, 1.0f).SetEase(Ease::Linear);
  // All three calls go through the old handle and must have no effect. Had the curve reached the
  // new tween, the value below would be 1 + 9 * 0.25 = 3.25 and not 5.5.
  old.SetEase(Ease::InQuad).SetLoops(-1).Kill();
  EXPECT_TRUE(fresh.IsActive());
  tweens.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(value, 1.0f + 9.0f * 0.5f);
  // A handle that was never tied to a tween accepts the same calls and does nothing.
  Tween none;
  none.SetDelay(1.0f).Kill(true);
  EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, VectorsAndColoursInterpolateComponentWise) {
  Vec3 position{1.0f, 2.0f, 3.0f};
  Color tint{0.0f, 0.0f, 0.0f, 1.0f};
  tweens
      .To(
          &position, [&] { return position; }, [&](Vec3 v) { position = v; }, Vec3{3.0f, -2.0f, 3.0f}, 1.0f)
      .SetEase(Ease::Linear);
  tweens
      .To(
          &tint, [&] { return tint; }, [&](Color c) { tint = c; }, Color{1.0f, 0.5f, 0.0f, 0.0f}, 1.0f)
      .SetEase(Ease::Linear);
  tweens.Update(0.5f, 0.5f);
  // Start, end and midpoint are all exact in binary floating point, so no tolerance is needed. The
  // third component has equal ends and stays at 3.
  EXPECT_EQ(position, (Vec3{2.0f, 0.0f, 3.0f}));
  EXPECT_EQ(tint, (Color{0.5f, 0.25f, 0.0f, 0.5f}));
  tweens.Update(0.5f, 0.5f);
  EXPECT_EQ(position, (Vec3{3.0f, -2.0f, 3.0f}));
  EXPECT_EQ(tint, (Color{1.0f, 0.5f, 0.0f, 0.0f}));
}

TEST_F(TweenTest, AngleTweensTurnTheShortWayOrTheWholeWay) {
  // Each call plays its tween to the end, so nothing is left over to write to value during the
  // next call.
  auto angleTween = [this](float from, float to, RotateMode mode) {
    value = from;
    tweens
        .ToAngle(
            &value, [this] { return value; }, [this](float v) { value = v; }, to, 1.0f, mode)
        .SetEase(Ease::Linear);
    tweens.Update(0.5f, 0.5f);
    const float halfway = value;
    tweens.Update(0.5f, 0.5f);
    return std::pair{halfway, value};
  };
  // Fast picks the smaller turn and does not wrap the result: 350 to 10 is 20 degrees forward, so
  // it passes 360 and ends at 370. The other way round it ends at -10, and 0 to 360 is no turn at
  // all. FastBeyond360 keeps the full difference and its sign.
  EXPECT_EQ(angleTween(350.0f, 10.0f, RotateMode::Fast), (std::pair{360.0f, 370.0f}));
  EXPECT_EQ(angleTween(10.0f, 350.0f, RotateMode::Fast), (std::pair{0.0f, -10.0f}));
  EXPECT_EQ(angleTween(0.0f, 360.0f, RotateMode::Fast), (std::pair{0.0f, 0.0f}));
  EXPECT_EQ(angleTween(0.0f, 360.0f, RotateMode::FastBeyond360), (std::pair{180.0f, 360.0f}));
  EXPECT_EQ(angleTween(0.0f, -360.0f, RotateMode::FastBeyond360), (std::pair{-180.0f, -360.0f}));
}

// Only the last update may count, giving half of 10. A delay of -3 taken literally would place the
// tween past its end at once, and a NaN added to the elapsed time would make every later sum NaN
// too.
TEST_F(TweenTest, BadTimesCountAsZero) {
  TweenValue(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(-3.0f);
  tweens.Update(-1.0f, -1.0f);
  tweens.Update(std::nanf(""), std::nanf(""));
  tweens.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(value, 5.0f);
}

// ---- Callbacks that change the set of tweens while it is being advanced ----

TEST_F(TweenTest, CallbackKillingAllAndCreatingATween) {
  float second = 0.0f;
  float third = 0.0f;
  int secondSets = 0;
  Tween fresh;
  // The first tween completes in this update and, from its callback, kills everything and starts anew.
  TweenValue(1.0f, 0.1f).OnComplete([&] {
    events.push_back("complete");
    // The second tween and the delayed call. The tween whose callback is running has completed and
    // is no longer counted.
    EXPECT_EQ(tweens.KillAll(), 2);
    fresh = tweens.To(
        &third, [&] { return third; }, [&](float v) { third = v; }, 10.0f, 1.0f);
    fresh.SetEase(Ease::Linear);
  });
  tweens.To(
      &second, [&] { return second; }, [&](float v) { second = v, ++secondSets; }, 1.0f, 1.0f);
  tweens.DelayedCall(0.2f, [this] { events.push_back("cancelled call"); });

  tweens.Update(0.5f, 0.5f);
  EXPECT_EQ(secondSets, 0);  // killed before its turn in the same pass
  EXPECT_EQ(third, 0.0f);    // created during the update: first advanced by the next one
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 1);

  tweens.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(third, 5.0f);
  EXPECT_EQ(events, std::vector<std::string>{"complete"});
}

TEST_F(TweenTest, TweenKillingItselfFromOnStartIsNotAdvanced) {
  int sets = 0;
  // Declared on its own so that the callback can capture it by reference; the handle is assigned
  // before the Update that runs OnStart.
  Tween self;
  self = tweens
             .To(
                 &value, [this] { return value; },
                 [&](float v) {
                   value = v;
                   ++sets;
                 },
                 1.0f, 1.0f)
             .OnStart([&] { self.Kill(); })
             .OnComplete([this] { events.push_back("complete"); });
  tweens.Update(0.5f, 0.5f);
  tweens.Update(0.5f, 0.5f);
  // The setter is not called even once: after OnStart the pass has to check that the tween still
  // exists before it writes.
  EXPECT_EQ(sets, 0);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenTest, CallbackCompletingItsOwnTweenCallsOnCompleteOnce) {
  Tween self;
  // Both calls ask to complete the tween that is already completing. It must count as finished
  // before its callback runs, or the callback would call itself without end.
  self = TweenValue(3.0f, 1.0f).OnComplete([&] {
    events.push_back("complete");
    self.Kill(true);
    tweens.KillAll(true);
  });
  self.Kill(true);
  tweens.Update(1.0f, 1.0f);
  EXPECT_EQ(events, std::vector<std::string>{"complete"});
  EXPECT_EQ(value, 3.0f);
}

TEST_F(TweenTest, UpdateFromInsideACallbackIsIgnored) {
  TweenValue(10.0f, 1.0f).SetEase(Ease::Linear);
  // A delay of zero falls due in the update that follows, so the inner call happens while the pass
  // is running. If its 0.5 s counted, the value would reach 7.5 in place of 2.5.
  tweens.DelayedCall(0.0f, [this] { tweens.Update(0.5f, 0.5f); });
  tweens.Update(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenTest, DelayedCallChainsFromItsOwnCallback) {
  // Each call schedules the next; every one waits for a later update, so one update fires at most one.
  int fired = 0;
  // A std::function, since the callback has to name itself to schedule its successor. The limit of
  // 3 lets the chain run out, so the final active count can be checked as zero.
  std::function<void()> again = [&] {
    ++fired;
    if (fired < 3) tweens.DelayedCall(0.0f, again);
  };
  tweens.DelayedCall(0.0f, again);
  tweens.Update(0.0f, 1.0f);
  EXPECT_EQ(fired, 1);
  tweens.Update(0.0f, 1.0f);
  tweens.Update(0.0f, 1.0f);
  tweens.Update(0.0f, 1.0f);
  EXPECT_EQ(fired, 3);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksThatCreateManyTweensKeepRunningWhereTheyAre) {
  // Each callback makes hundreds of tweens while it runs and reads its own captures afterwards: the slots
  // it lives in must not move as the manager grows (the sanitizer builds see a moved one).
  std::vector<float> made(400, 0.0f);
  const auto spawn = [this, &made](std::string tag, std::size_t from) {
    // tag and from are captured by copy because they are parameters of spawn and are gone when the
    // callback runs; made refers to the vector outside, which outlives the tweens.
    return [this, &made, tag, from] {
      for (std::size_t i = from; i < from + 200; ++i) {
        tweens.To(
            &made[i], [&made, i] { return made[i]; }, [&made, i](float v) { made[i] = v; }, 1.0f, 0.5f);
      }
      events.push_back(tag);
    };
  };
  TweenValue(1.0f, 0.1f)
      .OnStart(spawn("start, after 200 more", 0))
      .OnComplete(spawn("complete, after 200 more", 200));
  // 0.2 s covers the whole 0.1 s tween, so OnStart and OnComplete both run within this one update.
  tweens.Update(0.2f, 0.2f);
  EXPECT_EQ(events, (std::vector<std::string>{"start, after 200 more", "complete, after 200 more"}));
  // All 400 are still waiting, since tweens made during an update are first advanced by the next.
  // That next step of 1 s is longer than their 0.5 s and finishes them all.
  EXPECT_EQ(tweens.ActiveCount(), 400);
  tweens.Update(1.0f, 1.0f);
  EXPECT_EQ(std::count(made.begin(), made.end(), 1.0f), 400);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, TweensAdvanceInCreationOrderAlsoInReusedSlots) {
  // A zero-length tween followed by a tween of the same value: the second starts from what the first set.
  // Freed slots are handed out last-freed first, so here the first tween sits in the higher slot.
  TweenValue(1.0f, 0.0f);
  TweenValue(1.0f, 0.0f);
  // Completes both tweens and frees their slots in creation order, the higher one last.
  tweens.Update(0.0f, 0.0f);
  TweenValue(-720.0f, 0.0f);
  TweenValue(0.0f, 1.0f).SetEase(Ease::Linear).OnStart([this] {
    events.push_back("start at " + std::to_string(static_cast<int>(value)));
  });
  // In creation order the first tween sets -720 and the second starts there, reaching -360 halfway
  // to 0. In slot order the second would go first and start from 1.
  tweens.Update(0.5f, 0.5f);
  EXPECT_EQ(events, std::vector<std::string>{"start at -720"});
  EXPECT_FLOAT_EQ(value, -360.0f);
}

}  // namespace
}  // namespace engine
