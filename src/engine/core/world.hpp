#pragma once
// The world: the scene tree, its components, and the frame loop that drives them. One frame runs:
//   1. fixed steps (scaled time, at most maximumDeltaTime per frame): every component's FixedUpdate, then the
//      physics step, then the contact notices;
//   2. Start of components not started yet, then every Update;
//   3. routines waiting for the next frame or for time;
//   4. tweens and delayed calls;
//   5. drawing (a callback of the front end);
//   6. routines waiting for the end of the frame, then removal of destroyed nodes.
// Components reach the engine's services (time, input, random, tweens, physics, log, store) through it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/random.hpp"
#include "engine/core/routine_frames.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/physics.hpp"
#include "engine/services/audio.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/services/url_opener.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui_operations.hpp"

namespace engine {

class Camera;
class CircleCollider;
class Localization;

// A recipe for a node tree; Instantiate builds one under the root at the recipe's placement.
struct NodeTemplate {
  std::string name;
  std::function<void(Node&)> build;  // adds components and children to the new node
  Vec3 position{};                   // world placement of a new instance
  float rotation = 0.0f;
};

class World {
 public:
  World(Log& log, KeyValueStore& store, std::uint64_t seed = Random::kDefaultSeed);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Node& root() { return *root_; }
  Node& CreateNode(std::string name, Node* parent = nullptr);
  // A path from the root ("CircleTOP/BorderTOP"), or a plain name found anywhere (depth-first, active
  // nodes only, as a scene-wide lookup by name is).
  Node* Find(std::string_view nameOrPath);
  Node& Instantiate(const NodeTemplate& recipe, Node* parent = nullptr);

  // While a scene is being built, creation steps wait; EndLoad runs them all, in creation order, before any
  // component starts.
  void BeginLoad() { loading_ = true; }
  void EndLoad();
  // Starts every active component that has not started yet. Frames do this themselves; a loaded scene
  // calls it once so that its components have started before the first input arrives.
  void StartPending();

  // Runs one frame of `realDeltaSeconds` of real time.
  void Frame(float realDeltaSeconds);
  void SetDrawCallback(std::function<void()> draw) { draw_ = std::move(draw); }
  // Nobody will ever look at this world's frames (a headless run): work that only feeds drawing may be
  // skipped. Everything that decides how the world plays stays the same.
  bool unseen() const { return unseen_; }
  void SetUnseen(bool unseen) { unseen_ = unseen; }

  // Application lifecycle notices, passed to every live component.
  void NotifyPause(bool paused);
  void NotifyQuit();

  // Releases what the engine's own caches no longer need (pictures, glyphs, sounds). The front end installs
  // the release; headless there is nothing to release.
  void ReleaseUnusedAssets();
  void SetAssetReleaser(std::function<void()> release) { releaseAssets_ = std::move(release); }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  TweenManager& tweens() { return tweens_; }
  PhysicsWorld& physics() { return physics_; }
  RoutineScheduler& routines() { return routines_; }
  RoutineFramePool& routineFrames() { return routineFrames_; }
  Log& log() { return log_; }
  KeyValueStore& store() { return store_; }
  AudioBackend& audio() { return *audio_; }
  void SetAudioBackend(AudioBackend* backend) { audio_ = backend ? backend : &silentAudio_; }
  Localization* localization() const { return localization_; }
  void SetLocalization(Localization* l) { localization_ = l; }
  // Opens addresses; by default only logs them (headless). The opener is not owned and outlives the world.
  UrlOpener& urls() { return *urls_; }
  void SetUrlOpener(UrlOpener* opener) { urls_ = opener ? opener : &loggingUrls_; }
  // The operations that UI controls call by name (see ui_operations.hpp).
  UiOperations& uiOperations() { return uiOperations_; }

  Camera* mainCamera() const { return mainCamera_; }
  void SetMainCamera(Camera* camera) { mainCamera_ = camera; }
  // Size of the screen (or offscreen target) in pixels.
  Vec2 screenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }

  // Calls `fn` for every live component of type T whose node is active, in creation order.
  template <class T, class Fn>
  void ForEachActive(Fn&& fn) const;
  std::size_t componentCount() const { return components_.size(); }

