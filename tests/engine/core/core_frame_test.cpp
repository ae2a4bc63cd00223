// Creation and start of components, the order of one frame, fixed steps and time, and the pointer press as
// the physics steps see it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/tween/tween.hpp"
#include "support/core_world.hpp"

namespace engine {
namespace {

using support::CoreWorld;
using support::kStep;

using Trace = std::vector<std::string>;

// Writes "<tag>:<event>" for each call it receives.
class Probe : public Component {
 public:
  Trace* trace = nullptr;
  std::string tag;
  int fixedPresses = 0;  // fixed steps that saw the pointer down
  int updatePresses = 0;

  void Awake() override { Note("awake"); }
  void Start() override { Note("start"); }
  void Update() override {
    Note("update");
    if (world().input().GetPointerDown()) ++updatePresses;
  }
  void FixedUpdate() override {
    Note("fixed");
    if (world().input().GetPointerDownInFixedStep()) ++fixedPresses;
  }
  void OnDestroy() override { Note("destroy"); }

 private:
  void Note(const char* event) {
    if (trace != nullptr) trace->push_back(tag + ":" + event);
  }
};

struct TracedWorld {
  Trace trace;  // outlives the world, whose end still reports to probes
  Log log;
  MemoryStore store;
  World world{log, store};

  Probe& AddProbe(Node& n, std::string tag) {
    return n.AddComponentWith<Probe>([&](Probe& p) {
      p.trace = &trace;
      p.tag = std::move(tag);
    });
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(trace.begin(), trace.end(), entry));
  }
};

TEST(CoreLifecycleTest, CreationStepRunsAtOnceAndSeesFieldsSetBeforeIt) {
  TracedWorld w;
  Node& n = w.world.CreateNode("A");
  w.AddProbe(n, "a");
  EXPECT_EQ(w.trace, Trace{"a:awake"});  // the tag was set before Awake, as AddComponentWith promises
}

TEST(CoreLifecycleTest, LoadedSceneRunsEveryCreationBeforeAnyStart) {
  TracedWorld w;
  w.world.BeginLoad();
  Node& a = w.world.CreateNode("A");
  w.AddProbe(a, "a");
  Node& b = w.world.CreateNode("B", &a);
  w.AddProbe(b, "b");
  w.AddProbe(w.world.CreateNode("C"), "c");
  EXPECT_TRUE(w.trace.empty()) << "creation steps wait for the end of the load";
  w.world.EndLoad();
  w.world.StartPending();
  EXPECT_EQ(w.trace, (Trace{"a:awake", "b:awake", "c:awake", "a:start", "b:start", "c:start"}));
  w.world.Frame(kStep);
  EXPECT_EQ(w.Count("a:start"), 1);
}

TEST(CoreLifecycleTest, StartRunsOnceBeforeFirstUpdateAndOnlyWhileActive) {
  TracedWorld w;
  Node& shown = w.world.CreateNode("Shown");
  Node& hidden = w.world.CreateNode("Hidden");
  Node& hiddenChild = w.world.CreateNode("Child", &hidden);
  hidden.SetActive(false);
  w.AddProbe(shown, "s");
  w.AddProbe(hiddenChild, "h");
  Probe& disabled = w.AddProbe(shown, "d");
  disabled.enabled = false;

  for (int i = 0; i < 3; ++i) w.world.Frame(kStep);
  EXPECT_EQ(w.Count("s:start"), 1);
  EXPECT_EQ(w.Count("s:update"), 3);
  EXPECT_EQ(w.Count("h:start"), 0) << "a component under a hidden node does not start";
  EXPECT_EQ(w.Count("h:update") + w.Count("h:fixed"), 0);
  EXPECT_EQ(w.Count("d:start"), 0) << "a disabled component does not start";

  w.trace.clear();
  hidden.SetActive(true);
  disabled.enabled = true;
  w.world.Frame(kStep);
  // Shown later, it starts in that frame, before its first fixed update and update.
  const auto pos = [&](const std::string& e) {
    return std::find(w.trace.begin(), w.trace.end(), e) - w.trace.begin();
  };
  EXPECT_LT(pos("h:start"), pos("h:fixed"));
  EXPECT_LT(pos("h:fixed"), pos("h:update"));
  EXPECT_LT(pos("d:start"), pos("d:update"));

  hidden.SetActive(false);
  w.world.Frame(kStep);
  hidden.SetActive(true);
  w.world.Frame(kStep);
  EXPECT_EQ(w.Count("h:start"), 1) << "showing a node again does not start it again";
  EXPECT_EQ(w.Count("d:start"), 1);
}

TEST(CoreLifecycleTest, AComponentMovedFromAHiddenNodeToAShownOneStartsThen) {
  TracedWorld w;
  Node& hidden = w.world.CreateNode("Hidden");
  Node& shown = w.world.CreateNode("Shown");
  hidden.SetActive(false);
  Node& moved = w.world.CreateNode("Moved", &hidden);
  w.AddProbe(moved, "m");
  w.world.Frame(kStep);
  w.world.Frame(kStep);
  EXPECT_EQ(w.Count("m:start"), 0);
  moved.SetParent(&shown, false);
  w.world.Frame(kStep);
  EXPECT_EQ(w.Count("m:start"), 1);
  EXPECT_EQ(w.Count("m:update"), 1);
}

// Adds a probe to its node at a chosen moment.
class Spawner : public Component {
 public:
  TracedWorld* w = nullptr;
  bool inFixed = false;
  bool done = false;
  void Spawn() {
    if (done) return;
    done = true;
    w->AddProbe(w->world.CreateNode(inFixed ? "FromFixed" : "FromUpdate"), inFixed ? "f" : "u");
  }
  void FixedUpdate() override {
    if (inFixed) Spawn();
  }
  void Update() override {
    if (!inFixed) Spawn();
  }
};

TEST(CoreLifecycleTest, ComponentAddedDuringFrameStartsBeforeItsFirstUpdate) {
  TracedWorld w;
  Node& n = w.world.CreateNode("Spawners");
  n.AddComponentWith<Spawner>([&](Spawner& s) { s.w = &w; });
  n.AddComponentWith<Spawner>([&](Spawner& s) {
    s.w = &w;
    s.inFixed = true;
  });
  w.world.Frame(kStep);
  // Made in a fixed step: created at once, started and updated in the same frame. Made in an update: created
  // at once (here before the other's update), not updated in this frame.
  EXPECT_EQ(w.trace, (Trace{"f:awake", "f:start", "u:awake", "f:update"}));
  w.trace.clear();
  w.world.Frame(kStep);
  // Made in an update: its first update is in the next frame, after its start.
  EXPECT_EQ(w.trace, (Trace{"u:start", "f:fixed", "u:fixed", "f:update", "u:update"}));
}

// The world calls a component only for what its class, or a base between it and Component, overrides.
class CountsUpdates : public Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};
class InheritsUpdate : public CountsUpdates {};
static_assert(CallsOf<Component>() == 0);
static_assert(CallsOf<CountsUpdates>() == kCallsUpdate);
static_assert(CallsOf<InheritsUpdate>() == kCallsUpdate);
static_assert(CallsOf<Spawner>() == (kCallsUpdate | kCallsFixedUpdate));
static_assert(CallsOf<Probe>() == (kCallsStart | kCallsUpdate | kCallsFixedUpdate));

