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
// Colliders held in one rigid frame (the dots on one turning disc) keep their distances to each other, so no
// contact can begin between two of them: they take part in no contact with each other at all, and turning
// the frame moves none of them in the contact finder until something that is not held in it comes within
// reach of them. A collider outside every frame is free: its position is whatever was set last.
//
// Single-threaded: every call, including `Step`, belongs on one thread. Ids are plain values; a stale id (of
// a destroyed collider or frame) is ignored by every call, so callers need not track destruction order.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// Handle to a collider of one `PhysicsWorld`. The default value names no collider. The generation makes an id
// of a destroyed collider stale even after its slot is reused.
struct ColliderId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const ColliderId&, const ColliderId&) = default;
};

// Handle to a rigid frame of one `PhysicsWorld`; the default value names none.
struct FrameId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const FrameId&, const FrameId&) = default;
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

  // Takes effect at the next `Step`, however far the collider jumps; a collider held in a frame leaves it and
  // is free from then on, and a former frame mate it overlaps begins with it at that step. Non-finite
  // positions are ignored.
  void SetPosition(ColliderId id, Vec2 position);
  // Where the collider stands now; in a frame, worked out from the frame's placement (see `SetFramePose`).
  Vec2 Position(ColliderId id) const;

  // A frame at the origin, not turned.
  FrameId CreateFrame();
  // Its colliders stay where the frame holds them now, free.
  void DestroyFrame(FrameId frame);
  // Places the frame: a collider held at `offset` stands at `origin + (x cos - y sin, x sin + y cos)` with
  // the cosine and sine of `radians` (none at all for 0), in that order of operations, so a caller that
  // works out its own placements the same way gets the same positions to the bit. Non-finite values are
  // ignored.
  void SetFramePose(FrameId frame, Vec2 origin, float radians);
  // Holds the collider in `frame` at `offset` in the frame's units. From then on it takes part in no contact
  // with the frame's other colliders; what it overlaps among them now is not reported, so hold a collider
  // only once a step has seen it standing still where the frame holds it. A collider already held elsewhere
  // leaves that frame as `SetPosition` says. A stale frame is ignored.
  void HoldInFrame(ColliderId id, FrameId frame, Vec2 offset);
  // The frame holding the collider, or an empty id.
  FrameId FrameOf(ColliderId id) const;
  // A negative or non-finite radius is ignored.
  void SetRadius(ColliderId id, float radius);

  // Enabling a collider that already overlaps others reports those begins at the next `Step` (frame mates
  // aside).
  void SetEnabled(ColliderId id, bool enabled);
  bool IsEnabled(ColliderId id) const;
  // Switching between trigger and solid ends the collider's current contacts silently; any overlap that
  // remains is reported again, as the new kind, at the next `Step` (frame mates aside).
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
