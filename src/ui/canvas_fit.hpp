#pragma once
// Fits the UI to the screen's shape: a screen relatively wider than the canvas's reference follows the
// reference height (match 1), any other follows its width (match 0). Sits on the node of the canvas.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {
class Canvas;
}

namespace Vessik::Duovex {

class CanvasFit : public engine::Component {
 public:
  engine::Canvas* GameCanvas = nullptr;
  float SystemNum = 0.0f;  // screen height / screen width
  float CanvasNum = 0.0f;  // reference height / reference width

  void SetCanvasBySize();
  void SetMatch1();
  void SetMatch0();

  void Start() override;
  // A desktop window can be resized (or turned to landscape) at any time: the choice is made again when
  // the screen's size changes.
  void Update() override;

 private:
  void Measure();
  engine::Vec2 measuredFor_{};
};

}  // namespace Vessik::Duovex
