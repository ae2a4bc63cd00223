#include "engine/core/world.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/routine_frames.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/sprite.hpp"
#include "engine/physics/collider_sync.hpp"
#include "engine/physics/physics.hpp"
#include "engine/services/audio.hpp"
#include "engine/services/url_opener.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui_operations.hpp"

namespace engine {

World::World(Log& log, KeyValueStore& store, std::uint64_t seed)
    : log_(log),
      store_(store),
      random_(seed),
      tweens_(std::make_unique<TweenManager>()),
      physics_(std::make_unique<PhysicsWorld>()),
      colliders_(std::make_unique<ColliderSync>(*physics_)),
      routineFrames_(std::make_unique<RoutineFramePool>()),
      routines_(std::make_unique<RoutineScheduler>()),
      silentAudio_(std::make_unique<SilentAudio>()),
      audio_(silentAudio_.get()),
      loggingUrls_(std::make_unique<LoggingUrlOpener>(log)),
      urls_(loggingUrls_.get()),
      uiOperations_(std::make_unique<UiOperations>(log)),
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

void World::SetAudioBackend(AudioBackend* backend) { audio_ = backend ? backend : silentAudio_.get(); }

void World::SetUrlOpener(UrlOpener* opener) { urls_ = opener ? opener : loggingUrls_.get(); }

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
  colliders_->WakeAll();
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

  routines_->ResumeFramePhase(time_);
  tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
  if (draw_) draw_();
  routines_->ResumeEndOfFramePhase(time_);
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
  colliders_->Sync();
  physics_->Step(time_.fixedDeltaTime);
  colliders_->DeliverContacts();
  time_.inFixedStep = false;
}

void World::ForgetSubtree(Node& n) {
  for (const auto& c : n.components_) {
    if (c->removed_) continue;
    c->removed_ = true;
    routines_->StopAll(c.get());
    tweens_->Kill(c.get());
    if (mainCamera_ == c.get()) mainCamera_ = nullptr;
    if (c->awoken_) c->OnDestroy();
    componentsRemoved_ = true;
  }
  tweens_->Kill(&n);
  colliders_->OnNodeForgotten(n);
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
    // A window kept ready goes off the list with its subtree: the list must not keep a pointer to it.
    if (!readyWindows_.empty()) {
      std::erase_if(readyWindows_, [&batch](Node* w) {
        return std::any_of(batch.begin(), batch.end(),
                           [w](Node* n) { return w == n || w->IsDescendantOf(*n); });
      });
    }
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

void World::KeepReady(Node* window, bool ready) {
  if (window == nullptr) return;
  const auto at = std::find(readyWindows_.begin(), readyWindows_.end(), window);
  if (ready && at == readyWindows_.end()) readyWindows_.push_back(window);
  if (!ready && at != readyWindows_.end()) readyWindows_.erase(at);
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
