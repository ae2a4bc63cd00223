#pragma once
// A circle collider on a node: reports to the node's components when an overlap (trigger) or a collision
// (solid) with another collider begins. Its position follows the node; physics never moves the node.

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

class CircleCollider : public Component {
 public:
  explicit CircleCollider(float radius = 0.5f, bool trigger = false, bool enabledAtStart = true);

  void SetEnabled(bool on);
  bool isEnabled() const { return enabledShape_; }
  void SetTrigger(bool trigger);
  bool isTrigger() const { return trigger_; }
  float radius() const { return radius_; }
  void SetRadius(float radius);

  void Awake() override;
  void OnDestroy() override;

 private:
  // Takes part in contacts: the shape and the component are enabled and the node is active. Asked of every
  // awake collider at every physics step.
  bool simulated() const { return enabledShape_ && enabled && node().activeInHierarchy(); }
  friend class ColliderSync;
  ColliderId id_{};
  Vec2 syncedPosition_{};  // while free
  // Held in its parent's frame (see ColliderSync): the frame's entry in the world and the offset it
  // is held at; -1 while free.
  int frame_ = -1;
  Vec2 heldOffset_{};
  // Where it stood in its parent at the last step while free: still there at the next step, it is held.
  const Node* restingIn_ = nullptr;
  Vec2 restingOffset_{};
  bool syncedEnabled_ = false;  // as the physics world has it: asking it costs a lookup per collider per step
  // Which colliders a step must look at (see ColliderSync).
  enum class Watch : std::uint8_t { Unregistered, Awake, Parked };
  Watch watch_ = Watch::Unregistered;
  bool parkedEnabled_ = false;     // `enabled` when it parked
  std::uint32_t parkedIndex_ = 0;  // in the world's parked list
  std::uint64_t serial_ = 0;       // registration order
  float radius_;
  bool trigger_;
  bool enabledShape_;
};

// Marks a node as simulated by physics. Bodies here never move by themselves: the game sets every
// position, and the collider reports contacts.
class Rigidbody2D : public Component {};

}  // namespace engine
