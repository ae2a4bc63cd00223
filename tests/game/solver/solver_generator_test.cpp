// The level generator and the table text it writes.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "game/level_manager.hpp"
#include "game/solver/level_generator.hpp"
#include "game/solver/level_table_writer.hpp"
#include "support/level_builder.hpp"
#include "support/solver_fixtures.hpp"

namespace Vessik::Duovex {
namespace {

using support::DefaultBoard;

// The climb is checked between neighbours, leaving out the steps into and out of a rest. At n = 19
// the next level rests and nothing is compared; at n = 20 the rest itself must lie below three
// quarters of level 19 and below level 21.
TEST(TargetDifficulty, RisesWithRestsEveryTenthAndFiftiethLevel) {
  EXPECT_DOUBLE_EQ(TargetDifficulty(1, 1200), 10.0);
  EXPECT_NEAR(TargetDifficulty(1199, 1200), 75.0, 0.1);
  for (int n = 1; n < 1200; ++n) {
    // Level 10 is no rest, so the steps 9 to 10 and 10 to 11 must rise like ordinary ones.
    const bool rest = n > 10 && n % 10 == 0;
    const bool nextRest = n + 1 > 10 && (n + 1) % 10 == 0;
    if (!rest && !nextRest) {
      EXPECT_GT(TargetDifficulty(n + 1, 1200), TargetDifficulty(n, 1200)) << n;
    }
    if (rest) {
      EXPECT_LT(TargetDifficulty(n, 1200), 0.75 * TargetDifficulty(n - 1, 1200)) << n;
      EXPECT_LT(TargetDifficulty(n, 1200), TargetDifficulty(n + 1, 1200)) << n;
    }
  }
  EXPECT_LT(TargetDifficulty(50, 1200), TargetDifficulty(40, 1200));  // every fiftieth rests deeper
}

// Two calls with equal arguments must give equal levels, so the generator may not draw on a clock
// or on state left by an earlier call.
TEST(GenerateLevel, IsSeededFairAndUsesOnlyPlayableCurves) {
  GeneratorOptions options;
  options.candidates = 4;
  options.rounds = 2;
  for (int n : {1, 37, 420, 990}) {
    SCOPED_TRACE("level " + std::to_string(n));
    const GeneratedLevel a = GenerateLevel(DefaultBoard(), n, options);
    const GeneratedLevel b = GenerateLevel(DefaultBoard(), n, options);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.level.levelNumber, n);
    EXPECT_TRUE(a.assessment.fair);
    EXPECT_LE(a.assessment.clearFrame, options.maxClearFrames);
    EXPECT_TRUE(AssessLevel(DefaultBoard(), a.level, n).fair);  // as verify will judge it
    EXPECT_TRUE(a.level.rotateEaseType >= 0 && a.level.rotateEaseType <= 31);
    EXPECT_TRUE(a.level.rotateLoopType >= 0 && a.level.rotateLoopType <= 2);
    EXPECT_GT(a.level.DotsToTopList + a.level.DotsToBtmList, 0);
  }
  GeneratorOptions other = options;
  // With board, level number and search effort unchanged, the seed alone must be enough to change
  // the level.
  other.seed += 1;
  EXPECT_NE(GenerateLevel(DefaultBoard(), 420, options).level,
            GenerateLevel(DefaultBoard(), 420, other).level);
}

TEST(FormatLevelTable, ReadsBackToTheSameLevels) {
  std::vector<Level> levels;
  for (int n = 1; n <= 3; ++n) {
    // The fields vary with n so that swapped columns or rows show up. For n = 3 the second ratio
    // is 1.1 / 3, which has no short decimal form, so the text must keep enough digits for the
    // levels to compare equal.
    Level L = support::LevelBuilder()
                  .Turn(7.35f + 0.1f * n)
                  .Ease(n * 5)
                  .Loop(n % 3)
                  .Top(n, 2 * n)
                  .Bottom(n + 1, n)
                  .Ratios(0.85f, 1.1f / n)
                  .Build();
    L.levelNumber = n;
    L.sizeRayonRation = 0.3f;
    L.AngleSet = 90 * n;
    levels.push_back(L);
  }
  engine::Log log;
  engine::LogCapture capture(log);
  const std::vector<std::shared_ptr<Level>> read =
      ParseLevelTable(FormatLevelTable(levels), "levels.tsv", log);
  EXPECT_TRUE(capture.errors().empty());
  // The loop below indexes read by the positions of levels, so a differing count has to end the
  // test here.
  ASSERT_EQ(read.size(), levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(*read[i], levels[i]);
}

}  // namespace
}  // namespace Vessik::Duovex
