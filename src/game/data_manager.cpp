#include "game/data_manager.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/services/analytics.hpp"

namespace Vessik::Duovex {

thread_local DataManager* DataManager::instance = nullptr;

void DataManager::Awake() { instance = this; }

void DataManager::OnDestroy() {
  // A later Awake may have taken the pointer, so only its current holder clears it.
  if (instance == this) instance = nullptr;
}

void DataManager::DataUpload(const std::string& eventName) { DataUpload(eventName, eventName, 1.0); }

void DataManager::DataUpload(const std::string& eventName, const std::string& parameter, double value) {
  if (analytics == nullptr) return;  // no service connected: nothing to send
  bool ok = false;
  try {
    ok = analytics->LogEvent(eventName, parameter, value);
  } catch (const std::exception&) {
    ok = false;
  }
  // One line when the service starts failing, not one per event: the service says why, once, itself.
  if (!ok && !failing_) world().log().WriteError("AnalyticsError");
  failing_ = !ok;
}

}  // namespace Vessik::Duovex
