#include "scene/board_state.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/node.hpp"
#include "engine/core/sprite.hpp"
#include "game/dot_manager.hpp"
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

// A circle on the screen; null when there is no camera to see it through.
nlohmann::json ScreenCircle(const engine::Camera* camera, engine::Vec2 screen, engine::Vec3 centre,
                            float worldRadius) {
  const engine::Vec2 at = camera->WorldToScreen(centre, screen);
  const auto px = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
  return {{"x", px(at.x)}, {"y", px(at.y)}, {"r", px(worldRadius * camera->PixelsPerUnit(screen))}};
}

// Half the width of the sprite on `n`, in world units: a disc's or a ring's radius.
float SpriteRadius(const engine::Node& n) {
  const auto* sprite = n.GetComponent<engine::SpriteRenderer>();
  return sprite != nullptr ? 0.5f * sprite->size.x * std::fabs(n.lossyScale().x) : 0.0f;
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

nlohmann::json ScreenGeometryJson(const GameManager& g, engine::Vec2 screen) {
  nlohmann::json geometry{{"rims", nlohmann::json::array()}, {"dots", nlohmann::json::array()}};
  const engine::Camera* camera = g.cam;
  if (camera == nullptr) return geometry;
  const auto addDot = [&](const engine::Node& dot) {
    if (dot.isDestroyed() || !dot.activeInHierarchy()) return;
    geometry["dots"].push_back(ScreenCircle(camera, screen, dot.position(), SpriteRadius(dot)));
  };
  for (const engine::Node* rim : {g.CircleBorderTOP, g.CircleBorderBOTTOM}) {
    if (rim == nullptr) continue;
    geometry["rims"].push_back(ScreenCircle(camera, screen, rim->position(), SpriteRadius(*rim)));
    for (std::size_t i = 0; i < rim->childCount(); ++i) addDot(*rim->GetChild(i));
  }
  for (const auto* queue : {&g.DotsTop, &g.DotsBottom})
    for (const DotManager* d : *queue) addDot(d->node());
  // The pair of the latest shot, while it flies: in no queue and on no rim yet.
  for (const DotManager* d : {g.lastShootTop, g.lastShootBottom}) {
    if (d == nullptr) continue;
    const engine::Node* parent = d->node().parent();
    if (parent != g.CircleBorderTOP && parent != g.CircleBorderBOTTOM) addDot(d->node());
  }
  return geometry;
}

}  // namespace Vessik::Duovex
