#pragma once
// How likely a person is to clear a level, from a model of human tap timing.
//
// The player follows a plan of tap frames (the solver's taps, each moved to the middle of its window), and
// each tap lands off its planned frame by a timing error: a normal error with a spread that stands for the
// player's skill, rounded to the frame whose input step sees it. A tap that lands j frames off has the chance
// Phi((j + 1/2) / sd) - Phi((j - 1/2) / sd); the errors of different taps are independent.
//
// Whether a try clears depends on the taps together, but only through pairs of them: a shot fails when it
// touches one dot that is already on a rim (a starting dot, or the dot of one earlier shot, wherever that
// shot's own frame put it), or when its tap comes before the shot before it is fixed (the board ignores it
// and the try is lost). So the chance of a clear is a sum over the taps' frames of a product of pairwise
// factors, which is computed exactly by summing out one tap after another, keeping only the earlier taps that
// still meet a later one. Pairs whose dots can never come close (most of them) are found by their angles on
// the rim and left out. Where the taps' windows are separate, this is the product of each tap's chance to
// land in its window. Errors beyond kMaxOffset frames count as failed tries (a chance under 1e-6 for a spread
// of 3).

#include <array>
#include <vector>

#include "game/solver/level_model.hpp"
#include "game/solver/tap_windows.hpp"

namespace Vessik::Duovex {

// Spreads of the timing error, in frames of 1/60 s: a sharp player, the default player, a casual player.
inline constexpr std::array<double, 3> kPlayerSpreads = {1.0, 2.0, 3.0};
inline constexpr int kDefaultPlayer = 1;  // index into kPlayerSpreads
inline constexpr int kMaxOffset = 15;     // frames of error followed at most

// The chance that a tap aimed at a frame lands `offset` frames from it.
double OffsetChance(int offset, double sd);
// The chance that a tap aimed at `aim` lands inside `window`.
double WindowChance(int aim, const TapWindow& window, double sd);

struct ClearOdds {
  std::array<double, 3> clear{};  // first-try clear chance per spread of kPlayerSpreads
  bool exact = true;              // false: too many taps meet one another; estimated by sampling the model
  // Expected tries until the first clear (each try alike and independent): 1 / clear, infinite at 0.
  double Tries(int player) const;
};

// The chance of clearing with the plan `taps` (a clearing sequence in the model), per spread; with
// `everyPlayer` false only the default player's, the others left at 0.
ClearOdds ComputeClearOdds(LevelModel& model, const std::vector<int>& taps, bool everyPlayer = true);
// The same for one spread `sd` of the error.
double ComputeClearChance(LevelModel& model, const std::vector<int>& taps, double sd);

// The median of the `span` values around each value (from span / 2 before it to span / 2 - 1 after, moved
// inward at the ends), to tell a level that stands out among its neighbours.
std::vector<double> MovingMedian(const std::vector<double>& values, int span);

// A small seeded generator of normal timing errors, with a fixed algorithm so that a seed gives the same
// errors everywhere.
class TimingErrors {
 public:
  explicit TimingErrors(unsigned long long seed) : state_(seed) {}
  // A tap's error in whole frames for spread `sd` (0 gives 0).
  int Offset(double sd);

 private:
  double Uniform();  // (0, 1)
  unsigned long long state_;
};

}  // namespace Vessik::Duovex