  // Colliders register themselves so each physics step reaches them without a scan of every component.
  void AddCollider(CircleCollider* collider);
  void RemoveCollider(CircleCollider* collider);
  // A collider whose shape was switched, or whose node moved in its parent or changed parent: the next
  // physics step looks at it again (see SyncColliders).
  void WakeCollider(CircleCollider& collider);

 private:
  friend class Node;
  friend class Component;
  void OnComponentAdded(Component& c);
  void OnNodeDestroyed(Node& n);
  void OnActiveChanged(Node& n);
  void FixedStep();
  void SyncColliders();
  void WakeParkedColliders();
  // Syncs one awake collider; true when nothing can change for it until something wakes it.
  bool SyncCollider(CircleCollider& collider);
  void Park(CircleCollider& collider);
  void HoldCollider(CircleCollider& collider, Node& parent, Vec2 offset);
  void OnColliderNodeMoved(Node& n);
  void OnActivityChanged(Node& n, bool active);
  void DeliverContacts();
  void RemoveDestroyed();
  void ForgetSubtree(Node& n);

  Log& log_;
  KeyValueStore& store_;
  Time time_;
  Input input_;
  Random random_;
  TweenManager tweens_;
  PhysicsWorld physics_;
  RoutineFramePool routineFrames_;  // before the scheduler: the routines' frames go back to it
  RoutineScheduler routines_;
  SilentAudio silentAudio_;
  AudioBackend* audio_ = &silentAudio_;
  Localization* localization_ = nullptr;
  LoggingUrlOpener loggingUrls_;
  UrlOpener* urls_ = &loggingUrls_;
  UiOperations uiOperations_;
  Camera* mainCamera_ = nullptr;
  Vec2 screenSize_{1080.0f, 1920.0f};
  std::unique_ptr<Node> root_;
  std::vector<Component*> components_;  // live components in creation order
  std::vector<Component*> awaitingAwake_;
  std::vector<Component*> awaitingStart_;  // in creation order; nulls are started ones, swept after a pass
  // The components with an Update, and with a FixedUpdate, in creation order (see ComponentCalls).
  std::vector<Component*> updating_;
  std::vector<Component*> fixedUpdating_;
  std::vector<CircleCollider*> colliders_;  // in registration order
  // A physics step looks only at the awake colliders (in registration order, so that the physics world
  // hears of them in the same order as if it looked at every one). A collider parks once nothing can change
  // for it without an event that wakes it: switched off and told so, or held in its parent's frame. Its
  // plain `enabled` field is the one change without an event, so parked colliders are asked for it.
  std::vector<CircleCollider*> awakeColliders_;
  std::vector<CircleCollider*> parkedColliders_;
  std::uint64_t colliderSerial_ = 0;
  bool awakeUnsorted_ = false;
  bool wakeAllColliders_ = false;  // an activity or a frame changed: every collider is looked at again
  // The physics frames of the nodes whose children's colliders stand still in them. An entry without members
  // is free for any node; `node` is null once the node is destroyed.
  struct ColliderFrame {
    Node* node = nullptr;
    FrameId id;
    Vec2 scale{1.0f, 1.0f};  // the node's, at this step
    int members = 0;
  };
  std::vector<ColliderFrame> colliderFrames_;
  std::vector<Node*> destroyQueue_;
  std::function<void()> draw_;
  std::function<void()> releaseAssets_;
  double fixedAccumulator_ = 0.0;
  bool loading_ = false;
  bool unseen_ = false;
  bool componentsRemoved_ = false;
  // Bumped by whatever may let a waiting component start; StartPending skips its pass while nothing has.
  std::uint64_t startsMayChange_ = 0;
  std::uint64_t startsSeen_ = ~std::uint64_t{0};
  bool disabledWaiting_ = false;  // the last pass left a disabled component waiting
};

template <class T, class Fn>
void World::ForEachActive(Fn&& fn) const {
  for (Component* c : components_) {
    if (auto* t = ComponentAs<T>(c); t != nullptr && c->isActiveAndEnabled()) fn(*t);
  }
}

}  // namespace engine
