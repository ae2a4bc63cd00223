#pragma once
// Kept as the design spells it (docs/architecture.md): DataManager (the play-event logger).
// Logs the game's analytics events.

#include <string>

#include "engine/core/component.hpp"

namespace engine {
class Analytics;
}

namespace Vessik::Duovex {

class DataManager : public engine::Component {
 public:
  static thread_local DataManager* instance;  // per thread: each thread may run its own world

  engine::Analytics* analytics = nullptr;  // the analytics service; not owned

  // Logs one event named `eventName` with one parameter of the same name and the value 1.0. An error of the
  // service ends in one log line, "AnalyticsError", written when the service starts failing; the events that
  // fail after it add none until one succeeds again.
  void DataUpload(const std::string& eventName);
  // Logs one event named `eventName` with the parameter `parameter` of value `value`.
  void DataUpload(const std::string& eventName, const std::string& parameter, double value);

  void Awake() override;
  void OnDestroy() override;

 private:
  bool failing_ = false;  // the last upload failed
};

}  // namespace Vessik::Duovex
