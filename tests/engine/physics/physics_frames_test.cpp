// Colliders held in turning frames: frame mates never pair, everything else begins exactly where the circles
// really are, however long a frame turned without anything near it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/physics.hpp"

namespace engine {
namespace {

constexpr float kFrameStep = 1.0f / 60.0f;
// Two such circles touch at a centre distance of 1, the limit that the offsets 0.99 and 1.01 below
// stand on either side of.
constexpr float kR = 0.5f;

using Pair = std::pair<std::uintptr_t, std::uintptr_t>;

// Puts the smaller number first in each pair, so the order in which the world names the two does
// not matter. The trigger flag is dropped and a repeated pair counts once.
std::set<Pair> Begins(const PhysicsWorld& world) {
  std::set<Pair> out;
  for (const ContactEvent& e : world.Contacts()) out.insert({std::min(e.a, e.b), std::max(e.a, e.b)});
  return out;
}

// Two frames side by side, each holding two colliders on opposite sides of its origin: 1 and 2 in frame
// `left` at (-3, 0), 3 and 4 in `right` at (3, 0). Free colliders are made by the cases.
struct Board {
  // Has to stay above the two frames: members are initialised in the order they are declared, and
  // both frames are created by this world.
  PhysicsWorld world;
  FrameId left = world.CreateFrame();
  FrameId right = world.CreateFrame();
  // Indexed by the user number, which must stay below 8; the same number goes to the world as user
  // data and comes back in the events.
  ColliderId ids[8]{};

