#include "platform/sdl/text/label_fit.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

int FitLabelSize(int pixelSize, int floor, float boxWidth, float boxHeight, bool wraps,
                 const std::function<MeasuredText(int)>& measure) {
  const auto fits = [&](const MeasuredText& t) {
    return static_cast<float>(t.width) <= boxWidth + 1.0f &&
           static_cast<float>(t.height) <= boxHeight + 1.0f && !(wraps && t.brokeWord);
  };
  const MeasuredText first = measure(pixelSize);
  if (fits(first) || pixelSize <= floor) return pixelSize;
  // A first guess in proportion to the overflow, then a pixel at a time: glyph advances are rounded and
  // hinted per glyph, so a text does not shrink exactly in proportion.
  int size = pixelSize - 1;
  if (first.width > 0 && static_cast<float>(first.width) > boxWidth)
    size =
        std::min(size, static_cast<int>(std::floor(static_cast<float>(pixelSize) * boxWidth / first.width)));
  if (first.height > 0 && static_cast<float>(first.height) > boxHeight) {
    const float ratio = boxHeight / static_cast<float>(first.height);
    size = std::min(size, static_cast<int>(std::floor(pixelSize * (wraps ? std::sqrt(ratio) : ratio))));
  }
  for (size = std::max(size, floor); size > floor; --size)
    if (fits(measure(size))) return size;
  return floor;
}

}  // namespace platform
