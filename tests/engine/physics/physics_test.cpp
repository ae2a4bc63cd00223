/*
 * Drives the physics world directly with circles, without nodes or components, and checks which
 * begins it reports in which step. A fixture gives each test a fresh world and two ways to advance
 * it: one returns the begins of a single step, the other gathers those of many, both in a fixed
 * order so that whole lists can be compared. The usual course is to place circles, step until they
 * rest, change one thing and expect the begin in the very next step. An empty list is as much a
 * demand as a full one, since ends, repeats and ignored calls must stay silent.
 */
#include "engine/physics/physics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;
// Two such circles overlap while their centres are at most 1 apart; most distances below are
// chosen around that.
constexpr float kRadius = 0.5f;
// Long enough for Box2D to put resting bodies to sleep (it waits half a second), which hides contacts of
// bodies that are changed without being woken.
constexpr int kRestSteps = 120;

// Events with each pair ordered by user data, sorted, so tests do not depend on Box2D's pair order.
std::vector<ContactEvent> Normalized(const std::vector<ContactEvent>& events) {
  // Works on a copy, since the list passed in belongs to the caller.
  std::vector<ContactEvent> out = events;
  for (ContactEvent& e : out) {
    if (e.a > e.b) std::swap(e.a, e.b);
  }
  // The kind is the last key, so if one pair were reported both as a trigger and as a collision
  // the order would still be fixed.
  std::sort(out.begin(), out.end(), [](const ContactEvent& l, const ContactEvent& r) {
    return l.a != r.a ? l.a < r.a : l.b != r.b ? l.b < r.b : l.trigger < r.trigger;
  });
  return out;
}

class PhysicsWorldTest : public ::testing::Test {
 protected:
  // Steps once and returns that step's begins.
  std::vector<ContactEvent> StepOnce() {
    world.Step(kDt);
    return Normalized(world.Contacts());
  }
  // Steps `count` times and returns every begin of all of them.
  std::vector<ContactEvent> StepMany(int count) {
    std::vector<ContactEvent> all;
    for (int i = 0; i < count; ++i) {
      world.Step(kDt);
      // Collected after each step, because Contacts holds the begins of the latest step and
      // reading it once at the end would lose the rest.
      all.insert(all.end(), world.Contacts().begin(), world.Contacts().end());
    }
    return Normalized(all);
  }

  PhysicsWorld world;
};

using Events = std::vector<ContactEvent>;

TEST(ColliderIdTest, DefaultIdNamesNoCollider) {
  // A default id converts to false, which is also how a refused creation is recognised further
  // down.
  EXPECT_FALSE(ColliderId{});
  PhysicsWorld world;
  const ColliderId id = world.CreateCircle(1, kRadius, {0, 0}, false, true);
  EXPECT_TRUE(id);
  EXPECT_FALSE(id == ColliderId{});
}

// --- Positions belong to the caller
// -------------------------------------------------------------------------

struct KindCase {
  // The kinds of the two circles and the kind their begin must carry.
  bool triggerA;
  bool triggerB;
  bool expectTrigger;
};

// Takes the parameter interface instead of TestWithParam, because the fixture already derives from
// the test base and a second one would be ambiguous.
class PhysicsKindTest : public PhysicsWorldTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PhysicsKindTest, OverlappingCirclesNeverMove) {
  const KindCase c = GetParam();
  // Deep overlap, off-centre, and a third circle sharing the same centre: any response would push them apart.
  const Vec2 pa{0.1f, -0.2f}, pb{0.45f, 0.05f}, pc{0.1f, -0.2f};
  const ColliderId a = world.CreateCircle(1, kRadius, pa, c.triggerA, true);
  const ColliderId b = world.CreateCircle(2, kRadius, pb, c.triggerB, true);
  const ColliderId d = world.CreateCircle(3, kRadius, pc, c.triggerB, true);
  // Ten seconds of steps, so even a tiny push per step would add up to something the exact
  // comparisons below can see.
  StepMany(600);
  EXPECT_EQ(world.Position(a), pa);
  EXPECT_EQ(world.Position(b), pb);
  EXPECT_EQ(world.Position(d), pc);

