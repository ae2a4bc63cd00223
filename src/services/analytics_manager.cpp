/*
 * Runs start-up as a coroutine: Start launches CheckDependencies, which waits for the service's
 * own check, records the status and goes on to InitializeAnalytics when it is Available. Without a
 * service nothing starts; without a device the set-up completes with no user id.
 */
#include "services/analytics_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/services/device_identity.hpp"

namespace Vessik::Plus {

void AnalyticsManager::Start() {
  if (analytics != nullptr) StartRoutine(CheckDependencies());
}

engine::Routine AnalyticsManager::CheckDependencies() {
  std::shared_ptr<engine::DependencyCheck> check = analytics->CheckAndFixDependencies();
  // The local shared pointer lives in the coroutine frame and so keeps the check alive while the
  // routine is suspended.
  co_await engine::WaitFor{*check};
  dependencyStatus = check->status;
  if (dependencyStatus == engine::DependencyStatus::Available) {
    InitializeAnalytics();
  } else {
    world().log().WriteError("Could not resolve all analytics dependencies: " +
                             std::string(engine::DependencyStatusName(dependencyStatus)));
  }
}

void AnalyticsManager::InitializeAnalytics() {
  if (analytics == nullptr) return;
  analytics->SetAnalyticsCollectionEnabled(true);
  analytics->SetUserProperty(engine::kUserPropertySignUpMethod, "Google");
  if (device != nullptr) {
    try {
      analytics->SetUserId(GetDeviceID(*device));
    } catch (const engine::DeviceIdError& e) {
      // The caller's share of a second failure: the events go on without a user id.
      world().log().WriteError(std::string("analytics: no device identifier: ") + e.what());
    }
  }
  analyticsInitialized = true;
}

std::string AnalyticsManager::GetDeviceID(engine::DeviceIdentity& device) {
  try {
    return device.DeviceUniqueIdentifier();
  } catch (const engine::DeviceIdError&) {
    // This call stands outside the try block, so a second DeviceIdError reaches the caller;
    // InitializeAnalytics catches and logs it.
    return device.DeviceUniqueIdentifier();
  }
}

}  // namespace Vessik::Plus
