#pragma once
// How much the camera shows of the board. The camera's half-height is fixed and the screen's shape decides
// the width in view, so on a narrow phone a long queue runs off the sides. Fitted to the board, the camera
// widens its view (the board is drawn smaller) just enough that the longer queue and both circles are in
// view with half a dot to spare, never past a largest half-height; the world itself does not move, so play
// is unchanged. The canvas is drawn in screen units and does not follow the camera.

namespace Vessik::Duovex {

// The half-width of world that a board needs in view: the outer edge of the last dot of the longer queue
// (slots are 1.2 dot widths apart from the middle line) or of the dots on the circles, plus half a dot.
float BoardHalfWidth(int longestQueue, float sizeDot, float attachDistance);

// The camera's half-height that shows `boardHalfWidth` on a screen `aspect` (width / height) wide:
// `halfHeight` when that already shows it, more when needed, at most `largestHalfHeight` (no fit when it is
// not above `halfHeight`).
float FitHalfHeight(float boardHalfWidth, float aspect, float halfHeight, float largestHalfHeight);

}  // namespace Vessik::Duovex
