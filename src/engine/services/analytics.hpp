#pragma once
// An analytics service: logs named events with one numeric parameter. Calls return at once; sending is the
// service's business. LogEvent returns false (or throws) when the service reports an error.

#include <string_view>

namespace engine {

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual bool LogEvent(std::string_view name, std::string_view parameter, double value) = 0;
  // Writes out the events a service keeps buffered. The game calls it at least once a second while it runs,
  // and when it goes to the background or quits.
  virtual void Flush() {}
};

}  // namespace engine
