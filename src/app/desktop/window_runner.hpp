#pragma once
// The desktop game: a window that draws the board and its screens, takes the mouse, touch, Space and Enter,
// plays the sound, and pauses the game while it is minimised or not focused.

#include <iosfwd>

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
};

// Returns the process exit code. Without a display it prints one line naming --headless and --screenshot
// and returns 2.
int RunWindow(const WindowOptions& options, std::ostream& err);

}  // namespace Vessik::Duovex
