// Circle colliders through the world: node positions reach the physics before each step, and the begins of
// overlaps and collisions reach the components of both nodes, in the fixed step, before routines resume.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/services/kv_store.hpp"
#include "support/core_world.hpp"

namespace engine {
namespace {

using support::CoreWorld;
using support::kStep;

// Counts the contact notices of its node.
class ContactProbe : public Component {
 public:
  int triggers = 0;
  int collisions = 0;
  // Keeps just the latest partner, so a test that reads it should leave one contact as the last
  // one.
  Node* lastOther = nullptr;
  // Stays null unless a test wants the order of events; it points at a vector owned by the test,
  // which must outlive the frames that run.
  std::vector<std::string>* trace = nullptr;
  // Trigger begins go into the trace and collision begins do not, so a test of order has to use
  // triggers.
  void OnTriggerEnter(Node& other) override {
    ++triggers;
    lastOther = &other;
    if (trace != nullptr) trace->push_back("contact");
  }
  void OnCollisionEnter(Node& other) override {
    ++collisions;
    lastOther = &other;
  }
  int total() const { return triggers + collisions; }
};

// Plain pointers into the world that own nothing: once the node is destroyed, the Dot made for it
// must not be used again.
struct Dot {
  Node* node;
  CircleCollider* collider;
  ContactProbe* probe;
};

struct ColliderWorld : CoreWorld {
  // The position is set after the node has its parent, so `at` is a place in the world even for a
  // child. With radius 0.5 each, two dots overlap once their centres are 1 apart or less.
  Dot MakeDot(const char* name, Vec3 at, bool trigger, Node* parent = nullptr) {
    Node& n = world.CreateNode(name, parent);
    n.SetPosition(at);
    n.AddComponent<Rigidbody2D>();
    auto& collider = n.AddComponent<CircleCollider>(0.5f, trigger);
    auto& probe = n.AddComponent<ContactProbe>();
    return {&n, &collider, &probe};
  }
};

TEST(CoreColliderTest, BeginIsReportedOnceToBothNodes) {
  ColliderWorld w;
  Dot a = w.MakeDot("A", {0, 0, 0}, true);
  Dot b = w.MakeDot("B", {5, 0, 0}, false);
  Dot solid = w.MakeDot("Solid", {-5, 0, 0}, false);
  // One frame with the dots 5 apart settles them as separate, so the later counts start from zero.
  w.world.Frame(kStep);
  EXPECT_EQ(a.probe->total() + b.probe->total(), 0);

  b.node->SetPosition({0.6f, 0, 0});  // the game moves it; the world syncs it before the step
  // The overlap, 0.6 between centres, lasts five steps, yet the counts below must stay at 1: a
  // begin is told once, not per step.
  for (int i = 0; i < 5; ++i) w.world.Frame(kStep);
  EXPECT_EQ(a.probe->triggers, 1);
  EXPECT_EQ(b.probe->triggers, 1) << "a trigger and a solid shape report an overlap to both";
  EXPECT_EQ(a.probe->lastOther, b.node);
  EXPECT_EQ(b.probe->lastOther, a.node);

  // The frame between the two moves is needed: positions reach the physics just before a step, so
  // without it the separation would go unseen and no second begin could come.
  b.node->SetPosition({5, 0, 0});
  w.world.Frame(kStep);
  b.node->SetPosition({0.9f, 0, 0});
  w.world.Frame(kStep);
  EXPECT_EQ(a.probe->triggers, 2) << "a new begin after a separation";

  // At 1.5 it is 0.6 from B, which is solid, but 1.5 from A, so this move makes one collision and
  // no trigger.
  solid.node->SetPosition({1.5f, 0, 0});  // two solid shapes: a collision
  w.world.Frame(kStep);
  EXPECT_EQ(solid.probe->collisions, 1);
  EXPECT_EQ(b.probe->collisions, 1);
  EXPECT_EQ(b.node->position().x, 0.9f) << "physics never moves a node";
}

// Ways to keep a collider out of contacts; none of them reports, and undoing it reports the overlap.
struct SilenceCase {
  const char* name;
  // Called with true to switch the collider off and with false to undo exactly that. It is a plain
  // function pointer, so the lambdas given to it cannot capture anything.
  void (*silence)(Dot&, bool off);
};

class CoreColliderSilenceTest : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(CoreColliderSilenceTest, SilencedColliderReportsNothing) {
  ColliderWorld w;
  Dot a = w.MakeDot("A", {0, 0, 0}, true);
  Dot b = w.MakeDot("B", {3, 0, 0}, true);
  // Silenced before the first frame, so the physics has not yet stepped with this collider
  // switched on.
  GetParam().silence(b, true);
  w.world.Frame(kStep);
  b.node->SetPosition({0.2f, 0, 0});
  for (int i = 0; i < 3; ++i) w.world.Frame(kStep);
  EXPECT_EQ(a.probe->total(), 0);
  EXPECT_EQ(b.probe->total(), 0);

