#include "engine/core/world.hpp"

#include <algorithm>

#include "engine/core/sprite.hpp"
#include "engine/physics/collider.hpp"

namespace engine {

World::World(Log& log, KeyValueStore& store, std::uint64_t seed)
    : log_(log),
      store_(store),
      random_(seed),
      loggingUrls_(log),
      uiOperations_(log),
      root_(std::make_unique<Node>(*this, "")) {
  components_.reserve(512);
  awaitingStart_.reserve(512);
  updating_.reserve(64);
  fixedUpdating_.reserve(16);
  destroyQueue_.reserve(256);
}

World::~World() {
  // Components are told in creation order, then the tree goes; routines and tweens die with the world.
  for (Component* c : components_) {
    if (c->awoken_) c->OnDestroy();
  }
  components_.clear();
  root_.reset();
}

Node& World::CreateNode(std::string name, Node* parent) {
  return (parent != nullptr ? *parent : *root_).CreateChild(std::move(name));
}

namespace {
Node* FindActiveByName(Node& n, std::string_view name) {
  for (std::size_t i = 0; i < n.childCount(); ++i) {
    Node* child = n.GetChild(i);
    if (!child->activeSelf()) continue;
    if (child->name() == name) return child;
    if (Node* found = FindActiveByName(*child, name)) return found;
  }
  return nullptr;
}
}  // namespace

Node* World::Find(std::string_view nameOrPath) {
  if (nameOrPath.find('/') != std::string_view::npos) {
    Node* n = root_->Find(nameOrPath);
    return (n != nullptr && n->activeInHierarchy()) ? n : nullptr;
  }
  return FindActiveByName(*root_, nameOrPath);
}

Node& World::Instantiate(const NodeTemplate& recipe, Node* parent) {
  Node& n = CreateNode(recipe.name);
  n.SetLocalPosition(recipe.position);
  n.SetLocalRotation(recipe.rotation);
  if (recipe.build) recipe.build(n);
  if (parent != nullptr) n.SetParent(parent, true);
  return n;
}

void World::EndLoad() {
  loading_ = false;
  for (std::size_t i = 0; i < awaitingAwake_.size(); ++i) {
    Component* c = awaitingAwake_[i];
    if (c->removed_ || c->awoken_) continue;
    c->awoken_ = true;
    c->Awake();
  }
  awaitingAwake_.clear();
  ++startsMayChange_;
}

void World::OnComponentAdded(Component& c) {
  components_.push_back(&c);
  // A component with neither Start nor updates has nothing to wait for: it never needs starting.
  if (c.calls_ != 0) {
    awaitingStart_.push_back(&c);
    ++startsMayChange_;
  }
  if ((c.calls_ & kCallsUpdate) != 0) updating_.push_back(&c);
  if ((c.calls_ & kCallsFixedUpdate) != 0) fixedUpdating_.push_back(&c);
  if (loading_) {
    awaitingAwake_.push_back(&c);
    return;
  }
  c.awoken_ = true;
  c.Awake();
}

void World::OnNodeDestroyed(Node& n) { destroyQueue_.push_back(&n); }

void World::OnActiveChanged(Node&) {
  // A waiting start may now be due.
  ++startsMayChange_;
}

void World::OnActivityChanged(Node& n, bool active) {
  // Colliders follow their node's activity at the next physics step; one under a node shown (moved under
  // an active parent) may have a waiting start due.
  wakeAllColliders_ = true;
  if (active) OnActiveChanged(n);
}

void World::StartPending() {
  // A component left waiting starts only once something lets it: a node becoming active, its creation
  // step, or its enabled flag (a plain field, so a pass that left a disabled one waiting always runs
  // again). Without any of these since the last pass there is nothing to look at.
  if (startsSeen_ == startsMayChange_ && !disabledWaiting_) return;
  const std::uint64_t seen = startsMayChange_;
  bool disabledWaiting = false;
  // Only the components not started yet, not every component twice a frame. Indexed: a Start may add
  // components, which then start in the same pass.
  bool startedAny = false;
  for (std::size_t i = 0; i < awaitingStart_.size(); ++i) {
    Component* c = awaitingStart_[i];
    if (c == nullptr) continue;
    if (!c->awoken_ || !c->isActiveAndEnabled()) {
      disabledWaiting = disabledWaiting || !c->enabled;
      continue;
    }
    awaitingStart_[i] = nullptr;
    startedAny = true;
    if (c->started_) continue;
    c->started_ = true;
    c->Start();
  }
  if (startedAny) std::erase(awaitingStart_, nullptr);
  startsSeen_ = seen;  // a change made by a Start in this pass leaves the two apart: the next pass looks
  disabledWaiting_ = disabledWaiting;
}

void World::Frame(float realDeltaSeconds) {
  time_.inFrame = true;
  time_.unscaledDeltaTime = realDeltaSeconds;
  // The cap is on scaled time, so a fast time scale cannot run more steps per frame than the cap allows.
  time_.deltaTime = std::min(realDeltaSeconds * time_.timeScale, time_.maximumDeltaTime);
  time_.unscaledTime += realDeltaSeconds;
  time_.time += time_.deltaTime;

  StartPending();
  fixedAccumulator_ += time_.deltaTime;
  time_.fixedStepsThisFrame = 0;
  // A tiny tolerance keeps float time from dropping a step that is due to the last bit.
  const double step = time_.fixedDeltaTime;
  while (step > 0.0 && fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
    FixedStep();
    ++time_.fixedStepsThisFrame;
  }

  StartPending();
  const std::size_t count = updating_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = updating_[i];
    if (c->started_ && c->isActiveAndEnabled()) c->Update();
  }

