#pragma once
// Runs the game without a window: one physics step of 1/60 s per frame, a seeded random generator, and a
// script of inputs, so the same inputs always give the same run.

#include <filesystem>
#include <iosfwd>

#include "app/session_options.hpp"

namespace Vessik::Duovex {

// The log goes to stderr unless `logFile` names a file.
struct HeadlessOptions : RunOptions {
  long long frames = 3600;
  std::filesystem::path stateOut;  // empty: no state file
  // The screen in pixels: where taps land and the UI is laid out (the state file's rect and geometry).
  int width = 540;
  int height = 960;
  bool trace = false;
  bool autoplay = false;        // the bot plays with the solver's taps
  int autoplayLevels = 0;       // with autoplay: stop once this many levels are cleared (0: run all frames)
  double autoplayTiming = 0.0;  // with autoplay: timing error (sd, frames) of a person; 0 taps exactly
};

// Returns the process exit code; errors go to `err` as one line each.
int RunHeadless(const HeadlessOptions& options, std::ostream& err);

}  // namespace Vessik::Duovex
