#include "engine/tween/tween.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Loop counters saturate here; only absurd deltas over tiny durations get near it.
constexpr std::int64_t kMaxLoopCount = std::int64_t{1} << 53;

double SanitizeDelta(float delta) { return std::isfinite(delta) && delta > 0.0f ? delta : 0.0; }
float SanitizeSeconds(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

// Holds off sweeping while user code may run further up the stack.
class BusyScope {
 public:
  explicit BusyScope(int& busy) : busy_(busy) { ++busy_; }
  ~BusyScope() { --busy_; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  int& busy_;
};

}  // namespace

// ---- Tween handle ----

Tween& Tween::SetEase(int code) {
  if (auto* slot = manager_ ? manager_->Find(index_, generation_) : nullptr) slot->ease = code;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* slot = manager_ ? manager_->Find(index_, generation_) : nullptr) {
    slot->loops = loops < 0 ? -1 : std::max(loops, 1);
    slot->loopType = type;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto* slot = manager_ ? manager_->Find(index_, generation_) : nullptr)
    slot->delay = SanitizeSeconds(seconds);
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (auto* slot = manager_ ? manager_->Find(index_, generation_) : nullptr) slot->realTime = ignoreTimeScale;
  return *this;
}

Tween& Tween::SurviveKillAll() {
  if (auto* slot = manager_ ? manager_->Find(index_, generation_) : nullptr) slot->survivesKillAll = true;
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  if (manager_ && manager_->Find(index_, generation_))
    manager_->callbacks_[index_].onStart = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (manager_ && manager_->Find(index_, generation_))
    manager_->callbacks_[index_].onComplete = std::move(callback);
  return *this;
}

Tween& Tween::SetTarget(TweenTarget target) {
  if (auto* slot = manager_ ? manager_->Find(index_, generation_) : nullptr) {
    manager_->CountTarget(slot->target, -1);
    slot->target = target;
    manager_->CountTarget(target, +1);
  }
  return *this;
}

bool Tween::IsActive() const { return manager_ && manager_->Find(index_, generation_) != nullptr; }

void Tween::Kill(bool complete) {
  if (manager_ && manager_->Find(index_, generation_)) manager_->KillOne(index_, complete);
}

// ---- Creation ----

Tween TweenManager::To(TweenTarget target, std::function<float()> get, std::function<void(float)> set,
                       float end, float duration) {
  return Create(target, TweenAccess<float>{std::move(get), std::move(set)}, TweenValue::Of(end), duration);
}

Tween TweenManager::To(TweenTarget target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                       float duration) {
  return Create(target, TweenAccess<Vec3>{std::move(get), std::move(set)}, TweenValue::Of(end), duration);
}

Tween TweenManager::To(TweenTarget target, std::function<Color()> get, std::function<void(Color)> set,
                       Color end, float duration) {
  return Create(target, TweenAccess<Color>{std::move(get), std::move(set)}, TweenValue::Of(end), duration);
}

Tween TweenManager::ToAngle(TweenTarget target, std::function<float()> get, std::function<void(float)> set,
                            float endDegrees, float duration, RotateMode mode) {
  Tween tween = Create(target, TweenAccess<float>{std::move(get), std::move(set)}, TweenValue::Of(endDegrees),
                       duration);
  Slot& slot = slots_[tween.index_];
  slot.isAngle = true;
  slot.rotateMode = mode;
  return tween;
}

Tween TweenManager::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  Tween tween = Create(nullptr, std::monostate{}, TweenValue{}, 0.0f);
  Slot& slot = slots_[tween.index_];
  slot.delay = SanitizeSeconds(delay);
  slot.realTime = ignoreTimeScale;
  callbacks_[tween.index_].onComplete = std::move(callback);
  return tween;
}

Tween TweenManager::Create(TweenTarget target, TweenAccessor accessor, TweenValue end, float duration) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.Grow();
    callbacks_.Grow();
    // Room for every slot to be freed at once, so that sweeping never allocates.
    free_.reserve(slots_.size());
  }
  Slot& slot = slots_[index];
  const std::uint32_t generation = slot.generation;
  slot = Slot{};
  slot.generation = generation;
  slot.state = SlotState::Active;
  slot.target = target;
  CountTarget(target, +1);
  slot.accessor = std::move(accessor);
  slot.end = end;
  slot.duration = SanitizeSeconds(duration);
  order_.push_back(index);
  ++activeCount_;
  return Tween(this, index, generation);
}

