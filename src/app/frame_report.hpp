#pragma once
// What each frame of a window costs and whether it comes in time. A frame is late when it ends more than
// one and a half periods of the target rate after the frame before: a display at that rate would have
// shown the picture before twice. Late frames go to the log (the first few each, then a count now and
// then, and a summary at the end); with a file, every frame's figures go there, one line each; with the
// overlay on, the same figures show over the game.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/sdl/frame_stats.hpp"

namespace engine {
class Log;
}

namespace Vessik::Duovex {

struct FrameTiming {
  bool drawn = false;       // drawn and presented (else the picture on show was already this frame's)
  double workMs = 0.0;      // events to present, without the wait for the next frame
  double intervalMs = 0.0;  // since the end of the frame before; 0 for the first one and after a pause
  int targetFps = 60;
};

class FrameReport {
 public:
  explicit FrameReport(engine::Log& log) : log_(log) {}
  ~FrameReport();
  FrameReport(const FrameReport&) = delete;
  FrameReport& operator=(const FrameReport&) = delete;

  // Writes a header and then one tab-separated line per frame to `file`. False, with `error` set, when
  // the file cannot be written.
  bool WriteTo(const std::filesystem::path& file, std::string& error);
  void ToggleOverlay() { overlay_ = !overlay_; }
  // Whether the renderer must count its frames (for the file or the overlay).
  bool countsFrames() const { return file_ != nullptr || overlay_; }

  // The end of frame `frame` (counted from 0), with what the renderer counted for it.
  void EndFrame(long long frame, const platform::FrameStats& stats, const FrameTiming& timing);
  // What the overlay shows over the next frame; empty while it is off.
  const std::string& overlayText() const { return overlay_ ? overlayText_ : kNone; }
  // Logs how many frames were late, and closes the file.
  void Finish();

  long long lateFrames() const { return late_; }
  static bool IsLate(double intervalMs, int targetFps);
  static constexpr int kLoggedLateFrames = 10;    // each logged with its own line
  static constexpr int kLateFramesPerLine = 100;  // past those, one line for every this many

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  static const std::string kNone;

  engine::Log& log_;
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::filesystem::path path_;
  bool overlay_ = false;
  bool finished_ = false;
  std::string overlayText_;
  long long frames_ = 0;
  long long late_ = 0;
  double longestMs_ = 0.0;
  // The overlay's figures change every frame; they are written anew only a few times a second, so that
  // the overlay itself does not make a label texture every frame.
  long long overlaySince_ = 0;
  double overlayWorkMs_ = 0.0;
};

}  // namespace Vessik::Duovex
