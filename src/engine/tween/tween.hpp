#pragma once
// Tweens: values driven from a start to an end over time, with delay, easing, loops and callbacks, and
// delayed calls. A TweenManager owns every tween it makes; the world that owns the manager advances it once
// per frame. Times are in seconds, angles in degrees.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween_value.hpp"

namespace engine {

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

// Fast turns the shortest way round (350 -> 10 goes up by 20); FastBeyond360 interpolates the plain numbers,
// so 0 -> 360 makes a whole turn.
enum class RotateMode { Fast, FastBeyond360 };

// What a tween animates, used only as a key for Kill(target) and IsTweening; never dereferenced.
using TweenTarget = const void*;

class TweenManager;

// A handle to a tween: a small copyable value. Once the tween has completed or been killed, every call on the
// handle is ignored, also when its slot has since been reused by another tween. A default handle refers to
// nothing. A handle must not be used after its manager is destroyed.
//
// The options are meant to be set right after creation; the tween starts in the next Update. Changing them
// later takes effect from then on.
class Tween {
 public:
  Tween() = default;

  Tween& SetEase(int code);
  Tween& SetEase(Ease ease) { return SetEase(static_cast<int>(ease)); }
  // `loops` counts plays: 1 plays once (the default), a negative count loops without end. 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Seconds to wait before the start value is read and the tween starts. Negative counts as 0.
  Tween& SetDelay(float seconds);
  // true: advanced by real time, unaffected by the time scale; false (the default for tweens): scaled time.
  Tween& SetUpdate(bool ignoreTimeScale);
  // Called once, when the tween starts after its delay (the start value has just been read).
  Tween& OnStart(std::function<void()> callback);
  // Called once, when the last loop ends or the tween is killed with complete = true; never for endless loops
  // unless completed by a kill.
  Tween& OnComplete(std::function<void()> callback);
  Tween& SetTarget(TweenTarget target);
  // KillAll leaves the tween running (Kill by target and Tween::Kill still end it): for the animations of
  // the screens themselves, such as a window's slide, which an end of play must not stop half way.
  Tween& SurviveKillAll();

  bool IsActive() const;
  // Ends the tween. complete = true first applies the end value (the end of the last loop; for an endless
  // tween, its plain end value) and calls OnComplete; a tween still in its delay starts first (OnStart).
  void Kill(bool complete = false);

 private:
  friend class TweenManager;
  Tween(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}

