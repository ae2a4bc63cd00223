// The model of the shot pipeline: flight timing, contact, ignored taps, and the windows it reports.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math.hpp"
#include "game/solver/level_model.hpp"
#include "game/solver/rim_motion.hpp"
#include "game/solver/solver.hpp"
#include "game/solver/tap_windows.hpp"
#include "support/level_builder.hpp"
#include "support/solver_fixtures.hpp"

namespace Vessik::Duovex {
namespace {

using support::DefaultBoard;
using support::LevelBuilder;

TEST(LevelModel, DefaultBoardGeometry) {
  const BoardGeometry g = DefaultBoard();
  EXPECT_FLOAT_EQ(g.centerTop, 40.0f / 4.5f);
  EXPECT_NEAR(g.attachTop, 40.0f / 4.5f - 5.0f, 1e-5f);
  EXPECT_FLOAT_EQ(g.attachBottom, -g.attachTop);
  EXPECT_FLOAT_EQ(g.slotTop, 0.72f);
  EXPECT_FLOAT_EQ(g.slotBottom, -0.72f);
  EXPECT_EQ(g.directionTop, -1.0f);  // scene Level 0: TOP clockwise, BOTTOM counter-clockwise
  EXPECT_EQ(g.directionBottom, 1.0f);
}

// A pose's way back mirrors its way forth; it must be exactly the turn by the opposite angle, which the
// solver's positions are compared against bit for bit.
TEST(RimPose, WayBackIsExactlyTheOppositeTurn) {
  for (float degrees = -1440.0f; degrees <= 1440.0f; degrees += 0.37f) {
    for (const float a : {degrees, std::nextafter(degrees, 0.0f), degrees * 1e-6f}) {
      const RimPose p = PoseOf(a);
      const float back = -a * engine::kDegToRad;
      ASSERT_EQ(p.backCos, a == 0.0f ? 1.0f : std::cos(back)) << a;
      ASSERT_EQ(p.backSin, a == 0.0f ? 0.0f : std::sin(back)) << a;
    }
  }
}

// With speed 40 a dot needs five moves: two in the launch frame, one in each of the three frames after, so a
// tap at F fixes its dots at the end of F + 4. The build's queue slides hold the front dots on slot 0
// through frame 4, so every first tap up to frame 4 fixes at the end of frame 8.
TEST(LevelModel, FlightTimingFollowsTheFramePipeline) {
  LevelModel model(DefaultBoard(), LevelBuilder().Turn(8.0f).Ease(1).Loop(2).Top(3, 0).Bottom(3, 0).Build());
  EXPECT_EQ(model.slideFrames(), 5);
  const struct {
    int frame;
    int previous;
    int rearm;  // fixing frame + 1
  } cases[] = {{0, -1, 9},  {2, -1, 9},   {3, -1, 9},   {4, -1, 9},
               {5, -1, 10}, {40, -1, 45}, {45, 40, 50}, {90, 40, 95}};
  for (const auto& c : cases) {
    EXPECT_EQ(model.RearmFrame(c.frame, c.previous, true), c.rearm) << "tap at " << c.frame;
  }

  const ShotTimeline t = ComputeShotTimeline(DefaultBoard(), true);
  ASSERT_TRUE(t.arrives);
  EXPECT_EQ(t.fixOffset, 4);
  EXPECT_FALSE(t.fixBeforeTurn);
  ASSERT_EQ(t.flight.size(), 5u);  // physics steps F .. F+4 see the dots as triggers
  const float step = 40.0f * 0.016666668f;
  const float expected[] = {0.72f, 0.72f, 0.72f + 2 * step, 0.72f + 3 * step, 0.72f + 4 * step};
  for (std::size_t i = 0; i < t.flight.size(); ++i) {
    EXPECT_EQ(t.flight[i].offset, static_cast<int>(i));
    EXPECT_NEAR(t.flight[i].top.y, expected[i], 1e-5f);
    EXPECT_NEAR(t.flight[i].bottom.y, -expected[i], 1e-5f);
  }
}

// How tap lists end, on levels small enough to reason about: the rim turns 0.75 degrees a frame (8 s a
// turn, linear, one way); a dot closes about 12.4 degrees on either side of it.
TEST(LevelModel, SimulateEndsLikeTheBoard) {
  const Level oneDotEach = LevelBuilder().Turn(8.0f).Ease(1).Loop(0).Top(2, 1).Bottom(2, 1).Build();
  const struct {
    const char* name;
    Level level;
    std::vector<int> taps;
    bool cleared;
    int shots;
    int failedTap;
  } cases[] = {
      {"two shots well apart", oneDotEach, {40, 80}, true, 2, -1},
      {"a tap before the starting dot has turned away fails", oneDotEach, {5, 80}, false, 0, 0},
      {"a tap while a shot flies is ignored", oneDotEach, {40, 42}, false, 1, -1},
      {"the same press twice in a frame counts once", oneDotEach, {40, 40, 80}, true, 2, -1},
      {"a dot where one turn earlier a dot was put fails", oneDotEach, {40, 520}, false, 1, 1},
      {"one queue runs out first",
       LevelBuilder().Turn(8.0f).Ease(1).Loop(0).Top(1, 1).Bottom(3, 1).Build(),
       {40, 80, 120},
       true,
       3,
       -1},
      {"a rim full from the start takes no dot",
       LevelBuilder().Turn(8.0f).Ease(1).Loop(0).Top(1, 15).Bottom(1, 0).Build(),
       {40},
       false,
       0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LevelModel model(DefaultBoard(), c.level);
    const SimResult r = model.Simulate(c.taps);
    EXPECT_EQ(r.cleared, c.cleared);
    EXPECT_EQ(r.shots, c.shots);
    EXPECT_EQ(r.failedTap, c.failedTap);
  }
}

TEST(LevelModel, StartingDotsThatTouchFailAtOnce) {
  LevelModel crowded(DefaultBoard(),
                     LevelBuilder().Turn(8.0f).Ease(1).Loop(0).Top(1, 30).Bottom(1, 0).Build());
  EXPECT_FALSE(crowded.StartIsClear());
  EXPECT_TRUE(crowded.Simulate({40}).startTouches);
  LevelModel full(
      DefaultBoard(),
      LevelBuilder().Turn(8.0f).Ease(1).Loop(0).Top(1, 29).Bottom(1, 0).Build());  // 12.41 degrees apart:
                                                                                   // just clear
  EXPECT_TRUE(full.StartIsClear());
}

// A rim's dots are measured several at a time: a dot where the shot lands blocks it wherever it stands in
// the rim's list, and dots on the far side of the rim never do.
TEST(LevelModel, ADotWhereTheShotLandsBlocksItAtAnyPlaceInTheList) {
  LevelModel model(DefaultBoard(), LevelBuilder().Turn(8.0f).Ease(1).Loop(0).Top(1, 0).Bottom(0, 0).Build());
  const int frame = 40;
  const engine::Vec2 landing = model.Place(frame, -1, true, false).topLocal;
  const engine::Vec2 farSide{-landing.x, -landing.y};
  const RimDots none;
  for (std::size_t count = 1; count <= 9; ++count) {
    RimDots far;
    far.local.assign(count, farSide);
    EXPECT_TRUE(model.ShotIsClear(frame, -1, true, false, far, none)) << count << " dots on the far side";
    for (std::size_t blocker = 0; blocker < count; ++blocker) {
      RimDots rim = far;
      rim.local[blocker] = landing;
      EXPECT_FALSE(model.ShotIsClear(frame, -1, true, false, rim, none))
          << "dot " << blocker << " of " << count << " where the shot lands";
    }
  }
}

// A rim's dots sorted by direction give a shot the answer that measuring every dot gives: for a dot just
// inside or just outside contact with the landing place or the flight path, on either side of it, and for an
// index that dots were added to and dropped from; on either rim, across the direction where the sectors
// wrap round, and on a rim turned so far that the index no longer trusts the turn's angle.
TEST(LevelModel, IndexedRimDotsGiveTheAnswersOfEveryDot) {
  const BoardGeometry g = DefaultBoard();
  const struct {
    const char* name;
    Level level;
    bool topRim;
    int firstFrame;
    int lastFrame;
    int step;
  } cases[] = {
      {"TOP, a turn in 6 s", LevelBuilder().Turn(6.0f).Ease(1).Loop(0).Top(1, 0).Bottom(0, 0).Build(), true,
       10, 300, 13},
      {"BOTTOM, a turn in 6 s", LevelBuilder().Turn(6.0f).Ease(1).Loop(0).Top(0, 0).Bottom(1, 0).Build(),
       false, 10, 300, 13},
      {"TOP, ten turns a second, thousands of degrees",
       LevelBuilder().Turn(0.1f).Ease(1).Loop(2).Top(1, 0).Bottom(0, 0).Build(), true, 90, 140, 7},
      {"BOTTOM, ten turns a second, past 100000 degrees",
       LevelBuilder().Turn(0.1f).Ease(1).Loop(2).Top(0, 0).Bottom(1, 0).Build(), false, 1680, 1720, 7},
  };
  const float rim = g.centerTop - g.attachTop;
  const float contact = 2.0f * std::asin(g.colliderRadius / rim);  // the angle at which two rim dots touch
  // The near dot's direction off the landing place, in contact angles, and its distance from the centre, in
  // rims (beyond the rim it stands by the flight path).
  const float offsets[] = {0.0f, 0.5f, 0.999f,  1.0f,  1.001f,  1.01f,
                           1.3f, 2.0f, -0.999f, -1.0f, -1.001f, -1.6f};
  const float distances[] = {1.0f, 0.9999f, 1.0001f, 1.1f, 1.3f, 1.6f};
  const auto onRim = [&](float angle, float distance) {
    return engine::Vec2{distance * rim * std::cos(angle), distance * rim * std::sin(angle)};
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LevelModel model(g, c.level);
    const bool top = c.topRim;
    const RimDots none;
    int clear = 0;
    int blocked = 0;
    for (int frame = c.firstFrame; frame < c.lastFrame; frame += c.step) {
      const PlacedDots placed = model.Place(frame, -1, top, !top);
      const engine::Vec2 landing = top ? placed.topLocal : placed.bottomLocal;
      const float at = std::atan2(landing.y, landing.x);
      for (float offset : offsets) {
        for (float distance : distances) {
          const engine::Vec2 farDots[] = {onRim(at + 2.5f, 1.0f), onRim(at - 1.9f, 1.0f)};
          const engine::Vec2 near = onRim(at + offset * contact, distance);
          RimDots every;
          every.local = {farDots[0], farDots[1], near};
          RimDots indexed;
          indexed.Index(g.colliderRadius);
          indexed.Add(farDots[0]);
          indexed.Add(landing);
          indexed.Truncate(1);
          indexed.Add(farDots[1]);
          indexed.Add(near);
          ASSERT_EQ(indexed.local, every.local);
          const bool expected = top ? model.ShotIsClear(frame, -1, true, false, every, none)
                                    : model.ShotIsClear(frame, -1, false, true, none, every);
          LevelModel fresh(g, c.level);  // no dot of an earlier answer to try first
          const bool answer = top ? fresh.ShotIsClear(frame, -1, true, false, indexed, none)
                                  : fresh.ShotIsClear(frame, -1, false, true, none, indexed);
          EXPECT_EQ(answer, expected)
              << "frame " << frame << ", " << offset << " contact angles off, " << distance << " rims out";
          ++(expected ? clear : blocked);
        }
      }
    }
    EXPECT_GT(clear, 0);
    EXPECT_GT(blocked, 0);
  }
}

// The windows come from a quick check that only replays what a moved tap changes; moving the tap to any
// frame of its window must clear the level in the full simulation, and one frame past either end must not.
TEST(LevelModel, WindowsAgreeWithFullSimulation) {
  const Level levels[] = {
      LevelBuilder().Turn(7.0f).Ease(4).Loop(1).Top(6, 3).Bottom(5, 2).Build(),
      LevelBuilder().Turn(5.5f).Ease(9).Loop(0).Top(6, 3).Bottom(6, 2).Ratios(1.2f, 0.9f).Build(),
      LevelBuilder().Turn(6.0f).Ease(1).Loop(2).Top(7, 2).Bottom(6, 4).Ratios(0.8f, 1.1f).Build()};
  for (const Level& level : levels) {
    SCOPED_TRACE("level with " + std::to_string(level.DotsToTopList) + " TOP shots");
    LevelModel model(DefaultBoard(), level);
    SolveOptions options;
    options.minWindow = 6;
    const TapSolution s = Solve(model, options);
    ASSERT_TRUE(s.found);
    const std::vector<TapWindow> windows = ComputeWindows(model, s.taps, 40);
    ASSERT_EQ(windows.size(), s.taps.size());
    for (std::size_t k = 0; k < s.taps.size(); ++k) {
      const TapWindow& w = windows[k];
      EXPECT_GE(w.size(), options.minWindow);
      EXPECT_GE(w.size(), s.reserved[k]);  // the search keeps each reserved window free
      std::vector<int> moved = s.taps;
      for (int f = w.earliest - 1; f <= w.latest + 1; ++f) {
        moved[k] = f;
        const bool inside = f >= w.earliest && f <= w.latest;
        const bool capped =
            (f < w.earliest && s.taps[k] - w.earliest >= 40) || (f > w.latest && w.latest - s.taps[k] >= 40);
        if (inside || !capped) {
          EXPECT_EQ(model.Simulate(moved).cleared, inside) << "tap " << k << " at " << f;
        }
      }
    }
  }
}

TEST(Solver, FindsNothingWhenNoDotCanLand) {
  const Level levels[] = {
      LevelBuilder().Turn(8.0f).Ease(1).Loop(0).Top(1, 15).Bottom(1, 0).Build(),  // no gap wide enough
                                                                                  // between the starting dots
      LevelBuilder()
          .Turn(8.0f)
          .Ease(1)
          .Loop(0)
          .Top(2, 0)
          .Bottom(2, 0)
          .Ratios(0.0f, 0.0f)
          .Build(),  // rims that do not turn put both dots on one spot
      LevelBuilder().Turn(8.0f).Ease(1).Loop(0).Top(0, 3).Bottom(0, 3).Build(),  // nothing to shoot: the
                                                                                 // level can never be cleared
  };
  for (const Level& level : levels) {
    LevelModel model(DefaultBoard(), level);
    EXPECT_FALSE(Solve(model, {}).found);
  }
}

}  // namespace
}  // namespace Vessik::Duovex
