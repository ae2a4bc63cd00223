/*
 * Keeps a tree of nodes whose world placements are worked out on demand and cached. The setters
 * write a local placement and mark the subtree dirty; the next read runs Recompute, which first
 * brings the parent up to date, and so on up to the root. Activity goes the other way:
 * RefreshActivity pushes it down the tree as soon as it changes. The world is told of activity
 * changes, added components and destroyed nodes.
 */
#include "engine/core/node.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/physics/collider_sync.hpp"

namespace engine {

namespace {
Vec3 Rotate(Vec3 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float radians = degrees * kDegToRad;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// The same turn as Rotate(v, w.rotation), by the cosine and sine computed with the placement.
template <class Placement>
Vec3 RotateBy(Vec3 v, const Placement& w) {
  if (w.rotation == 0.0f) return v;
  if (!w.turnReady) {
    const float radians = w.rotation * kDegToRad;
    w.cos = std::cos(radians);
    w.sin = std::sin(radians);
    w.turnReady = true;
  }
  return {v.x * w.cos - v.y * w.sin, v.x * w.sin + v.y * w.cos, v.z};
}
Vec3 Mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// A zero scale has no inverse; giving 0 keeps infinities and NaN out of the placement, though the
// world position on that axis is then not kept.
float SafeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
Vec3 Div(Vec3 a, Vec3 b) { return {SafeDiv(a.x, b.x), SafeDiv(a.y, b.y), SafeDiv(a.z, b.z)}; }
}  // namespace

Node::Node(World& world, std::string name) : world_(world), name_(std::move(name)) {}

Node::~Node() = default;

void Node::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  RefreshActivity();
  world_.OnActiveChanged(*this);
}

void Node::RefreshActivity() {
  const bool now = active_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // the subtree below already agrees
  // Set before the children are visited, since each of them reads its parent's flag.
  activeInHierarchy_ = now;
  world_.OnActivityChanged(*this, now);
  for (const auto& c : children_) c->RefreshActivity();
}

Node& Node::CreateChild(std::string name) {
  auto child = std::make_unique<Node>(world_, std::move(name));
  child->parent_ = this;
  // Copied without a call to OnActivityChanged: a child made under an inactive node simply starts
  // inactive.
  child->activeInHierarchy_ = activeInHierarchy_;
  Node& ref = *child;
  children_.push_back(std::move(child));
  return ref;
}

std::unique_ptr<Node> Node::DetachChild(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

bool Node::IsDescendantOf(const Node& other) const {
  for (const Node* n = parent_; n != nullptr; n = n->parent_) {
    if (n == &other) return true;
  }
  return false;
}

void Node::SetParent(Node* newParent, bool keepWorldPlacement) {
  if (newParent == nullptr) newParent = &world_.root();
  // Putting a node under itself or its own descendant would make a cycle cut off from the root.
  if (newParent == parent_ || newParent == this || newParent->IsDescendantOf(*this)) return;
  if (parent_ == nullptr) return;  // the root stays the root
  // Read before the node is detached, because the world placement is worked out through the old
  // parent.
  const Vec3 worldPosition = position();
  const float worldRotation = rotation();
  const Vec3 worldScale = lossyScale();
  std::unique_ptr<Node> owned = parent_->DetachChild(this);
  owned->parent_ = newParent;
  newParent->children_.push_back(std::move(owned));
  if (keepWorldPlacement) {
    const Vec3 parentScale = newParent->lossyScale();
    localRotation_ = worldRotation - newParent->rotation();
    localScale_ = Div(worldScale, parentScale);
    // Undoes Recompute in reverse order: shift, turn, then scale. World x 10 under an unturned
    // parent at x 4 with scale 2 gives local x (10 - 4) / 2 = 3, and back again 4 + 2 * 3 = 10.
    localPosition_ = Div(Rotate(worldPosition - newParent->position(), -newParent->rotation()), parentScale);
  }
  // The reads above left this node clean under its old parent; unmarked, it would go on giving
  // that placement.
  MarkDirty();
  RefreshActivity();
  if (colliders_ != 0) world_.colliders().OnNodeMoved(*this);
}

// Takes the first child with each name and does not go back to a later namesake: of two children
// "A", only the first is searched for "A/B". An empty path gives this node itself.
Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (const auto& c : current->children_) {
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Node*>(current);
}

void Node::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
  if (colliders_ != 0) world_.colliders().OnNodeMoved(*this);
}

void Node::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  MarkDirty();
}

void Node::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

void Node::MarkDirty() {
  // Reading a node's world placement cleans all its ancestors, so below a dirty node every node is dirty.
  if (dirty_) return;
  dirty_ = true;
  if (!cleanChild_) return;
  cleanChild_ = false;
  for (const auto& c : children_) c->MarkDirty();
}

void Node::Recompute() const {
  if (parent_ == nullptr) {
    world_placement_ = {localPosition_, localRotation_, localScale_};
  } else {
    const WorldPlacement& p = parent_->World_();
    // Scale, turn, then shift: under a parent at (10, 0) turned by 90 degrees with scale 2, local
    // (1, 0) becomes (2, 0), then about (0, 2), then (10, 2).
    world_placement_.position = p.position + RotateBy(Mul(p.scale, localPosition_), p);
    world_placement_.rotation = p.rotation + localRotation_;
    world_placement_.scale = Mul(p.scale, localScale_);
  }
  // The kept cosine and sine belong to the old rotation, so the next RotateBy must work them out
  // anew.
  world_placement_.turnReady = false;
  dirty_ = false;
  // Without this, MarkDirty would stop at the parent and leave this placement stale.
  if (parent_ != nullptr) parent_->cleanChild_ = true;
}

Vec3 Node::TransformPoint(Vec3 local) const {
  const WorldPlacement& w = World_();
  return w.position + RotateBy(Mul(w.scale, local), w);
}

void Node::SetPosition(Vec3 worldPosition) {
  if (parent_ == nullptr) {
    SetLocalPosition(worldPosition);
    return;
  }
  const WorldPlacement& p = parent_->World_();
  SetLocalPosition(Div(Rotate(worldPosition - p.position, -p.rotation), p.scale));
}

void Node::SetRotation(float worldDegrees) {
  SetLocalRotation(parent_ == nullptr ? worldDegrees : worldDegrees - parent_->rotation());
}

Component& Node::Attach(std::unique_ptr<Component> component, std::uint8_t calls) {
  Component& ref = *component;
  // These fields are set before OnComponentAdded, so the world receives a component that knows its
  // node. The typeid of a reference gives the most derived type, which ComponentAs compares for
  // final classes.
  ref.node_ = this;
  ref.calls_ = calls;
  ref.type_ = &typeid(ref);
  components_.push_back(std::move(component));
  world_.OnComponentAdded(ref);
  return ref;
}

void Node::Destroy() {
  if (destroyed_) return;
  // Set before the world is told, so a repeated call, even one made during OnNodeDestroyed,
  // returns at once.
  destroyed_ = true;
  world_.OnNodeDestroyed(*this);
}

}  // namespace engine
