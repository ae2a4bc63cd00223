#pragma once
// Memory for the frames of a world's routines. A routine's frame is allocated when it is called and freed
// when it ends; the pool keeps freed blocks by size class and hands them to the next routine, so a steady
// frame (a shot starting and landing, say) needs no heap. One per world, on that world's thread.

#include <array>
#include <cstddef>

namespace engine {

class RoutineFramePool {
 public:
  RoutineFramePool() = default;
  ~RoutineFramePool();
  RoutineFramePool(const RoutineFramePool&) = delete;
  RoutineFramePool& operator=(const RoutineFramePool&) = delete;

  // A block of at least `bytes`, aligned for any coroutine frame. Sizes above the largest class go to the
  // heap each time.
  void* Allocate(std::size_t bytes);
  // Takes back a block from Allocate with the same `bytes`.
  void Release(void* block, std::size_t bytes) noexcept;

  std::size_t cachedBlocks() const;  // free blocks kept for reuse

 private:
  static constexpr std::size_t kGranule = 64;
  static constexpr std::size_t kClasses = 16;  // blocks of 64, 128, ... 1024 bytes
  static std::size_t ClassOf(std::size_t bytes) { return (bytes + kGranule - 1) / kGranule - 1; }

  struct FreeBlock {
    FreeBlock* next;
  };
  std::array<FreeBlock*, kClasses> free_{};
};

}  // namespace engine
