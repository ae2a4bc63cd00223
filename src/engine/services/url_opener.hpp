#pragma once
// Opening an address in the browser or the matching app. Fire and forget: the caller never learns whether
// it worked (a failure is the backend's to log).

#include <string_view>

namespace engine {

class Log;

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void Open(std::string_view address) = 0;
};

// Opens nothing and writes "open link ADDRESS" to the log: headless runs and tests.
class LoggingUrlOpener : public UrlOpener {
 public:
  explicit LoggingUrlOpener(Log& log) : log_(log) {}
  void Open(std::string_view address) override;

 private:
  Log& log_;
};

}  // namespace engine
