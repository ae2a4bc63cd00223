// What an SDL2 program draws in a frame, without rebuilding it:
//
//   DRAW_CALLS_FRAME=N DRAW_CALLS_OUT=FILE LD_PRELOAD=libdraw_calls.so PROGRAM ...
//
// Every clear, copy, filled rectangle and geometry call of presented frame N (default 300) is written to FILE
// (default stderr), one line each: the call, its texture's size, the blend mode, the covered screen area in
// pixels (for geometry the sum of its triangles' areas, overlaps counted twice) and that area as a share of
// the target. A last line sums the frame: calls, texture switches, blended and unblended area. Software GL
// shades every covered pixel of every call, so the areas are what a frame costs.

#include <dlfcn.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Counts the presents already completed, so while a frame is being drawn it holds that frame's
// number, starting from 0.
long framesPresented = 0;
// Negative means the environment has not been read yet; Recording replaces it on the first
// intercepted call.
long wantedFrame = -1;
std::FILE* out = nullptr;
int calls = 0;
int switches = 0;
double blendedArea = 0;
double opaqueArea = 0;
const SDL_Texture* lastTexture = nullptr;

// Settings are read on first use, so no set-up call is needed before the program starts drawing.
// Text without a number gives 0, which picks the very first frame.
bool Recording() {
  if (wantedFrame < 0) {
    const char* n = std::getenv("DRAW_CALLS_FRAME");
    wantedFrame = n != nullptr ? std::strtol(n, nullptr, 10) : 300;
    const char* path = std::getenv("DRAW_CALLS_OUT");
    out = path != nullptr ? std::fopen(path, "w") : nullptr;
    // Covers both an unset path and a file that could not be opened, so the writers below need no
    // null check.
    if (out == nullptr) out = stderr;
  }
  // Equality matches a single frame, which is why the totals are never reset.
  return framesPresented == wantedFrame;
}

double TargetArea(SDL_Renderer* renderer) {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  return static_cast<double>(w) * h;
}

const char* BlendName(SDL_BlendMode mode) {
  switch (mode) {
    case SDL_BLENDMODE_NONE:
      return "none";
    case SDL_BLENDMODE_BLEND:
      return "blend";
    case SDL_BLENDMODE_ADD:
      return "add";
    case SDL_BLENDMODE_MOD:
      return "mod";
    default:
      return "other";
  }
}

// Logs one call and adds it to the totals. The blend mode comes from the texture if there is one,
// otherwise from the renderer's draw state. Without a texture the size prints as 0x0 and alpha as
// 255, whatever the draw colour's alpha is.
void Record(SDL_Renderer* renderer, const char* call, SDL_Texture* texture, double area) {
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  int w = 0;
  int h = 0;
  Uint8 alpha = 255;
  if (texture != nullptr) {
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_GetTextureAlphaMod(texture, &alpha);
    // Untextured calls leave lastTexture alone: textures A, A, a fill, A, then B count as two
    // switches, the first being A itself.
    if (texture != lastTexture) ++switches;
    lastTexture = texture;
  } else {
    SDL_GetRenderDrawBlendMode(renderer, &mode);
  }
  ++calls;
  (mode == SDL_BLENDMODE_NONE ? opaqueArea : blendedArea) += area;
  std::fprintf(out, "%-16s texture %4dx%-4d alpha %3d %-5s area %9.0f (%.3f of the target)\n", call, w, h,
               alpha, BlendName(mode), area, area / TargetArea(renderer));
}

// SDL takes a null destination as the whole target, so that case counts the full output size.
double RectArea(SDL_Renderer* renderer, const SDL_FRect* r) {
  return r != nullptr ? static_cast<double>(r->w) * r->h : TargetArea(renderer);
}

double RectArea(SDL_Renderer* renderer, const SDL_Rect* r) {
  return r != nullptr ? static_cast<double>(r->w) * r->h : TargetArea(renderer);
}

