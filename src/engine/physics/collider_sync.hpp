#pragma once
// The world's colliders kept in step with their nodes. Before each physics step the nodes' placements go to
// the physics world; after it, the contacts that began go to the components of both nodes. Owned by the
// world, which tells it of every change that may matter to a collider (see Wake, OnNodeMoved, WakeAll,
// OnNodeForgotten).
//
// A collider that stands still in its parent for a step is held in the parent's frame: the dots on a turning
// rim then cost the physics world nothing while nothing else comes near them, and the node tree need not
// work out where they are. The frame places them as the tree would, to the bit (see
// PhysicsWorld::SetFramePose). Moving in its parent, changing parent or the parent's scale changing sets a
// collider free again.
//
// Most colliders stand still in a frame or are switched off, step after step: those park, and a step looks
// only at the awake ones (in registration order, so that the physics world hears of them in the same order
// as if it looked at every one) and at the parked ones' `enabled` field, the one change that comes without
// an event.

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

class CircleCollider;
class Node;

class ColliderSync {
 public:
  explicit ColliderSync(PhysicsWorld& physics) : physics_(physics) {}
  ColliderSync(const ColliderSync&) = delete;
  ColliderSync& operator=(const ColliderSync&) = delete;

  // A collider's creation and end (its Awake and OnDestroy); registration order is the order of the sync.
  void Add(CircleCollider& collider);
  void Remove(CircleCollider& collider);
  // The collider's shape was switched, or its node moved in its parent or changed parent: the next step
  // looks at it again.
  void Wake(CircleCollider& collider);
  // Wakes the colliders of a node that moved in its parent or changed parent.
  void OnNodeMoved(Node& node);
  // An activity changed somewhere: every collider is looked at again at the next step.
  void WakeAll() { wakeAll_ = true; }
  // The node is going: the colliders held in its frame go free at the next step.
  void OnNodeForgotten(const Node& node);

  // Brings the physics world up to date with the nodes; called before each physics step.
  void Sync();
  // Tells both nodes' components of each contact the last step began.
  void DeliverContacts();

 private:
  void WakeParked();
  // Syncs one awake collider; true when nothing can change for it until something wakes it.
  bool SyncOne(CircleCollider& collider);
  void Park(CircleCollider& collider);
  void Hold(CircleCollider& collider, Node& parent, Vec2 offset);

  PhysicsWorld& physics_;
  std::vector<CircleCollider*> colliders_;  // in registration order
  std::vector<CircleCollider*> awake_;      // in registration order, once sorted
  std::vector<CircleCollider*> parked_;
  std::uint64_t serial_ = 0;
  bool awakeUnsorted_ = false;
  bool wakeAll_ = false;  // an activity or a frame changed: every collider is looked at again
  // The physics frames of the nodes whose children's colliders stand still in them. An entry without members
  // is free for any node; `node` is null once the node is destroyed.
  struct Frame {
    const Node* node = nullptr;
    FrameId id;
    Vec2 scale{1.0f, 1.0f};  // the node's, at this step
    int members = 0;
  };
  std::vector<Frame> frames_;
};

}  // namespace engine
