// Play's touch feedback: each cue plays its pattern, softer with reduced motion, none with the switch off
// or without a vibrator; the store is read at every cue.
#include "ui/haptics.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/services/vibrator.hpp"
#include "ui/setting_toggles.hpp"

namespace Vessik::Duovex {
namespace {

struct RecordingVibrator : engine::Vibrator {
  std::vector<std::vector<int>> played;
  void Vibrate(std::span<const int> patternMs) override {
    // The span just views the caller's numbers; the copy keeps them for the checks after Play
    // returns.
    played.emplace_back(patternMs.begin(), patternMs.end());
  }
};

TEST(Haptics, EachCueVibratesItsPatternSofterWithReducedMotionAndNotAtAllWhenSwitchedOff) {
  struct Case {
    int switchValue;  // -1: never stored
    int reduceMotion;
    Haptics::Cue cue;
    std::vector<int> expected;  // empty: no vibration
  };
  // The rows with -1 expect a vibration, so a missing switch counts as on. Reduced motion shortens
  // the outer numbers of Cleared from 14 to 7 and leaves the 70 between them alone.
  const Case cases[] = {
      {-1, 0, Haptics::Cue::Landed, {14}},
      {-1, 0, Haptics::Cue::Failed, {120}},
      {1, 0, Haptics::Cue::Cleared, {14, 70, 14}},
      {1, 1, Haptics::Cue::Landed, {7}},
      {1, 1, Haptics::Cue::Failed, {45}},
      {-1, 1, Haptics::Cue::Cleared, {7, 70, 7}},
      {0, 0, Haptics::Cue::Failed, {}},
      {0, 1, Haptics::Cue::Cleared, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "switch " << c.switchValue << ", reduced " << c.reduceMotion
                                    << ", cue " << static_cast<int>(c.cue));
    engine::Log log;
    engine::MemoryStore store;
    // For -1 the key is left out altogether, which exercises the fallback for a missing value
    // rather than a stored -1.
    if (c.switchValue >= 0) store.SetInt(kHapticsKey, c.switchValue);
    store.SetInt(kReduceMotionKey, c.reduceMotion);
    engine::World world(log, store);
    RecordingVibrator vibrator;
    auto& haptics = world.CreateNode("Haptics").AddComponent<Haptics>();
    haptics.vibrator = &vibrator;
    haptics.Play(c.cue);
    // No call at all is wanted here: a call with an empty pattern would add an entry to `played`
    // and fail the check.
    if (c.expected.empty()) {
      EXPECT_TRUE(vibrator.played.empty());
    } else {
      ASSERT_EQ(vibrator.played.size(), 1u);
      EXPECT_EQ(vibrator.played[0], c.expected);
    }
  }
}

TEST(Haptics, TheSwitchTakesEffectAtTheNextCueAndNoVibratorMeansNothing) {
  engine::Log log;
  engine::MemoryStore store;
  engine::World world(log, store);
  RecordingVibrator vibrator;
  auto& haptics = world.CreateNode("Haptics").AddComponent<Haptics>();
  haptics.Play(Haptics::Cue::Landed);  // no vibrator yet: nothing, no crash
  haptics.vibrator = &vibrator;
  haptics.Play(Haptics::Cue::Landed);
  store.SetInt(kHapticsKey, 0);
  haptics.Play(Haptics::Cue::Landed);
  store.SetInt(kHapticsKey, 1);
  haptics.Play(Haptics::Cue::Failed);
  // Four cues, two recordings: the first cue had no vibrator and the third came while the switch
  // was 0. Entry 1 is therefore the Failed cue, played once the switch was back at 1.
  ASSERT_EQ(vibrator.played.size(), 2u);
  EXPECT_EQ(vibrator.played[1], std::vector<int>{120});
}

}  // namespace
}  // namespace Vessik::Duovex