  // Nothing moves here: the switch alone has to bring the begin of an overlap that is already 0.2
  // deep in reach.
  GetParam().silence(b, false);
  w.world.Frame(kStep);
  EXPECT_EQ(a.probe->triggers, 1) << "switched on while overlapping: reported at the next step";
  EXPECT_EQ(b.probe->triggers, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoreColliderSilenceTest,
    ::testing::Values(SilenceCase{"ShapeDisabled", [](Dot& d, bool off) { d.collider->SetEnabled(!off); }},
                      SilenceCase{"ComponentDisabled", [](Dot& d, bool off) { d.collider->enabled = !off; }},
                      SilenceCase{"NodeInactive", [](Dot& d, bool off) { d.node->SetActive(!off); }}),
    [](const ::testing::TestParamInfo<SilenceCase>& info) { return std::string(info.param.name); });

// A collider that has stood still in its holder for a while is no longer looked at step by step; every way of
// switching it off or on must still reach it, and so must a move while it is off.
class CoreColliderHeldSilenceTest : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(CoreColliderHeldSilenceTest, ColliderStandingStillHearsEverySwitch) {
  ColliderWorld w;
  Node& holder = w.world.CreateNode("Holder");
  Dot a = w.MakeDot("A", {0, 0, 0}, true);
  // The holder is needed by the case that hides an ancestor, which dereferences the parent of this
  // node.
  Dot b = w.MakeDot("B", {3, 0, 0}, true, &holder);
  // Five frames without a change let the collider count as standing still before the switch is
  // thrown.
  for (int i = 0; i < 5; ++i) w.world.Frame(kStep);
  GetParam().silence(b, true);
  // The silenced state gets time to settle too, so the move of A below meets a collider that has
  // been off for a while.
  for (int i = 0; i < 5; ++i) w.world.Frame(kStep);
  a.node->SetPosition({3.2f, 0, 0});  // onto the silenced one
  for (int i = 0; i < 3; ++i) w.world.Frame(kStep);
  EXPECT_EQ(a.probe->total() + b.probe->total(), 0);