  // The same again after a move by the caller: the new place must hold just as exactly, and the
  // move must not push the other circle.
  const Vec2 moved{0.3f, 0.3f};
  world.SetPosition(a, moved);
  StepMany(600);
  EXPECT_EQ(world.Position(a), moved);
  EXPECT_EQ(world.Position(b), pb);
}

TEST_P(PhysicsKindTest, BeginCarriesTheKindOfThePair) {
  const KindCase c = GetParam();
  world.CreateCircle(1, kRadius, {0, 0}, c.triggerA, true);
  const ColliderId b = world.CreateCircle(2, kRadius, {5, 0}, c.triggerB, true);
  // Lets both circles come to rest first, so the move below has to wake them to be noticed.
  EXPECT_EQ(StepMany(kRestSteps), Events{});
  world.SetPosition(b, {0.9f, 0});
  EXPECT_EQ(StepOnce(), (Events{{1, 2, c.expectTrigger}}));
}

// The four combinations of two kinds: a single trigger is enough to make the pair a trigger, and
// two solids make a collision.
INSTANTIATE_TEST_SUITE_P(AllKinds, PhysicsKindTest,
                         ::testing::Values(KindCase{false, false, false}, KindCase{true, false, true},
                                           KindCase{false, true, true}, KindCase{true, true, true}));

// --- When begins are reported
// --------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, BeginIsReportedInTheFirstOverlappingStepAndOncePerBegin) {
  world.CreateCircle(1, kRadius, {0, 0}, false, true);
  const ColliderId b = world.CreateCircle(2, kRadius, {3, 0}, true, true);
  EXPECT_EQ(StepOnce(), Events{});

  world.SetPosition(b, {0.8f, 0});
  EXPECT_EQ(StepOnce(), (Events{{1, 2, true}}));
  // The overlap goes on, also while the collider keeps moving inside it.
  for (int i = 0; i < 60; ++i) {
    // x runs from 0.5 to 0.795, which keeps the centres at most about 0.8 apart, so the overlap
    // never breaks and no new begin is due.
    world.SetPosition(b, {0.5f + 0.005f * static_cast<float>(i), 0.1f});
    EXPECT_EQ(StepOnce(), Events{}) << "step " << i;
  }

  // 1.2 apart ends the overlap. The end itself is not reported, and after the rest the return to
  // 0.95 counts as a new begin.
  world.SetPosition(b, {1.2f, 0});
  EXPECT_EQ(StepOnce(), Events{});
  EXPECT_EQ(StepMany(kRestSteps), Events{});
  world.SetPosition(b, {0.95f, 0});
  EXPECT_EQ(StepOnce(), (Events{{1, 2, true}}));
}

TEST_F(PhysicsWorldTest, CirclesCreatedOverlappingBeginAtTheFirstStep) {
  world.CreateCircle(1, kRadius, {0, 0}, false, true);
  world.CreateCircle(2, kRadius, {0.5f, 0}, false, true);
  world.CreateCircle(3, kRadius, {0.25f, 0.3f}, true, true);
  world.CreateCircle(4, kRadius, {10, 0}, true, true);
  // The first three are at most 0.5 from each other and give three pairs, of which those with the
  // trigger 3 carry its kind. The fourth is 10 away and stays out.
  EXPECT_EQ(StepOnce(), (Events{{1, 2, false}, {1, 3, true}, {2, 3, true}}));
  EXPECT_EQ(StepMany(kRestSteps), Events{});
}

TEST_F(PhysicsWorldTest, TeleportOntoARestingColliderIsReported) {
  world.CreateCircle(1, kRadius, {0, 0}, false, true);
  const ColliderId far = world.CreateCircle(2, kRadius, {1000, -1000}, true, true);
  EXPECT_EQ(StepMany(kRestSteps), Events{});
  // A jump of more than a thousand units in one step, onto a circle that has been at rest: the
  // pair must be found from the new place, not from a path or a nearby search.
  world.SetPosition(far, {0.1f, 0.1f});
  EXPECT_EQ(StepOnce(), (Events{{1, 2, true}}));
  EXPECT_EQ(world.Position(far), (Vec2{0.1f, 0.1f}));
}

