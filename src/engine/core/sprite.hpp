#pragma once
// World-space drawing data: sprites (a picture with a tint) and the orthographic camera. Backends draw them.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

struct Bounds {
  Vec3 center;
  Vec3 size;  // full extents along each world axis
};

// What a sprite draws: a picture, or a flat shape that the backend draws as smooth geometry at any size.
// Rect fills `size`; Disc fills the circle of diameter size.x; Ring is the outline of that circle (its
// centre line) `lineWidth` wide; Bar is a rectangle `size` whose long ends are rounded.
enum class SpriteShape { Picture, Rect, Disc, Ring, Bar };

class SpriteRenderer final : public Component {
 public:
  std::string picture;  // asset name, e.g. "images/dot.png"; unused by shapes
  SpriteShape shape = SpriteShape::Picture;
  Color shapeColor{};      // a shape's own colour, which the tint multiplies as it would a picture's pixels
  float lineWidth = 0.0f;  // Ring: world units at scale 1
  Vec2 size{1.0f, 1.0f};   // world units at scale 1
  Vec2 pivot{0.5f, 0.5f};  // point of the picture on the node's origin, 0..1 from bottom-left
  Color color{};           // tint; multiplies the picture
  int sortingOrder = 0;    // higher draws later

  // The axis-aligned box around the sprite as placed in the world (rotation and scale applied).
  Bounds bounds() const;
};

class Camera : public Component {
 public:
  float orthographicSize = 5.0f;  // half the world height in view
  Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  // The view on a screen of `screenPixels`: the half-height spans half the screen's height, centred on the
  // camera node, with square pixels. Points are pixels, y down from the top-left.
  float PixelsPerUnit(Vec2 screenPixels) const;
  Vec2 WorldToScreen(Vec3 world, Vec2 screenPixels) const;
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace engine
