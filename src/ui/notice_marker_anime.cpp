#include "ui/notice_marker_anime.hpp"

#include <cmath>

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "ui/setting_toggles.hpp"

namespace Vessik::Duovex {

void NoticeMarkerAnime::Update() {
  float scale = 1.0f;
  if (world().store().GetInt(kReduceMotionKey, 0) == 0 && period > 0.0f) {
    // A quick swell and a slow settle: the positive half of a sine, squared, once per period.
    const double phase = std::fmod(world().time().unscaledTime, static_cast<double>(period)) / period;
    const float beat = static_cast<float>(std::sin(phase * 3.14159265358979));
    scale += amplitude * beat * beat;
  }
  node().SetLocalScale({scale, scale, 1.0f});
}

}  // namespace Vessik::Duovex
