#pragma once
// The size a label's text is drawn at: its own when the text fits its box, else smaller, down to a floor.
// The drawing of the UI and the checks of the layouts work it out alike.

#include <functional>

namespace platform {

struct MeasuredText {
  int width = 0;
  int height = 0;
  bool brokeWord = false;  // a word was cut in two for want of width
};

// The largest pixel size from `pixelSize` down to `floor` at which the text fits a box of `boxWidth` x
// `boxHeight` pixels: no wider and no taller than the box and, when it wraps, with no word cut in two;
// `floor` when nothing larger fits. `measure` lays the text out at a size.
int FitLabelSize(int pixelSize, int floor, float boxWidth, float boxHeight, bool wraps,
                 const std::function<MeasuredText(int pixelSize)>& measure);

}  // namespace platform
