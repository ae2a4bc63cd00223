/*
 * Gives the game a callback for the board's rect and polls that same rect every frame, asking for
 * a new camera fit only when it differs from the last one fitted.
 */
#include "ui/board_fit.hpp"

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "game/game_manager.hpp"

namespace Vessik::Duovex {

namespace {
// Exact comparison: a change of even a fraction of a pixel counts as a new rect.
bool Same(const engine::Rect& a, const engine::Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
}  // namespace

void BoardFit::Awake() {
  if (game != nullptr) game->boardArea = [this] { return AreaRect(); };
}

std::optional<engine::Rect> BoardFit::AreaRect() const {
  const auto* rt = area != nullptr ? area->GetComponent<engine::RectTransform>() : nullptr;
  if (rt == nullptr) return std::nullopt;
  const auto at = engine::PlaceOnScreen(*rt, world().screenSize());
  if (!at || at->rect.w <= 0.0f || at->rect.h <= 0.0f) return std::nullopt;
  return at->rect;
}

void BoardFit::Update() {
  const std::optional<engine::Rect> now = AreaRect();
  // While the area has no rect the last fit stays, and the same rect coming back causes no new
  // one.
  if (game == nullptr || !now) return;
  if (fittedTo_ && Same(*fittedTo_, *now)) return;
  fittedTo_ = now;
  game->PositioningCamera();
}

}  // namespace Vessik::Duovex
