// The model of human tap timing: the error's distribution, the closed form of one tap in one window, the
// moving median, and the camera fitted to the board.
#include <gtest/gtest.h>

#include <cmath>

#include "game/board_view.hpp"
#include "game/solver/assessment.hpp"
#include "game/solver/human_timing.hpp"
#include "support/level_builder.hpp"
#include "support/solver_fixtures.hpp"

namespace Vessik::Duovex {
namespace {

using support::DefaultBoard;
using support::LevelBuilder;

double Phi(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

TEST(TimingError, OffsetsFollowARoundedNormalError) {
  for (double sd : kPlayerSpreads) {
    double total = 0.0;
    for (int j = -40; j <= 40; ++j) total += OffsetChance(j, sd);
    EXPECT_NEAR(total, 1.0, 1e-12) << sd;
    EXPECT_NEAR(OffsetChance(0, sd), Phi(0.5 / sd) - Phi(-0.5 / sd), 1e-15);
    EXPECT_NEAR(OffsetChance(3, sd), Phi(3.5 / sd) - Phi(2.5 / sd), 1e-15);
    EXPECT_EQ(OffsetChance(-3, sd), OffsetChance(3, sd));
  }
  EXPECT_EQ(OffsetChance(0, 0.0), 1.0);
  EXPECT_EQ(OffsetChance(1, 0.0), 0.0);
  // A window of five frames around the aim: within 2.5 frames either way.
  EXPECT_NEAR(WindowChance(10, {8, 12}, 2.0), Phi(1.25) - Phi(-1.25), 1e-15);
  EXPECT_EQ(WindowChance(10, {11, 12}, 0.0), 0.0);
}

TEST(TimingError, SeededDrawsHaveTheModelsSpreadAndRepeat) {
  TimingErrors a(42), b(42), c(43);
  int zeros = 0;
  double sum = 0.0, squares = 0.0;
  bool differ = false;
  const int draws = 40000;
  for (int i = 0; i < draws; ++i) {
    const int x = a.Offset(2.0);
    EXPECT_EQ(x, b.Offset(2.0));
    differ = differ || x != c.Offset(2.0);
    zeros += x == 0 ? 1 : 0;
    sum += x;
    squares += static_cast<double>(x) * x;
  }
  EXPECT_TRUE(differ);
  EXPECT_NEAR(sum / draws, 0.0, 0.05);
  // Rounding adds a twelfth of a frame squared to the variance.
  EXPECT_NEAR(std::sqrt(squares / draws), std::sqrt(4.0 + 1.0 / 12.0), 0.05);
  EXPECT_NEAR(static_cast<double>(zeros) / draws, OffsetChance(0, 2.0), 0.01);
  EXPECT_EQ(TimingErrors(1).Offset(0.0), 0);
}

// Thirteen starting dots leave gaps that a new dot passes through in a few frames: one tap, one window, and
// the chance of a clear is the chance of the tap landing in it.
TEST(ClearOdds, OneTapInAKnownWindowMatchesTheClosedForm) {
  const Level level = LevelBuilder().Turn(8.0f).Ease(1).Loop(0).Top(1, 13).Bottom(1, 0).Build();
  LevelModel model(DefaultBoard(), level);
  const LevelAssessment a = AssessLevel(DefaultBoard(), level, 1);
  ASSERT_TRUE(a.winnable);
  ASSERT_EQ(a.plan.size(), 1u);
  const std::vector<TapWindow> windows = ComputeWindows(model, a.plan);
  ASSERT_EQ(windows.size(), 1u);
  const TapWindow& w = windows.front();
  EXPECT_LE(w.size(), 6);  // narrow enough that every spread misses it at times
  EXPECT_EQ(a.plan.front(), w.earliest + (w.size() - 1) / 2);
  EXPECT_TRUE(a.odds.exact);
  for (std::size_t i = 0; i < kPlayerSpreads.size(); ++i) {
    EXPECT_NEAR(a.odds.clear[i], WindowChance(a.plan.front(), w, kPlayerSpreads[i]), 1e-9);
    EXPECT_NEAR(a.odds.Tries(static_cast<int>(i)), 1.0 / a.odds.clear[i], 1e-12);
  }
  EXPECT_GT(a.odds.clear[0], a.odds.clear[1]);
  EXPECT_GT(a.odds.clear[1], a.odds.clear[2]);
}

// Taps whose dots never come near each other clear independently: the chance is the product of each tap's
// chance of landing in its window. Where they do meet, the exact sum agrees with sampling the model.
TEST(ClearOdds, SeparateWindowsMultiplyAndMeetingTapsMatchSampling) {
  const Level apart = LevelBuilder().Turn(8.0f).Ease(1).Loop(0).Top(2, 12).Bottom(2, 0).Build();
  LevelModel model(DefaultBoard(), apart);
  const LevelAssessment a = AssessLevel(DefaultBoard(), apart, 1);
  ASSERT_TRUE(a.winnable);
  const std::vector<TapWindow> windows = ComputeWindows(model, a.plan);
  ASSERT_EQ(windows.size(), 2u);
  for (std::size_t i = 0; i < kPlayerSpreads.size(); ++i) {
    const double product = WindowChance(a.plan[0], windows[0], kPlayerSpreads[i]) *
                           WindowChance(a.plan[1], windows[1], kPlayerSpreads[i]);
    EXPECT_NEAR(a.odds.clear[i], product, 1e-9);
  }

  const Level crowded =
      LevelBuilder().Turn(4.0f).Ease(6).Loop(1).Top(8, 6).Bottom(8, 6).Ratios(1.2f, 0.8f).Build();
  LevelModel many(DefaultBoard(), crowded);
  const LevelAssessment b = AssessLevel(DefaultBoard(), crowded, 1);
  ASSERT_TRUE(b.winnable);
  TimingErrors errors(5);
  int cleared = 0;
  const int tries = 3000;
  for (int t = 0; t < tries; ++t) {
    std::vector<int> taps = b.plan;
    for (int& tap : taps) tap += errors.Offset(kPlayerSpreads[kDefaultPlayer]);
    std::sort(taps.begin(), taps.end());
    cleared += many.Simulate(taps).cleared ? 1 : 0;
  }
  const double p = b.odds.clear[kDefaultPlayer];
  ASSERT_GT(p, 0.02);
  ASSERT_LT(p, 0.98);
  EXPECT_NEAR(static_cast<double>(cleared) / tries, p, 3.3 * std::sqrt(p * (1.0 - p) / tries));
}

TEST(MovingMedian, OfTheTenValuesAroundEach) {
  std::vector<double> values(30, 1.0);
  values[12] = 9.0;
  values[13] = 4.0;
  const std::vector<double> m = MovingMedian(values, 10);
  ASSERT_EQ(m.size(), values.size());
  for (double v : m) EXPECT_EQ(v, 1.0);
  EXPECT_EQ(MovingMedian({3.0, 1.0, 2.0}, 10), (std::vector<double>{2.0, 2.0, 2.0}));
  EXPECT_EQ(MovingMedian({4.0, 1.0, 2.0, 3.0}, 10), (std::vector<double>{2.5, 2.5, 2.5, 2.5}));
}

TEST(BoardView, TheCameraWidensOnlyForABoardWiderThanTheScreen) {
  // Ten dots of 1.2: the last one's outer edge at 13.56, half a dot to spare.
  EXPECT_NEAR(BoardHalfWidth(10, 1.2f, 5.0f), 14.16f, 1e-4f);
  EXPECT_NEAR(BoardHalfWidth(2, 1.2f, 5.0f), 6.2f, 1e-4f);  // the circles' dots are wider than the queue
  const float portrait = 9.0f / 21.0f;
  EXPECT_EQ(FitHalfHeight(6.2f, portrait, 20.0f, 34.0f), 20.0f);
  EXPECT_NEAR(FitHalfHeight(14.16f, portrait, 20.0f, 34.0f), 14.16f * 21.0f / 9.0f, 1e-3f);
  EXPECT_EQ(FitHalfHeight(20.0f, portrait, 20.0f, 34.0f), 34.0f);  // never past the largest
  EXPECT_EQ(FitHalfHeight(20.0f, portrait, 20.0f, 0.0f), 20.0f);   // no fit asked for
  EXPECT_EQ(FitHalfHeight(14.16f, 16.0f / 9.0f, 20.0f, 34.0f), 20.0f);
}

}  // namespace
}  // namespace Vessik::Duovex
