#pragma once
// A component: behaviour attached to a node. The world calls, in this order of life: Awake (at once when
// the component is added, or when a scene being loaded is finished), Start (once, before its first update,
// only while its node is active), then Update and FixedUpdate every frame and physics step while active,
// the contact notices, and the application notices. OnDestroy runs when its node is really removed, at the
// end of the frame.

#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/routine.hpp"

namespace engine {

class Component;
class Node;
class World;

// Which of the per-frame calls a component type overrides. The world keeps a component only in the lists
// of the calls it has, so a frame never walks the many components (labels, images, buttons) that have none.
enum ComponentCalls : std::uint8_t {
  kCallsStart = 1,
  kCallsUpdate = 2,
  kCallsFixedUpdate = 4,
};
template <class T>
constexpr std::uint8_t CallsOf();
template <class T>
T* ComponentAs(Component* c);

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Node& node() const { return *node_; }
  World& world() const;
  // Active when this component is enabled and its node is active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool enabled = true;

  // Routines owned by this component; they end when it is destroyed.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}
  // `other` is the node of the other collider; the overlap began in this physics step.
  virtual void OnTriggerEnter(Node& /*other*/) {}
  virtual void OnCollisionEnter(Node& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class Node;
  friend class World;
  friend RoutineFramePool* RoutineFramesOf(const Component* owner);
  template <class T>
  friend T* ComponentAs(Component* c);
  Node* node_ = nullptr;
  const std::type_info* type_ = nullptr;  // the exact type, kept when the component is attached
  std::uint8_t calls_ = kCallsStart | kCallsUpdate | kCallsFixedUpdate;
  bool awoken_ = false;
  bool started_ = false;
  bool removed_ = false;
};

// An inherited member keeps the type of the class that declares it, so `&T::Update` is a member of
// Component exactly when no class between Component and T overrides it.
template <class T>
constexpr std::uint8_t CallsOf() {
  static_assert(std::is_base_of_v<Component, T>);
  using Call = void (Component::*)();
  std::uint8_t calls = 0;
  if constexpr (!std::is_same_v<decltype(&T::Start), Call>) calls |= kCallsStart;
  if constexpr (!std::is_same_v<decltype(&T::Update), Call>) calls |= kCallsUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Call>) calls |= kCallsFixedUpdate;
  return calls;
}

// `c` as a T, or null. A final class is matched by its exact type alone, which is far cheaper to compare
// than a cast is to make: the UI's lookups run for every element in every frame. The game is linked as one
// program, so each type has one type_info object, and an attached component's is compared by address
// (comparing type_infos would compare their names whenever the types differ, as they mostly do).
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_final_v<T>) {
    if (c->type_ != nullptr) return c->type_ == &typeid(T) ? static_cast<T*>(c) : nullptr;
    return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

}  // namespace engine
