#pragma once
// The desktop game: a window that draws the board and its screens, takes the mouse, touch, Space and Enter,
// plays the sound, and pauses the game while it is minimised or not focused.

#include <iosfwd>

#include "app/window_options.hpp"

namespace Vessik::Duovex {

// Returns the process exit code. Without a display it prints one line naming --headless and --screenshot
// and returns 2.
int RunWindow(const WindowOptions& options, std::ostream& err);

}  // namespace Vessik::Duovex