TEST(CoreLifecycleTest, AnInheritedUpdateRunsEveryFrameWhileActive) {
  CoreWorld w;
  Node& n = w.world.CreateNode("Inherits");
  auto& c = n.AddComponent<InheritsUpdate>();
  w.world.Frame(kStep);
  w.world.Frame(kStep);
  n.SetActive(false);
  w.world.Frame(kStep);
  EXPECT_EQ(c.updates, 2);
}

// Records the phases of one frame.
class PhaseProbe : public Component {
 public:
  Trace* trace = nullptr;
  void Start() override {
    StartRoutine(Loop(trace));
    StartRoutine(EndLoop(trace));
  }
  void FixedUpdate() override { trace->push_back("fixed"); }
  void Update() override {
    trace->push_back("update");
    world().tweens().DelayedCall(0.0f, [t = trace] { t->push_back("tween"); });
  }
  static Routine Loop(Trace* trace) {
    for (;;) {
      co_await NextFrame{};
      trace->push_back("routine");
    }
  }
  static Routine EndLoop(Trace* trace) {
    for (;;) {
      co_await EndOfFrame{};
      trace->push_back("endOfFrame");
    }
  }
};

TEST(CoreFrameTest, PhasesRunInOrder) {
  TracedWorld w;
  Node& n = w.world.CreateNode("Phases");
  n.AddComponentWith<PhaseProbe>([&](PhaseProbe& p) { p.trace = &w.trace; });
  Node& doomed = w.world.CreateNode("Doomed");
  w.AddProbe(doomed, "x");
  w.world.SetDrawCallback([&] { w.trace.push_back("draw"); });
  w.world.Frame(kStep);  // starts the routines
  w.trace.clear();
  doomed.Destroy();
  w.world.Frame(kStep);
  EXPECT_EQ(w.trace, (Trace{"fixed", "x:fixed", "update", "x:update", "routine", "tween", "draw",
                            "endOfFrame", "x:destroy"}));
}

