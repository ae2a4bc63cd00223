#pragma once
// The start-up side of the analytics service: its own check of what it needs on the device, the switch
// for collection, and who the user is. The check runs in the background inside the service; its result is
// delivered on the main loop, as a done operation a routine can wait on.

#include <memory>
#include <string_view>

#include "engine/core/routine.hpp"

namespace engine {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};

inline std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

// Done on the main loop once the check has finished; `status` is its result.
struct DependencyCheck : AsyncOperation {
  DependencyStatus status = DependencyStatus::UnavailableOther;
};

// The service's predefined user property that names how the user signed up.
inline constexpr std::string_view kUserPropertySignUpMethod = "sign_up_method";

class AnalyticsSetup {
 public:
  virtual ~AnalyticsSetup() = default;
  virtual std::shared_ptr<DependencyCheck> CheckAndFixDependencies() = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void SetUserId(std::string_view id) = 0;
};

}  // namespace engine