template <class Fn>
Fn Real(const char* name) {
  // RTLD_NEXT looks past this library to SDL's own definition; an ordinary lookup could find the
  // wrapper again and recurse without end.
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

// C linkage keeps the plain symbol name, which lets the preloaded wrapper take SDL's place. A
// clear raises the call count but adds to neither area total.
int SDL_RenderClear(SDL_Renderer* renderer) {
  static const auto real = Real<int (*)(SDL_Renderer*)>("SDL_RenderClear");
  if (Recording()) {
    ++calls;
    std::fprintf(out, "%-16s area %9.0f (1.000 of the target)\n", "clear", TargetArea(renderer));
  }
  return real(renderer);
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst) {
  static const auto real =
      Real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*)>("SDL_RenderCopy");
  if (Recording()) Record(renderer, "copy", texture, RectArea(renderer, dst));
  return real(renderer, texture, src, dst);
}

int SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst) {
  static const auto real =
      Real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*)>("SDL_RenderCopyF");
  if (Recording()) Record(renderer, "copyF", texture, RectArea(renderer, dst));
  return real(renderer, texture, src, dst);
}

// Angle, centre and flip are ignored in the area, since turning or mirroring a rectangle does not
// change its size.
int SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst,
                      double angle, const SDL_FPoint* centre, SDL_RendererFlip flip) {
  static const auto real = Real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*,
                                        double, const SDL_FPoint*, SDL_RendererFlip)>("SDL_RenderCopyExF");
  if (Recording()) Record(renderer, "copyExF", texture, RectArea(renderer, dst));
  return real(renderer, texture, src, dst, angle, centre, flip);
}

int SDL_RenderFillRectF(SDL_Renderer* renderer, const SDL_FRect* rect) {
  static const auto real = Real<int (*)(SDL_Renderer*, const SDL_FRect*)>("SDL_RenderFillRectF");
  if (Recording()) Record(renderer, "fillRectF", nullptr, RectArea(renderer, rect));
  return real(renderer, rect);
}

// The whole batch is one call and one line, with its rectangles' areas added up.
int SDL_RenderFillRectsF(SDL_Renderer* renderer, const SDL_FRect* rects, int count) {
  static const auto real = Real<int (*)(SDL_Renderer*, const SDL_FRect*, int)>("SDL_RenderFillRectsF");
  if (Recording()) {
    double area = 0;
    for (int i = 0; i < count; ++i) area += RectArea(renderer, &rects[i]);
    Record(renderer, "fillRectsF", nullptr, area);
  }
  return real(renderer, rects, count);
}

int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                       const int* indices, int indexCount) {
  static const auto real =
      Real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int)>(
          "SDL_RenderGeometry");
  if (Recording()) {
    double area = 0;
    // Without indices the vertices themselves are taken in threes.
    const int n = indices != nullptr ? indexCount : count;
    for (int i = 0; i + 2 < n; i += 3) {
      const SDL_FPoint& a = vertices[indices != nullptr ? indices[i] : i].position;
      const SDL_FPoint& b = vertices[indices != nullptr ? indices[i + 1] : i + 1].position;
      const SDL_FPoint& c = vertices[indices != nullptr ? indices[i + 2] : i + 2].position;
      // Half the cross product of two edges: corners (0,0), (10,0) and (0,4) give 20. The absolute
      // value keeps triangles of opposite winding from cancelling out.
      area += 0.5 * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    Record(renderer, "geometry", texture, area);
    // Continues the line above and is not counted as another call.
    std::fprintf(out, "%-16s %d vertices, %d triangles\n", "", count, n / 3);
  }
  return real(renderer, texture, vertices, count, indices, indexCount);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static const auto real = Real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  if (Recording()) {
    // Totals are printed in multiples of the target: on 540x960, a blended area of 777600 pixels
    // reads as 1.50.
    const double target = TargetArea(renderer);
    std::fprintf(out, "frame %ld: %d calls, %d texture switches, blended %.2f targets, unblended %.2f\n",
                 framesPresented, calls, switches, blendedArea / target, opaqueArea / target);
    // The file is never closed here, so flushing gets the finished report out even if the program
    // is later killed.
    std::fflush(out);
  }
  // Must follow the summary, because Recording compares this number; raising it earlier would
  // close the wrong frame.
  ++framesPresented;
  real(renderer);
}

}  // extern "C"
