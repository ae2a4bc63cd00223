#pragma once
// Flat shapes with smooth edges, gathered into one triangle list and drawn with one SDL_RenderGeometry
// call. Every edge fades over one pixel (half inside, half outside), which is the anti-aliasing: crisp at
// any size and in SDL's software renderer alike. Coordinates are screen pixels; colours are straight
// (not premultiplied) and blended. The buffers keep their capacity between frames.
//
// A blended pixel costs a software renderer three to four times a plain one, so the solid insides of discs
// that no earlier shape of the batch reaches go first, in a call of their own without blending, and only
// the rest is blended after them: the same picture, as nothing drawn before such an inside lies under it.

#include <SDL2/SDL.h>

#include <vector>

#include "engine/core/math.hpp"
#include "platform/sdl/draw_list.hpp"

namespace platform {

class ShapeBatch {
 public:
  // A disc under `hardBelow` pixels across its radius gets no soft edge: a spark that small and that quick
  // shows no steps, and the edge would triple its triangles.
  void Disc(engine::Vec2 centre, float radius, SDL_Color color, float hardBelow = 0.0f);
  // The outline of a circle: `radius` is its centre line, `width` its thickness.
  void Ring(engine::Vec2 centre, float radius, float width, SDL_Color color);
  // A straight band from `a` to `b`, `halfWidth` on either side; round ends reach `halfWidth` beyond a and
  // b, square ones stop there.
  void Bar(engine::Vec2 a, engine::Vec2 b, float halfWidth, SDL_Color color, bool roundEnds);

  bool empty() const { return indices_.empty(); }
  std::size_t triangles() const { return indices_.size() / 3; }
  // Draws what was gathered and empties the batch: the solid insides that may go first (unblended), then
  // the rest (blended).
  void Flush(DrawList& list);

 private:
  int AddVertex(engine::Vec2 p, SDL_Color c);
  void AddTriangle(int a, int b, int c);
  void AddQuad(int a, int b, int c, int d);  // a-b-c-d around the edge
  // The inside of the convex polygon of the `n` vertices first, first + stride, ... in order round it.
  void AddPolygon(int first, int stride, int n);
  // Where a shape may draw: within `outer` of the segment a-b (a point for discs and rings) and, for a
  // ring, beyond `inner` of its centre.
  struct Extent {
    engine::Vec2 a;
    engine::Vec2 b;
    float inner;
    float outer;
  };
  // A disc's inside: the triangles [firstIndex, endIndex), within `radius` of `centre`.
  struct Inside {
    engine::Vec2 centre;
    float radius;
    int shape;  // index into extents_
    int firstIndex;
    int endIndex;
    bool opaque;
  };
  // Whether an earlier shape than `shape` may draw within `radius` of `centre`.
  bool Reached(engine::Vec2 centre, float radius, int shape) const;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Extent> extents_;
  std::vector<Inside> insides_;
  std::vector<int> solid_;  // Flush's, kept for their capacity
  std::vector<int> blended_;
};

// Segments enough that a circle of `radiusPixels` strays under half a pixel from the true curve.
int CircleSegments(float radiusPixels);

}  // namespace platform