TEST_F(PhysicsWorldTest, GrowingIntoAnOverlapBeginsButGrowingInsideOneDoesNot) {
  world.CreateCircle(1, kRadius, {0, 0}, false, true);
  const ColliderId b = world.CreateCircle(2, kRadius, {1.5f, 0}, true, true);
  EXPECT_EQ(StepMany(kRestSteps), Events{});
  // The centres are 1.5 apart. Reach grows from 1.0 to 1.7, which begins the overlap without any
  // move.
  world.SetRadius(b, 1.2f);
  EXPECT_EQ(StepOnce(), (Events{{1, 2, true}}));
  // From 1.7 to 1.9, inside the overlap already reported: changing the size must not restart the
  // contact.
  world.SetRadius(b, 1.4f);
  EXPECT_EQ(StepMany(10), Events{});
  // Back to a reach of 1.0, which ends the overlap silently, so that growing to 1.8 below begins
  // it again.
  world.SetRadius(b, 0.5f);
  EXPECT_EQ(StepOnce(), Events{});
  world.SetRadius(b, 1.3f);
  EXPECT_EQ(StepOnce(), (Events{{1, 2, true}}));
}

// --- Enabling and disabling
// ----------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, DisabledCollidersReportNothing) {
  const ColliderId fixed = world.CreateCircle(1, kRadius, {0, 0}, false, true);
  // Created switched off, and both disabled ones overlap the enabled circle from the start.
  const ColliderId queued = world.CreateCircle(2, kRadius, {0.2f, 0}, false, false);
  const ColliderId other = world.CreateCircle(3, kRadius, {-0.2f, 0}, true, false);
  EXPECT_FALSE(world.IsEnabled(queued));
  EXPECT_EQ(StepMany(kRestSteps), Events{});
  // A disabled collider moved onto others stays silent too.
  world.SetPosition(queued, {0.1f, 0.1f});
  // Both now share one spot, so neither a pair with the enabled circle nor one between the two
  // disabled ones may show up.
  world.SetPosition(other, {0.1f, 0.1f});
  EXPECT_EQ(StepMany(10), Events{});
  // A disabled collider still takes a new position, so it can be placed before it is switched on.
  EXPECT_EQ(world.Position(queued), (Vec2{0.1f, 0.1f}));
  EXPECT_TRUE(world.IsEnabled(fixed));
}

TEST_F(PhysicsWorldTest, EnablingAColliderThatAlreadyOverlapsBeginsAtTheNextStep) {
  world.CreateCircle(1, kRadius, {0, 0}, false, true);
  const ColliderId shot = world.CreateCircle(2, kRadius, {0.3f, 0}, false, false);
  EXPECT_EQ(StepMany(kRestSteps), Events{});

  world.SetEnabled(shot, true);
  // Two changes before one step give one begin, and it carries the kind that holds when the step
  // runs.
  world.SetTrigger(shot, true);
  EXPECT_TRUE(world.IsEnabled(shot));
  EXPECT_EQ(StepOnce(), (Events{{1, 2, true}}));

  // Disabling ends the contact; enabling again while still overlapping is a new begin.
  world.SetEnabled(shot, false);
  EXPECT_EQ(StepMany(kRestSteps), Events{});
  world.SetEnabled(shot, true);
  EXPECT_EQ(StepOnce(), (Events{{1, 2, true}}));
}

// --- Changing between trigger and solid
// ----------------------------------------------------------------------

struct KindChangeCase {
  // The kind of the circle that stays as it is, the first kind of the one that changes, and the
  // kind of the begin before and after the change.
  bool otherTrigger;
  bool fromTrigger;
  bool expectBefore;
  bool expectAfter;
};

class PhysicsKindChangeTest : public PhysicsWorldTest,
                              public ::testing::WithParamInterface<KindChangeCase> {};

