#pragma once
// Owns every running routine of a world and resumes them in the frame phases the world calls.

#include <vector>

#include "engine/core/routine.hpp"

namespace engine {

class Component;
struct Time;

class RoutineScheduler {
 public:
  RoutineScheduler() { entries_.reserve(64); }
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Takes the routine and runs its first part at once. `owner` may be null (a routine of nobody).
  void Start(Routine routine, Component* owner, const Time& time);
  // Stops every routine of `owner`; safe from inside one of them (it then ends at its next wait).
  void StopAll(const Component* owner);
  int CountOf(const Component* owner) const;
  int count() const;

  // Frame phases: after the updates, and after drawing.
  void ResumeFramePhase(const Time& time);
  void ResumeEndOfFramePhase(const Time& time);

 private:
  struct Entry {
    Routine::Handle handle;
    Component* owner;
    bool stopped = false;
    bool running = false;
  };
  void Resume(Entry& entry, const Time& time);
  bool IsDue(const Entry& entry, const Time& time) const;
  void Sweep();

  std::vector<Entry> entries_;
  bool inEndOfFramePhase_ = false;
};

}  // namespace engine
