/*
 * Recycles coroutine frame memory through one free list per size class. AllocateFrame writes a
 * header before the frame naming its pool, and ReleaseFrame steps back to it to return the block
 * there or to the heap. A pool must outlive the frames taken from it, and its lists take no lock.
 */
#include "engine/core/routine_frames.hpp"

#include <new>

#include "engine/core/routine.hpp"

namespace engine {

RoutineFramePool::~RoutineFramePool() {
  for (FreeBlock*& head : free_) {
    while (head != nullptr) {
      FreeBlock* next = head->next;
      ::operator delete(static_cast<void*>(head));
      head = next;
    }
  }
}

void* RoutineFramePool::Allocate(std::size_t bytes) {
  // 65 bytes give class 1 (128-byte blocks); 1025 give 16, past the last class.
  const std::size_t c = ClassOf(bytes);
  if (c >= kClasses) return ::operator new(bytes);
  if (FreeBlock* block = free_[c]) {
    free_[c] = block->next;
    return block;
  }
  // Allocates the full class size, because a later, larger request of this class may reuse the
  // block.
  return ::operator new((c + 1) * kGranule);
}

void RoutineFramePool::Release(void* block, std::size_t bytes) noexcept {
  const std::size_t c = ClassOf(bytes);
  if (c >= kClasses) {
    ::operator delete(block);
    return;
  }
  // The link overwrites the freed block's own memory, so releasing allocates nothing.
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = free_[c];
  free_[c] = freed;
}

namespace detail {

void* AllocateFrame(std::size_t bytes, RoutineFramePool* pool) {
  const std::size_t total = bytes + sizeof(FrameHeader);
  void* block = pool != nullptr ? pool->Allocate(total) : ::operator new(total);
  auto* header = static_cast<FrameHeader*>(block);
  header->pool = pool;
  return header + 1;
}

void ReleaseFrame(void* frame, std::size_t bytes) noexcept {
  FrameHeader* header = static_cast<FrameHeader*>(frame) - 1;
  if (header->pool != nullptr) {
    header->pool->Release(header, bytes + sizeof(FrameHeader));
  } else {
    ::operator delete(static_cast<void*>(header));
  }
}

}  // namespace detail

std::size_t RoutineFramePool::cachedBlocks() const {
  std::size_t n = 0;
  for (const FreeBlock* head : free_) {
    for (const FreeBlock* b = head; b != nullptr; b = b->next) ++n;
  }
  return n;
}

}  // namespace engine
