/*
 * Carries node placement and enabled state into the physics world before a step, and contact
 * events back to the components after it. To save work, a collider that is off, or that rests in
 * its parent, is parked and not looked at again until something wakes it. A resting one is held in
 * a frame that follows the parent, so moving the parent costs one pose update instead of one per
 * collider. Awake colliders are visited in registration order.
 */
#include "engine/physics/collider_sync.hpp"

#include <algorithm>

#include "engine/core/node.hpp"
#include "engine/physics/collider.hpp"

namespace engine {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

void ColliderSync::Add(CircleCollider& collider) {
  colliders_.push_back(&collider);
  collider.serial_ = ++serial_;
  collider.watch_ = CircleCollider::Watch::Awake;
  awake_.push_back(&collider);  // the newest: the list stays in registration order
  Node& node = collider.node();
  // The first collider is remembered on the node, so that OnNodeMoved can reach a lone one without
  // a scan.
  if (node.colliders_++ == 0) node.collider_ = &collider;
}

void ColliderSync::Remove(CircleCollider& collider) {
  if (collider.frame_ >= 0) --frames_[static_cast<std::size_t>(collider.frame_)].members;
  collider.frame_ = -1;
  Wake(collider);  // out of the parked list, if it was there
  std::erase(awake_, &collider);
  collider.watch_ = CircleCollider::Watch::Unregistered;
  Node& node = collider.node();
  --node.colliders_;
  if (node.collider_ == &collider) node.collider_ = nullptr;
  std::erase(colliders_, &collider);
}

void ColliderSync::Wake(CircleCollider& collider) {
  if (collider.watch_ != CircleCollider::Watch::Parked) return;
  // The last parked collider fills the gap, so removal needs no search or shifting: waking A in
  // [A, B, C] leaves [C, B], with C's index now 0.
  CircleCollider* last = parked_.back();
  parked_[collider.parkedIndex_] = last;
  last->parkedIndex_ = collider.parkedIndex_;
  parked_.pop_back();
  collider.watch_ = CircleCollider::Watch::Awake;
  // Appending an older collider breaks registration order; WakeParked sorts the list before Sync
  // walks it.
  if (!awake_.empty() && awake_.back()->serial_ > collider.serial_) awakeUnsorted_ = true;
  awake_.push_back(&collider);
}

void ColliderSync::Park(CircleCollider& collider) {
  collider.watch_ = CircleCollider::Watch::Parked;
  // `enabled` is a plain field that changes without notice, so its value is kept for WakeParked to
  // compare.
  collider.parkedEnabled_ = collider.enabled;
  collider.parkedIndex_ = static_cast<std::uint32_t>(parked_.size());
  parked_.push_back(&collider);
}

void ColliderSync::OnNodeMoved(Node& n) {
  // After the first of two colliders is removed, the count is 1 but the pointer is null; the scan
  // below then finds the other.
  if (n.colliders_ == 1 && n.collider_ != nullptr) {
    Wake(*n.collider_);
    return;
  }
  for (const auto& c : n.components()) {
    if (auto* collider = ComponentAs<CircleCollider>(c.get())) Wake(*collider);
  }
}

void ColliderSync::OnNodeForgotten(const Node& n) {
  for (Frame& f : frames_) {
    // The search goes on after a match, as a frame without members can still name the same node as
    // one in use.
    if (f.node != &n) continue;
    f.node = nullptr;  // its members, if any are left, go free at the next step
    wakeAll_ = true;
  }
}

void ColliderSync::Sync() {
  // Frames come first: SyncOne compares held offsets with the scales refreshed here.
  for (Frame& f : frames_) {
    if (f.members == 0 || f.node == nullptr) continue;
    const Vec2 scale = f.node->lossyScale().xy();
    if (scale != f.scale) wakeAll_ = true;  // its members' offsets have changed
    f.scale = scale;
    physics_.SetFramePose(f.id, f.node->position().xy(), f.node->rotation() * kDegToRad);
  }
  WakeParked();
  // Those that stay awake are moved to the front in place, which keeps their order.
  std::size_t kept = 0;
  for (CircleCollider* collider : awake_) {
    if (SyncOne(*collider)) {
      Park(*collider);
    } else {
      awake_[kept++] = collider;
    }
  }
  awake_.resize(kept);
}

void ColliderSync::WakeParked() {
  if (wakeAll_) {
    wakeAll_ = false;
    // The parked indices are left stale here, which is harmless: Wake reads one only while its
    // collider is marked Parked, and Park sets it anew.
    for (CircleCollider* c : colliders_) c->watch_ = CircleCollider::Watch::Awake;
    parked_.clear();
    awake_.assign(colliders_.begin(), colliders_.end());
    awakeUnsorted_ = false;
    return;
  }
  // Mostly none has changed: one look at all of them without a branch, then, if one has, the wakes (from
  // the back, as a woken collider leaves its place to the last one).
  bool changed = false;
  for (const CircleCollider* c : parked_) changed |= c->enabled != c->parkedEnabled_;
  for (std::size_t i = parked_.size(); changed && i-- > 0;) {
    CircleCollider* c = parked_[i];
    if (c->enabled != c->parkedEnabled_) Wake(*c);
  }
  if (awakeUnsorted_) {
    std::sort(awake_.begin(), awake_.end(),
              [](const CircleCollider* a, const CircleCollider* b) { return a->serial_ < b->serial_; });
    awakeUnsorted_ = false;
  }
}

// Brings one collider up to date and returns true if it can be parked. A free collider is held at
// the second step that finds it at the same offset in the same parent, so one that moves at every
// step stays free.
bool ColliderSync::SyncOne(CircleCollider& collider) {
  if (!collider.id_) return true;
  const bool on = collider.simulated();
  if (collider.syncedEnabled_ != on) {
    physics_.SetEnabled(collider.id_, on);
    collider.syncedEnabled_ = on;
  }
  // Its position is not brought up to date while it is off; the checks below do that once it is
  // woken and on again.
  if (!on) return true;
  Node& node = collider.node();
  Node* parent = node.parent();
  bool left = false;
  if (collider.frame_ >= 0) {
    Frame& f = frames_[static_cast<std::size_t>(collider.frame_)];
    // Still held where it was: with a frame scale of (2, 2) and a local position of (3, 1) the
    // offset is (6, 2). A new parent, local position or scale fails this test and sets the
    // collider free.
    if (f.node == parent && Mul(f.scale, node.localPosition().xy()) == collider.heldOffset_) return true;
    --f.members;
    collider.frame_ = -1;
    // Forgetting the resting place makes it stand still for another step before it is held again.
    collider.restingIn_ = nullptr;
    left = true;  // the physics world must hear where it is now, whatever it last heard
  }
  if (parent != nullptr) {
    const Vec2 offset = Mul(parent->lossyScale().xy(), node.localPosition().xy());
    if (parent == collider.restingIn_ && offset == collider.restingOffset_) {
      Hold(collider, *parent, offset);
      return true;
    }
    collider.restingIn_ = parent;
    collider.restingOffset_ = offset;
  }
  const Vec2 p = node.position().xy();
  if (p == collider.syncedPosition_ && !left) return false;  // moving a body costs a broad-phase update
  physics_.SetPosition(collider.id_, p);
  collider.syncedPosition_ = p;
  return false;
}

// Shares the frame that already has members under this parent, else takes over the first one
// without members, and creates a new one only when all are in use. Entries are not erased, so the
// index kept in each member stays valid.
void ColliderSync::Hold(CircleCollider& collider, Node& parent, Vec2 offset) {
  std::size_t index = frames_.size();
  std::size_t unused = frames_.size();
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    if (frames_[i].members > 0 && frames_[i].node == &parent) index = i;
    if (frames_[i].members == 0 && unused == frames_.size()) unused = i;
  }
  if (index == frames_.size()) {
    if (unused == frames_.size()) frames_.push_back({nullptr, physics_.CreateFrame()});
    index = unused;
    Frame& f = frames_[index];
    f.node = &parent;
    f.scale = parent.lossyScale().xy();
    // Sync skips frames without members, so a frame just taken over still has an old pose and
    // needs the parent's now.
    physics_.SetFramePose(f.id, parent.position().xy(), parent.rotation() * kDegToRad);
  }
  Frame& f = frames_[index];
  ++f.members;
  collider.frame_ = static_cast<int>(index);
  collider.heldOffset_ = offset;
  physics_.HoldInFrame(collider.id_, f.id, offset);
}

void ColliderSync::DeliverContacts() {
  for (const ContactEvent& contact : physics_.Contacts()) {
    auto* a = reinterpret_cast<CircleCollider*>(contact.a);
    auto* b = reinterpret_cast<CircleCollider*>(contact.b);
    Node& na = a->node();
    Node& nb = b->node();
    // Each node's components hear of the other node. Activity is checked right before each call,
    // so a component switched off by an earlier handler is passed over.
    const auto tell = [&](Node& self, Node& other) {
      // Indexed: a handler may add components to its node.
      for (std::size_t i = 0; i < self.components().size(); ++i) {
        Component* comp = self.components()[i].get();
        if (!comp->isActiveAndEnabled()) continue;
        if (contact.trigger) {
          comp->OnTriggerEnter(other);
        } else {
          comp->OnCollisionEnter(other);
        }
      }
    };
    tell(na, nb);
    tell(nb, na);
  }
}

}  // namespace engine