  routines_.ResumeFramePhase(time_);
  tweens_.Update(time_.deltaTime, time_.unscaledDeltaTime);
  if (draw_) draw_();
  routines_.ResumeEndOfFramePhase(time_);
  RemoveDestroyed();
  input_.EndFrame(time_.fixedStepsThisFrame > 0);
  ++time_.frameCount;
  time_.inFrame = false;
}

void World::FixedStep() {
  time_.inFixedStep = true;
  const std::size_t count = fixedUpdating_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = fixedUpdating_[i];
    if (c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
  }
  SyncColliders();
  physics_.Step(time_.fixedDeltaTime);
  DeliverContacts();
  time_.inFixedStep = false;
}

void World::AddCollider(CircleCollider* collider) {
  colliders_.push_back(collider);
  collider->serial_ = ++colliderSerial_;
  collider->watch_ = CircleCollider::Watch::Awake;
  awakeColliders_.push_back(collider);  // the newest: the list stays in registration order
  Node& node = collider->node();
  if (node.colliders_++ == 0) node.collider_ = collider;
}

void World::RemoveCollider(CircleCollider* collider) {
  if (collider->frame_ >= 0) --colliderFrames_[static_cast<std::size_t>(collider->frame_)].members;
  collider->frame_ = -1;
  WakeCollider(*collider);  // out of the parked list, if it was there
  std::erase(awakeColliders_, collider);
  collider->watch_ = CircleCollider::Watch::Unregistered;
  Node& node = collider->node();
  --node.colliders_;
  if (node.collider_ == collider) node.collider_ = nullptr;
  std::erase(colliders_, collider);
}

void World::WakeCollider(CircleCollider& collider) {
  if (collider.watch_ != CircleCollider::Watch::Parked) return;
  CircleCollider* last = parkedColliders_.back();
  parkedColliders_[collider.parkedIndex_] = last;
  last->parkedIndex_ = collider.parkedIndex_;
  parkedColliders_.pop_back();
  collider.watch_ = CircleCollider::Watch::Awake;
  if (!awakeColliders_.empty() && awakeColliders_.back()->serial_ > collider.serial_) awakeUnsorted_ = true;
  awakeColliders_.push_back(&collider);
}

void World::Park(CircleCollider& collider) {
  collider.watch_ = CircleCollider::Watch::Parked;
  collider.parkedEnabled_ = collider.enabled;
  collider.parkedIndex_ = static_cast<std::uint32_t>(parkedColliders_.size());
  parkedColliders_.push_back(&collider);
}

