// Cost of one steady frame of the engine core: 200 nodes (nested, some turning), 60 circle colliders on
// turning parents (a third of them triggers, meeting as the parents turn), 100 endless tweens and a few
// routines waiting per frame. The heap counter (allocation_counter.hpp) is this benchmark's own, to show how
// many heap allocations one frame makes.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/services/kv_store.hpp"

#include "allocation_counter.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"

namespace {

constexpr float kStep = 0.016666668f;

// Turns its node, as the board's rims turn.
class Spinner : public engine::Component {
 public:
  float degreesPerSecond = 90.0f;
  void Update() override {
    node().SetLocalRotation(node().localRotation() + degreesPerSecond * world().time().deltaTime);
  }
};

// Reads the press in every step and counts contacts, as a dot does.
class DotLike : public engine::Component {
 public:
  int contacts = 0;
  int presses = 0;
  void FixedUpdate() override {
    if (world().input().GetPointerDownInFixedStep()) ++presses;
  }
  void OnTriggerEnter(engine::Node&) override { ++contacts; }
  void OnCollisionEnter(engine::Node&) override { ++contacts; }
};

// A few routines that wait in each of the usual ways.
class Waiter : public engine::Component {
 public:
  int resumes = 0;
  void Start() override {
    for (int i = 0; i < 3; ++i) StartRoutine(EveryFrame(this));
    StartRoutine(EveryTenth(this));
    StartRoutine(EveryTenthReal(this));
    StartRoutine(AtTheEnd(this));
  }
  static engine::Routine EveryFrame(Waiter* self) {
    for (;;) {
      co_await engine::NextFrame{};
      ++self->resumes;
    }
  }
  static engine::Routine EveryTenth(Waiter* self) {
    for (;;) {
      co_await engine::WaitSeconds{0.1f};
      ++self->resumes;
    }
  }
  static engine::Routine EveryTenthReal(Waiter* self) {
    for (;;) {
      co_await engine::WaitRealSeconds{0.1f};
      ++self->resumes;
    }
  }
  static engine::Routine AtTheEnd(Waiter* self) {
    for (;;) {
      co_await engine::EndOfFrame{};
      ++self->resumes;
    }
  }
};

struct Scene {
  engine::Log log;
  engine::MemoryStore store;
  engine::World world{log, store};
  std::vector<DotLike*> dots;

  Scene() {
    world.time().maximumDeltaTime = 3.0f * kStep;
    int nodes = 0;
    // Two rims turning in opposite directions, side by side, with 30 dots each (10 triggers): dots of one
    // rim pass dots of the other as they turn.
    for (int r = 0; r < 2; ++r) {
      engine::Node& rim = world.CreateNode(r == 0 ? "RimA" : "RimB");
      ++nodes;
      rim.SetPosition({r == 0 ? -1.9f : 1.9f, 0.0f, 0.0f});
      rim.AddComponentWith<Spinner>([r](Spinner& s) { s.degreesPerSecond = r == 0 ? 120.0f : -75.0f; });
      engine::Node& border = world.CreateNode("Border", &rim);
      ++nodes;
      for (int i = 0; i < 30; ++i) {
        engine::Node& dot = world.CreateNode("Dot", &border);
        engine::Node& sprite = world.CreateNode("Sprite", &dot);
        nodes += 2;
        dot.SetLocalRotation(static_cast<float>(i) * 12.0f);
        const float a = static_cast<float>(i) * 12.0f * engine::kDegToRad;
        dot.SetLocalPosition({2.0f * std::cos(a), 2.0f * std::sin(a), 0.0f});
        sprite.SetLocalScale({0.5f, 0.5f, 1.0f});
        dot.AddComponent<engine::Rigidbody2D>();
        dot.AddComponent<engine::CircleCollider>(0.15f, i % 3 == 0);
        dots.push_back(&dot.AddComponent<DotLike>());
      }
    }
    // Scenery: the rest of the 200 nodes, in small nested groups, some of them turning.
    engine::Node* group = nullptr;
    for (int i = 0; nodes < 200; ++i) {
      if (i % 4 == 0) group = &world.CreateNode("Group");
      engine::Node& n = world.CreateNode("Piece", group);
      ++nodes;
      n.SetLocalPosition({static_cast<float>(i % 7), static_cast<float>(i % 5), 0.0f});
      if (i % 3 == 0)
        n.AddComponentWith<Spinner>([i](Spinner& s) { s.degreesPerSecond = 10.0f * (i % 9 + 1); });
    }
    world.CreateNode("Routines").AddComponent<Waiter>();
    // 100 endless tweens, as the rims' turns and the colour pulses run: on the dots' pictures and the
    // scenery.
    std::vector<engine::Node*> targets;
    for (DotLike* d : dots) targets.push_back(d->node().GetChild(0));
    for (std::size_t i = 0; i < world.root().childCount(); ++i) {
      engine::Node* n = world.root().GetChild(i);
      for (std::size_t j = 0; j < n->childCount(); ++j) targets.push_back(n->GetChild(j));
    }
    targets.resize(100);
    for (std::size_t i = 0; i < targets.size(); ++i) {
      engine::Node* c = targets[i];
      world.tweens()
          .To(
              c, [c] { return c->localScale(); }, [c](engine::Vec3 v) { c->SetLocalScale(v); },
              engine::Vec3{1.2f, 1.2f, 1.0f}, 0.5f + 0.01f * static_cast<float>(i))
          .SetLoops(-1, engine::LoopType::Yoyo)
          .SetEase(engine::Ease::InOutSine);
    }
    world.StartPending();
  }
};

void BM_SteadyFrame(benchmark::State& state) {
  Scene scene;
  // Long enough for every buffer to reach its size: the contacts of a whole turn, the routines' waits.
  for (int i = 0; i < 1200; ++i) scene.world.Frame(kStep);
  const auto contactsSoFar = [&scene] {
    long long n = 0;
    for (const DotLike* d : scene.dots) n += d->contacts;
    return n;
  };
  const long long contactsBefore = contactsSoFar();

  const long long before = bench::AllocationsSoFar();
  long long frames = 0;
  for (auto _ : state) {
    if (frames % 30 == 0) scene.world.input().RecordPointerDown({540.0f, 960.0f});
    scene.world.Frame(kStep);
    ++frames;
  }
  const long long allocations = bench::AllocationsSoFar() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["nodes"] = 200;
  state.counters["colliders"] = static_cast<double>(scene.world.physics().ColliderCount());
  state.counters["tweens"] = scene.world.tweens().ActiveCount();
  state.counters["routines"] = scene.world.routines().count();
  state.counters["contacts_per_frame"] =
      benchmark::Counter(static_cast<double>(contactsSoFar() - contactsBefore) / static_cast<double>(frames));
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
