/*
 * Compares the screen's height-to-width ratio with the reference's and sets the canvas match to 0
 * or 1, at the start and after each size change.
 */
#include "ui/canvas_fit.hpp"

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui.hpp"

namespace Vessik::Duovex {

void CanvasFit::Start() {
  GameCanvas = node().GetComponent<engine::Canvas>();
  Measure();
  SetCanvasBySize();
}

void CanvasFit::Update() {
  const engine::Vec2 screen = world().screenSize();
  if (screen.x == measuredFor_.x && screen.y == measuredFor_.y) return;
  Measure();
  SetCanvasBySize();
}

void CanvasFit::Measure() {
  const engine::Vec2 screen = world().screenSize();
  measuredFor_ = screen;
  // A screen with no width gets ratio 0 instead of a division by zero.
  SystemNum = screen.x > 0.0f ? screen.y / screen.x : 0.0f;
  if (GameCanvas != nullptr && GameCanvas->referenceResolution.x > 0.0f)
    CanvasNum = GameCanvas->referenceResolution.y / GameCanvas->referenceResolution.x;
}

void CanvasFit::SetCanvasBySize() {
  // With a 1080 x 1920 reference (1.78), a 1920 x 1080 screen (0.56) gets match 1 and a 1080 x
  // 2400 one (2.22) match 0; equal ratios get match 0.
  if (SystemNum < CanvasNum) {
    SetMatch1();
  } else {
    SetMatch0();
  }
}

void CanvasFit::SetMatch1() {
  if (GameCanvas != nullptr) GameCanvas->matchWidthOrHeight = 1.0f;
}

void CanvasFit::SetMatch0() {
  if (GameCanvas != nullptr) GameCanvas->matchWidthOrHeight = 0.0f;
}

}  // namespace Vessik::Duovex
