// The scene values file (scene.json): any bytes give values within their ranges, never a crash.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.hpp"
#include "scene/scene_values.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log log;
  const auto values = Vessik::Duovex::ParseSceneValues(
      std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", log);
  if (!std::isfinite(values.speed) || values.referenceResolution.x < 16.0f) std::abort();
  return 0;
}
