#include "scene/board_state.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/node.hpp"
#include "game/game_manager.hpp"

namespace Vessik::Duovex {

namespace {

// Angles of the dots on `rim`, measured counter-clockwise from `attachDirection` (the direction from the
// circle's centre to its attach point).
RimState CaptureRim(const engine::Node* circle, const engine::Node* rim, float attachDirectionY) {
  RimState state;
  if (circle == nullptr || rim == nullptr) return state;
  state.rotation = rim->rotation();
  const engine::Vec3 centre = circle->position();
  const float attachAngle = std::atan2(attachDirectionY, 0.0f);
  for (std::size_t i = 0; i < rim->childCount(); ++i) {
    const engine::Node* dot = rim->GetChild(i);
    if (dot->isDestroyed()) continue;
    const engine::Vec3 d = dot->position() - centre;
    float degrees = (std::atan2(d.y, d.x) - attachAngle) / engine::kDegToRad;
    degrees = std::fmod(degrees, 360.0f);
    if (degrees < 0.0f) degrees += 360.0f;
    // Round away float noise so that a dot on the attach point reads 0, not 359.99997.
    degrees = std::round(degrees * 1000.0f) / 1000.0f;
    if (degrees >= 360.0f) degrees -= 360.0f;
    state.dotAngles.push_back(degrees);
  }
  return state;
}

}  // namespace

BoardState CaptureBoardState(const GameManager& g) {
  BoardState s;
  s.levelPlayed = g.levelPlayed();
  s.level = g.level();
  s.tableLevel = g.tableLevel();
  s.failCount = g.failCount;
  s.isGameOver = g.isGameOver;
  s.canShoot = g.canShoot;
  s.isGaming = g.isGaming;
  s.success = g.success;
  s.topNums = g.topNums;
  s.btmNums = g.btmNums;
  // The TOP circle's attach point is below its centre, the BOTTOM one's above.
  s.top = CaptureRim(g.CircleTOP, g.CircleBorderTOP, -1.0f);
  s.bottom = CaptureRim(g.CircleBOTTOM, g.CircleBorderBOTTOM, 1.0f);
  return s;
}

nlohmann::json ToJson(const BoardState& s) {
  const auto rim = [](const RimState& r) {
    return nlohmann::json{{"rotation", r.rotation}, {"dots", r.dotAngles}};
  };
  return {{"levelPlayed", s.levelPlayed}, {"level", s.level},           {"tableLevel", s.tableLevel},
          {"failCount", s.failCount},     {"isGameOver", s.isGameOver}, {"canShoot", s.canShoot},
          {"isGaming", s.isGaming},       {"success", s.success},       {"topNums", s.topNums},
          {"btmNums", s.btmNums},         {"top", rim(s.top)},          {"bottom", rim(s.bottom)}};
}

}  // namespace Vessik::Duovex