void World::OnColliderNodeMoved(Node& n) {
  if (n.colliders_ == 1 && n.collider_ != nullptr) {
    WakeCollider(*n.collider_);
    return;
  }
  for (const auto& c : n.components_) {
    if (auto* collider = ComponentAs<CircleCollider>(c.get())) WakeCollider(*collider);
  }
}

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

// A collider that stands still in its parent for a step is held in the parent's frame: the dots on a turning
// rim then cost the physics world nothing while nothing else comes near them, and the node tree need not
// work out where they are. The frame places them as the tree would, to the bit (see SetFramePose). Moving
// in its parent, changing parent or the parent's scale changing sets a collider free again.
//
// Most colliders stand still in a frame or are switched off, step after step: those park, and a step looks
// only at the awake ones and at the parked ones' `enabled` field. Every change that could matter to a
// parked one wakes it: its shape switched (SetEnabled), its node moved in its parent or given another
// parent, and, for all colliders at once, any change of activity, a frame's node going or its scale
// changing.
void World::SyncColliders() {
  for (ColliderFrame& f : colliderFrames_) {
    if (f.members == 0 || f.node == nullptr) continue;
    const Vec2 scale = f.node->lossyScale().xy();
    if (scale != f.scale) wakeAllColliders_ = true;  // its members' offsets have changed
    f.scale = scale;
    physics_.SetFramePose(f.id, f.node->position().xy(), f.node->rotation() * kDegToRad);
  }
  WakeParkedColliders();
  std::size_t kept = 0;
  for (CircleCollider* collider : awakeColliders_) {
    if (SyncCollider(*collider)) {
      Park(*collider);
    } else {
      awakeColliders_[kept++] = collider;
    }
  }
  awakeColliders_.resize(kept);
}

void World::WakeParkedColliders() {
  if (wakeAllColliders_) {
    wakeAllColliders_ = false;
    for (CircleCollider* c : colliders_) c->watch_ = CircleCollider::Watch::Awake;
    parkedColliders_.clear();
    awakeColliders_.assign(colliders_.begin(), colliders_.end());
    awakeUnsorted_ = false;
    return;
  }
  // Mostly none has changed: one look at all of them without a branch, then, if one has, the wakes (from
  // the back, as a woken collider leaves its place to the last one).
  bool changed = false;
  for (const CircleCollider* c : parkedColliders_) changed |= c->enabled != c->parkedEnabled_;
  for (std::size_t i = parkedColliders_.size(); changed && i-- > 0;) {
    CircleCollider* c = parkedColliders_[i];
    if (c->enabled != c->parkedEnabled_) WakeCollider(*c);
  }
  if (awakeUnsorted_) {
    std::sort(awakeColliders_.begin(), awakeColliders_.end(),
              [](const CircleCollider* a, const CircleCollider* b) { return a->serial_ < b->serial_; });
    awakeUnsorted_ = false;
  }
}