  TweenManager* manager_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

// Owns and advances tweens; one per world, single-threaded.
//
// Callbacks (OnStart, OnComplete, delayed calls) may create tweens, kill any tween including their own, and
// call KillAll or Kill(target). A tween created inside Update is first advanced by the next Update; a tween
// killed inside Update is not advanced or called again. Getters and setters run inside Update too: they must
// only read and write the value, and must not create or kill tweens. No callback may destroy the manager.
class TweenManager {
 public:
  TweenManager() = default;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Drive a value from what `get` returns at the start to `end` over `duration` seconds (negative counts as
  // 0; a zero-length tween applies the end value in its first update).
  Tween To(TweenTarget target, std::function<float()> get, std::function<void(float)> set, float end,
           float duration);
  Tween To(TweenTarget target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
           float duration);
  Tween To(TweenTarget target, std::function<Color()> get, std::function<void(Color)> set, Color end,
           float duration);
  // An angle in degrees; see RotateMode.
  Tween ToAngle(TweenTarget target, std::function<float()> get, std::function<void(float)> set,
                float endDegrees, float duration, RotateMode mode);
  // Calls `callback` once after `delay` seconds, in real time unless told otherwise. It is a tween too, so
  // KillAll cancels it.
  Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

  // Each returns how many tweens it ended, delayed calls included. complete = true completes each as
  // Tween::Kill does; tweens created by those OnComplete callbacks live on. KillAll spares the tweens
  // marked SurviveKillAll.
  int KillAll(bool complete = false);
  int Kill(TweenTarget target, bool complete = false);
  bool IsTweening(TweenTarget target) const;
  int ActiveCount() const { return activeCount_; }  // live tweens, delayed calls included

  // Advances every tween by its own clock: scaledDelta (seconds of scaled time) or realDelta (real time).
  // Negative or non-finite deltas count as 0. Allocates nothing unless a callback creates tweens.
  // Tweens advance in the order they were made. A call from inside a callback is ignored.
  void Update(float scaledDelta, float realDelta);

 private:
  friend class Tween;

  enum class SlotState : std::uint8_t { Free, Active, Killed };

  // What every Update reads and writes of a live tween, kept together so that the per-frame walk over the
  // tweens stays in few cache lines; the callbacks, used once or twice in a tween's life, live apart.
  struct Slot {
    std::uint32_t generation = 0;
    SlotState state = SlotState::Free;
    bool started = false;
    bool realTime = false;
    bool isAngle = false;
    bool survivesKillAll = false;
    RotateMode rotateMode = RotateMode::Fast;
    LoopType loopType = LoopType::Restart;
    int ease = static_cast<int>(kDefaultEase);
    int loops = 1;  // negative: endless
    float duration = 0.0f;
    float delay = 0.0f;
    double delayElapsed = 0.0;
    double loopTime = 0.0;            // time into the current loop, in [0, duration)
    std::int64_t completedLoops = 0;  // loops played to their end
    TweenTarget target = nullptr;
    TweenValue start;
    TweenValue end;  // as given; for Fast angles, moved next to the start when the tween starts
    TweenAccessor accessor;
  };
  struct SlotCallbacks {
    std::function<void()> onStart;
    std::function<void()> onComplete;
  };

  // Slots by index in chunks that never move, so that a slot stays put while its own callback creates
  // tweens, and reaching one is two loads.
  template <class T>
  class StableSlots {
   public:
    T& operator[](std::size_t i) { return (*chunks_[i / kChunk])[i % kChunk]; }
    const T& operator[](std::size_t i) const { return (*chunks_[i / kChunk])[i % kChunk]; }
    std::size_t size() const { return size_; }
    T& Grow() {
      if (size_ % kChunk == 0) chunks_.push_back(std::make_unique<std::array<T, kChunk>>());
      return (*this)[size_++];
    }

   private:
    static constexpr std::size_t kChunk = 64;
    std::vector<std::unique_ptr<std::array<T, kChunk>>> chunks_;
    std::size_t size_ = 0;
  };

  Tween Create(TweenTarget target, TweenAccessor accessor, TweenValue end, float duration);
  Slot* Find(std::uint32_t index, std::uint32_t generation);
  const Slot* Find(std::uint32_t index, std::uint32_t generation) const;

  // Each returns false when the tween was killed meanwhile (by its own callback, say).
  bool Start(Slot& slot, std::uint32_t index);
  void Advance(Slot& slot, std::uint32_t index, double delta);
  // Ends a tween; with complete, applies its end value and calls OnComplete first.
  void End(std::uint32_t index, bool complete);
  // Tween::Kill: End, then sweep unless a callback is running.
  void KillOne(std::uint32_t index, bool complete);
  void MarkKilled(Slot& slot);
  void ApplyAt(const Slot& slot, std::int64_t loop, float t) const;
  void ApplyFinal(const Slot& slot) const;
  // Releases killed slots once no callback is running.
  void Sweep();
  // Live tweens per bucket of targets, so that Kill(target) and IsTweening skip the scan for a target that
  // has none: a destroyed node asks for each of its components, and few of them are tweened.
  static std::size_t TargetBucket(TweenTarget target);
  void CountTarget(TweenTarget target, int by);
  bool MayHaveTweens(TweenTarget target) const { return targetCounts_[TargetBucket(target)] != 0; }

  StableSlots<Slot> slots_;
  StableSlots<SlotCallbacks> callbacks_;  // by the same index
  std::vector<std::uint32_t> order_;      // live and killed-but-unswept slots, in creation order
  std::vector<std::uint32_t> free_;       // swept slots ready for reuse
  int activeCount_ = 0;
  std::size_t killedUnswept_ = 0;  // marked killed since the last sweep began
  int busy_ = 0;  // > 0 while Update, a kill or a sweep may run user code: slots are swept afterwards
  bool updating_ = false;
  std::array<std::uint32_t, 256> targetCounts_{};
};

}  // namespace engine
