#include "platform/local/desktop_analytics_setup.hpp"

#include <unistd.h>

#include "engine/core/routine_scheduler.hpp"
#include "engine/core/world.hpp"
#include "engine/services/analytics.hpp"

namespace platform {

namespace {

engine::DependencyStatus CheckDataFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  // "Fix" what can be fixed: a data folder that does not exist yet is made.
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) return engine::DependencyStatus::UnavailableMissing;
  if (::access(dir.c_str(), W_OK) != 0) return engine::DependencyStatus::UnavailablePermission;
  return engine::DependencyStatus::Available;
}

// The answer arrives on the main loop in the next frame, as an asynchronous check's would; a headless run
// thus sees it in the same frame every time.
engine::Routine DeliverNextFrame(engine::DependencyStatus status,
                                 std::shared_ptr<engine::DependencyCheck> check) {
  co_await engine::NextFrame{};
  check->status = status;
  check->isDone = true;
}

}  // namespace

std::shared_ptr<engine::DependencyCheck> DesktopAnalyticsSetup::CheckAndFixDependencies() {
  auto check = std::make_shared<engine::DependencyCheck>();
  const engine::DependencyStatus status = events_ == nullptr || dataDir_.empty()
                                              ? engine::DependencyStatus::UnavailableMissing
                                              : CheckDataFolder(dataDir_);
  world_.routines().Start(DeliverNextFrame(status, check), nullptr, world_.time());
  return check;
}

void DesktopAnalyticsSetup::SetAnalyticsCollectionEnabled(bool enabled) {
  if (events_ != nullptr)
    events_->LogEvent("analytics_collection", enabled ? "enabled" : "disabled", enabled ? 1.0 : 0.0);
}

void DesktopAnalyticsSetup::SetUserProperty(std::string_view name, std::string_view value) {
  if (events_ != nullptr)
    events_->LogEvent("user_property", std::string(name) + "=" + std::string(value), 1.0);
}

void DesktopAnalyticsSetup::SetUserId(std::string_view id) {
  if (events_ != nullptr) events_->LogEvent("user_id", id, 1.0);
}

}  // namespace platform
