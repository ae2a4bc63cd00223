#pragma once
// Routines: C++20 coroutines that run over several frames, owned by a component and resumed by the world's
// scheduler. A routine's first part runs at once, inside the call that starts it; it then pauses on one of
// the waits below.
//
//   engine::Routine Blink(Node& n) {
//     co_await engine::NextFrame{};
//     co_await engine::WaitSeconds{0.5f};
//   }
//
// Parameters are copied into the routine's frame: pass handles or pointers whose lifetime the owner
// controls, never references to temporaries.
//
// A routine that is a member of a component, or whose first parameter points to one, takes its frame from
// that component's world (RoutineFramePool), so starting one in a steady frame allocates nothing; other
// routines use the heap. Such a routine must not outlive its world.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/coroutine_support.hpp"

namespace engine {

class Component;
class RoutineFramePool;
// The pool of `owner`'s world; null for a component on no node, or no component.
RoutineFramePool* RoutineFramesOf(const Component* owner);

namespace detail {
// The frame is preceded by a header naming the pool it came from (null: the heap), so that the frame's
// release finds its way back whatever the routine's parameters were.
struct alignas(std::max_align_t) FrameHeader {
  RoutineFramePool* pool;
};
void* AllocateFrame(std::size_t bytes, RoutineFramePool* pool);
void ReleaseFrame(void* frame, std::size_t bytes) noexcept;
}  // namespace detail

enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, ScaledSeconds, RealSeconds, Async };

// An operation of the platform that completes later (a store request, a download); a routine waits on it.
struct AsyncOperation {
  bool isDone = false;
};

struct RoutineWait {
  WaitKind kind = WaitKind::None;
  double until = 0.0;               // scaled or real clock reading at which the wait ends
  std::int64_t notBeforeFrame = 0;  // waits never end in the frame they began
  const AsyncOperation* operation = nullptr;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    double pendingSeconds = 0.0;  // seconds of a timed wait, turned into a clock reading by the scheduler
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    // A member routine of a component (the component comes first), or one whose first parameter points
    // to a component.
    template <class... Args>
    static void* operator new(std::size_t bytes, const Component& owner, Args&...) {
      return detail::AllocateFrame(bytes, RoutineFramesOf(&owner));
    }
    template <class... Args>
    static void* operator new(std::size_t bytes, const Component* owner, Args&...) {
      return detail::AllocateFrame(bytes, RoutineFramesOf(owner));
    }
    static void* operator new(std::size_t bytes) { return detail::AllocateFrame(bytes, nullptr); }
    static void operator delete(void* frame, std::size_t bytes) noexcept {
      detail::ReleaseFrame(frame, bytes);
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine to the scheduler, which then owns and destroys it.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_{};
};

namespace detail {
template <WaitKind K>
struct SimpleWait {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {};
    h.promise().wait.kind = K;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame's routine phase.
struct NextFrame : detail::SimpleWait<WaitKind::NextFrame> {};
// Resumes after this frame has been drawn.
struct EndOfFrame : detail::SimpleWait<WaitKind::EndOfFrame> {};

// Resumes once `seconds` of scaled time have passed, and never in the frame the wait began.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {};
    h.promise().wait.kind = WaitKind::ScaledSeconds;
    h.promise().pendingSeconds = seconds;
  }
  void await_resume() const noexcept {}
};

// Like WaitSeconds, in real time: goes on while the time scale is 0.
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {};
    h.promise().wait.kind = WaitKind::RealSeconds;
    h.promise().pendingSeconds = seconds;
  }
  void await_resume() const noexcept {}
};

// Resumes in the routine phase of the first frame in which the operation is done.
struct WaitFor {
  const AsyncOperation& operation;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {};
    h.promise().wait.kind = WaitKind::Async;
    h.promise().wait.operation = &operation;
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