bool World::SyncCollider(CircleCollider& collider) {
  if (!collider.id_) return true;
  const bool on = collider.simulated();
  if (collider.syncedEnabled_ != on) {
    physics_.SetEnabled(collider.id_, on);
    collider.syncedEnabled_ = on;
  }
  if (!on) return true;
  Node& node = collider.node();
  Node* parent = node.parent();
  bool left = false;
  if (collider.frame_ >= 0) {
    ColliderFrame& f = colliderFrames_[static_cast<std::size_t>(collider.frame_)];
    if (f.node == parent && Mul(f.scale, node.localPosition().xy()) == collider.heldOffset_) return true;
    --f.members;
    collider.frame_ = -1;
    collider.restingIn_ = nullptr;
    left = true;  // the physics world must hear where it is now, whatever it last heard
  }
  if (parent != nullptr) {
    const Vec2 offset = Mul(parent->lossyScale().xy(), node.localPosition().xy());
    if (parent == collider.restingIn_ && offset == collider.restingOffset_) {
      HoldCollider(collider, *parent, offset);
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

void World::HoldCollider(CircleCollider& collider, Node& parent, Vec2 offset) {
  std::size_t index = colliderFrames_.size();
  std::size_t unused = colliderFrames_.size();
  for (std::size_t i = 0; i < colliderFrames_.size(); ++i) {
    if (colliderFrames_[i].members > 0 && colliderFrames_[i].node == &parent) index = i;
    if (colliderFrames_[i].members == 0 && unused == colliderFrames_.size()) unused = i;
  }
  if (index == colliderFrames_.size()) {
    if (unused == colliderFrames_.size()) colliderFrames_.push_back({nullptr, physics_.CreateFrame()});
    index = unused;
    ColliderFrame& f = colliderFrames_[index];
    f.node = &parent;
    f.scale = parent.lossyScale().xy();
    physics_.SetFramePose(f.id, parent.position().xy(), parent.rotation() * kDegToRad);
  }
  ColliderFrame& f = colliderFrames_[index];
  ++f.members;
  collider.frame_ = static_cast<int>(index);
  collider.heldOffset_ = offset;
  physics_.HoldInFrame(collider.id_, f.id, offset);
}

void World::DeliverContacts() {
  for (const ContactEvent& contact : physics_.Contacts()) {
    auto* a = reinterpret_cast<CircleCollider*>(contact.a);
    auto* b = reinterpret_cast<CircleCollider*>(contact.b);
    Node& na = a->node();
    Node& nb = b->node();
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

void World::ForgetSubtree(Node& n) {
  for (const auto& c : n.components_) {
    if (c->removed_) continue;
    c->removed_ = true;
    routines_.StopAll(c.get());
    tweens_.Kill(c.get());
    if (mainCamera_ == c.get()) mainCamera_ = nullptr;
    if (c->awoken_) c->OnDestroy();
    componentsRemoved_ = true;
  }
  tweens_.Kill(&n);
  for (ColliderFrame& f : colliderFrames_) {
    if (f.node != &n) continue;
    f.node = nullptr;  // its members, if any are left, go free at the next step
    wakeAllColliders_ = true;
  }
  for (const auto& child : n.children_) ForgetSubtree(*child);
}

void World::RemoveDestroyed() {
  while (!destroyQueue_.empty()) {
    std::vector<Node*> batch;
    batch.swap(destroyQueue_);
    // Only the topmost destroyed nodes are removed; their subtrees go with them.
    std::erase_if(batch, [](Node* n) {
      for (Node* p = n->parent(); p != nullptr; p = p->parent()) {
        if (p->isDestroyed()) return true;
      }
      return false;
    });
    for (Node* n : batch) ForgetSubtree(*n);
    // An OnDestroy may have destroyed a node inside a subtree that goes now; it goes with that subtree, and
    // the queue must not keep a pointer to it.
    std::erase_if(destroyQueue_, [&batch](Node* q) {
      return std::any_of(batch.begin(), batch.end(), [q](Node* n) { return q->IsDescendantOf(*n); });
    });
    if (componentsRemoved_) {
      std::erase_if(components_, [](Component* c) { return c->removed_; });
      std::erase_if(updating_, [](Component* c) { return c->removed_; });
      std::erase_if(fixedUpdating_, [](Component* c) { return c->removed_; });
      std::erase_if(awaitingAwake_, [](Component* c) { return c->removed_; });
      std::erase_if(awaitingStart_, [](Component* c) { return c != nullptr && c->removed_; });
      componentsRemoved_ = false;
    }
    for (Node* n : batch) {
      if (n->parent() != nullptr) n->parent()->DetachChild(n);  // the returned owner deletes the subtree
    }
  }
}

void World::NotifyPause(bool paused) {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (components_[i]->awoken_) components_[i]->OnApplicationPause(paused);
  }
}

void World::NotifyQuit() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (components_[i]->awoken_) components_[i]->OnApplicationQuit();
  }
}

void World::ReleaseUnusedAssets() {
  if (releaseAssets_) releaseAssets_();
}

// Component services that need the world.
World& Component::world() const { return node_->world(); }

bool Component::isActiveAndEnabled() const { return enabled && node_->activeInHierarchy(); }

void Component::StartRoutine(Routine routine) {
  world().routines().Start(std::move(routine), this, world().time());
}

void Component::StopAllRoutines() { world().routines().StopAll(this); }

RoutineFramePool* RoutineFramesOf(const Component* owner) {
  if (owner == nullptr || owner->node_ == nullptr) return nullptr;
  return &owner->world().routineFrames();
}

}  // namespace engine
