#include "game/solver/level_generator.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/number_text.hpp"
#include "game/solver/parallel_for.hpp"
#include "game/solver/split_mix.hpp"

namespace Vessik::Duovex {

namespace {

struct EaseFamily {
  int fromLevel;
  int codes[3];
  int count;
};

// When each family of curves starts to appear.
constexpr EaseFamily kFamilies[] = {
    {1, {1, 1, 1}, 1},      {13, {2, 3, 4}, 3},     {41, {5, 6, 7}, 3},     {41, {0, 0, 0}, 1},
    {121, {8, 9, 10}, 3},   {251, {11, 12, 13}, 3}, {251, {20, 21, 22}, 3}, {401, {14, 15, 16}, 3},
    {401, {17, 18, 19}, 3}, {601, {26, 27, 28}, 3}, {751, {29, 30, 31}, 3}, {851, {23, 24, 25}, 3},
};

int DrawEase(SplitMix& rng, int n) {
  if (rng.Uniform() < 0.15) return 1;  // linear stays common all along
  int open = 0;
  for (const EaseFamily& f : kFamilies) open += n >= f.fromLevel ? 1 : 0;
  int pick = rng.Int(0, open - 1);
  for (const EaseFamily& f : kFamilies) {
    if (n < f.fromLevel) continue;
    if (pick-- == 0) return f.codes[rng.Int(0, f.count - 1)];
  }
  return 1;
}

int DrawLoop(SplitMix& rng, int n) {
  if (n <= 8) return rng.Uniform() < 0.5 ? 0 : 2;  // the first levels turn one way only
  const double u = rng.Uniform();
  return u < 0.3 ? 0 : (u < 0.7 ? 1 : 2);
}

// The solver's checks; then, when the assessment holds a person's chances, the targets for people.
bool Acceptable(const LevelAssessment& a, int n, const GeneratorOptions& o, double mostTries) {
  if (!(a.fair && a.clearFrame >= 0 && a.clearFrame <= o.maxClearFrames &&
        a.difficulty.peakDegreesPerSecond <= o.maxDegreesPerSecond)) {
    return false;
  }
  if (a.plan.empty()) return true;
  return a.odds.Tries(kDefaultPlayer) <= std::min(o.mostTries, mostTries) &&
         (n > o.easyStartLevels || a.odds.clear[kDefaultPlayer] >= o.easyStartClear);
}

// The moving median of the default player's expected tries, by level.
std::vector<double> MedianTries(const std::vector<GeneratedLevel>& levels) {
  std::vector<double> tries;
  for (const GeneratedLevel& g : levels) tries.push_back(g.assessment.odds.Tries(kDefaultPlayer));
  return MovingMedian(tries, 10);
}

// The sure fallback: few dots, slow linear turns.
Level EasyLevel(int n) {
  Level L;
  L.levelNumber = n;
  L.sizeRayonRation = Level(n, nullptr).sizeRayonRation;
  L.rotateDelay = 9.0f;
  L.rotateEaseType = 1;
  L.rotateLoopType = 2;
  L.ratioRotationSpeedTOP = 1.0f;
  L.ratioRotationSpeedBOTTOM = 1.0f;
  L.DotsToTopList = 2;
  L.DotsOnTop = 1;
  L.DotsToBtmList = 2;
  L.DotsOnBtm = 1;
  L.AngleSet = 360;
  return L;
}

}  // namespace

double TargetDifficulty(int n, int count) {
  const double p = count > 1 ? std::clamp((n - 1.0) / (count - 1.0), 0.0, 1.0) : 0.0;
  double target = 10.0 + 65.0 * std::pow(p, 0.85);
  if (n > 10 && n % 50 == 0) {
    target *= 0.55;
  } else if (n > 10 && n % 10 == 0) {
    target *= 0.7;
  }
  return target;
}

float TableFloat(double value, double step) {
  const float rounded = static_cast<float>(std::round(value / step) * step);
  float back = 0.0f;
  engine::ParseFloat(engine::ShortestText(rounded), back);
  return back;
}

Level DrawCandidateLevel(SplitMix& rng, int n, double k) {
  Level L;
  L.levelNumber = n;
  L.sizeRayonRation = Level(n, nullptr).sizeRayonRation;
  const int shots =
      std::clamp(static_cast<int>(std::lround(2.0 + 15.0 * std::pow(k, 1.1) + rng.Uniform(-1.5, 1.5))), 1,
                 kLongestQueue);
  L.DotsToTopList = shots;
  L.DotsToBtmList = std::clamp(shots + (n > 5 ? rng.Int(-2, 2) : 0), 1, kLongestQueue);
  const auto onRim = [&] {
    return std::clamp(static_cast<int>(std::lround(1.0 + 6.0 * k + rng.Uniform(-1.0, 1.0))), n <= 3 ? 1 : 0,
                      8);
  };
  L.DotsOnTop = onRim();
  L.DotsOnBtm = onRim();
  L.rotateDelay = TableFloat(std::clamp(9.0 - 4.5 * k + rng.Uniform(-0.6, 0.6), 3.5, 10.0), 0.05);
  if (n < 16) {
    L.ratioRotationSpeedTOP = 1.0f;
    L.ratioRotationSpeedBOTTOM = 1.0f;
  } else {
    const double spread = 0.3 * std::min(1.0, 2.0 * k + 0.2);
    L.ratioRotationSpeedTOP = TableFloat(1.0 + rng.Uniform(-spread, spread), 0.05);
    L.ratioRotationSpeedBOTTOM = TableFloat(1.0 + rng.Uniform(-spread, spread), 0.05);
  }
  L.rotateEaseType = n <= 12 ? 1 : DrawEase(rng, n);
  L.rotateLoopType = DrawLoop(rng, n);
  const int fuller = std::max(L.DotsOnTop, L.DotsOnBtm);
  L.AngleSet = fuller <= 1 ? 360 : static_cast<int>(std::lround(360.0 / fuller));
  return L;
}

GeneratedLevel GenerateLevel(const BoardGeometry& geometry, int n, const GeneratorOptions& options,
                             double mostTries, int attempt) {
  GeneratedLevel best;
  best.target = TargetDifficulty(n, options.count);
  SplitMix rng(options.seed ^ (0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(n)) ^
               (0xd1b54a32d192ed03ULL * static_cast<std::uint64_t>(attempt)));
  const SolveOptions solve;    // the options every check of the table uses, so the table plays as judged here
  SolveOptions quick = solve;  // gives up on long levels early: most candidates that fail, fail here
  quick.maxFrames = options.maxClearFrames;
  double bestScore = 1e300;
  double knob = std::clamp((best.target - 10.0) / 70.0, 0.0, 1.0);
  for (int round = 0; round < options.rounds; ++round) {
    double roundClosest = 1e300;
    double roundDifficulty = 0.0;
    for (int c = 0; c < options.candidates; ++c) {
      const double k = std::clamp(knob + rng.Uniform(-0.05, 0.05), 0.0, 1.0);
      const Level L = DrawCandidateLevel(rng, n, k);
      if (!Acceptable(AssessLevel(geometry, L, n, quick, false, OddsFor::Nobody), n, options, mostTries))
        continue;
      // The targets for people judge by the default player alone.
      const LevelAssessment a = AssessLevel(geometry, L, n, solve, false, OddsFor::DefaultPlayer);
      if (!Acceptable(a, n, options, mostTries)) continue;
      const double off = std::fabs(a.difficulty.score - best.target);
      if (off < roundClosest) {
        roundClosest = off;
        roundDifficulty = a.difficulty.score;
      }
      // Closest to the target; a long wait for the clear counts a little against a candidate.
      const double score = off + 0.05 * a.clearFrame / 60.0;
      if (score < bestScore) {
        bestScore = score;
        best.level = L;
        best.assessment = a;
      }
    }
    if (roundClosest <= options.tolerance) break;
    // Steer the knob: easier when nothing was fair, else toward the target by the distance still to go.
    knob = roundClosest >= 1e300 ? knob - 0.2
                                 : knob + std::clamp((best.target - roundDifficulty) / 80.0, -0.12, 0.12);
    knob = std::clamp(knob, 0.0, 1.0);
  }
  if (bestScore < 1e300) return best;
  best.level = EasyLevel(n);
  best.assessment = AssessLevel(geometry, best.level, n, {}, true, OddsFor::DefaultPlayer);
  return best;
}

std::vector<GeneratedLevel> GenerateLevels(const BoardGeometry& geometry, const GeneratorOptions& options,
                                           const std::function<void(int done)>& progress) {
  std::vector<GeneratedLevel> levels(static_cast<std::size_t>(std::max(options.count, 0)));
  std::atomic<int> done{0};
  ParallelFor(options.count, options.jobs, [&](int index, int) {
    levels[static_cast<std::size_t>(index)] = GenerateLevel(geometry, index + 1, options);
    const int finished = done.fetch_add(1) + 1;
    if (progress) progress(finished);
  });
  // A level that stands out among its neighbours as a wall of tries is drawn again, capped near them.
  for (int attempt = 1; attempt <= options.smoothingPasses; ++attempt) {
    const std::vector<double> medians = MedianTries(levels);
    std::vector<int> walls;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      if (levels[i].assessment.odds.Tries(kDefaultPlayer) > options.wallFactor * medians[i])
        walls.push_back(static_cast<int>(i));
    }
    if (walls.empty()) break;
    ParallelFor(static_cast<int>(walls.size()), options.jobs, [&](int w, int) {
      const std::size_t i = static_cast<std::size_t>(walls[static_cast<std::size_t>(w)]);
      levels[i] =
          GenerateLevel(geometry, static_cast<int>(i) + 1, options, options.wallFactor * medians[i], attempt);
    });
  }
  return levels;
}

}  // namespace Vessik::Duovex
