#pragma once
// Kept as the design spells it (docs/architecture.md): IDFA (iOS advertising id).
// Prepares the analytics service at start-up: the service checks its own prerequisites in the background;
// on the main loop, if they are in order, collection is switched on and the device is named as the user.

#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/services/analytics_setup.hpp"

namespace engine {
class DeviceIdentity;
}

namespace Vessik::Plus {

class AnalyticsManager : public engine::Component {
 public:
  engine::AnalyticsSetup* analytics = nullptr;  // not owned
  engine::DeviceIdentity* device = nullptr;     // not owned

  // Before the check completes: unavailable for another reason.
  engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;
  bool analyticsInitialized = false;

  void Start() override;
  void InitializeAnalytics();

  // The device's identifier; a failed read is tried once more, and a second failure is thrown on.
  static std::string GetDeviceID(engine::DeviceIdentity& device);

 private:
  engine::Routine CheckDependencies();
};

// The advertising identifier is not read: this component does nothing.
class IDFA : public engine::Component {};

}  // namespace Vessik::Plus
