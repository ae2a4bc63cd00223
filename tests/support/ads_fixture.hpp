#pragma once
// A world of its own with the ads controllers on the hand-driven ads service, a memory store, a captured
// log and recorded analytics.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/analytics.hpp"
#include "engine/services/kv_store.hpp"
#include "game/data_manager.hpp"
#include "services/iad.hpp"
#include "services/rad.hpp"
#include "support/fake_ads.hpp"
#include "support/service_doubles.hpp"

namespace support {

// The first seed from 1 on whose first coin (a draw from 0 to 2) is `coin`.
inline std::uint64_t SeedWithFirstCoin(int coin) {
  for (std::uint64_t seed = 1;; ++seed) {
    if (engine::Random(seed).Range(0, 2) == coin) return seed;
  }
}

class AdsWorld {
 public:
  explicit AdsWorld(std::uint64_t seed = engine::Random::kDefaultSeed) : capture(log) {
    world = std::make_unique<engine::World>(log, store, seed);
    engine::Node& n = world->CreateNode("Ads");
    n.AddComponent<Vessik::Duovex::DataManager>().analytics = &analytics;
    iad = &n.AddComponentWith<Vessik::Plus::IAD>([&](Vessik::Plus::IAD& i) {
      i.ads = &ads;
      i.adUnitIdHigh = "high";
      i.adUnitIdMiddle = "middle";
      i.adUnitIdAll = "all";
    });
    rad = &n.AddComponentWith<Vessik::Plus::RAD>([&](Vessik::Plus::RAD& r) {
      r.ads = &ads;
      r.adUnitIdHigh = "high";
      r.adUnitIdMiddle = "middle";
      r.adUnitIdAll = "all";
    });
  }
  void Start() { world->StartPending(); }

  engine::Log log;
  engine::LogCapture capture;
  engine::MemoryStore store;
  RecordingAnalytics analytics;
  FakeAds ads;
  std::unique_ptr<engine::World> world;
  Vessik::Plus::IAD* iad = nullptr;
  Vessik::Plus::RAD* rad = nullptr;
};

}  // namespace support
