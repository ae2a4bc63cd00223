// The scene graph: placement in local and world space, re-parenting, lookup, templates, and destruction at
// the end of the frame.

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/tween/tween.hpp"
#include "support/core_world.hpp"

namespace engine {
namespace {

using support::CoreWorld;
using support::kStep;

// Absolute tolerance for placements that went through sines and cosines, where 90 degrees does not
// give exact zeros and ones.
constexpr float kTol = 1e-4f;

void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kTol) << what;
  EXPECT_NEAR(actual.y, expected.y, kTol) << what;
  EXPECT_NEAR(actual.z, expected.z, kTol) << what;
}

// A local placement in brace order: position, rotation in degrees, scale. Tests hand it to Place,
// so the numbers are relative to whatever parent the node has at that moment.
struct Placement {
  Vec3 position;
  float rotation;
  Vec3 scale;
};

void Place(Node& n, const Placement& p) {
  n.SetLocalPosition(p.position);
  n.SetLocalRotation(p.rotation);
  n.SetLocalScale(p.scale);
}

// C worked through its parents: (1,1) scaled by B's (1,3) is (1,3), turned 90 degrees is (-3,1),
// plus B's (1,0) is (-2,1) in A's frame. A doubles that to (-4,2), turns it to (-2,-4) and adds
// (10,0), which gives (8,-4).
TEST(CoreSceneTest, WorldPlacementComposesRotationAndScaleOfParents) {
  CoreWorld w;
  Node& a = w.world.CreateNode("A");
  Node& b = w.world.CreateNode("B", &a);
  Node& c = w.world.CreateNode("C", &b);
  Place(a, {{10, 0, 0}, 90.0f, {2, 2, 1}});
  Place(b, {{1, 0, 0}, 90.0f, {1, 3, 1}});
  c.SetLocalPosition({1, 1, 0});
  // A maps (1,0) to (10,2); B's frame is rotated 180 and scaled (2,6): C's (1,1) is (-2,-6) from B.
  ExpectNear(b.position(), {10, 2, 0}, "b");
  ExpectNear(c.position(), {8, -4, 0}, "c");
  EXPECT_FLOAT_EQ(c.rotation(), 180.0f);
  // Scale multiplies component by component down the chain: A's (2,2,1) times B's (1,3,1), with
  // C's own left at one.
  ExpectNear(c.lossyScale(), {2, 6, 1}, "c scale");
  ExpectNear(b.TransformPoint({1, 1, 0}), c.position(), "TransformPoint");

  // Moving an ancestor after the world placement was read moves every descendant (cached placement).
  a.SetLocalRotation(0.0f);
  // C stays at (-2,1) in A's frame, so with A unturned only the doubling and the offset remain:
  // (-4,2) + (10,0) = (6,2).
  ExpectNear(c.position(), {6, 2, 0}, "after the grandparent turned");
  a.SetLocalPosition({0, 0, 0});
  ExpectNear(c.position(), {-4, 2, 0}, "after the grandparent moved");
}

// A placement cache read at some depths and not others between moves must still see every move: a fresh
// chain with the same local placements is the reference, to the bit.
TEST(CoreSceneTest, PlacementsReadAtAnyDepthBetweenMovesFollowEveryMove) {
  CoreWorld w;
  // Later chains reuse the names A, B and C in the same world, so nodes are kept by pointer and
  // never looked up by name.
  const auto makeChain = [&w](std::array<Node*, 3>& nodes) {
    nodes[0] = &w.world.CreateNode("A");
    nodes[1] = &w.world.CreateNode("B", nodes[0]);
    nodes[2] = &w.world.CreateNode("C", nodes[1]);
  };
  std::array<Node*, 3> chain{};
  makeChain(chain);
  chain[1]->SetLocalPosition({1, 0, 0});
  chain[2]->SetLocalPosition({0, 2, 0});
  // Which node is read after each move: none (-1), the root, the middle one or the last one.
  const int reads[] = {2, -1, 1, -1, -1, 2, 1, 1, -1, 2, 0, -1, 2};
  for (int step = 0; step < static_cast<int>(std::size(reads)); ++step) {
    // The angle grows by 17 degrees a step, from 17 to 221, so every step is a real change and a
    // stale placement cannot match by chance of a repeated angle.
    chain[step % 2]->SetLocalRotation(17.0f * static_cast<float>(step + 1));  // the root and the middle
    // Skipping the read lets moves pile up on an unread cache. Steps 3 and 4 are both skipped, so
    // the read of C at step 5 has to take in three moves, of the middle, the root and the middle
    // again.
    if (reads[step] < 0) continue;
    // Read before the reference chain is built and before anything else asks for a world
    // placement, so this is the first read since the move.
    const Vec3 read = chain[static_cast<std::size_t>(reads[step])]->position();
    std::array<Node*, 3> fresh{};
    makeChain(fresh);
    // Scale is not copied because neither chain ever changes it.
    for (std::size_t i = 0; i < 3; ++i) {
      fresh[i]->SetLocalPosition(chain[i]->localPosition());
      fresh[i]->SetLocalRotation(chain[i]->localRotation());
    }
    // Compared exactly, without kTol: equal local placements composed in the same way must give
    // equal bits, so even a small leftover of an older move shows.
    EXPECT_EQ(read, fresh[static_cast<std::size_t>(reads[step])]->position()) << step;
  }
}

