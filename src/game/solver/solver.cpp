#include "game/solver/solver.hpp"

#include <algorithm>

namespace Vessik::Duovex {

namespace {

class Search {
 public:
  Search(LevelModel& model, const SolveOptions& options) : model_(model), options_(options) {}

  Solution Run() {
    Solution out;
    const int shots = model_.shotsNeeded();
    if (shots <= 0 || !model_.dotsArrive() || !model_.StartIsClear()) return out;
    state_ = model_.Start();
    shadow_ = state_;
    taps_.clear();
    reserved_.clear();
    out.found = Place(0, 0);
    out.evaluations = evaluations_;
    if (out.found) {
      out.taps = taps_;
      out.reserved = reserved_;
    }
    return out;
  }

 private:
  // Places shot `k` and every later one; true when all are placed.
  bool Place(int k, int earliest) {
    if (k == model_.shotsNeeded()) return true;
    const bool top = k < model_.level().DotsToTopList;
    const bool bottom = k < model_.level().DotsToBtmList;
    const int need = std::max(options_.minWindow, 1);
    const int last = std::min(earliest + options_.waitFrames, options_.maxFrames);
    int runsTried = 0;
    int runStart = -1;
    for (int f = earliest; f <= last + 1; ++f) {
      if (evaluations_ >= options_.budget) return false;
      bool clear = false;
      if (f <= last) {
        ++evaluations_;
        clear = model_.ShotIsClear(f, PreviousTap(), top, bottom, shadow_.top, shadow_.bottom);
      }
      if (clear) {
        if (runStart < 0) runStart = f;
        // A run is taken as soon as it is wide enough for the reserve, or when it ends.
        if (f - runStart + 1 < std::max(need, options_.reserveCap)) continue;
      } else if (runStart < 0 || f - runStart < need) {
        runStart = -1;
        continue;
      }
      const int length = f - runStart + (clear ? 1 : 0);
      if (TryRun(k, runStart, std::min(length, std::max(need, options_.reserveCap)), top, bottom))
        return true;
      if (++runsTried >= options_.runsPerShot) return false;
      // Skip past this run to the next one.
      while (clear && f <= last && evaluations_ < options_.budget) {
        ++f;
        ++evaluations_;
        clear = f <= last && model_.ShotIsClear(f, PreviousTap(), top, bottom, shadow_.top, shadow_.bottom);
      }
      runStart = -1;
    }
    return false;
  }

  int PreviousTap() const { return taps_.empty() ? -1 : taps_.back(); }

  bool TryRun(int k, int start, int length, bool top, bool bottom) {
    const int tap = start + (length - 1) / 2;
    const std::size_t shadowTop = shadow_.top.local.size();
    const std::size_t shadowBottom = shadow_.bottom.local.size();
    // The next shot waits until the board takes a tap whichever frame of the window this one took, and
    // until the queue slide this one starts is over, so that its own flight is the usual one.
    int next = start + length - 1 + model_.slideFrames();
    for (int f = start; f < start + length; ++f) {
      const PlacedDots p = model_.Place(f, PreviousTap(), top, bottom);
      if (top) shadow_.top.local.push_back(p.topLocal);
      if (bottom) shadow_.bottom.local.push_back(p.bottomLocal);
      next = std::max(next, model_.RearmFrame(f, PreviousTap(), bottom));
    }
    taps_.push_back(tap);
    reserved_.push_back(length);
    if (Place(k + 1, next)) return true;
    taps_.pop_back();
    reserved_.pop_back();
    shadow_.top.local.resize(shadowTop);
    shadow_.bottom.local.resize(shadowBottom);
    return false;
  }

  LevelModel& model_;
  const SolveOptions& options_;
  BoardState state_;
  BoardState shadow_;  // the starting dots and every place a reserved window can put a placed dot
  std::vector<int> taps_;
  std::vector<int> reserved_;
  long long evaluations_ = 0;
};

}  // namespace

Solution Solve(LevelModel& model, const SolveOptions& options) { return Search(model, options).Run(); }

}  // namespace Vessik::Duovex
