// Routines driven by the world's frames: when each wait resumes, scaled against real time, and stopping.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/routine_frames.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "support/core_world.hpp"

namespace engine {
namespace {

using support::CoreWorld;
using support::kStep;

class Owner : public Component {};

struct RoutineWorld : CoreWorld {
  Owner& owner = world.CreateNode("Owner").AddComponent<Owner>();
  std::vector<std::string> trace;
};

Routine Steps(std::vector<std::string>* trace, std::int64_t* resumedIn, const World* w) {
  trace->push_back("first part");
  co_await NextFrame{};
  *resumedIn = w->time().frameCount;
  trace->push_back("after next frame");
}

TEST(CoreRoutineTest, FirstPartRunsInsideStartAndNextFrameResumesInTheNextRoutinePhase) {
  RoutineWorld w;
  std::int64_t resumedIn = -1;
  w.owner.StartRoutine(Steps(&w.trace, &resumedIn, &w.world));
  EXPECT_EQ(w.trace, std::vector<std::string>{"first part"});
  w.world.Frame(kStep);
  EXPECT_EQ(resumedIn, 0) << "started before frame 0, resumes in frame 0";
  EXPECT_EQ(w.world.routines().count(), 0) << "a finished routine is gone";
}

// Waits of each kind, started at a given point of a frame; the frame in which each resumes.
struct WaitCase {
  const char* name;
  int kind;  // 0 next frame, 1 end of frame, 2 scaled seconds, 3 real seconds
  float seconds;
  float frameSeconds;
  float timeScale;
  int resumeFrame;  // frame index (0 = the frame in which the wait began), -1: not within 60 frames
};

Routine WaitOnce(WaitCase c, std::int64_t* resumedIn, const World* w) {
  switch (c.kind) {
    case 0:
      co_await NextFrame{};
      break;
    case 1:
      co_await EndOfFrame{};
      break;
    case 2:
      co_await WaitSeconds{c.seconds};
      break;
    default:
      co_await WaitRealSeconds{c.seconds};
      break;
  }
  *resumedIn = w->time().frameCount;
}

// Starts the wait from its update, as game code does.
class Waiter : public Component {
 public:
  WaitCase c{};
  std::int64_t resumedIn = -1;
  std::int64_t startedIn = -1;
  void Update() override {
    if (startedIn >= 0) return;
    startedIn = world().time().frameCount;
    StartRoutine(WaitOnce(c, &resumedIn, &world()));
  }
};

class CoreWaitTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(CoreWaitTest, ResumesInTheExpectedFrame) {
  const WaitCase& c = GetParam();
  RoutineWorld w;
  w.world.time().timeScale = c.timeScale;
  Waiter& waiter = w.world.CreateNode("W").AddComponentWith<Waiter>([&](Waiter& x) { x.c = c; });
  for (int i = 0; i < 60; ++i) w.world.Frame(c.frameSeconds);
  ASSERT_EQ(waiter.startedIn, 0);
  EXPECT_EQ(waiter.resumedIn, c.resumeFrame < 0 ? -1 : c.resumeFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoreWaitTest,
    ::testing::Values(
        WaitCase{"NextFrame", 0, 0, kStep, 1, 1}, WaitCase{"EndOfThisFrame", 1, 0, kStep, 1, 0},
        // Scaled time of this frame has already passed when the update runs: still the next frame.
        WaitCase{"TinyWaitNextFrame", 2, 0.001f, kStep, 1, 1},
        WaitCase{"ZeroWaitNextFrame", 2, 0.0f, kStep, 1, 1},
        WaitCase{"TinyWaitLongFrames", 2, 0.001f, 0.5f, 1, 1}, WaitCase{"HalfSecond", 2, 0.5f, 0.1f, 1, 5},
        WaitCase{"SeventyHundredths", 2, 0.7f, kStep, 1, 42},
        WaitCase{"ScaledWaitStopsAtScaleZero", 2, 0.1f, kStep, 0, -1},
        WaitCase{"RealWaitGoesOnAtScaleZero", 3, 0.12f, 0.05f, 0, 3},
        WaitCase{"TinyRealWaitNextFrame", 3, 0.001f, kStep, 1, 1}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

Routine EndOfFrameTwice(std::vector<std::int64_t>* frames, const World* w) {
  co_await EndOfFrame{};
  frames->push_back(w->time().frameCount);
  co_await EndOfFrame{};  // begun at the end of a frame: the end of the next one
  frames->push_back(w->time().frameCount);
}

TEST(CoreRoutineTest, EndOfFrameWaitBegunAtTheEndOfAFrameEndsInTheNext) {
  RoutineWorld w;
  std::vector<std::int64_t> frames;
  w.owner.StartRoutine(EndOfFrameTwice(&frames, &w.world));
  w.world.Frame(kStep);
  w.world.Frame(kStep);
  w.world.Frame(kStep);
  EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 1}));
}

Routine WaitForOperation(const AsyncOperation* op, std::int64_t* resumedIn, const World* w) {
  co_await WaitFor{*op};
  *resumedIn = w->time().frameCount;
}

TEST(CoreRoutineTest, AsyncWaitResumesInTheFirstFrameTheOperationIsDone) {
  RoutineWorld w;
  AsyncOperation op;
  std::int64_t resumedIn = -1;
  w.owner.StartRoutine(WaitForOperation(&op, &resumedIn, &w.world));
  w.world.time().timeScale = 0.0f;  // not a timed wait: the time scale does not matter
  for (int i = 0; i < 3; ++i) w.world.Frame(kStep);
  EXPECT_EQ(resumedIn, -1);
  op.isDone = true;
  w.world.Frame(kStep);
  EXPECT_EQ(resumedIn, 3);
}

struct StopState {
  int resumes = 0;
  int othersResumes = 0;
  bool destroyedLocal = false;
};

// Sets a flag when the routine's frame is destroyed, to show that a stopped routine is really freed.
struct FrameGuard {
  bool* flag;
  ~FrameGuard() { *flag = true; }
};

Routine StopsItself(Component* self, StopState* s, bool atOnce) {
  FrameGuard guard{&s->destroyedLocal};
  for (;;) {
    if (atOnce) self->StopAllRoutines();
    co_await NextFrame{};
    ++s->resumes;
    self->StopAllRoutines();
    // It still runs to its next wait, then never resumes.
  }
}

Routine Counter(int* resumes) {
  for (;;) {
    co_await NextFrame{};
    ++*resumes;
  }
}

class CoreStopTest : public ::testing::TestWithParam<bool> {};

TEST_P(CoreStopTest, StopAllRoutinesFromInsideARunningRoutine) {
  const bool atOnce = GetParam();
  RoutineWorld w;
  StopState s;
  Owner& other = w.world.CreateNode("Other").AddComponent<Owner>();
  other.StartRoutine(Counter(&s.othersResumes));
  w.owner.StartRoutine(Counter(&s.othersResumes));  // stopped along with its sibling
  w.owner.StartRoutine(StopsItself(&w.owner, &s, atOnce));
  for (int i = 0; i < 5; ++i) w.world.Frame(kStep);
  EXPECT_EQ(s.resumes, atOnce ? 0 : 1);
  EXPECT_TRUE(s.destroyedLocal);
  EXPECT_EQ(w.world.routines().CountOf(&w.owner), 0);
  EXPECT_EQ(w.world.routines().CountOf(&other), 1);
  // The owner's counter ran at most in frame 0 (before the stop, when stopped by the first resume).
  EXPECT_GE(s.othersResumes, 5);
  EXPECT_LE(s.othersResumes, 6);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoreStopTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "InFirstPart" : "AfterAResume");
                         });

