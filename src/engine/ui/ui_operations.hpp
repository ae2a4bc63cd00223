#pragma once
// Named operations that UI controls call: a layout file binds a button to a name ("SettingManager.UIShow"),
// and whoever serves the operation registers a callable under that name. The name is looked up at each
// click, so an operation may be registered (or replaced) after the layout that calls it was built; a click
// on a name nobody serves writes one error line and does nothing else.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Log;

class UiOperations {
 public:
  explicit UiOperations(Log& log) : log_(log) {}
  UiOperations(const UiOperations&) = delete;
  UiOperations& operator=(const UiOperations&) = delete;

  // Registers `operation` under `name`, replacing what was there.
  void Register(std::string name, std::function<void()> operation);
  void Unregister(std::string_view name);
  bool Has(std::string_view name) const;
  // Runs the operation; false (with an error line) when none is registered under `name`.
  bool Invoke(std::string_view name);

 private:
  Log& log_;
  std::map<std::string, std::function<void()>, std::less<>> operations_;
};

// The operations one component serves ("SettingManager.Home", ...), registered together and withdrawn
// together when the set goes (with its component).
class OperationSet {
 public:
  OperationSet() = default;
  OperationSet(const OperationSet&) = delete;
  OperationSet& operator=(const OperationSet&) = delete;
  ~OperationSet() { Withdraw(); }

  // Registers each entry as "<owner>.<name>".
  void Serve(UiOperations& operations, const std::string& owner,
             std::vector<std::pair<std::string, std::function<void()>>> entries);
  void Withdraw();

 private:
  UiOperations* operations_ = nullptr;
  std::vector<std::string> names_;
};

}  // namespace engine