TweenManager::Slot* TweenManager::Find(std::uint32_t index, std::uint32_t generation) {
  if (index >= slots_.size()) return nullptr;
  Slot& slot = slots_[index];
  return slot.state == SlotState::Active && slot.generation == generation ? &slot : nullptr;
}

const TweenManager::Slot* TweenManager::Find(std::uint32_t index, std::uint32_t generation) const {
  return const_cast<TweenManager*>(this)->Find(index, generation);
}

// ---- Advancing ----

void TweenManager::Update(float scaledDelta, float realDelta) {
  // A callback that calls Update again would advance tweens twice in one frame; ignore it.
  if (updating_) return;
  const double scaled = SanitizeDelta(scaledDelta);
  const double real = SanitizeDelta(realDelta);
  {
    BusyScope busy(busy_);
    updating_ = true;
    // Tweens that callbacks create during this pass are appended beyond `count` and wait for the next Update.
    // Indexing (not iterators) because those appends may reallocate order_.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t index = order_[i];
      Slot& slot = slots_[index];
      if (slot.state != SlotState::Active) continue;
      Advance(slot, index, slot.realTime ? real : scaled);
    }
    updating_ = false;
  }
  if (busy_ == 0) Sweep();
}

bool TweenManager::Start(Slot& slot, std::uint32_t index) {
  slot.started = true;
  slot.start = ReadValue(slot.accessor);
  if (slot.isAngle && slot.rotateMode == RotateMode::Fast) {
    // Shortest way round: the change is brought into [-180, 180].
    const float change = RemainderOfTurn(slot.end.c[0] - slot.start.c[0]);
    slot.end.c[0] = slot.start.c[0] + change;
  }
  if (const std::function<void()>& onStart = callbacks_[index].onStart) onStart();
  return slot.state == SlotState::Active;
}

void TweenManager::Advance(Slot& slot, std::uint32_t index, double delta) {
  if (!slot.started) {
    slot.delayElapsed += delta;
    if (slot.delayElapsed < slot.delay) return;
    delta = slot.delayElapsed - slot.delay;  // what is left after the delay counts toward the tween
    if (!Start(slot, index)) return;
  }

  if (slot.duration <= 0.0f) {
    // Zero length: nothing to interpolate. An endless one holds the end value rather than looping forever.
    if (slot.loops < 0) {
      ApplyAt(slot, 0, 1.0f);
    } else {
      End(index, true);
    }
    return;
  }

  slot.loopTime += delta;
  if (slot.loopTime >= slot.duration) {
    // One large delta may cross several loops; count them at once instead of stepping.
    const double crossed = std::floor(slot.loopTime / slot.duration);
    slot.loopTime -= crossed * slot.duration;
    if (!(slot.loopTime >= 0.0 && slot.loopTime < slot.duration)) slot.loopTime = 0.0;  // rounding
    const double total = static_cast<double>(slot.completedLoops) + crossed;
    slot.completedLoops =
        total >= static_cast<double>(kMaxLoopCount) ? kMaxLoopCount : static_cast<std::int64_t>(total);
  }
  if (slot.loops >= 0 && slot.completedLoops >= slot.loops) {
    End(index, true);
    return;
  }
  ApplyAt(slot, slot.completedLoops, static_cast<float>(slot.loopTime / slot.duration));
}

void TweenManager::ApplyAt(const Slot& slot, std::int64_t loop, float t) const {
  double fraction = 0.0;
  switch (slot.loopType) {
    case LoopType::Restart:
      fraction = EvaluateEase(slot.ease, t);
      break;
    case LoopType::Yoyo:
      // Every second loop plays the same curve backward: its value at t is the forward value at 1 - t.
      fraction = EvaluateEase(slot.ease, loop % 2 == 0 ? t : 1.0f - t);
      break;
    case LoopType::Incremental:
      fraction = static_cast<double>(loop) + EvaluateEase(slot.ease, t);
      break;
  }
  WriteValue(slot.accessor, Interpolate(slot.start, slot.end, fraction));
}

