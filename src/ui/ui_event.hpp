#pragma once
// A parameterless event of a screen component: listeners that the scene attaches, called in the order
// they were added. A listener may add listeners; those run from the next Invoke on.

#include <functional>
#include <vector>

namespace Vessik::Duovex {

class UiEvent {
 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke() const {
    const auto listeners = listeners_;
    for (const auto& listener : listeners) listener();
  }
  std::size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace Vessik::Duovex
