#include "engine/core/routine_scheduler.hpp"

#include <algorithm>

#include "engine/core/time.hpp"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_) e.handle.destroy();
}

void RoutineScheduler::Start(Routine routine, Component* owner, const Time& time) {
  Routine::Handle handle = routine.Release();
  if (!handle) return;
  entries_.push_back({handle, owner});
  // Index, not reference: the first part may start further routines and grow the vector.
  const size_t index = entries_.size() - 1;
  Resume(entries_[index], time);
}

void RoutineScheduler::Resume(Entry& entry, const Time& time) {
  Routine::Handle handle = entry.handle;
  const size_t index = static_cast<size_t>(&entry - entries_.data());
  entries_[index].running = true;
  handle.resume();
  Entry& e = entries_[index];  // the vector may have grown while the routine ran
  e.running = false;
  if (handle.done()) {
    e.stopped = true;
    return;
  }
  RoutineWait& wait = handle.promise().wait;
  switch (wait.kind) {
    case WaitKind::ScaledSeconds:
      wait.until = time.time + handle.promise().pendingSeconds;
      break;
    case WaitKind::RealSeconds:
      wait.until = time.unscaledTime + handle.promise().pendingSeconds;
      break;
    default:
      break;
  }
  // A wait for the end of the frame begun before drawing ends in this frame; every other wait, and an
  // end-of-frame wait begun at the end of the frame, ends in a later frame. Between frames the coming frame
  // is already a later one.
  const bool endsThisFrame = !time.inFrame || (wait.kind == WaitKind::EndOfFrame && !inEndOfFramePhase_);
  wait.notBeforeFrame = time.frameCount + (endsThisFrame ? 0 : 1);
}

bool RoutineScheduler::IsDue(const Entry& entry, const Time& time) const {
  if (entry.stopped || entry.running) return false;
  const RoutineWait& wait = entry.handle.promise().wait;
  if (time.frameCount < wait.notBeforeFrame) return false;
  switch (wait.kind) {
    case WaitKind::NextFrame:
      return !inEndOfFramePhase_;
    case WaitKind::EndOfFrame:
      return inEndOfFramePhase_;
    case WaitKind::ScaledSeconds:
      return !inEndOfFramePhase_ && time.time >= wait.until;
    case WaitKind::RealSeconds:
      return !inEndOfFramePhase_ && time.unscaledTime >= wait.until;
    case WaitKind::Async:
      return !inEndOfFramePhase_ && wait.operation != nullptr && wait.operation->isDone;
    case WaitKind::None:
      return !inEndOfFramePhase_;
  }
  return false;
}

void RoutineScheduler::ResumeFramePhase(const Time& time) {
  inEndOfFramePhase_ = false;
  // Routines started during this pass are appended and wait for a later frame, so a fixed end is enough.
  const size_t end = entries_.size();
  for (size_t i = 0; i < end; ++i) {
    if (IsDue(entries_[i], time)) Resume(entries_[i], time);
  }
  Sweep();
}

void RoutineScheduler::ResumeEndOfFramePhase(const Time& time) {
  inEndOfFramePhase_ = true;
  const size_t end = entries_.size();
  for (size_t i = 0; i < end; ++i) {
    if (IsDue(entries_[i], time)) Resume(entries_[i], time);
  }
  inEndOfFramePhase_ = false;
  Sweep();
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (Entry& e : entries_) {
    if (e.owner == owner) e.stopped = true;
  }
}

int RoutineScheduler::CountOf(const Component* owner) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [owner](const Entry& e) { return !e.stopped && e.owner == owner; }));
}

int RoutineScheduler::count() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

void RoutineScheduler::Sweep() {
  // A stopped routine that is still on the stack (it stopped itself) is destroyed by a later sweep.
  std::erase_if(entries_, [](Entry& e) {
    if (!e.stopped || e.running) return false;
    e.handle.destroy();
    return true;
  });
}

}  // namespace engine
