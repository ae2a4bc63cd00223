#pragma once
// What a game in a window is started with, on a desktop (the command line's options) and in a browser (the
// page's fixed ones).

#include "app/session_options.hpp"

namespace Vessik::Duovex {

// With no `logFile`, every line goes to this run's log in the state folder and only errors to stderr (all
// of them with `verbose`). A script is played on the frames the window presents.
struct WindowOptions : RunOptions {
  bool verbose = false;
  long long frames = -1;  // quit after this many presented frames; -1: run until closed
  // The bot plays: every presented frame is then exactly one physics step (real time at 60 Hz), so its
  // taps land on the frames the solver planned.
  bool autoplay = false;
  int autoplayLevels = 0;  // with autoplay: quit after clearing this many levels; 0: never
  // Not empty: every frame's draw calls, pixels and timing go to this file, one line each (FrameReport).
  std::filesystem::path frameStats;
};

}  // namespace Vessik::Duovex