// The world setters must undo the parent's offset, turn and uneven scale to find the local values.
// World rotation -120 under a parent turned by 37 needs a local rotation of -157, for example.
TEST(CoreSceneTest, WorldSettersRoundTripUnderTurnedScaledParent) {
  CoreWorld w;
  Node& parent = w.world.CreateNode("P");
  Place(parent, {{3, -2, 1}, 37.0f, {0.5f, 2.0f, 1}});
  Node& child = w.world.CreateNode("C", &parent);
  const Vec3 target{-4.0f, 7.5f, 2.0f};
  child.SetPosition(target);
  ExpectNear(child.position(), target, "position");
  child.SetRotation(-120.0f);
  EXPECT_NEAR(child.rotation(), -120.0f, kTol);
  // And local to world to local.
  const Vec3 local = child.localPosition();
  // Writing back the world position just read must leave the local one where it was; otherwise
  // repeated read and write would make a node drift.
  child.SetPosition(child.position());
  ExpectNear(child.localPosition(), local, "local");
}

// The child's placement is local to oldParent. The name becomes the suffix of the test's name, so
// it must be unique and made of letters, digits or underscores.
struct ReparentCase {
  const char* name;
  Placement oldParent;
  Placement newParent;
  Placement child;
};

class CoreReparentTest : public ::testing::TestWithParam<ReparentCase> {};

// Keeping the world placement means recomputing the local one. In the Plain case the child at
// (1,2) goes under a parent at (5,5), so its local position must become (-4,-3).
TEST_P(CoreReparentTest, SetParentKeepsWorldPlacement) {
  const ReparentCase& c = GetParam();
  CoreWorld w;
  Node& from = w.world.CreateNode("From");
  Node& to = w.world.CreateNode("To");
  Place(from, c.oldParent);
  Place(to, c.newParent);
  Node& child = w.world.CreateNode("Child", &from);
  Node& grandchild = w.world.CreateNode("Grandchild", &child);
  Place(child, c.child);
  grandchild.SetLocalPosition({1, 0, 0});
  // All four readings are taken before the move, and they also fill any cached placement, so
  // values left over from the old parent would be noticed below.
  const Vec3 position = child.position();
  const float rotation = child.rotation();
  const Vec3 scale = child.lossyScale();
  const Vec3 below = grandchild.position();

  child.SetParent(&to, true);
  EXPECT_EQ(child.parent(), &to);
  EXPECT_EQ(from.childCount(), 0u);
  ASSERT_EQ(to.childCount(), 1u);
  ExpectNear(child.position(), position, "position");
  EXPECT_NEAR(child.rotation(), rotation, kTol);
  ExpectNear(child.lossyScale(), scale, "scale");
  // The grandchild's local placement is not touched by the move; it stays in place only if the
  // child's position, rotation and scale are all carried over together.
  ExpectNear(grandchild.position(), below, "the subtree moves along");

  // Back under the root: local equals world.
  child.SetParent(nullptr, true);
  // Compared with the reading from before the first move, so the rounding of both moves together
  // must stay within kTol.
  ExpectNear(child.localPosition(), position, "under the root");
  EXPECT_NEAR(child.localRotation(), rotation, kTol);
}

