#pragma once
// Writes the authored level table: for each level number a few seeded candidate levels are drawn around the
// difficulty the level should have, each is solved and measured, and the fair candidate whose difficulty is
// closest to the target (and whose clear comes soonest among equals) is kept. Each round of candidates is
// steered toward the target by how far the last round fell short or overshot. A candidate must also suit a
// person (the default player of the timing model): an easy start, a bounded number of expected tries, and,
// after the whole table is drawn, no level that stands out among its neighbours (those are drawn again with
// a cap on their tries near the median of their neighbours).
//
// Target difficulty: rises from 10 at level 1 to 75 at the last level along a gently flattening curve, with
// rests: every tenth level is 30 % easier and every fiftieth 45 % easier than its neighbours (none in the
// first ten levels).
//
// Variety: the candidates draw their ease curve from families that open up as the levels go on (linear and
// sine first, then quad, cubic, quart and circ, quint and expo, and from the middle of the table back, bounce
// and elastic); the flash curves and the reserved codes are never used. Every loop mode appears; the two
// rims get different speed ratios after the first levels. A candidate is kept only when it is fair, its
// fastest turn stays under a speed limit, and it can be cleared within a time limit.

#include <cstdint>
#include <functional>
#include <vector>

#include "game/level.hpp"
#include "game/solver/assessment.hpp"
#include "game/solver/board_geometry.hpp"

namespace Vessik::Duovex {

struct GeneratorOptions {
  int count = Level::maxLevel;
  std::uint64_t seed = 0x5eed2024;
  int candidates = 10;     // drawn per round
  int rounds = 5;          // each round steers the candidates toward the target difficulty
  double tolerance = 1.5;  // a candidate this close to the target ends the search
  int jobs = 1;
  int maxClearFrames = 45 * 60;
  float maxDegreesPerSecond = 360.0f;
  // What a person should meet (the default player of the timing model), with room below the checked targets.
  double mostTries = 6.0;
  int easyStartLevels = 20;
  double easyStartClear = 0.93;
  double wallFactor = 2.2;  // a level over this many times its moving median of tries is drawn again
  int smoothingPasses = 3;
};

// The longest queue a level may have: on the narrowest phone (9:21) the camera fits ten dots in view
// with the board still drawn at three fifths of its size.
inline constexpr int kLongestQueue = 10;

struct GeneratedLevel {
  Level level;
  LevelAssessment assessment;
  double target = 0.0;
};

double TargetDifficulty(int levelNumber, int count);

// A float as the table will hold it: rounded to `step`, then through its shortest text and back, so the
// level checked is exactly the level the table gives the game.
float TableFloat(double value, double step);

class SplitMix;
// One candidate for level `levelNumber` around knob `k` (0 easy .. 1 hardest), drawn from `rng`: the
// generator's rules of variety (curves, loops, counts and speeds by level number).
Level DrawCandidateLevel(SplitMix& rng, int levelNumber, double k);

// One level: deterministic for a given seed, level number and attempt, whatever the number of jobs; no
// candidate is kept that needs more than `mostTries` expected tries of the default player.
GeneratedLevel GenerateLevel(const BoardGeometry& geometry, int levelNumber, const GeneratorOptions& options,
                             double mostTries = 1e300, int attempt = 0);

// Levels 1 to options.count; `progress` (optional) is called after each level from the worker threads.
std::vector<GeneratedLevel> GenerateLevels(const BoardGeometry& geometry, const GeneratorOptions& options,
                                           const std::function<void(int done)>& progress = {});

}  // namespace Vessik::Duovex
