#pragma once
// A node of the scene tree: a name, an active flag, a 2D placement (position with depth, rotation about z in
// degrees counter-clockwise, scale) relative to its parent, children and components. A node owns its
// children and its components; the world owns the root. Destruction is deferred to the end of the frame:
// a destroyed node still counts among its parent's children and can still be found until then.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class CircleCollider;
class ColliderSync;
class Component;
class World;

class Node {
 public:
  Node(World& world, std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  World& world() const { return world_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Shown or hidden, with everything under it.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Node* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  Node* GetChild(std::size_t index) const { return children_[index].get(); }
  // Creates a child at the end of the child list, placed at the parent's origin.
  Node& CreateChild(std::string name);
  // Moves this node under `newParent` (null: under the root), keeping its world placement when asked.
  void SetParent(Node* newParent, bool keepWorldPlacement = true);
  // A descendant by relative path ("BorderTOP", "CircleTOP/BorderTOP"); null when absent.
  Node* Find(std::string_view path) const;
  bool IsDescendantOf(const Node& other) const;

  // Placement relative to the parent.
  Vec3 localPosition() const { return localPosition_; }
  float localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(float degrees);
  void SetLocalScale(Vec3 s);

  // Placement in the world.
  Vec3 position() const { return World_().position; }
  float rotation() const { return World_().rotation; }
  Vec3 lossyScale() const { return World_().scale; }
  void SetPosition(Vec3 worldPosition);
  void SetRotation(float worldDegrees);
  // Maps a point from this node's local space into the world.
  Vec3 TransformPoint(Vec3 local) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  // Adds a default-made T after `setup` has filled its fields, so its creation step sees them.
  template <class T, class Setup>
  T& AddComponentWith(Setup&& setup);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren() const;  // this node first, then the subtree in order; active or not
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Marks the node for removal at the end of the frame.
  void Destroy();
  bool isDestroyed() const { return destroyed_; }

 private:
  friend class ColliderSync;
  friend class World;
  struct WorldPlacement {
    Vec3 position;
    float rotation;
    Vec3 scale;
    // Of the rotation, worked out at the first turn by it and kept: every child's placement turns by it,
    // and a rim has dozens of dots.
    mutable bool turnReady = false;
    mutable float cos = 1.0f;
    mutable float sin = 0.0f;
  };
  // Clean placements are read inline: the physics step reads every collider's node.
  const WorldPlacement& World_() const {
    if (dirty_) Recompute();
    return world_placement_;
  }
  void Recompute() const;
  void MarkDirty();
  // Recomputes the cached activity of this node and its subtree from the parent's.
  void RefreshActivity();
  Component& Attach(std::unique_ptr<Component> component, std::uint8_t calls);
  std::unique_ptr<Node> DetachChild(Node* child);

  World& world_;
  std::string name_;
  bool active_ = true;
  // Cached: every frame asks it of every component, and the walk up the tree is a chain of cache misses.
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{};
  float localRotation_ = 0.0f;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  mutable WorldPlacement world_placement_{};
  mutable bool dirty_ = true;
  // Whether a child may have worked out its placement since this node last marked its children. When none
  // has, every node below is dirty already and marking stops here: a turning rim need not visit its dots
  // at every step when nobody reads where they are.
  mutable bool cleanChild_ = false;
  // Colliders on this node: moving it in its parent or giving it a new parent wakes them. A dot moves at
  // every frame of a slide or a flight, so the usual one is at hand without a look through the components.
  std::uint8_t colliders_ = 0;
  CircleCollider* collider_ = nullptr;  // the first one, while it lasts
};

}  // namespace engine

#include "engine/core/component.hpp"

namespace engine {

template <class T, class... Args>
T& Node::AddComponent(Args&&... args) {
  return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...), CallsOf<T>()));
}

template <class T, class Setup>
T& Node::AddComponentWith(Setup&& setup) {
  auto component = std::make_unique<T>();
  setup(*component);
  return static_cast<T&>(Attach(std::move(component), CallsOf<T>()));
}

template <class T>
T* Node::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = ComponentAs<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
T* Node::GetComponentInChildren() const {
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children_) {
    if (T* t = child->GetComponentInChildren<T>()) return t;
  }
  return nullptr;
}

template <class T>
void Node::GetComponentsInChildren(std::vector<T*>& out) const {
  for (const auto& c : components_) {
    if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
  }
  for (const auto& child : children_) child->GetComponentsInChildren(out);
}

}  // namespace engine
