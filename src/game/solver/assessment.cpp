/*
 * Solves a level in a model of the board, replays the taps found and scores the level's
 * difficulty. AssessLevel builds one LevelModel and passes it by reference through each step. The
 * narrowest tap window feeds both the fairness verdict and the timing part of the score, so the
 * windows come before the difficulty.
 */
#include "game/solver/assessment.hpp"

#include <algorithm>
#include <cmath>

namespace Vessik::Duovex {

namespace {
constexpr int kBoundStart = 12;
constexpr int kBoundFloor = 4;
constexpr int kLevelsPerFrame = 140;

constexpr double kLoadDots = 36.0;
constexpr double kSpeedScale = 270.0;  // degrees per second
constexpr double kRelaxedWindow = 24.0;
constexpr double kTightWindow = 4.0;

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
}  // namespace

int FairWindowBound(int levelNumber) {
  // Integer division makes the steps: level 140 gives 139 / 140 = 0 and a bound of 12, level 141
  // gives 1 and 11. Levels below 1 count as level 1.
  const int steps = std::max(levelNumber - 1, 0) / kLevelsPerFrame;
  return std::max(kBoundFloor, kBoundStart - steps);
}

LevelDifficulty MeasureDifficulty(LevelModel& model, int narrowestWindow) {
  const Level& L = model.level();
  const BoardGeometry& g = model.geometry();
  LevelDifficulty d;
  d.load = Clamp01((L.DotsToTopList + L.DotsToBtmList) / kLoadDots);

  const double rim = g.centerTop - g.attachTop;
  // Two dots touch when their centres are 2 radii apart, an angle of 2 * asin(radius / rim) to
  // either side, hence the 4. With radius 0.54 and rim 5 that is about 0.433 rad, so 15 dots
  // already reach the cap of 1.
  const double closedPerDot = rim > g.colliderRadius ? 4.0 * std::asin(g.colliderRadius / rim) : 2.0 * M_PI;
  const int fuller = std::max(L.DotsOnTop + L.DotsToTopList, L.DotsOnBtm + L.DotsToBtmList);
  d.crowding = Clamp01(fuller * closedPerDot / (2.0 * M_PI));

  const auto frames = [&](float ratio) {
    return static_cast<int>(std::ceil(2.0 * L.rotateDelay * ratio / g.frameSeconds)) + 1;
  };
  const float topPeak = model.topRim().PeakStep(std::clamp(frames(L.ratioRotationSpeedTOP), 2, 20000));
  const float bottomPeak =
      model.bottomRim().PeakStep(std::clamp(frames(L.ratioRotationSpeedBOTTOM), 2, 20000));
  d.peakDegreesPerSecond = std::max(topPeak, bottomPeak) / g.frameSeconds;
  d.speed = Clamp01(d.peakDegreesPerSecond / kSpeedScale);

  // A width of 0 means no solution was found and counts as hardest; 14 frames give (24 - 14) / 20
  // = 0.5.
  d.timing = narrowestWindow <= 0
                 ? 1.0
                 : Clamp01((kRelaxedWindow - narrowestWindow) / (kRelaxedWindow - kTightWindow));
  d.score = 100.0 * (0.35 * d.load + 0.25 * d.crowding + 0.15 * d.speed + 0.25 * d.timing);
  return d;
}

LevelSolution SolveLevel(LevelModel& model, int levelNumber, const SolveOptions& options, bool classify) {
  LevelSolution s;
  SolveOptions fair = options;
  // A caller's stricter minimum is kept; the level's bound can only raise it.
  fair.minWindow = std::max(options.minWindow, FairWindowBound(levelNumber));
  s.taps = Solve(model, fair);
  if (!s.taps.found && classify) {
    SolveOptions any = options;
    any.minWindow = 1;
    s.taps = Solve(model, any);
  }
  if (s.taps.found) {
    // The verdict comes from this replay, not from the solver's own `found`.
    const SimResult sim = model.Simulate(s.taps.taps);
    s.cleared = sim.cleared;
    s.clearFrame = sim.clearFrame;
  }
  return s;
}

LevelAssessment AssessLevel(const BoardGeometry& geometry, const Level& level, int levelNumber,
                            const SolveOptions& options, bool classify, OddsFor odds) {
  LevelAssessment a;
  a.bound = FairWindowBound(levelNumber);
  LevelModel model(geometry, level);
  LevelSolution solved = SolveLevel(model, levelNumber, options, classify);
  a.solution = std::move(solved.taps);
  if (a.solution.found) {
    a.winnable = solved.cleared;
    a.clearFrame = solved.clearFrame;
    a.windows = ComputeWindows(model, a.solution.taps);
    a.narrowest = NarrowestWindow(a.windows);
    a.fair = a.winnable && a.narrowest >= a.bound;
    if (a.winnable && odds != OddsFor::Nobody) {
      a.plan = CentreTaps(model, a.solution.taps);
      a.odds = ComputeClearOdds(model, a.plan, odds == OddsFor::EveryPlayer);
    }
  }
  a.difficulty = MeasureDifficulty(model, a.narrowest);
  return a;
}

}  // namespace Vessik::Duovex
