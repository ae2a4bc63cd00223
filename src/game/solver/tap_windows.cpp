#include "game/solver/tap_windows.hpp"

#include <algorithm>

namespace Vessik::Duovex {

namespace {

// The clearing run of the base sequence: the dots of every shot and the state before each shot.
struct Played {
  std::vector<ModelBoard> before;  // board before shot k
  std::vector<PlacedDots> dots;    // where shot k's dots rest
};

Played Replay(LevelModel& model, const std::vector<int>& taps) {
  Played p;
  ModelBoard s = model.Start();
  for (std::size_t k = 0; k < taps.size(); ++k) {
    const bool top = s.topLeft > 0;
    const bool bottom = s.bottomLeft > 0;
    p.before.push_back(s);
    const PlacedDots d = model.Place(taps[k], k == 0 ? -1 : taps[k - 1], top, bottom);
    p.dots.push_back(d);
    if (top) {
      s.top.local.push_back(d.topLocal);
      --s.topLeft;
    }
    if (bottom) {
      s.bottom.local.push_back(d.bottomLocal);
      --s.bottomLeft;
    }
  }
  return p;
}

// Whether moving tap k to `frame` keeps the level cleared. Only what involves shot k changes: its own shot
// against the dots before it, and each later shot against shot k's dots at their new place. A move that
// changes how the next shot flies (its dot still held by the slide of shot k) counts as a failure.
bool Moved(LevelModel& model, const std::vector<int>& taps, const Played& base, std::size_t k, int frame) {
  const auto previous = [&](std::size_t j) { return j == 0 ? -1 : taps[j - 1]; };
  const PlacedDots& old = base.dots[k];
  if (frame < 0) return false;  // before play starts the board takes no tap
  if (k > 0 && frame < model.RearmFrame(taps[k - 1], previous(k - 1), base.dots[k - 1].bottom)) return false;
  if (k + 1 < taps.size()) {
    if (taps[k + 1] < model.RearmFrame(frame, previous(k), old.bottom)) return false;
    if (model.PulledThrough(taps[k + 1], frame) != model.PulledThrough(taps[k + 1], taps[k])) return false;
  }
  const ModelBoard& before = base.before[k];
  PlacedDots moved;
  if (!model.ShotIsClear(frame, previous(k), old.top, old.bottom, before.top, before.bottom, &moved)) {
    return false;
  }
  RimDots top;
  RimDots bottom;
  if (moved.top) top.local.push_back(moved.topLocal);
  if (moved.bottom) bottom.local.push_back(moved.bottomLocal);
  for (std::size_t j = k + 1; j < taps.size(); ++j) {
    const PlacedDots& later = base.dots[j];
    const int before = j == k + 1 ? frame : taps[j - 1];
    if (!model.ShotIsClear(taps[j], before, later.top, later.bottom, top, bottom)) return false;
  }
  return true;
}

TapWindow WindowOf(LevelModel& model, const std::vector<int>& taps, const Played& base, std::size_t k,
                   int reach) {
  TapWindow w{taps[k], taps[k]};
  while (taps[k] - w.earliest < reach && Moved(model, taps, base, k, w.earliest - 1)) --w.earliest;
  while (w.latest - taps[k] < reach && Moved(model, taps, base, k, w.latest + 1)) ++w.latest;
  return w;
}

bool Clears(LevelModel& model, const std::vector<int>& taps) {
  return !taps.empty() && model.Simulate(taps).cleared &&
         static_cast<int>(taps.size()) == model.shotsNeeded();
}

}  // namespace

std::vector<TapWindow> ComputeWindows(LevelModel& model, const std::vector<int>& taps, int reach) {
  std::vector<TapWindow> windows;
  if (!Clears(model, taps)) return windows;
  const Played base = Replay(model, taps);
  for (std::size_t k = 0; k < taps.size(); ++k) windows.push_back(WindowOf(model, taps, base, k, reach));
  return windows;
}

std::vector<int> CentreTaps(LevelModel& model, const std::vector<int>& taps, int reach) {
  std::vector<int> plan = taps;
  if (!Clears(model, taps)) return plan;
  for (std::size_t k = 0; k < plan.size(); ++k) {
    // Every move stays inside the window, so the plan keeps clearing the level.
    const TapWindow w = WindowOf(model, plan, Replay(model, plan), k, reach);
    plan[k] = w.earliest + (w.size() - 1) / 2;
  }
  return plan;
}

int NarrowestWindow(const std::vector<TapWindow>& windows) {
  int narrowest = 0;
  for (const TapWindow& w : windows) narrowest = narrowest == 0 ? w.size() : std::min(narrowest, w.size());
  return narrowest;
}

}  // namespace Vessik::Duovex
