#pragma once
// Lays the screens out in the reading direction of the current language: a right-to-left language mirrors
// every window and the overlay (rows, icons, alignment, the close control's corner), others do not. The
// board is drawn in the world and is never mirrored. Sits on the node of the canvas.

#include "engine/core/component.hpp"
#include "engine/text/localization.hpp"

namespace Vessik::Duovex {

class CanvasDirection : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Apply();
  engine::Localization::ListenerId listener_{};
  bool listening_ = false;
};

}  // namespace Vessik::Duovex