Routine Spawns(Component* self, int* children, int count) {
  co_await NextFrame{};
  // Starting many routines from inside a running one moves the scheduler's storage under it.
  for (int i = 0; i < count; ++i) self->StartRoutine(Counter(children));
  co_await NextFrame{};
  self->StopAllRoutines();
}

TEST(CoreRoutineTest, RoutinesStartedFromARoutineWaitForALaterFrame) {
  RoutineWorld w;
  int children = 0;
  w.owner.StartRoutine(Spawns(&w.owner, &children, 300));
  w.world.Frame(kStep);
  EXPECT_EQ(children, 0);
  EXPECT_EQ(w.world.routines().CountOf(&w.owner), 301);
  w.world.Frame(kStep);
  // The spawner is resumed first and stops everything, its children included, before they run.
  EXPECT_EQ(children, 0);
  EXPECT_EQ(w.world.routines().count(), 0);
}

// A member routine of a component takes its frame from the world's pool; a finished or stopped one gives
// it back, and the next routine of that size reuses it.
class Pulser : public Component {
 public:
  int resumes = 0;
  Routine Pulse(int frames) {
    for (int i = 0; i < frames; ++i) {
      co_await NextFrame{};
      ++resumes;
    }
  }
  static Routine PulseOf(Pulser* self, int frames) {
    for (int i = 0; i < frames; ++i) {
      co_await NextFrame{};
      ++self->resumes;
    }
  }
};

TEST(CoreRoutineTest, ComponentRoutinesReuseFramesFromTheWorldsPool) {
  RoutineWorld w;
  Pulser& p = w.world.CreateNode("Pulser").AddComponent<Pulser>();
  const RoutineFramePool& pool = w.world.routineFrames();
  p.StartRoutine(p.Pulse(1));
  EXPECT_EQ(pool.cachedBlocks(), 0u);
  w.world.Frame(kStep);
  EXPECT_EQ(pool.cachedBlocks(), 1u) << "a finished routine's frame goes back to the pool";
  p.StartRoutine(p.Pulse(5));
  EXPECT_EQ(pool.cachedBlocks(), 0u) << "the next one reuses it";
  w.world.Frame(kStep);
  p.StopAllRoutines();
  w.world.Frame(kStep);
  EXPECT_EQ(pool.cachedBlocks(), 1u) << "a stopped routine's frame goes back too";
}

TEST(CoreRoutineTest, RoutinesPointingToAComponentFirstArePooledOthersUseTheHeap) {
  for (const bool pointsToComponent : {true, false}) {
    RoutineWorld w;
    Pulser& p = w.world.CreateNode("Pulser").AddComponent<Pulser>();
    if (pointsToComponent) {
      p.StartRoutine(Pulser::PulseOf(&p, 1));
    } else {
      p.StartRoutine(Counter(&p.resumes));
    }
    w.world.Frame(kStep);
    p.StopAllRoutines();
    w.world.Frame(kStep);
    EXPECT_EQ(p.resumes, 1);
    EXPECT_EQ(w.world.routineFrames().cachedBlocks(), pointsToComponent ? 1u : 0u);
  }
}

}  // namespace
}  // namespace engine