// UnevenScale in numbers: the child stands at (0,1) + (2,4) = (2,5) in the world. Seen from the
// new parent at (7,0) that is (-5,5), turned back by 90 degrees (5,5), and divided by 3 about
// (1.67,1.67).
INSTANTIATE_TEST_SUITE_P(
    Cases, CoreReparentTest,
    ::testing::Values(
        ReparentCase{
            "Plain", {{0, 0, 0}, 0, {1, 1, 1}}, {{5, 5, 0}, 0, {1, 1, 1}}, {{1, 2, 0}, 10, {1, 1, 1}}},
        ReparentCase{"TurnedToTurned",
                     {{1, 2, 0}, 45, {1, 1, 1}},
                     {{-3, 4, 0}, -100, {1, 1, 1}},
                     {{2, 0, 0}, 30, {1, 1, 1}}},
        ReparentCase{"ScaledAndTurned",
                     {{1, 2, 0}, 45, {2, 2, 1}},
                     {{-3, 4, 0}, 200, {0.5f, 0.5f, 1}},
                     {{2, -1, 0}, 30, {1.5f, 1.5f, 1}}},
        ReparentCase{
            "UnevenScale", {{0, 1, 0}, 0, {2, 4, 1}}, {{7, 0, 0}, 90, {3, 3, 1}}, {{1, 1, 0}, 0, {1, 1, 1}}}),
    [](const ::testing::TestParamInfo<ReparentCase>& info) { return std::string(info.param.name); });

