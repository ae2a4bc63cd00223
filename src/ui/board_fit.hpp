#pragma once
// Keeps the board in the part of the screen the screens leave it (a layout's "BoardArea" node): the board's
// camera takes that rect, and fits the board again whenever it changes (a banner that shows or changes its
// height, a resized window, new safe insets).

#include <optional>

#include "engine/core/component.hpp"
#include "engine/ui/ui.hpp"

namespace Vessik::Duovex {

class GameManager;

class BoardFit : public engine::Component {
 public:
  engine::Node* area = nullptr;
  GameManager* game = nullptr;

  void Awake() override;
  void Update() override;
  // The area's rect on the screen (pixels, y down); nullopt when it is not shown or has no size.
  std::optional<engine::Rect> AreaRect() const;

 private:
  std::optional<engine::Rect> fittedTo_;
};

}  // namespace Vessik::Duovex
