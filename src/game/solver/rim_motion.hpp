#pragma once
// The turn of one rim, frame by frame, driven by the tween layer itself with the settings the board gives
// the rim when play starts: from 0 to one full turn in the rim's direction, the level's ease and loop mode,
// endless loops, advanced by one headless frame per update.

#include <memory>
#include <vector>

namespace Vessik::Duovex {

// A rim's rotation and the cosine and sine that the node transform takes of it, and of the rotation back
// (by -degrees), which brings a world point into the rim's frame.
struct RimPose {
  float degrees = 0.0f;
  float cos = 1.0f;
  float sin = 0.0f;
  float backCos = 1.0f;
  float backSin = 0.0f;
};

class RimMotion {
 public:
  RimMotion(float turnSeconds, int easeCode, int loopCode, float direction, float frameSeconds);
  RimMotion(RimMotion&&) noexcept;
  RimMotion& operator=(RimMotion&&) noexcept;
  ~RimMotion();

  // The pose after the tween update of frame `frame`, counted from the first frame of play (0); frame -1 and
  // earlier give the pose before play. Grows its record on demand.
  const RimPose& At(int frame) {
    if (frame < 0) return rest_;
    if (static_cast<std::size_t>(frame) < poses_.size()) return poses_[static_cast<std::size_t>(frame)];
    return Grow(frame);
  }

  // Largest turn between two consecutive frames over the first `frames` frames, in degrees (a jump by a whole
  // turn counts as none).
  float PeakStep(int frames);

 private:
  struct Driver;
  // Records the poses up to `frame` and returns its pose.
  const RimPose& Grow(int frame);

  std::unique_ptr<Driver> driver_;
  std::vector<RimPose> poses_;
  RimPose rest_;
};

// The pose of a rotation as the node transform computes it.
RimPose PoseOf(float degrees);

}  // namespace Vessik::Duovex
