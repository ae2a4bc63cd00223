/*
 * Ties a collider component to its circle in the physics world: Awake creates the circle and
 * registers with ColliderSync, the setters pass changes on while the circle exists, and OnDestroy
 * undoes both.
 */
#include "engine/physics/collider.hpp"

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider_sync.hpp"

namespace engine {

CircleCollider::CircleCollider(float radius, bool trigger, bool enabledAtStart)
    : radius_(radius), trigger_(trigger), enabledShape_(enabledAtStart) {}

void CircleCollider::Awake() {
  syncedPosition_ = node().position().xy();
  syncedEnabled_ = simulated();
  // The component's address is the user data; ColliderSync casts it back when it delivers
  // contacts.
  id_ = world().physics().CreateCircle(reinterpret_cast<std::uintptr_t>(this), radius_, syncedPosition_,
                                       trigger_, syncedEnabled_);
  world().colliders().Add(*this);
}

void CircleCollider::OnDestroy() {
  world().colliders().Remove(*this);
  world().physics().Destroy(id_);
  id_ = {};
}

void CircleCollider::SetEnabled(bool on) {
  enabledShape_ = on;
  // Before Awake there is no circle yet; the stored flag is enough, as Awake reads it.
  if (!id_) return;
  world().colliders().Wake(*this);
  syncedEnabled_ = simulated();
  world().physics().SetEnabled(id_, syncedEnabled_);
}

void CircleCollider::SetTrigger(bool trigger) {
  trigger_ = trigger;
  if (id_) world().physics().SetTrigger(id_, trigger);
}

void CircleCollider::SetRadius(float radius) {
  radius_ = radius;
  if (id_) world().physics().SetRadius(id_, radius);
}

}  // namespace engine
