/*
 * Pure arithmetic that turns board sizes into a half-width, and a half-width into a clamped camera
 * half-height.
 */
#include "game/board_view.hpp"

#include <algorithm>

namespace Vessik::Duovex {

float BoardHalfWidth(int longestQueue, float sizeDot, float attachDistance) {
  // With longestQueue 5 and sizeDot 1: 1.2 * 4 + 1 = 5.8.
  const float queue =
      longestQueue > 0 ? sizeDot * 1.2f * static_cast<float>(longestQueue - 1) + sizeDot : 0.0f;
  const float circles = attachDistance + sizeDot;
  return std::max(queue, circles);
}

float FitHalfHeight(float boardHalfWidth, float aspect, float halfHeight, float largestHalfHeight) {
  // The negated comparisons also catch NaN.
  if (!(aspect > 0.0f) || !(largestHalfHeight > halfHeight)) return halfHeight;
  return std::clamp(boardHalfWidth / aspect, halfHeight, largestHalfHeight);
}

}  // namespace Vessik::Duovex
