#pragma once
// What one frame's calls ask of the renderer: the pixels they write (each as often as it is drawn over), how
// many of those blend with what lies under them, the calls and the batches. A software rasterizer shades
// every covered pixel of every call, a blended one costs a read of the target besides, and every change of
// texture or blend mode ends a batch and starts another, so these are what a drawn frame costs.

#include <SDL2/SDL.h>

#include <cstddef>

namespace platform {

struct FrameStats {
  int calls = 0;              // recorded calls, the clear included
  int batches = 0;            // runs of consecutive calls with the same texture and blend mode
  std::size_t triangles = 0;  // of the geometry calls (copies and fills are two each)
  double covered = 0.0;       // pixels written, clipped to the target, overlaps counted each time
  double blended = 0.0;       // of those, the pixels written with blending
  double targetArea = 0.0;    // the target's pixels, by which the two above are read as screens

  double coveredScreens() const { return targetArea > 0.0 ? covered / targetArea : 0.0; }
  double blendedScreens() const { return targetArea > 0.0 ? blended / targetArea : 0.0; }
};

// The area of the triangle or quad `points` (in order, either direction) inside the rectangle `clip`.
double ClippedArea(const SDL_FPoint* points, int count, const SDL_FRect& clip);

}  // namespace platform
