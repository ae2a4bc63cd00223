// The notice marker's beat: it swells and settles in real time, also while scaled time stands still, and
// stands still with reduced motion on.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "ui/notice_marker_anime.hpp"
#include "ui/setting_toggles.hpp"

namespace Vessik::Duovex {
namespace {

// The marker's scales over one beat of frames.
std::vector<float> Beat(engine::MemoryStore& store, float timeScale) {
  engine::Log log;
  engine::World world(log, store);
  engine::Node& marker = world.CreateNode("pointAni");
  auto& anime = marker.AddComponent<NoticeMarkerAnime>();
  world.time().timeScale = timeScale;
  std::vector<float> scales;
  const int frames = static_cast<int>(anime.period * 60.0f);
  for (int i = 0; i < frames; ++i) {
    world.Frame(1.0f / 60.0f);
    scales.push_back(marker.localScale().x);
  }
  return scales;
}

TEST(NoticeMarkerAnime, BeatsInRealTimeUnlessMotionIsReduced) {
  for (float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE(timeScale);
    engine::MemoryStore store;
    const std::vector<float> scales = Beat(store, timeScale);
    const float largest = *std::max_element(scales.begin(), scales.end());
    const float smallest = *std::min_element(scales.begin(), scales.end());
    EXPECT_GT(largest, 1.1f);
    EXPECT_LT(largest, 1.15f);
    EXPECT_NEAR(smallest, 1.0f, 0.01f);
  }
  engine::MemoryStore still;
  still.SetInt(kReduceMotionKey, 1);
  for (float s : Beat(still, 1.0f)) EXPECT_EQ(s, 1.0f);
}

}  // namespace
}  // namespace Vessik::Duovex
