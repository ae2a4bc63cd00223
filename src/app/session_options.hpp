#pragma once
// The session options every runner takes from its own options alike: assets, data folder, seed and scene
// values, with the device's language.

#include "platform/sdl/device_language.hpp"
#include "scene/game_session.hpp"

namespace Vessik::Duovex {

// `RunOptions` has assetsDir, dataDir, seed and sceneValues (HeadlessOptions, ScreenshotOptions,
// WindowOptions).
template <typename RunOptions>
SessionOptions SessionOptionsOf(const RunOptions& options) {
  SessionOptions so;
  so.assetsDir = options.assetsDir;
  so.dataDir = options.dataDir;
  so.seed = options.seed;
  so.deviceLanguage = platform::DeviceLanguageName();
  so.sceneOverrides = options.sceneValues;
  return so;
}

}  // namespace Vessik::Duovex