  a.node->SetPosition({-3, 0, 0});
  // The holder was not moved, so this is -3.1 in the world as well, 0.1 from A. Had the physics
  // kept the old place at 3, the two would be about 6 apart and the begins below would not come.
  b.node->SetLocalPosition({-3.1f, 0, 0});  // moved while silenced: it wakes where it is now
  for (int i = 0; i < 3; ++i) w.world.Frame(kStep);
  GetParam().silence(b, false);
  w.world.Frame(kStep);
  EXPECT_EQ(a.probe->triggers, 1);
  EXPECT_EQ(b.probe->triggers, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoreColliderHeldSilenceTest,
    ::testing::Values(SilenceCase{"ShapeDisabled", [](Dot& d, bool off) { d.collider->SetEnabled(!off); }},
                      SilenceCase{"ComponentDisabled", [](Dot& d, bool off) { d.collider->enabled = !off; }},
                      SilenceCase{"NodeInactive", [](Dot& d, bool off) { d.node->SetActive(!off); }},
                      SilenceCase{"HolderUnderAHiddenNode",
                                  [](Dot& d, bool off) {
                                    // Here neither the collider nor its node is touched: the
                                    // change is two levels up, and has to find its way down to the
                                    // shape.
                                    Node& holder = *d.node->parent();
                                    Node* under = nullptr;  // the root
                                    if (off) {
                                      // The hidden node is created at the root and made inactive
                                      // before the holder goes under it. Undoing leaves `under`
                                      // null, which puts the holder back at the root.
                                      under = &holder.world().CreateNode("Hidden");
                                      under->SetActive(false);
                                    }
                                    holder.SetParent(under);
                                  }}),
    [](const ::testing::TestParamInfo<SilenceCase>& info) { return std::string(info.param.name); });

TEST(CoreColliderTest, CollidersOnTurningParentsFollowTheirWorldPosition) {
  ColliderWorld w;
  Node& rim = w.world.CreateNode("Rim");
  rim.SetPosition({0, 2, 0});
  // A world position: relative to the rim it is (2, 0). It starts about 2.8 from Top, well out of
  // reach.
  Dot onRim = w.MakeDot("OnRim", {2, 2, 0}, false, &rim);  // at the rim's right
  Dot top = w.MakeDot("Top", {0, 4, 0}, true);             // at the rim's top
  w.world.Frame(kStep);
  EXPECT_EQ(top.probe->total(), 0);
  // A quarter turn takes the offset (2, 0) to (0, 2), which is (0, 4) in the world, right on Top.
  // The child's own local position does not change, so the physics must follow the parent.
  rim.SetLocalRotation(90.0f);  // only the parent turns
  w.world.Frame(kStep);
  EXPECT_EQ(top.probe->triggers, 1);
  EXPECT_EQ(onRim.probe->triggers, 1);
}

// Dots standing still on a turning rim are held in the rim's frame; whatever moves them relative to each
// other must still bring their begins, at the frame it happens.
struct RimCase {
  const char* name;
  void (*change)(Node& rim, Dot& held, Dot& other);
};

class CoreColliderRimTest : public ::testing::TestWithParam<RimCase> {};

TEST_P(CoreColliderRimTest, ADotThatComesNearAHeldOneBegins) {
  ColliderWorld w;
  Node& rim = w.world.CreateNode("Rim");
  rim.SetPosition({0, 2, 0});
  Dot held = w.MakeDot("Held", {2, 2, 0}, false, &rim);
  Dot other = w.MakeDot("Other", {-2, 2, 0}, false, &rim);
  // Thirty frames of 7 degrees end at 210 with the dots on opposite sides, 4 apart, so nothing may
  // begin while they ride along.
  for (int i = 1; i <= 30; ++i) {
    rim.SetLocalRotation(7.0f * static_cast<float>(i));
    w.world.Frame(kStep);
  }
  ASSERT_EQ(held.probe->total(), 0);
  // The change is made with the rim at 210 degrees, and the next frame turns it on to 217, the
  // usual step. The begin must come in that one frame, while the rim is still turning.
  GetParam().change(rim, held, other);
  rim.SetLocalRotation(217.0f);
  w.world.Frame(kStep);
  EXPECT_EQ(held.probe->collisions, 1);
  EXPECT_EQ(other.probe->collisions, 1);
  EXPECT_EQ(held.probe->lastOther, other.node);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, CoreColliderRimTest,
    ::testing::Values(RimCase{"MovedWithinTheRim",
                              [](Node&, Dot& held, Dot& other) {
                                // 0.8 apart in the rim's own space, which is less than the two
                                // radii together, whatever the angle.
                                other.node->SetLocalPosition(held.node->localPosition() + Vec3{0, 0.8f, 0});
                              }},
                      RimCase{"RimShrinks",
                              [](Node& rim, Dot&, Dot&) {
                                // Offsets of 2 shrink to 0.4, so the dots end 0.8 apart. That is
                                // an overlap as long as the radii stay 0.5 and do not shrink with
                                // the parent.
                                rim.SetLocalScale({0.2f, 0.2f, 1});
                              }},
                      RimCase{"ComesFromOutsideTheRim",
                              [](Node& rim, Dot& held, Dot& other) {
                                other.node->SetParent(nullptr);
                                // The held dot still travels with the last 7 degrees, about 0.24
                                // at radius 2, so the two overlap although this one stays behind.
                                other.node->SetPosition(held.node->position());
                                (void)rim;
                              }},
                      RimCase{"LandsOnTheRim",
                              [](Node& rim, Dot& held, Dot& other) {
                                other.node->SetParent(nullptr);
                                // First a place away from the rim as a free dot, then back under
                                // it; the world position set last decides where it ends, 0.3 from
                                // the held one.
                                other.node->SetPosition({5, 5, 0});
                                other.node->SetParent(&rim);
                                other.node->SetPosition(held.node->position() + Vec3{0.3f, 0, 0});
                              }}),
    [](const ::testing::TestParamInfo<RimCase>& info) { return std::string(info.param.name); });

TEST(CoreColliderTest, NoStepNoContactAndContactsComeBeforeRoutines) {
  ColliderWorld w;
  std::vector<std::string> trace;
  Dot a = w.MakeDot("A", {0, 0, 0}, true);
  Dot b = w.MakeDot("B", {3, 0, 0}, true);
  a.probe->trace = &trace;
  // The trace is passed as an argument and not captured: a coroutine keeps its parameters, while
  // the captures would die with the temporary lambda.
  a.probe->StartRoutine([](std::vector<std::string>* t) -> Routine {
    for (;;) {
      co_await NextFrame{};
      t->push_back("routine");
    }
  }(&trace));
  // Three quarters of a step: frames run and routines may resume, but no physics step is due yet.
  w.world.Frame(kStep / 4.0f);
  w.world.Frame(kStep / 4.0f);
  w.world.Frame(kStep / 4.0f);
  // Drops what the earlier frames wrote, so the trace holds the one frame that completes the step.
  trace.clear();
  b.node->SetPosition({0.5f, 0, 0});
  w.world.Frame(kStep / 4.0f);  // completes the step
  // An exact list: the contact comes once, ahead of the routine, though both happen in the same
  // frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"contact", "routine"}));
}

TEST(CoreColliderTest, DestroyedColliderLeavesThePhysics) {
  ColliderWorld w;
  Dot a = w.MakeDot("A", {0, 0, 0}, true);
  Dot b = w.MakeDot("B", {3, 0, 0}, true);
  // Outside a load the colliders are counted as soon as they are made, before any frame has run.
  EXPECT_EQ(w.world.physics().ColliderCount(), 2u);
  b.node->Destroy();
  // The count is read after a frame has passed, not straight after Destroy.
  w.world.Frame(kStep);
  EXPECT_EQ(w.world.physics().ColliderCount(), 1u);
  // A new dot on top of A shows that the physics still works after the removal, and that A's one
  // trigger comes from C.
  Dot c = w.MakeDot("C", {0.1f, 0, 0}, true);
  w.world.Frame(kStep);
  EXPECT_EQ(a.probe->triggers, 1);
  EXPECT_EQ(c.probe->lastOther, a.node);
}

TEST(CoreColliderTest, CollidersOfALoadedSceneJoinAtTheEndOfTheLoad) {
  ColliderWorld w;
  w.world.BeginLoad();
  Dot a = w.MakeDot("A", {0, 0, 0}, true);
  Dot b = w.MakeDot("B", {0.5f, 0, 0}, true);
  // While the load is open the nodes and components exist, but the physics holds none of their
  // colliders.
  EXPECT_EQ(w.world.physics().ColliderCount(), 0u);
  w.world.EndLoad();
  w.world.Frame(kStep);
  // They were made 0.5 apart, so the overlap exists from the moment they join and begins at the
  // first step.
  EXPECT_EQ(a.probe->triggers, 1);
  EXPECT_EQ(b.probe->triggers, 1);
}

}  // namespace
}  // namespace engine
