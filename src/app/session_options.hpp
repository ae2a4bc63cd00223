#pragma once
// What every run of the game takes from the command line alike (the headless runner, the screenshot tool,
// the window and the page), and the session options made of it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/random.hpp"

namespace Vessik::Duovex {

struct SessionOptions;

struct RunOptions {
  std::filesystem::path assetsDir;
  std::filesystem::path dataDir;  // empty: the user's data folder
  std::uint64_t seed = engine::Random::kDefaultSeed;
  std::vector<std::string> sceneValues;  // "NAME=VALUE"
  std::filesystem::path logFile;         // empty: the run's own default
  std::filesystem::path script;          // empty: no script
};

// Assets, data folder, seed and scene values, with the device's language.
SessionOptions SessionOptionsOf(const RunOptions& options);

}  // namespace Vessik::Duovex
