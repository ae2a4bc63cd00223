// A --scene-value NAME=VALUE argument: any bytes are applied within range or refused, never a crash.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scene/scene_values.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Vessik::Duovex::SceneValues values;
  (void)Vessik::Duovex::ApplySceneOverride(values,
                                           std::string_view(reinterpret_cast<const char*>(data), size));
  if (!std::isfinite(values.speed) || !std::isfinite(values.cameraHalfHeight) || values.dotSize <= 0.0f)
    std::abort();
  return 0;
}