  Board() {
    world.SetFramePose(left, {-3.0f, 0.0f}, 0.0f);
    world.SetFramePose(right, {3.0f, 0.0f}, 0.0f);
    Hold(1, left, {1.5f, 0.0f});
    Hold(2, left, {-1.5f, 0.0f});
    Hold(3, right, {-1.5f, 0.0f});
    Hold(4, right, {1.5f, 0.0f});
  }
  // The collider is created far away at (50, 50), so it stands in the right place only if
  // HoldInFrame derives its position from the frame and the offset.
  void Hold(int user, FrameId frame, Vec2 offset) {
    ids[user] = world.CreateCircle(static_cast<std::uintptr_t>(user), kR, {50.0f, 50.0f}, false, true);
    world.HoldInFrame(ids[user], frame, offset);
  }
  // Stores the id under the user number too, so a later phase can move the same collider.
  ColliderId Free(int user, Vec2 at, bool trigger = false) {
    ids[user] = world.CreateCircle(static_cast<std::uintptr_t>(user), kR, at, trigger, true);
    return ids[user];
  }
  std::set<Pair> Step() {
    world.Step(kFrameStep);
    return Begins(world);
  }
};

// What a case does before a step, and the begins that step must report.
struct Phase {
  // May be left empty for a step without a change. The phases of a case share one board, so each
  // starts from what the one before left.
  std::function<void(Board&)> change;
  std::set<Pair> begins;
};

struct FrameCase {
  std::string name;
  std::vector<Phase> phases;
};

class PhysicsFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(PhysicsFrameTest, BeginsAtTheChange) {
  const FrameCase& c = GetParam();
  Board board;
  // Many turns first, with nothing near: the frames' bodies fall far behind where they really are.
  for (int i = 1; i <= 200; ++i) {
    // By the last step the left frame stands at 7.4 radians, more than a full turn, and the right
    // one at -5.8. The members circle at 1.5 around centres 6 apart, so they never come closer
    // than 3 and no step may begin anything.
    board.world.SetFramePose(board.left, {-3.0f, 0.0f}, 0.037f * static_cast<float>(i));
    board.world.SetFramePose(board.right, {3.0f, 0.0f}, -0.029f * static_cast<float>(i));
    EXPECT_TRUE(board.Step().empty());
  }
  for (std::size_t i = 0; i < c.phases.size(); ++i) {
    // The change comes before the step, and the begins must match the expected set exactly in that
    // same step, neither late nor with extra pairs.
    if (c.phases[i].change) c.phases[i].change(board);
    EXPECT_EQ(board.Step(), c.phases[i].begins) << "phase " << i;
  }
}

// Where frame member `user` of `board` really stands now.
Vec2 At(Board& board, int user) { return board.world.Position(board.ids[user]); }

INSTANTIATE_TEST_SUITE_P(
    Frames, PhysicsFrameTest,
    ::testing::Values(FrameCase{"MatesHeldOverlappingNeverBegin",
                                {{[](Board& b) {
                                    // 0.3 from member 1 at offset 1.5, and as close to 6 below:
                                    // three mates overlap one another and none of the pairs may
                                    // begin.
                                    b.Hold(5, b.left, {1.2f, 0.0f});  // overlaps 1
                                    b.Hold(6, b.left, {1.5f, 0.0f});  // on top of 1
                                  },
                                  {}},
                                 {[](Board& b) {
                                    // A turn moves the mates together, so it must not bring out
                                    // the pairs that were held back.
                                    b.world.SetFramePose(b.left, {-3.0f, 0.0f}, 2.0f);
                                  },
                                  {}}}},
                      FrameCase{"AFreeColliderBeginsWithTheMemberItReaches",
                                {{[](Board& b) {
                                    // Just inside the limit of 1. The place is taken from the
                                    // member's true position at 7.4 radians, so a frame body that
                                    // lags behind must not hide the pair.
                                    b.Free(5, At(b, 1) + Vec2{0.0f, 0.99f});
                                  },
                                  {{1, 5}}}}},
                      FrameCase{"AFreeColliderJustOutOfReachBeginsNothingUntilItMovesIn",
                                {{[](Board& b) {
                                    // Just outside the limit: whatever margin the broad search
                                    // uses must not leak into the begins.
                                    b.Free(5, At(b, 1) + Vec2{0.0f, 1.01f});
                                  },
                                  {}},
                                 {[](Board& b) {
                                    // Now 0.5 away, on the other side of the member, so the begin
                                    // comes with this step.
                                    b.world.SetPosition(b.ids[5], At(b, 1) + Vec2{0.0f, -0.5f});
                                  },
                                  {{1, 5}}}}},
                      FrameCase{"AFreeColliderJumpingOntoAFarMemberBegins",
                                {{[](Board& b) {
                                    // Straight above the frame's origin and at least 1.5 from both
                                    // members, so the first phase is silent. The jump in the
                                    // second phase lands exactly on member 2, which itself does
                                    // not move.
                                    b.Free(5, {-3.0f, 3.0f}, true);
                                  },
                                  {}},
                                 {[](Board& b) { b.world.SetPosition(b.ids[5], At(b, 2)); }, {{2, 5}}}}},
                      FrameCase{"MembersOfTwoFramesBeginWhenTheFramesMeet",
                                {{[](Board& b) {
                                    // The right frame comes over, unturned: its member 3 lands on the left
                                    // frame's 1.
                                    b.world.SetFramePose(b.right, {0.0f, 0.0f}, 0.0f);
                                    // Both angles have to go back to zero, as the frames have
                                    // turned by different amounts. Then 1 is at -3 + 1.5 and 3 at
                                    // 0 - 1.5, both at (-1.5, 0), while 2 and 4 stay 3 away from
                                    // them.
                                    b.world.SetFramePose(b.left, {-3.0f, 0.0f}, 0.0f);
                                  },
                                  {{1, 3}}}}},
                      FrameCase{"AColliderLeavingItsFrameBeginsWithTheMatesItOverlaps",
                                {{[](Board& b) {
                                    // 0.3 from member 1, silent as a mate. In the next phase
                                    // SetPosition puts it where it already is, but as a free
                                    // collider, so the pair with 1 begins without any movement.
                                    b.Hold(5, b.left, {1.2f, 0.0f});
                                  },
                                  {}},
                                 {[](Board& b) { b.world.SetPosition(b.ids[5], At(b, 5)); }, {{1, 5}}}}},
                      FrameCase{"AColliderJoiningAFrameEndsItsPairsWithTheNewMates",
                                {{[](Board& b) { b.Free(5, At(b, 1)); }, {{1, 5}}},
                                 {[](Board& b) {
                                    // It gets the very offset of member 1, so the circles still
                                    // overlap; the pair ends because they are mates now, not
                                    // because they part.
                                    b.world.HoldInFrame(b.ids[5], b.left, {1.5f, 0.0f});
                                  },
                                  {}},
                                 // The pair ended when 5 joined: 1 leaving makes it new again.
                                 {[](Board& b) { b.world.SetPosition(b.ids[1], At(b, 1)); }, {{1, 5}}}}},
                      FrameCase{"AMemberEnabledAfterTurningBeginsWhereItReallyIsNotWithMates",
                                {{[](Board& b) {
                                    // Disabled first, so the frame turns on while this member is
                                    // off.
                                    b.world.SetEnabled(b.ids[1], false);
                                    b.Hold(5, b.left, {1.4f, 0.0f});  // a mate it overlaps
                                  },
                                  {}},
                                 {[](Board& b) {
                                    b.world.SetFramePose(b.left, {-3.0f, 0.0f}, 1.0f);
                                    // The position of a disabled member still follows its frame,
                                    // so this puts 6 on the place where 1 is about to wake.
                                    b.Free(6, At(b, 1));
                                    // Expected are 6 with 1 and 6 with 5, which is 0.1 from 1. The
                                    // pair of 1 and 5 overlaps as well but stays silent, as both
                                    // are held by the same frame.
                                    b.world.SetEnabled(b.ids[1], true);
                                  },
                                  {{1, 6}, {5, 6}}}}},
                      FrameCase{"AMemberChangingKindBeginsAgainWithOutsidersOnly",
                                {{[](Board& b) {
                                    b.Hold(5, b.left, {1.4f, 0.0f});
                                    // 0.5 from member 1 and at most 0.6 from 5, so it begins with
                                    // both. When 1 becomes a trigger, its pair with 6 begins anew,
                                    // the pair of 5 and 6 just goes on, and 1 and 5 stay silent as
                                    // mates.
                                    b.Free(6, At(b, 1) + Vec2{0.0f, 0.5f});
                                  },
                                  {{1, 6}, {5, 6}}},
                                 {[](Board& b) { b.world.SetTrigger(b.ids[1], true); }, {{1, 6}}}}},
                      FrameCase{"MembersOfADestroyedFrameAreFreeAndMeetTheirFormerMates",
                                {{[](Board& b) {
                                    // 0.3 from member 1 and 2.7 from member 2, so once the frame
                                    // is gone exactly one former pair of mates has something to
                                    // report.
                                    b.Hold(5, b.left, {1.2f, 0.0f});
                                  },
                                  {}},
                                 {[](Board& b) { b.world.DestroyFrame(b.left); }, {{1, 5}}}}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

TEST(PhysicsFrameTest, HeldPositionsFollowTheFrameToTheBit) {
  PhysicsWorld world;
  const FrameId frame = world.CreateFrame();
  const Vec2 offset{1.7f, -0.3f};
  const ColliderId id = world.CreateCircle(1, kR, {0.0f, 0.0f}, false, true);
  world.HoldInFrame(id, frame, offset);
  EXPECT_EQ(world.FrameOf(id), frame);
  // No turn, a small one, a negative one and one past the half turn. No step is taken in the loop:
  // a position must follow the pose as soon as it is set.
  for (const float degrees : {0.0f, 12.5f, -97.25f, 181.0f}) {
    const float radians = degrees * kDegToRad;
    world.SetFramePose(frame, {0.25f, 4.0f}, radians);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // The same sums with the same grouping as the world must use, since another order could round
    // differently. At 12.5 degrees the result is about (1.975, 4.075); at zero it is a plain sum
    // without sine or cosine.
    const Vec2 expected =
        degrees == 0.0f ? Vec2{0.25f, 4.0f} + offset
                        : Vec2{0.25f + (offset.x * c - offset.y * s), 4.0f + (offset.x * s + offset.y * c)};
    EXPECT_EQ(world.Position(id), expected) << degrees;
  }
  // Destroying the frame leaves the collider alive but free. Holding it again with the old id must
  // fail quietly and leave it free.
  world.DestroyFrame(frame);
  EXPECT_FALSE(world.FrameOf(id));
  world.HoldInFrame(id, frame, offset);  // a stale frame is ignored
  EXPECT_FALSE(world.FrameOf(id));
}

// A long run against brute force: two turning frames and two colliders flying through them; every step's
// begins are the non-mate pairs that overlap now and did not at the step before.
TEST(PhysicsFrameTest, BeginsMatchBruteForceOverALongRun) {
  PhysicsWorld world;
  struct Member {
    int frame;
    Vec2 offset;
  };
  // 5 apart, while members circle at 1.6: those of different frames stay at least 1.8 from each
  // other, beyond the 0.6 they need, so begins come from the flying colliders.
  const Vec2 origins[2] = {{0.0f, 2.5f}, {0.0f, -2.5f}};
  const FrameId frames[2] = {world.CreateFrame(), world.CreateFrame()};
  std::vector<Member> members;
  std::vector<ColliderId> ids;
  for (int i = 0; i < 16; ++i) {
    // Steps of about an eighth of a turn, so i and i + 8 land nearly on the same spot. Both go
    // into the same frame, which gives each member a mate that overlaps it throughout the run.
    const float a = static_cast<float>(i) * 0.785f;
    members.push_back({i % 2, {1.6f * std::cos(a), 1.6f * std::sin(a)}});
    ids.push_back(world.CreateCircle(static_cast<std::uintptr_t>(i), 0.3f, {}, false, true));
    world.HoldInFrame(ids.back(), frames[i % 2], members.back().offset);
  }
  // One trigger and one solid, both free, numbered above the members so their pairs sort last.
  const ColliderId flying[2] = {world.CreateCircle(100, 0.3f, {}, true, true),
                                world.CreateCircle(101, 0.3f, {}, false, true)};
  std::set<Pair> overlapping;
  int begins = 0;
  for (int step = 0; step < 1500; ++step) {
    const float t = static_cast<float>(step);
    std::vector<std::pair<std::uintptr_t, Vec2>> where;
    for (int f = 0; f < 2; ++f) world.SetFramePose(frames[f], origins[f], (f == 0 ? 0.021f : -0.033f) * t);
    // Read after the poses are set and before the step, as these are the places the step has to
    // judge by.
    for (std::size_t i = 0; i < members.size(); ++i) where.push_back({i, world.Position(ids[i])});
    // Different speeds and heights up to 4.6 and 4.4 carry them up and down through both rims, and
    // now and then through each other's path.
    const Vec2 shot[2] = {{0.9f * std::sin(t * 0.011f), 4.6f * std::sin(t * 0.017f)},
                          {-0.7f, 4.4f * std::cos(t * 0.013f)}};
    for (int k = 0; k < 2; ++k) {
      world.SetPosition(flying[k], shot[k]);
      where.push_back({100u + static_cast<unsigned>(k), shot[k]});
    }
    world.Step(kFrameStep);
    std::set<Pair> now;
    for (std::size_t i = 0; i < where.size(); ++i) {
      // The list runs from the members 0 to 15 to 100 and 101, so the smaller number comes first,
      // just as Begins orders its pairs.
      for (std::size_t j = i + 1; j < where.size(); ++j) {
        // Skips mates. The flying colliders have indices past the members, so they are compared
        // with everything.
        if (i < members.size() && j < members.size() && members[i].frame == members[j].frame) continue;
        const Vec2 d = where[i].second - where[j].second;
        // 0.6 is the sum of two radii of 0.3; comparing squares avoids a root, and circles that
        // just touch count as overlapping.
        if (d.x * d.x + d.y * d.y <= 0.6f * 0.6f) now.insert({where[i].first, where[j].first});
      }
    }
    // Leaves what overlaps now and did not one step ago; at the first step that is everything that
    // overlaps. The algorithm needs sorted ranges, which sets give.
    std::set<Pair> expected;
    std::set_difference(now.begin(), now.end(), overlapping.begin(), overlapping.end(),
                        std::inserter(expected, expected.end()));
    // Stops at the first difference, so the message names the step where the two really part.
    ASSERT_EQ(Begins(world), expected) << "step " << step;
    begins += static_cast<int>(expected.size());
    overlapping = now;
  }
  // Without this the run would also pass if nothing ever met.
  EXPECT_GT(begins, 20);  // the run really crosses the rims, and the frames each other's free colliders
}

}  // namespace
}  // namespace engine