// A node has its own switch, activeSelf, and an effective state that also needs every ancestor to
// be on. Each step changes one switch or one parent and checks the effective state further down.
TEST(CoreSceneTest, ActivityFollowsAncestorsThroughShowHideAndReparenting) {
  CoreWorld w;
  Node& a = w.world.CreateNode("A");
  Node& b = w.world.CreateNode("B", &a);
  Node& c = w.world.CreateNode("C", &b);
  Node& other = w.world.CreateNode("Other");
  const auto states = [&] {
    return std::vector<bool>{a.activeInHierarchy(), b.activeInHierarchy(), c.activeInHierarchy()};
  };
  b.SetActive(false);
  EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
  a.SetActive(false);
  // B's own switch is on again here, but A is off, so nothing below A may come back until A is
  // shown.
  b.SetActive(true);
  EXPECT_EQ(states(), (std::vector<bool>{false, false, false})) << "still under a hidden ancestor";
  Node& late = w.world.CreateNode("Late", &c);
  EXPECT_FALSE(late.activeInHierarchy()) << "a child made under a hidden node is hidden";
  a.SetActive(true);
  EXPECT_EQ(states(), (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(late.activeInHierarchy());
  other.SetActive(false);
  // B's switch stays on under the hidden parent; only the effective state of B and its subtree
  // changes. That is why moving it back under A is enough to show Late, two levels below B.
  b.SetParent(&other, true);
  EXPECT_FALSE(c.activeInHierarchy()) << "moved under a hidden node";
  EXPECT_TRUE(b.activeSelf());
  b.SetParent(&a, true);
  EXPECT_TRUE(late.activeInHierarchy());
}

TEST(CoreSceneTest, SetParentRefusesCyclesAndCanKeepLocalPlacement) {
  CoreWorld w;
  Node& a = w.world.CreateNode("A");
  Node& b = w.world.CreateNode("B", &a);
  a.SetLocalPosition({5, 0, 0});
  b.SetLocalPosition({1, 0, 0});
  // The refusal must leave both links as they were. A half-done move would cut A and B off from
  // the root as a closed ring.
  a.SetParent(&b, true);  // would make a cycle
  EXPECT_EQ(a.parent(), &w.world.root());
  EXPECT_EQ(b.parent(), &a);
  // With false the local (1,0,0) is kept and the node jumps in the world from (6,0,0) to (1,0,0);
  // with true it would have stayed at (6,0,0).
  b.SetParent(nullptr, false);
  ExpectNear(b.position(), {1, 0, 0}, "local kept");
}

// The world's lookup takes a plain name at any depth or a path from the root, and skips inactive
// nodes. A node's own lookup takes only a path from that node, and does see inactive ones.
TEST(CoreSceneTest, FindByNameAndPath) {
  CoreWorld w;
  Node& top = w.world.CreateNode("CircleTOP");
  Node& border = w.world.CreateNode("BorderTOP", &top);
  Node& inner = w.world.CreateNode("Dot", &border);
  Node& hidden = w.world.CreateNode("Hidden");
  Node& underHidden = w.world.CreateNode("Dot", &hidden);
  // Leaves one active node named Dot, so the plain-name lookup has a single right answer whatever
  // order it searches in.
  hidden.SetActive(false);

  EXPECT_EQ(w.world.Find("CircleTOP/BorderTOP"), &border);
  EXPECT_EQ(w.world.Find("CircleTOP/BorderTOP/Dot"), &inner);
  EXPECT_EQ(w.world.Find("BorderTOP"), &border) << "a plain name is found at any depth";
  EXPECT_EQ(w.world.Find("Dot"), &inner) << "the active one";
  EXPECT_EQ(w.world.Find("CircleTOP/Missing"), nullptr);
  EXPECT_EQ(w.world.Find("BorderTOP/Dot"), nullptr) << "a path starts at the root";
  EXPECT_EQ(w.world.Find("Hidden/Dot"), nullptr) << "scene-wide lookup sees active nodes only";
  EXPECT_EQ(top.Find("BorderTOP/Dot"), &inner);
  EXPECT_EQ(hidden.Find("Dot"), &underHidden) << "a node's own lookup sees hidden children";
  EXPECT_EQ(top.Find("Dot"), nullptr) << "relative lookup is by path, not by name";
}

class Marker : public Component {
 public:
  int* awakes = nullptr;
  // Dereferences without a check, so the pointer must be set before Awake runs. AddComponentWith's
  // callback does that; setting it after the component was added would be too late.
  void Awake() override { ++*awakes; }
};

// The template's position and rotation are world values even when a parent is given. Under this
// parent the instance at (1,2,3) needs a local position of (-4,4.5,3) and a local rotation of -60.
TEST(CoreSceneTest, InstantiateBuildsAtTheTemplateWorldPlacement) {
  CoreWorld w;
  Node& parent = w.world.CreateNode("Parent");
  Place(parent, {{10, 10, 0}, 90, {2, 2, 1}});
  int awakes = 0;
  const NodeTemplate recipe{"Dot",
                            [&](Node& n) {
                              n.AddComponentWith<Marker>([&](Marker& m) { m.awakes = &awakes; });
                              // Runs once per Instantiate, so each instance gets a Ring of its own
                              // rather than sharing one.
                              w.world.CreateNode("Ring", &n);
                            },
                            {1, 2, 3},
                            30.0f};
  Node& a = w.world.Instantiate(recipe, &parent);
  Node& b = w.world.Instantiate(recipe);
  EXPECT_EQ(awakes, 2);
  EXPECT_EQ(a.parent(), &parent);
  EXPECT_EQ(b.parent(), &w.world.root());
  ExpectNear(a.position(), {1, 2, 3}, "instance under a parent");
  EXPECT_NEAR(a.rotation(), 30.0f, kTol);
  EXPECT_NE(a.Find("Ring"), nullptr);
  EXPECT_NE(a.GetComponent<Marker>(), b.GetComponent<Marker>());
}

using Trace = std::vector<std::string>;

// Records what it sees of its node and of the scene while the frame runs.
class Watcher : public Component {
 public:
  Trace* trace = nullptr;
  std::string tag;
  int resumes = 0;
  void Start() override { StartRoutine(Tick(this)); }
  void OnDestroy() override { trace->push_back(tag + ":destroy"); }
  // The routine holds a bare pointer to its component and uses it after every wait, so it must be
  // dropped when the component goes; a later resume would write to freed memory.
  static Routine Tick(Watcher* self) {
    for (;;) {
      co_await NextFrame{};
      ++self->resumes;
    }
  }
};

// Destroys a node from its update and checks that it is still there for the rest of the frame.
class Destroyer : public Component {
 public:
  Node* victim = nullptr;
  Trace* trace = nullptr;
  bool armed = false;
  void Update() override {
    if (!armed) return;
    // Cleared first so that this runs in one frame only: after that frame the victim pointer
    // dangles and must not be used again.
    armed = false;
    Node* parent = victim->parent();
    const std::size_t before = parent->childCount();
    victim->Destroy();
    victim->Destroy();  // twice is harmless
    // The mark is set at once, while the child list and both kinds of lookup keep the node until
    // the frame is over, so other code in the same frame can still use it.
    EXPECT_TRUE(victim->isDestroyed());
    EXPECT_EQ(parent->childCount(), before);
    EXPECT_EQ(world().Find("Board/Victim"), victim);
    EXPECT_EQ(world().Find("Victim"), victim);
    StartRoutine(CheckAtEnd(this));
  }
  static Routine CheckAtEnd(Destroyer* self) {
    co_await EndOfFrame{};
    // Looks up the victim's child, not the victim, to show that the whole subtree is still in
    // place when end-of-frame routines run.
    self->trace->push_back(self->world().Find("Board/Victim/Child") != nullptr ? "present at end" : "gone");
  }
};

TEST(CoreSceneTest, DestructionWaitsForTheEndOfTheFrame) {
  Trace trace;  // outlives the world, whose end still reports to the watchers
  CoreWorld w;
  Node& board = w.world.CreateNode("Board");
  Node& victim = w.world.CreateNode("Victim", &board);
  Node& child = w.world.CreateNode("Child", &victim);
  const auto watch = [&](Node& n, const char* tag) -> Watcher& {
    return n.AddComponentWith<Watcher>([&](Watcher& c) {
      c.trace = &trace;
      c.tag = tag;
    });
  };
  Watcher& victimWatch = watch(victim, "victim");
  Watcher& childWatch = watch(child, "child");
  watch(board, "board");
  // Sits on the board, outside the destroyed subtree, so its routine is still alive to report at
  // the end of the frame.
  Destroyer& d = board.AddComponentWith<Destroyer>([&](Destroyer& c) {
    c.victim = &victim;
    c.trace = &trace;
  });
  float value = 0.0f;
  // Both tweens loop without end, so they cannot finish by themselves within the test; if they are
  // gone later, destruction ended them. One is tied to a node, the other to a component.
  w.world.tweens()
      .To(
          &victim, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f)
      .SetLoops(-1);
  w.world.tweens()
      .To(
          &childWatch, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f)
      .SetLoops(-1);
  w.world.Frame(kStep);
  w.world.Frame(kStep);
  // The first frame runs Start and takes the routine to its first wait; the second resumes it
  // once.
  EXPECT_EQ(victimWatch.resumes, 1);

  d.armed = true;
  w.world.Frame(kStep);
  // The order is part of the rule: end-of-frame routines run before destruction, and a parent's
  // OnDestroy comes before its child's.
  EXPECT_EQ(trace, (Trace{"present at end", "victim:destroy", "child:destroy"}));
  EXPECT_EQ(board.childCount(), 0u);
  EXPECT_EQ(w.world.Find("Victim"), nullptr);
  EXPECT_FALSE(w.world.tweens().IsTweening(&victim)) << "tweens of a destroyed node end with it";
  // Passes the bare address as a key, because the component behind it no longer exists.
  EXPECT_FALSE(w.world.tweens().IsTweening(static_cast<const void*>(&childWatch)));
  // The board's Watcher and Destroyer are left. CheckAtEnd has finished, so the Watcher's Tick is
  // the one routine still counted.
  EXPECT_EQ(w.world.componentCount(), 2u);
  EXPECT_EQ(w.world.routines().count(), 1) << "only the board's routine lives on";
  for (int i = 0; i < 3; ++i)
    w.world.Frame(kStep);  // the routines of the destroyed nodes never resume (ASan)
}

// Destroys another node from its own OnDestroy: that one goes in the same frame.
class Chain : public Component {
 public:
  Node* next = nullptr;
  int* destroyed = nullptr;
  // The count goes up before the next node is asked to go, and a null next ends the chain.
  void OnDestroy() override {
    ++*destroyed;
    if (next != nullptr) next->Destroy();
  }
};

// A's OnDestroy asks for B, and B's asks for C, which is already going as B's child. The count of
// 3 shows that the requests made during destruction are served and that C is not destroyed twice.
TEST(CoreSceneTest, DestroyFromOnDestroyTakesEffectInTheSameFrame) {
  CoreWorld w;
  int destroyed = 0;
  Node& a = w.world.CreateNode("A");
  Node& b = w.world.CreateNode("B");
  Node& c = w.world.CreateNode("C", &b);
  c.AddComponentWith<Chain>([&](Chain& k) { k.destroyed = &destroyed; });
  b.AddComponentWith<Chain>([&](Chain& k) {
    k.destroyed = &destroyed;
    k.next = &c;  // already going with its parent
  });
  a.AddComponentWith<Chain>([&](Chain& k) {
    k.destroyed = &destroyed;
    k.next = &b;
  });
  // Called before any frame has run, so OnDestroy must also reach components that have not yet had
  // an update.
  a.Destroy();
  w.world.Frame(kStep);
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(w.world.root().childCount(), 0u);
  EXPECT_EQ(w.world.componentCount(), 0u);
}

}  // namespace
}  // namespace engine
