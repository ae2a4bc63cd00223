#pragma once
// Draws the game offscreen after some frames of the headless loop and writes the picture as a PNG: the same
// inputs give the same run as --headless, so a picture shows the board at that frame of that run.

#include <filesystem>
#include <iosfwd>

#include "app/session_options.hpp"

namespace Vessik::Duovex {

// The log goes to stderr unless `logFile` names a file.
struct ScreenshotOptions : RunOptions {
  std::filesystem::path file;  // the PNG to write
  long long frames = 1;        // frames to run; the last one is drawn (0: the scene as loaded)
  int width = 1080;
  int height = 1920;
};

// Returns the process exit code; errors go to `err` as one line each.
int RunScreenshot(const ScreenshotOptions& options, std::ostream& err);

}  // namespace Vessik::Duovex
