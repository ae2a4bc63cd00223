#pragma once
// Shapes that a component draws for one frame on top of the world's sprites (visual effects: trails,
// ripples, particles, marks), and the placement of the whole world drawing (a shake, a board leaving).
// Nothing here feeds back into the world: the backend only reads it. The owner refills `shapes` every
// frame; the vector keeps its capacity, so a steady frame allocates nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Node;

struct DrawnShape {
  enum class Kind : std::uint8_t { Disc, Ring, Bar, Picture };
  Kind kind = Kind::Disc;
  Vec2 a;               // centre (Disc, Ring, Picture) or first end (Bar), world units
  Vec2 b;               // second end (Bar)
  float radius = 0.0f;  // Disc, Ring: radius (a Ring's centre line); Bar: half its width; Picture: half size
  float width = 0.0f;   // Ring: line width
  Color color;
  // When set, `a` and `b` are offsets from this node's world position, read when the frame is drawn (the
  // node may move after the owner's update). The owner clears it before the node goes.
  const Node* follow = nullptr;
  bool bFollows = true;                  // false: `b` is a world point even when `a` follows a node
  const std::string* picture = nullptr;  // Picture: asset name, owned by the layer's owner
};

class ShapeLayer : public Component {
 public:
  std::vector<DrawnShape> shapes;
  int sortingOrder = 0;  // drawn after the sprites of this order and below, before the higher ones
  // The world drawing as a whole: moved by `viewOffset` (world units), scaled by `viewScale` about the
  // view's centre, and faded toward the clear colour by `viewFade` (0 none, 1 gone). Shapes move with it.
  Vec2 viewOffset{};
  float viewScale = 1.0f;
  float viewFade = 0.0f;
};

}  // namespace engine
