#pragma once
// Draws the game offscreen after some frames of the headless loop and writes the picture as a PNG: the same
// inputs give the same run as --headless, so a picture shows the board at that frame of that run.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/random.hpp"

namespace Vessik::Duovex {

struct ScreenshotOptions {
  std::filesystem::path file;  // the PNG to write
  std::filesystem::path assetsDir;
  std::filesystem::path dataDir;  // empty: the user's data folder
  std::uint64_t seed = engine::Random::kDefaultSeed;
  long long frames = 1;           // frames to run; the last one is drawn (0: the scene as loaded)
  std::filesystem::path script;   // empty: no script
  std::filesystem::path logFile;  // empty: the log goes to stderr
  std::vector<std::string> sceneValues;
  int width = 1080;
  int height = 1920;
};

// Returns the process exit code; errors go to `err` as one line each.
int RunScreenshot(const ScreenshotOptions& options, std::ostream& err);

}  // namespace Vessik::Duovex
