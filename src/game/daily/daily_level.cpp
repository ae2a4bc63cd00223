#include "game/daily/daily_level.hpp"

#include <cmath>
#include <cstdio>

#include "game/daily/daily_date.hpp"
#include "game/solver/level_generator.hpp"
#include "game/solver/level_table_writer.hpp"
#include "game/solver/split_mix.hpp"

namespace Vessik::Duovex {

namespace {

constexpr std::uint64_t kDailySalt = 0xda11ec4a11e6e000ULL + kDailyFormat;

bool Near(double a, double b, double margin) { return std::fabs(a - b) <= margin; }

// The solver's verdicts that the daily relies on.
bool Playable(const LevelAssessment& a, const DailyRules& rules) {
  return a.fair && a.winnable && a.clearFrame >= 0 && a.clearFrame <= rules.maxClearFrames &&
         a.difficulty.peakDegreesPerSecond <= rules.maxDegreesPerSecond;
}

bool InBand(const LevelAssessment& a, const DailyRules& rules) {
  const double clear = a.odds.clear[kDefaultPlayer];
  const double tries = a.odds.Tries(kDefaultPlayer);
  return a.odds.exact && clear >= rules.lowestClear + rules.edgeMargin &&
         clear <= rules.highestClear - rules.edgeMargin && tries <= rules.mostTries - rules.edgeMargin;
}

// The same windows and chances for the same plan with the dots' reach shifted by `shift` (a fraction).
bool SameWithReach(const BoardGeometry& geometry, const Level& level, const LevelAssessment& a, double shift,
                   const DailyRules& rules) {
  BoardGeometry shifted = geometry;
  shifted.colliderRadius = static_cast<float>(geometry.colliderRadius * (1.0 + shift));
  LevelModel model(shifted, level);
  if (!model.Simulate(a.solution.taps).cleared) return false;
  const std::vector<TapWindow> windows = ComputeWindows(model, a.solution.taps);
  if (windows.size() != a.windows.size()) return false;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (windows[i].earliest != a.windows[i].earliest || windows[i].latest != a.windows[i].latest)
      return false;
  }
  const ClearOdds odds = ComputeClearOdds(model, a.plan, false);
  return odds.exact && Near(odds.clear[kDefaultPlayer], a.odds.clear[kDefaultPlayer], rules.edgeMargin);
}

// How far a fair candidate's clear rate lies outside the band (0 inside).
double OffBand(const LevelAssessment& a, const DailyRules& rules) {
  const double clear = a.odds.clear[kDefaultPlayer];
  return clear < rules.lowestClear ? rules.lowestClear - clear
                                   : (clear > rules.highestClear ? clear - rules.highestClear : 0.0);
}

}  // namespace

DailyLevel MakeDailyLevel(const BoardGeometry& geometry, int day, const DailyRules& rules) {
  DailyLevel daily;
  daily.day = day;
  SplitMix rng(kDailySalt ^
               (0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(static_cast<std::int64_t>(day))));
  SolveOptions solve;
  solve.maxFrames = rules.maxClearFrames;
  solve.budget = rules.searchBudget;
  solve.waitFrames = rules.longestWait;
  const int n = rules.levelNumber;
  double closest = 1e300;
  for (int c = 0; c < rules.candidates; ++c) {
    const double knob = rng.Uniform(rules.lowestKnob, rules.highestKnob);
    Level level = DrawCandidateLevel(rng, n, knob);
    for (int turn = 0; turn <= rules.quickerTurns; ++turn) {
      if (turn > 0) level.rotateDelay = TableFloat(level.rotateDelay * rules.quickerTurn, 0.05);
      const LevelAssessment a = AssessLevel(geometry, level, n, solve, false, OddsFor::DefaultPlayer);
      if (!Playable(a, rules) || !a.odds.exact) break;
      const bool inBand = InBand(a, rules) && SameWithReach(geometry, level, a, -rules.reachShift, rules) &&
                          SameWithReach(geometry, level, a, rules.reachShift, rules);
      if (inBand) {
        daily.candidate = c;
        daily.inBand = true;
        daily.level = level;
        daily.assessment = a;
        return daily;
      }
      if (const double off = OffBand(a, rules); off < closest) {
        closest = off;
        daily.candidate = c;
        daily.level = level;
        daily.assessment = a;
      }
      if (a.odds.clear[kDefaultPlayer] < rules.highestClear) break;  // harder would only take it further
    }
  }
  if (daily.candidate < 0) {
    // Nothing the solver could prove fair: the generator's own level, which always is.
    const GeneratedLevel fallback = GenerateLevel(geometry, n, GeneratorOptions{});
    daily.level = fallback.level;
    daily.assessment = fallback.assessment;
  }
  return daily;
}

std::string DailyLevelHeader() {
  return std::string("date\t") + kLevelTableHeader + "\tdifficulty\tnarrowest\tclearRate\texpectedTries";
}

std::string DailyLevelLine(const DailyLevel& daily) {
  char measures[96];
  std::snprintf(measures, sizeof measures, "\t%.1f\t%d\t%.4f\t%.3f", daily.assessment.difficulty.score,
                daily.assessment.narrowest, daily.clearRate(), daily.expectedTries());
  return DayText(daily.day) + "\t" + FormatLevelRow(daily.level) + measures;
}

}  // namespace Vessik::Duovex
