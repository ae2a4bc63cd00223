/*
 * Searches a day's stream of candidates for its level and writes the result as a table line. Each
 * Step draws one candidate, has it assessed and, while it is too easy, assesses it again with a
 * shorter rotateDelay. level_ holds the best fair candidate so far and closest_ its distance from
 * the band, so the result is final only once Step returns true. MakeDailyLevel runs the same steps
 * in one go, which gives the same level as spreading them over frames.
 */
#include "game/daily/daily_level.hpp"

#include <cmath>
#include <cstdio>

#include "game/daily/daily_date.hpp"
#include "game/solver/level_generator.hpp"
#include "game/solver/level_table_writer.hpp"

namespace Vessik::Duovex {

namespace {

// The format number is part of the seed, so a new format draws different streams for the same
// days.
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
  // Replays the same taps on a board with a changed collider radius: they must still clear it,
  // each tap window must match to the frame, and the clear rate may move by at most edgeMargin.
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
  // A rate of 0.2 lies 0.05 off a band of 0.25 to 0.5, and 0.6 lies 0.1 off. The expected tries
  // play no part in this distance.
  const double clear = a.odds.clear[kDefaultPlayer];
  return clear < rules.lowestClear ? rules.lowestClear - clear
                                   : (clear > rules.highestClear ? clear - rules.highestClear : 0.0);
}

}  // namespace

// The multiplier is odd, so different days give different seeds. The solver's limits are copied
// from the rules here, once for the whole search.
DailySearch::DailySearch(const BoardGeometry& geometry, int day, const DailyRules& rules)
    : geometry_(geometry),
      rules_(rules),
      rng_(kDailySalt ^
           (0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(static_cast<std::int64_t>(day)))) {
  level_.day = day;
  solve_.maxFrames = rules.maxClearFrames;
  solve_.budget = rules.searchBudget;
  solve_.waitFrames = rules.longestWait;
}

bool DailySearch::Step() {
  if (done_) return true;
  const int n = rules_.levelNumber;
  const int c = tried_++;
  // The knob is drawn before the candidate from the same generator; changing the order or number
  // of draws would change the days' levels.
  const double knob = rng_.Uniform(rules_.lowestKnob, rules_.highestKnob);
  Level level = DrawCandidateLevel(rng_, n, knob);
  for (int turn = 0; turn <= rules_.quickerTurns; ++turn) {
    // Each turn starts from the delay the last one left, so the factor compounds.
    if (turn > 0) level.rotateDelay = TableFloat(level.rotateDelay * rules_.quickerTurn, 0.05);
    const LevelAssessment a = AssessLevel(geometry_, level, n, solve_, false, OddsFor::DefaultPlayer);
    // Ends this candidate only; a slower turn of it that was already kept in level_ stays.
    if (!Playable(a, rules_) || !a.odds.exact) break;
    const bool inBand = InBand(a, rules_) && SameWithReach(geometry_, level, a, -rules_.reachShift, rules_) &&
                        SameWithReach(geometry_, level, a, rules_.reachShift, rules_);
    // inBand is tested by itself because a candidate that fails on tries or reach can also have
    // distance 0, and would otherwise block a real match. The strict comparison keeps the earlier
    // of two equally close candidates.
    if (inBand || OffBand(a, rules_) < closest_) {
      closest_ = OffBand(a, rules_);
      level_.candidate = c;
      level_.inBand = inBand;
      level_.level = level;
      level_.assessment = a;
    }
    if (inBand) return done_ = true;
    if (a.odds.clear[kDefaultPlayer] < rules_.highestClear) break;  // harder would only take it further
  }
  if (tried_ < rules_.candidates) return false;
  // For the fallback, candidate stays -1 and inBand stays false, so callers can tell it from a
  // drawn level.
  if (level_.candidate < 0) {
    // Nothing the solver could prove fair: the generator's own level, which always is.
    const GeneratedLevel fallback = GenerateLevel(geometry_, n, GeneratorOptions{});
    level_.level = fallback.level;
    level_.assessment = fallback.assessment;
  }
  return done_ = true;
}

DailyLevel MakeDailyLevel(const BoardGeometry& geometry, int day, const DailyRules& rules) {
  DailySearch search(geometry, day, rules);
  while (!search.Step()) {
  }
  return search.level();
}

std::string DailyLevelHeader() {
  return std::string("date\t") + kLevelTableHeader + "\tdifficulty\tnarrowest\tclearRate\texpectedTries";
}

std::string DailyLevelLine(const DailyLevel& daily) {
  char measures[96];
  // These four values must keep the order of the last four names in DailyLevelHeader.
  std::snprintf(measures, sizeof measures, "\t%.1f\t%d\t%.4f\t%.3f", daily.assessment.difficulty.score,
                daily.assessment.narrowest, daily.clearRate(), daily.expectedTries());
  return DayText(daily.day) + "\t" + FormatLevelRow(daily.level) + measures;
}

}  // namespace Vessik::Duovex
