#pragma once
// Circle colliders whose positions belong to the caller, and the begin-contact reports between them.
//
// The world never moves a collider: there is no gravity and no collision response, so a position read back is
// always the last one set. Each `Step` looks at the colliders where they stand now and reports every pair
// that started to overlap since the previous step, once per begin. A collider is either a trigger or solid,
// and enabled or not; a disabled collider takes part in nothing.
//
// Units are world units and seconds. Circles that just touch count as overlapping.
//
// Single-threaded: every call, including `Step`, belongs on one thread. Ids are plain values; a stale id (of
// a destroyed collider) is ignored by every call, so callers need not track destruction order.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.hpp"

namespace engine {

// Handle to a collider of one `PhysicsWorld`. The default value names no collider. The generation makes an id
// of a destroyed collider stale even after its slot is reused.
struct ColliderId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const ColliderId&, const ColliderId&) = default;
};

// The start of an overlap between two colliders, named by the user data given at their creation. Which one is
// `a` is not defined. `trigger` is true when at least one of the two was a trigger at that moment.
struct ContactEvent {
  std::uintptr_t a = 0;
  std::uintptr_t b = 0;
  bool trigger = false;
  friend bool operator==(const ContactEvent&, const ContactEvent&) = default;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // `userData` is handed back in contact events and never dereferenced here. Returns an empty id when the
  // radius is negative or not finite, or the position is not finite.
  ColliderId CreateCircle(std::uintptr_t userData, float radius, Vec2 position, bool trigger, bool enabled);
  // Ends the collider's contacts without reporting anything.
  void Destroy(ColliderId id);

  // Takes effect at the next `Step`, however far the collider jumps. Non-finite positions are ignored.
  void SetPosition(ColliderId id, Vec2 position);
  Vec2 Position(ColliderId id) const;
  // A negative or non-finite radius is ignored.
  void SetRadius(ColliderId id, float radius);

  // Enabling a collider that already overlaps others reports those begins at the next `Step`.
  void SetEnabled(ColliderId id, bool enabled);
  bool IsEnabled(ColliderId id) const;
  // Switching between trigger and solid ends the collider's current contacts silently; any overlap that
  // remains is reported again, as the new kind, at the next `Step`.
  void SetTrigger(ColliderId id, bool trigger);
  bool IsTrigger(ColliderId id) const;

  // Finds the begins since the previous step; `dt` (seconds) only paces the solver's bookkeeping, as nothing
  // moves. Does not allocate once the event buffer has grown to the largest number of begins seen in one
  // step.
  void Step(float dt);
  // The begins found by the last `Step`, one event per pair per begin. Valid until the next `Step`. The order
  // is the same for the same sequence of calls, so headless runs repeat exactly.
  const std::vector<ContactEvent>& Contacts() const;

  std::size_t ColliderCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
