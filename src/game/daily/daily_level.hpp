#pragma once
// The day's level of the daily challenge, made from its day number alone: the level generator draws a
// stream of candidates seeded by the day, and the first candidate that the solver proves winnable and fair
// and that the timing model puts in the target band for the default player (spread of 2 frames) is the
// day's level. Every build of one daily format makes the same level for a day, whatever the device.
//
// The same level on every build: the choice depends only on integer arithmetic, the seeded generator, and
// verdicts of the model. A verdict could still differ between builds where a floating-point result lands on
// the last bit of a threshold (the libraries' sine, cosine and error function may differ there), so a
// candidate is taken only when its verdicts hold with a margin: the clear rate and tries clear of the
// band's edges, the chances summed exactly (no sampling), and the same windows and chances with the dots'
// reach a little shorter and a little longer. A change of any rule here, of the generator's drawing or of
// the solver's verdicts changes the days' levels: it needs a new kDailyFormat.

#include <string>

#include "game/level.hpp"
#include "game/solver/assessment.hpp"
#include "game/solver/board_geometry.hpp"
#include "game/solver/split_mix.hpp"

namespace Vessik::Duovex {

inline constexpr int kDailyFormat = 1;

// The fixed rules of format kDailyFormat. A candidate drawn too easy for the band is made harder by turning
// its rims faster, step by step, while the solver still proves it fair.
struct DailyRules {
  int levelNumber = 1150;  // the level whose rules of variety and fairness bound (4 frames) the daily takes
  double lowestClear = 0.25;  // the default player's first-try clear rate lies in this band ...
  double highestClear = 0.5;
  double mostTries = 6.0;    // ... and the expected tries are at most this
  double edgeMargin = 1e-9;  // kept from the band's edges
  double reachShift = 1e-4;  // the dots' reach shorter and longer by this fraction keeps every verdict
  double lowestKnob = 0.75;  // candidates are drawn at difficulty knobs in this range
  double highestKnob = 1.0;
  double quickerTurn = 0.9;        // a candidate too easy for the band turns this much faster, ...
  int quickerTurns = 6;            // ... at most this many times
  int candidates = 400;            // drawn at most; then the fair one closest to the band is taken
  long long searchBudget = 10000;  // the solver gives up on a candidate after this much search
  int maxClearFrames = 25 * 60;    // cleared within 25 seconds, ...
  int longestWait = 5 * 60;        // ... no tap waiting more than 5 seconds past the earliest it could come
  float maxDegreesPerSecond = 360.0f;
};

struct DailyLevel {
  int day = 0;
  int candidate = -1;   // which candidate of the day's stream was taken
  bool inBand = false;  // false only when no candidate met the rules (the closest fair one was taken)
  Level level;
  LevelAssessment assessment;

  double clearRate() const { return assessment.odds.clear[kDefaultPlayer]; }
  double expectedTries() const { return assessment.odds.Tries(kDefaultPlayer); }
};

DailyLevel MakeDailyLevel(const BoardGeometry& geometry, int day, const DailyRules& rules = {});

// The same search a candidate at a time, so that a game can spread it over frames.
class DailySearch {
 public:
  DailySearch(const BoardGeometry& geometry, int day, const DailyRules& rules = {});
  // Tries the next candidate; true once the day's level is found (or the last candidate was tried).
  bool Step();
  bool done() const { return done_; }
  const DailyLevel& level() const { return level_; }  // the day's level once done

 private:
  BoardGeometry geometry_;
  DailyRules rules_;
  SplitMix rng_;
  SolveOptions solve_;
  DailyLevel level_;
  double closest_ = 1e300;  // how far the closest fair candidate so far lies outside the band
  int tried_ = 0;
  bool done_ = false;
};

// The columns of DailyLevelLine, tab-separated.
std::string DailyLevelHeader();
// One tab-separated line: the date, the level's row as the level table holds it, its difficulty, narrowest
// window (frames), the default player's first-try clear rate and expected tries.
std::string DailyLevelLine(const DailyLevel& daily);

}  // namespace Vessik::Duovex