TEST_P(PhysicsKindChangeTest, ChangingKindWhileOverlappingBeginsAgainAsTheNewKind) {
  const KindChangeCase c = GetParam();
  world.CreateCircle(1, kRadius, {0, 0}, c.otherTrigger, true);
  const ColliderId dot = world.CreateCircle(2, kRadius, {0.4f, 0.2f}, c.fromTrigger, true);
  EXPECT_EQ(StepOnce(), (Events{{1, 2, c.expectBefore}}));
  EXPECT_EQ(StepMany(kRestSteps), Events{});

  // Nothing moves here: turning the kind over is what ends the old contact and starts one of the
  // new kind.
  world.SetTrigger(dot, !c.fromTrigger);
  EXPECT_EQ(world.IsTrigger(dot), !c.fromTrigger);
  EXPECT_EQ(StepOnce(), (Events{{1, 2, c.expectAfter}}));
  EXPECT_EQ(StepMany(10), Events{});
  EXPECT_EQ(world.Position(dot), (Vec2{0.4f, 0.2f}));

  // Setting the kind it already has is no change and reports nothing.
  world.SetTrigger(dot, !c.fromTrigger);
  EXPECT_EQ(StepOnce(), Events{});
}

// With a solid partner the begin follows the changing circle, so {false, true} goes from trigger
// to collision. With a trigger as partner the pair stays a trigger, yet it still has to begin
// again.
INSTANTIATE_TEST_SUITE_P(
    AllChanges, PhysicsKindChangeTest,
    ::testing::Values(KindChangeCase{false, true, true, false},  // a shot dot fixed on top of a fixed dot
                      KindChangeCase{false, false, false, true}, KindChangeCase{true, true, true, true},
                      KindChangeCase{true, false, true, true}));

TEST_F(PhysicsWorldTest, KindChangeOfADisabledColliderWaitsForEnabling) {
  world.CreateCircle(1, kRadius, {0, 0}, false, true);
  const ColliderId dot = world.CreateCircle(2, kRadius, {0.4f, 0}, true, false);
  // Changed while switched off, so nothing is reported until it is enabled, and then it is a
  // collision and not the trigger it was created as.
  world.SetTrigger(dot, false);
  EXPECT_EQ(StepMany(kRestSteps), Events{});
  world.SetEnabled(dot, true);
  EXPECT_EQ(StepOnce(), (Events{{1, 2, false}}));
}

// --- Destruction and stale ids
// -------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, DestroyingEndsContactsSilently) {
  const ColliderId a = world.CreateCircle(1, kRadius, {0, 0}, false, true);
  const ColliderId b = world.CreateCircle(2, kRadius, {0.5f, 0}, true, true);
  const ColliderId c = world.CreateCircle(3, kRadius, {0.25f, 0.4f}, false, true);
  // Three circles within 0.5 of each other make three pairs.
  EXPECT_EQ(StepOnce().size(), 3u);
  EXPECT_EQ(world.ColliderCount(), 3u);

  // Takes two of the three contacts with it. The pair of 1 and 3 goes on, so the steps after it
  // must stay empty.
  world.Destroy(b);
  EXPECT_EQ(world.ColliderCount(), 2u);
  EXPECT_EQ(StepMany(10), Events{});

  // The survivors' contacts go on as before: separating and overlapping again is one new begin.
  world.SetPosition(c, {5, 5});
  EXPECT_EQ(StepOnce(), Events{});
  world.SetPosition(c, {0.5f, 0});
  EXPECT_EQ(StepOnce(), (Events{{1, 3, false}}));

  // Destroyed while they overlap, and the step that follows must neither report anything nor
  // stumble over the lost pair.
  world.Destroy(a);
  world.Destroy(c);
  EXPECT_EQ(world.ColliderCount(), 0u);
  EXPECT_EQ(StepOnce(), Events{});
}

