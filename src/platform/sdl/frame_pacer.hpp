#pragma once
// Frame timing of the window: the real time each frame took, a wait that keeps frames from coming faster
// than the target rate when vsync does not (no vsync, or a display faster than the target), and the time
// between the ends of frames, by which a late one shows.

#include <cstdint>

namespace platform {

class FramePacer {
 public:
  FramePacer();
  // Seconds since the previous call (the first call: since construction), at most `cap` so that a stall
  // (a dragged window, a debugger) does not arrive as one huge step.
  float Tick(float cap = 0.25f);
  // Sleeps until 1/targetFps after the previous Tick; does nothing for targetFps <= 0.
  void WaitForNext(int targetFps);
  // Marks the end of a frame (after its present): seconds since the end of the frame before, 0 for the
  // first one and the first after Reset.
  double EndFrame();
  // Forgets the time spent away (after waiting while minimised), so it is not counted as a frame.
  void Reset();

 private:
  std::uint64_t frequency_;
  std::uint64_t last_;
  std::uint64_t lastEnd_ = 0;  // 0: no frame has ended since the start or the last Reset
};

}  // namespace platform
