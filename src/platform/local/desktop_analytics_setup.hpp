#pragma once
// Analytics start-up on a desktop: the events file of the data folder is the analytics service. Its
// prerequisite is a data folder the game can write (made where missing); the result is delivered on the
// main loop a frame later. Collection on or off, the user property and the user id are each
// recorded as one line of the events file, in the events' own form:
//   {"event":"analytics_collection","parameter":"enabled"|"disabled","value":1|0,...}
//   {"event":"user_property","parameter":"sign_up_method=Google","value":1,...}
//   {"event":"user_id","parameter":"<device id>","value":1,...}

#include <filesystem>

#include "engine/services/analytics_setup.hpp"

namespace engine {
class Analytics;
class World;
}  // namespace engine

namespace platform {

class DesktopAnalyticsSetup : public engine::AnalyticsSetup {
 public:
  // `events` may be null (no data folder): the check then reports the service missing.
  DesktopAnalyticsSetup(engine::World& world, engine::Analytics* events, std::filesystem::path dataDir)
      : world_(world), events_(events), dataDir_(std::move(dataDir)) {}

  std::shared_ptr<engine::DependencyCheck> CheckAndFixDependencies() override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void SetUserId(std::string_view id) override;

 private:
  engine::World& world_;
  engine::Analytics* events_;
  std::filesystem::path dataDir_;
};

}  // namespace platform
