#pragma once
// The world: the scene tree, its components, and the frame loop that drives them. One frame runs:
//   1. fixed steps (scaled time, at most maximumDeltaTime per frame): every component's FixedUpdate, then the
//      physics step, then the contact notices;
//   2. Start of components not started yet, then every Update;
//   3. routines waiting for the next frame or for time;
//   4. tweens and delayed calls;
//   5. drawing (a callback of the front end);
//   6. routines waiting for the end of the frame, then removal of destroyed nodes.
// Components reach the engine's services (time, input, random, tweens, physics, log, store) through it. The
// world owns them; their headers are their rooms' own (engine/tween, engine/physics, engine/services, ...).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/input.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"

namespace engine {

// The engine's services live in their own rooms; a component includes the header of each one it uses.
class AudioBackend;
class Camera;
class ColliderSync;
class KeyValueStore;
class Localization;
class Log;
class LoggingUrlOpener;
class Node;
class PhysicsWorld;
class RoutineFramePool;
class RoutineScheduler;
class SilentAudio;
class TweenManager;
class UiOperations;
class UrlOpener;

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
  // Hidden windows whose pictures and texts the front end keeps loaded (drawing nothing of them), so that
  // the frame that shows one loads nothing: an ad that covers the game the moment a level ends. A window
  // stays on the list until it is taken off; one that shows is drawn as any other.
  void KeepReady(Node* window, bool ready);
  const std::vector<Node*>& readyWindows() const { return readyWindows_; }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  TweenManager& tweens() { return *tweens_; }
  PhysicsWorld& physics() { return *physics_; }
  // The colliders' registration, sync and contact notices (see collider_sync.hpp).
  ColliderSync& colliders() { return *colliders_; }
  RoutineScheduler& routines() { return *routines_; }
  RoutineFramePool& routineFrames() { return *routineFrames_; }
  Log& log() { return log_; }
  KeyValueStore& store() { return store_; }
  AudioBackend& audio() { return *audio_; }
  // Null: the silent backend. The backend is not owned and outlives the world.
  void SetAudioBackend(AudioBackend* backend);
  Localization* localization() const { return localization_; }
  void SetLocalization(Localization* l) { localization_ = l; }
  // Opens addresses; by default only logs them (headless). The opener is not owned and outlives the world.
  UrlOpener& urls() { return *urls_; }
  void SetUrlOpener(UrlOpener* opener);
  // The operations that UI controls call by name (see ui_operations.hpp).
  UiOperations& uiOperations() { return *uiOperations_; }

  Camera* mainCamera() const { return mainCamera_; }
  void SetMainCamera(Camera* camera) { mainCamera_ = camera; }
  // Size of the screen (or offscreen target) in pixels.
  Vec2 screenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }

  // Calls `fn` for every live component of type T whose node is active, in creation order.
  template <class T, class Fn>
  void ForEachActive(Fn&& fn) const;
  std::size_t componentCount() const { return components_.size(); }

 private:
  friend class Node;
  friend class Component;
  void OnComponentAdded(Component& c);
  void OnNodeDestroyed(Node& n);
  void OnActiveChanged(Node& n);
  void FixedStep();
  void OnActivityChanged(Node& n, bool active);
  void RemoveDestroyed();
  void ForgetSubtree(Node& n);

  Log& log_;
  KeyValueStore& store_;
  Time time_;
  Input input_;
  Random random_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<ColliderSync> colliders_;
  std::unique_ptr<RoutineFramePool>
      routineFrames_;  // before the scheduler: the routines' frames go back to it
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<SilentAudio> silentAudio_;
  AudioBackend* audio_;
  Localization* localization_ = nullptr;
  std::unique_ptr<LoggingUrlOpener> loggingUrls_;
  UrlOpener* urls_;
  std::unique_ptr<UiOperations> uiOperations_;
  Camera* mainCamera_ = nullptr;
  Vec2 screenSize_{1080.0f, 1920.0f};
  std::unique_ptr<Node> root_;
  std::vector<Component*> components_;  // live components in creation order
  std::vector<Component*> awaitingAwake_;
  std::vector<Component*> awaitingStart_;  // in creation order; nulls are started ones, swept after a pass
  // The components with an Update, and with a FixedUpdate, in creation order (see ComponentCalls).
  std::vector<Component*> updating_;
  std::vector<Component*> fixedUpdating_;
  std::vector<Node*> destroyQueue_;
  std::function<void()> draw_;
  std::function<void()> releaseAssets_;
  std::vector<Node*> readyWindows_;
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
