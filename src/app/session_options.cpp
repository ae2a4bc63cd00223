/*
 * Copies the shared run options into session options and adds the device's language; the log file
 * and script stay with the caller.
 */
#include "app/session_options.hpp"

#include "platform/sdl/device_language.hpp"
#include "scene/game_session.hpp"

namespace Vessik::Duovex {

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