struct StepCase {
  const char* name;
  float frameSeconds;
  float timeScale;
  int frames;
  int totalSteps;
  int mostStepsInAFrame;
};

class CoreFixedStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(CoreFixedStepTest, StepsFollowScaledTime) {
  const StepCase& c = GetParam();
  TracedWorld w;
  w.world.time().maximumDeltaTime = 3.0f * kStep;  // at most three steps per frame, as the game sets it
  w.world.time().timeScale = c.timeScale;
  Probe& p = w.AddProbe(w.world.CreateNode("P"), "p");
  p.trace = nullptr;
  int total = 0;
  int most = 0;
  for (int i = 0; i < c.frames; ++i) {
    w.world.Frame(c.frameSeconds);
    const int steps = w.world.time().fixedStepsThisFrame;
    total += steps;
    most = std::max(most, steps);
    EXPECT_LE(w.world.time().deltaTime, w.world.time().maximumDeltaTime + 1e-7f) << "frame " << i;
  }
  EXPECT_EQ(total, c.totalSteps);
  EXPECT_EQ(most, c.mostStepsInAFrame);
  EXPECT_NEAR(w.world.time().unscaledTime, static_cast<double>(c.frameSeconds) * c.frames, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoreFixedStepTest,
    ::testing::Values(
        // A headless frame of exactly one step runs exactly one, frame after frame, with no drift.
        StepCase{"OneStepFrames", kStep, 1.0f, 20000, 20000, 1},
        StepCase{"Hz120", kStep / 2.0f, 1.0f, 20000, 10000, 1},
        StepCase{"Hz240", kStep / 4.0f, 1.0f, 4000, 1000, 1},
        StepCase{"Hz30", 2.0f * kStep, 1.0f, 100, 200, 2},
        StepCase{"LongFramesAreCapped", 1.0f, 1.0f, 10, 30, 3},
        StepCase{"FastTimeIsCappedToo", 1.0f, 2.0f, 10, 30, 3},
        StepCase{"HalfSpeed", kStep, 0.5f, 100, 50, 1},
        StepCase{"TimeScaleZeroStopsSteps", kStep, 0.0f, 100, 0, 0}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST(CoreFrameTest, TimeScaleZeroStopsScaledTimeAndTweensButNotRealTime) {
  TracedWorld w;
  float scaled = 0.0f;
  float real = 0.0f;
  w.world.tweens().To(
      &scaled, [&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f);
  w.world.tweens()
      .To(
          &real, [&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
      .SetUpdate(true);
  int delayed = 0;
  w.world.tweens().DelayedCall(0.5f, [&] { ++delayed; });
  w.world.time().timeScale = 0.0f;
  for (int i = 0; i < 60; ++i) w.world.Frame(kStep);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_EQ(w.world.time().time, 0.0);
  EXPECT_FLOAT_EQ(real, 1.0f);
  EXPECT_EQ(delayed, 1) << "delayed calls run in real time";
}

// The press as per-frame updates and physics steps see it, for frames of various lengths.
struct PressCase {
  const char* name;
  float frameSeconds;
  int frames;
  int fixedPresses;  // fixed steps that saw the press
  int updatePresses;
};

class CorePressTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(CorePressTest, PressReachesTheStepsOfOneFrameOnly) {
  const PressCase& c = GetParam();
  TracedWorld w;
  w.world.time().maximumDeltaTime = 3.0f * kStep;
  Probe& p = w.AddProbe(w.world.CreateNode("P"), "p");
  p.trace = nullptr;
  w.world.Frame(c.frameSeconds);
  // Line up so that the next frame would not step at 240 Hz.
  while (w.world.time().fixedStepsThisFrame == 0) w.world.Frame(c.frameSeconds);
  w.world.input().RecordPointerDown({10.0f, 20.0f});
  for (int i = 0; i < c.frames; ++i) w.world.Frame(c.frameSeconds);
  EXPECT_EQ(p.fixedPresses, c.fixedPresses);
  EXPECT_EQ(p.updatePresses, c.updatePresses);
  EXPECT_EQ(w.world.input().pointerPosition(), (Vec2{10.0f, 20.0f}));
}

INSTANTIATE_TEST_SUITE_P(Cases, CorePressTest,
                         ::testing::Values(PressCase{"OneStepPerFrame", kStep, 10, 1, 1},
                                           // No step in the press frame: the next frame's step sees it, once.
                                           PressCase{"Hz240", kStep / 4.0f, 40, 1, 1},
                                           // Every step of the press frame sees it.
                                           PressCase{"ThreeStepsInTheFrame", 3.0f * kStep, 10, 3, 1}),
                         [](const ::testing::TestParamInfo<PressCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(CoreFrameTest, PausedTimeCarriesThePressToTheFirstFrameWithSteps) {
  TracedWorld w;
  Probe& p = w.AddProbe(w.world.CreateNode("P"), "p");
  p.trace = nullptr;
  w.world.time().timeScale = 0.0f;
  w.world.input().RecordPointerDown({});
  for (int i = 0; i < 5; ++i) w.world.Frame(kStep);
  EXPECT_EQ(p.fixedPresses, 0);
  EXPECT_EQ(p.updatePresses, 1);
  w.world.time().timeScale = 1.0f;
  w.world.Frame(kStep);
  w.world.Frame(kStep);
  EXPECT_EQ(p.fixedPresses, 1);
}

// Counts notices and is found through ForEachActive.
class Listener : public Component {
 public:
  int pauses = 0;
  int resumes = 0;
  int quits = 0;
  void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
  void OnApplicationQuit() override { ++quits; }
};

TEST(CoreFrameTest, ForEachActiveVisitsActiveComponentsInCreationOrder) {
  TracedWorld w;
  Node& a = w.world.CreateNode("A");
  Node& b = w.world.CreateNode("B");
  Node& c = w.world.CreateNode("C");
  Listener& la = a.AddComponent<Listener>();
  w.AddProbe(b, "b");
  Listener& lb = b.AddComponent<Listener>();
  c.AddComponent<Listener>();
  c.SetActive(false);
  std::vector<Listener*> seen;
  w.world.ForEachActive<Listener>([&](Listener& l) { seen.push_back(&l); });
  EXPECT_EQ(seen, (std::vector<Listener*>{&la, &lb}));
  w.world.NotifyPause(true);
  w.world.NotifyPause(false);
  w.world.NotifyQuit();
  EXPECT_EQ(la.pauses + la.resumes + la.quits, 3);
  EXPECT_EQ(lb.pauses + lb.resumes + lb.quits, 3);
}

}  // namespace
}  // namespace engine
