/*
 * Keeps a table from operation names to callables and runs them by name. An OperationSet registers
 * a component's entries under one prefix and remembers the full names, so that withdrawing it
 * removes just those keys.
 */
#include "engine/ui/ui_operations.hpp"

#include "engine/core/log.hpp"

namespace engine {

void UiOperations::Register(std::string name, std::function<void()> operation) {
  operations_[std::move(name)] = std::move(operation);
}

void UiOperations::Unregister(std::string_view name) {
  if (auto it = operations_.find(name); it != operations_.end()) operations_.erase(it);
}

bool UiOperations::Has(std::string_view name) const { return operations_.contains(name); }

bool UiOperations::Invoke(std::string_view name) {
  auto it = operations_.find(name);
  // An empty callable counts as missing here, because calling an empty std::function would throw.
  if (it == operations_.end() || !it->second) {
    log_.WriteError("no operation is registered as '" + std::string(name) + "'");
    return false;
  }
  // A copy: the operation may replace itself (or clear the table) while it runs.
  const std::function<void()> operation = it->second;
  operation();
  return true;
}

void OperationSet::Serve(UiOperations& operations, const std::string& owner,
                         std::vector<std::pair<std::string, std::function<void()>>> entries) {
  operations_ = &operations;
  for (auto& [name, operation] : entries) {
    names_.push_back(owner + "." + name);
    operations.Register(names_.back(), std::move(operation));
  }
}

void OperationSet::Withdraw() {
  // Null means nothing is being served, so a repeated Withdraw, such as the destructor's, does
  // nothing. Otherwise the table must still exist at this point.
  if (operations_ != nullptr)
    for (const std::string& name : names_) operations_->Unregister(name);
  names_.clear();
  operations_ = nullptr;
}

}  // namespace engine
