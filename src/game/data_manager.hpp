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

  // Logs one event named `eventName` with one parameter of the same name and the value 1.0. Errors of the
  // service end in one log line.
  void DataUpload(const std::string& eventName);
  // Logs one event named `eventName` with the parameter `parameter` of value `value`.
  void DataUpload(const std::string& eventName, const std::string& parameter, double value);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Vessik::Duovex
