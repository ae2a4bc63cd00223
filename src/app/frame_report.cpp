/*
 * Counts frames and late frames, and passes the figures on to the log, a file and the overlay.
 * EndFrame does the work once a frame; Finish writes the summary and closes the file. The
 * destructor calls Finish too, so the log must outlive the report.
 */
#include "app/frame_report.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/log.hpp"

namespace Vessik::Duovex {

namespace {

constexpr int kOverlayFrames = 15;  // the overlay's figures are written anew this often

std::string Ms(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", ms);
  return text;
}

}  // namespace

const std::string FrameReport::kNone;

FrameReport::~FrameReport() { Finish(); }

// At 60 frames a second the limit is 1.5 * 1000 / 60 = 25 ms. An interval of 0 is not late, and a
// target of 0 or less makes nothing late and avoids the division.
bool FrameReport::IsLate(double intervalMs, int targetFps) {
  return targetFps > 0 && intervalMs > 1.5 * 1000.0 / targetFps;
}

bool FrameReport::WriteTo(const std::filesystem::path& file, std::string& error) {
  file_.reset(std::fopen(file.c_str(), "w"));
  if (!file_) {
    error = "cannot write the frame statistics file " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  path_ = file;
  std::fputs(
      "frame\tdrawn\tcalls\tbatches\ttriangles\tcovered_screens\tblended_screens\twork_ms\tinterval_"
      "ms\tlate\n",
      file_.get());
  return true;
}

void FrameReport::EndFrame(long long frame, const platform::FrameStats& stats, const FrameTiming& timing) {
  ++frames_;
  const bool late = IsLate(timing.intervalMs, timing.targetFps);
  longestMs_ = std::max(longestMs_, timing.intervalMs);
  if (late) {
    ++late_;
    // Late frames 1 to 10 get their own lines, 11 to 99 none, then the 100th, 200th and so on give
    // a count.
    if (late_ <= kLoggedLateFrames) {
      log_.Write("late frame " + std::to_string(frame) + ": " + Ms(timing.intervalMs) +
                 " ms after the frame before, at " + std::to_string(timing.targetFps) + " frames a second");
    } else if (late_ % kLateFramesPerLine == 0) {
      log_.Write(std::to_string(late_) + " late frames in " + std::to_string(frames_));
    }
  }
  if (file_) {
    std::fprintf(file_.get(), "%lld\t%d\t%d\t%d\t%zu\t%.4f\t%.4f\t%.3f\t%.3f\t%d\n", frame,
                 timing.drawn ? 1 : 0, stats.calls, stats.batches, stats.triangles, stats.coveredScreens(),
                 stats.blendedScreens(), timing.workMs, timing.intervalMs, late ? 1 : 0);
  }
  if (!overlay_) return;
  // Added before the early returns below, so that the mean also covers the frames that leave the
  // text as it is.
  overlayWorkMs_ += timing.workMs;
  // The figures of a drawn frame: one that repeats the frame on show shades nothing.
  if (++overlaySince_ < kOverlayFrames && !overlayText_.empty()) return;
  // Waiting for a drawn frame can take the count past 15, which is why the mean divides by the
  // real count: 48 ms over 16 frames shows 3.0.
  if (!timing.drawn && !overlayText_.empty()) return;
  char figures[160];
  std::snprintf(figures, sizeof figures,
                "%d calls, %d batches, %zu triangles\ncovered %.2f, blended %.2f screens\n", stats.calls,
                stats.batches, stats.triangles, stats.coveredScreens(), stats.blendedScreens());
  overlayText_ = figures + ("work " + Ms(overlayWorkMs_ / static_cast<double>(overlaySince_)) +
                            " ms a frame, " + std::to_string(late_) + " late of " + std::to_string(frames_));
  overlaySince_ = 0;
  overlayWorkMs_ = 0.0;
}

void FrameReport::Finish() {
  // An explicit call followed by the destructor's must not log the summary twice.
  if (finished_) return;
  finished_ = true;
  if (frames_ > 0) {
    log_.Write("frames: " + std::to_string(frames_) + ", late: " + std::to_string(late_) + " (longest " +
               Ms(longestMs_) + " ms from one frame to the next)");
  }
  // release() gives up ownership first, so the deleter does not close the file again. Closing
  // flushes the buffer, so a failed write may show up here.
  if (file_ && std::fclose(file_.release()) != 0)
    log_.WriteError("cannot finish the frame statistics file " + path_.string());
}

}  // namespace Vessik::Duovex
