#include "game/solver/solver.hpp"

#include <algorithm>

namespace Vessik::Duovex {

namespace {

class Search {
 public:
  Search(LevelModel& model, const SolveOptions& options, bool wideFirst)
      : model_(model), options_(options), wideFirst_(wideFirst) {}

  TapSolution Run() {
    TapSolution out;
    const int shots = model_.shotsNeeded();
    if (shots <= 0 || !model_.dotsArrive() || !model_.StartIsClear()) return out;
    shadow_ = model_.Start();
    // Every shot is measured against these dots: sorted by direction, a shot meets only the few near it.
    shadow_.top.Index(model_.geometry().colliderRadius);
    shadow_.bottom.Index(model_.geometry().colliderRadius);
    taps_.clear();
    reserved_.clear();
    // The first window opens once the build's queue slides are over, so the first shot flies alike whether
    // play started with the build (a restart) or later (the menu's play control).
    out.found = Place(0, model_.slideFrames());
    out.evaluations = evaluations_;
    if (out.found) {
      out.taps = taps_;
      out.reserved = reserved_;
    }
    return out;
  }

 private:
  struct ClearRun {
    int start;
    int length;  // frames to reserve
    bool wide;   // as wide as the reserve cap
  };

  // Places shot `k` and every later one; true when all are placed.
  bool Place(int k, int earliest) {
    if (k == model_.shotsNeeded()) return true;
    const bool top = k < model_.level().DotsToTopList;
    const bool bottom = k < model_.level().DotsToBtmList;
    const std::vector<ClearRun> runs = FindRuns(earliest, top, bottom);
    for (const ClearRun& run : runs) {
      if (TryRun(k, run.start, run.length, top, bottom)) return true;
    }
    return false;
  }

  // The runs of clear frames to try for the next shot; a run wider than the reserve cap counts as wide and
  // is cut to the cap. Wide first: the first wide run, tried before the narrower ones (at least the minimum
  // window) met on the way, since a narrow window taken early crowds the rims for the later shots and gives
  // a tight tap; the scan looks a good way past a narrow run for a wide one. In time order: the first few
  // runs as they come.
  std::vector<ClearRun> FindRuns(int earliest, bool top, bool bottom) {
    const int need = std::max(options_.minWindow, 1);
    const int cap = std::max(need, options_.reserveCap);
    const int last = std::min(earliest + options_.waitFrames, options_.maxFrames);
    std::vector<ClearRun> runs;
    int runStart = -1;
    int firstNarrow = -1;
    for (int f = earliest; f <= last + 1 && evaluations_ < options_.budget; ++f) {
      bool clear = false;
      if (f <= last) {
        ++evaluations_;
        clear = model_.ShotIsClear(f, PreviousTap(), top, bottom, shadow_.top, shadow_.bottom);
      }
      if (clear) {
        if (runStart < 0) runStart = f;
        if (f - runStart + 1 < cap) continue;
        runs.push_back({runStart, cap, true});
        if (wideFirst_ || static_cast<int>(runs.size()) >= options_.runsPerShot) break;
        // Skip past the rest of this run to the next one.
        while (clear && f < last && evaluations_ < options_.budget) {
          ++f;
          ++evaluations_;
          clear = model_.ShotIsClear(f, PreviousTap(), top, bottom, shadow_.top, shadow_.bottom);
        }
        runStart = -1;
        continue;
      }
      if (runStart >= 0 && f - runStart >= need) {
        runs.push_back({runStart, f - runStart, false});
        if (firstNarrow < 0) firstNarrow = runStart;
      }
      runStart = -1;
      if (wideFirst_ && firstNarrow >= 0 && f - firstNarrow > options_.lookahead) break;
      if (!wideFirst_ && static_cast<int>(runs.size()) >= options_.runsPerShot) break;
    }
    if (wideFirst_) std::stable_partition(runs.begin(), runs.end(), [](const ClearRun& r) { return r.wide; });
    if (static_cast<int>(runs.size()) > options_.runsPerShot)
      runs.resize(static_cast<std::size_t>(options_.runsPerShot));
    return runs;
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
      if (top) shadow_.top.Add(p.topLocal);
      if (bottom) shadow_.bottom.Add(p.bottomLocal);
      next = std::max(next, model_.RearmFrame(f, PreviousTap(), bottom));
    }
    taps_.push_back(tap);
    reserved_.push_back(length);
    if (Place(k + 1, next)) return true;
    taps_.pop_back();
    reserved_.pop_back();
    shadow_.top.Truncate(shadowTop);
    shadow_.bottom.Truncate(shadowBottom);
    return false;
  }

  LevelModel& model_;
  const SolveOptions& options_;
  bool wideFirst_;
  ModelBoard shadow_;  // the starting dots and every place a reserved window can put a placed dot
  std::vector<int> taps_;
  std::vector<int> reserved_;
  long long evaluations_ = 0;
};

}  // namespace

TapSolution Solve(LevelModel& model, const SolveOptions& options) {
  TapSolution wide = Search(model, options, true).Run();
  if (wide.found) return wide;
  // Settling for the first runs in time finds some levels that the wide-first order misses.
  TapSolution early = Search(model, options, false).Run();
  early.evaluations += wide.evaluations;
  return early;
}

}  // namespace Vessik::Duovex
