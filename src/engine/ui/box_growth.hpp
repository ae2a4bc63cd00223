#pragma once
// Boxes that grow to hold their text. A label shrinks a text too large for its box down to its smallest
// size (Label::minFontSize); a text still too tall there gets more room instead, and the layout around
// it makes way, by one rule for every layout:
//
// - A label's box grows by the height its text lacks. A box stretched over the height of its parent (a
//   button's label) passes the growth to that parent, which grows instead: the control holds its text.
// - An element of fixed height grows about its pivot (one whose pivot is at its top grows downwards). The
//   siblings beyond it on the side it grows towards, anchored to the same edge of their parent and
//   overlapping it across, move out of its way: what follows it in its column.
// - The parent grows by the most that one of its columns grew (the growths of siblings that overlap across
//   add up), so that the elements anchored to its other edge keep their distance; and so on up to the
//   window, whose backdrop stretches over the screen and takes no more. An element with nothing of its
//   column beyond it first takes the free room there, keeping the margin of its nearer side (a tag in
//   the corner of a banner grows into the banner's empty part, and the banner keeps its height).
// - In a grid, a row is as tall as its tallest cell needs, its cells grow alike and the rows below move
//   down; the grid grows by the rows' growths. A scrolling list takes its rows' growth as content to
//   scroll: its own view keeps its size.
//
// Only heights grow (the widths, and so where texts wrap, stay as laid out). The growth is kept apart from
// the layout's own sizes and places (RectTransform::grownHeight and grownRise) and worked out afresh from
// the laid-out sizes at every call, so a call changes nothing when the texts and the screen are unchanged.

#include <functional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/ui/ui.hpp"

namespace engine {

class Node;

// The height in screen pixels that the label's text takes when its box, placed `at`, cannot hold it even
// at the label's smallest size; 0 (or anything no taller than the box) when it fits. The text backend
// answers, as it lays the text out for drawing.
using TextHeightNeed = std::function<float(const Label& label, const ScreenPlacement& at)>;

class BoxGrowth {
 public:
  // Gives every active element under `root` (itself included) the growth its texts need on a screen of
  // `screen` pixels; inactive ones are put back to their layout's size.
  void Grow(Node& root, Vec2 screen, const TextHeightNeed& need);

 private:
  struct Child {
    RectTransform* rt = nullptr;
    Rect rect{};              // its place before any growth, in screen pixels
    float unitPixels = 0.0f;  // screen pixels per canvas unit of its parent
    float need = 0.0f;        // canvas units of height it asks of its parent's layout
    float takes = 0.0f;       // the part of `need` that its parent's height must give
    bool active = false;
  };
  float NeedOf(Node& n);
  float GrowInGrid(std::size_t first, const Node& holder);
  float GrowInColumn(std::size_t first, const Rect& holder);

  Vec2 screen_{};
  const TextHeightNeed* need_ = nullptr;
  std::vector<Child> children_;  // a stack: each level of the tree works on its own top part
};

}  // namespace engine
