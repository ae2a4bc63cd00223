#pragma once
// What a game in a window is started with, on a desktop (the command line's options) and in a browser (the
// page's fixed ones).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/random.hpp"

namespace Vessik::Duovex {

struct WindowOptions {
  std::filesystem::path assetsDir;
  std::filesystem::path dataDir;  // empty: the user's data folder
  std::uint64_t seed = engine::Random::kDefaultSeed;
  std::vector<std::string> sceneValues;
  // Empty: every line goes to this run's log in the state folder and only errors to stderr (all of them
  // with `verbose`).
  std::filesystem::path logFile;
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