void TweenManager::ApplyFinal(const Slot& slot) const {
  // The end of the last loop; an endless tween completed by a kill lands on its plain end value.
  ApplyAt(slot, slot.loops > 0 ? slot.loops - 1 : 0, 1.0f);
}

// ---- Ending ----

void TweenManager::MarkKilled(Slot& slot) {
  // The generation moves on at once so that handles go stale; the slot itself is reused only after a sweep,
  // because its callbacks may still be running.
  slot.state = SlotState::Killed;
  CountTarget(slot.target, -1);
  ++slot.generation;
  --activeCount_;
  ++killedUnswept_;
}

void TweenManager::End(std::uint32_t index, bool complete) {
  BusyScope busy(busy_);
  Slot& slot = slots_[index];
  if (slot.state != SlotState::Active) return;
  if (!complete) {
    MarkKilled(slot);
    return;
  }
  // A tween completed before it started still starts first, so that OnStart precedes OnComplete.
  if (!slot.started && !Start(slot, index)) return;
  MarkKilled(slot);  // before the callbacks, so that a kill from inside them finds nothing to complete twice
  ApplyFinal(slot);
  if (const std::function<void()>& onComplete = callbacks_[index].onComplete) onComplete();
}

void TweenManager::KillOne(std::uint32_t index, bool complete) {
  End(index, complete);
  if (busy_ == 0) Sweep();
}

int TweenManager::KillAll(bool complete) {
  int killed = 0;
  {
    BusyScope busy(busy_);
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t index = order_[i];
      if (slots_[index].state != SlotState::Active || slots_[index].survivesKillAll) continue;
      End(index, complete);
      ++killed;
    }
  }
  if (busy_ == 0) Sweep();
  return killed;
}

int TweenManager::Kill(TweenTarget target, bool complete) {
  if (target == nullptr) return 0;
  if (!MayHaveTweens(target)) {
    if (busy_ == 0) Sweep();
    return 0;
  }
  int killed = 0;
  {
    BusyScope busy(busy_);
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t index = order_[i];
      const Slot& slot = slots_[index];
      if (slot.state != SlotState::Active || slot.target != target) continue;
      End(index, complete);
      ++killed;
    }
  }
  if (busy_ == 0) Sweep();
  return killed;
}

bool TweenManager::IsTweening(TweenTarget target) const {
  if (target == nullptr || !MayHaveTweens(target)) return false;
  return std::any_of(order_.begin(), order_.end(), [&](std::uint32_t index) {
    const Slot& slot = slots_[index];
    return slot.state == SlotState::Active && slot.target == target;
  });
}

std::size_t TweenManager::TargetBucket(TweenTarget target) {
  // Targets are objects on the heap: the low bits are alignment, the next ones tell neighbours apart.
  const auto bits = reinterpret_cast<std::uintptr_t>(target);
  return ((bits >> 4) ^ (bits >> 12)) & 0xff;
}

void TweenManager::CountTarget(TweenTarget target, int by) {
  if (target != nullptr) targetCounts_[TargetBucket(target)] += static_cast<std::uint32_t>(by);
}

void TweenManager::Sweep() {
  // Every frame ends with a sweep; most frames have killed nothing.
  if (killedUnswept_ == 0) return;
  killedUnswept_ = 0;  // what the callbacks released below kill counts again, for the next sweep
  // Releasing a slot destroys its callbacks, whose captures may in turn call back into the manager: stay busy
  // so that such calls only mark, and compact by index because they may append to order_.
  BusyScope busy(busy_);
  const std::size_t count = order_.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t index = order_[i];
    Slot& slot = slots_[index];
    if (slot.state != SlotState::Killed) {
      order_[kept++] = index;
      continue;
    }
    slot.accessor = std::monostate{};
    callbacks_[index].onStart = nullptr;
    callbacks_[index].onComplete = nullptr;
    slot.state = SlotState::Free;
    free_.push_back(index);
  }
  order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(kept),
               order_.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace engine