TEST_F(PhysicsWorldTest, StaleIdsAreIgnoredEvenAfterTheirSlotIsReused) {
  const ColliderId old = world.CreateCircle(1, kRadius, {0, 0}, false, true);
  world.Destroy(old);
  const ColliderId reused = world.CreateCircle(2, kRadius, {3, 0}, false, true);
  // An id must differ from that of a destroyed collider even if both refer to the same slot, or
  // the old one would come back to life.
  EXPECT_FALSE(reused == old);
  world.CreateCircle(3, kRadius, {3.5f, 0}, false, true);
  EXPECT_EQ(StepOnce(), (Events{{2, 3, false}}));

  // None of these may reach the live collider that took the slot.
  world.Destroy(old);
  // Each of these calls would leave a mark if it got through: the live pair is 0.5 apart, and
  // moving, shrinking, disabling or changing it shows up in the checks below.
  world.SetPosition(old, {50, 50});
  world.SetRadius(old, 0.01f);
  world.SetEnabled(old, false);
  world.SetTrigger(old, true);
  EXPECT_EQ(world.ColliderCount(), 2u);
  EXPECT_TRUE(world.IsEnabled(reused));
  EXPECT_FALSE(world.IsTrigger(reused));
  EXPECT_EQ(world.Position(reused), (Vec2{3, 0}));
  // Questions about a stale id answer false instead of failing, as do those about the default id
  // and about one whose numbers lie beyond anything created here.
  EXPECT_FALSE(world.IsEnabled(old));
  EXPECT_FALSE(world.IsTrigger(old));
  EXPECT_FALSE(world.IsEnabled(ColliderId{}));
  EXPECT_FALSE(world.IsEnabled(ColliderId{1000, 1}));
  EXPECT_EQ(StepMany(10), Events{});
}

// --- Bad input
// ------------------------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, InvalidShapesAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A refused creation returns an id that converts to false and leaves nothing behind, which the
  // count of zero confirms.
  EXPECT_FALSE(world.CreateCircle(1, -0.1f, {0, 0}, false, true));
  EXPECT_FALSE(world.CreateCircle(1, nan, {0, 0}, false, true));
  EXPECT_FALSE(world.CreateCircle(1, inf, {0, 0}, false, true));
  EXPECT_FALSE(world.CreateCircle(1, kRadius, {nan, 0}, false, true));
  EXPECT_FALSE(world.CreateCircle(1, kRadius, {0, -inf}, false, true));
  EXPECT_EQ(world.ColliderCount(), 0u);

  const ColliderId a = world.CreateCircle(1, kRadius, {0, 0}, false, true);
  world.CreateCircle(2, kRadius, {2, 0}, false, true);
  // Each bad value is dropped as a whole and the last good position and radius stay in force.
  world.SetPosition(a, {nan, 0});
  world.SetPosition(a, {0, inf});
  world.SetRadius(a, nan);
  world.SetRadius(a, -1.0f);
  EXPECT_EQ(world.Position(a), (Vec2{0, 0}));
  EXPECT_EQ(StepOnce(), Events{});
  // The radius is still the old one: growing past the gap is what makes the overlap.
  world.SetRadius(a, 1.6f);
  // The centres are 2 apart: the old reach of 1.0 leaves a gap, and 1.6 + 0.5 = 2.1 closes it.
  EXPECT_EQ(StepOnce(), (Events{{1, 2, false}}));
}

TEST_F(PhysicsWorldTest, BadTimeStepsNeitherCorruptPositionsNorHideBegins) {
  const ColliderId a = world.CreateCircle(1, kRadius, {0.25f, 0.5f}, false, true);
  const ColliderId b = world.CreateCircle(2, kRadius, {3, 0}, false, true);
  // A step with a time that is not a number, infinite or negative must leave the positions exactly
  // as they were.
  for (float dt : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0f}) {
    world.Step(dt);
    EXPECT_EQ(world.Position(a), (Vec2{0.25f, 0.5f})) << dt;
  }
  world.SetPosition(b, {0.5f, 0.5f});
  // A step of no time still has to look for overlaps: the circles are 0.25 apart now, and their
  // begin must come here rather than wait for time to pass.
  world.Step(0.0f);
  EXPECT_EQ(Normalized(world.Contacts()), (Events{{1, 2, false}}));
  EXPECT_EQ(world.Position(b), (Vec2{0.5f, 0.5f}));
}

}  // namespace
}  // namespace engine
