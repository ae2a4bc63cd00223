#pragma once
// The component on every dot: its colour, its resting state, fixing it on a rim, and the contact rule.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {
class CircleCollider;
class Node;
class SpriteRenderer;
}  // namespace engine

namespace Vessik::Duovex {

class GameManager;

class DotManager : public engine::Component {
 public:
  bool isOnCircle = false;
  engine::SpriteRenderer* phareSpriteTOP = nullptr;     // the line shown while on the TOP rim
  engine::SpriteRenderer* phareSpriteBOTTOM = nullptr;  // the line shown while on the BOTTOM rim
  engine::SpriteRenderer* DotSprite = nullptr;
  engine::Node* CircleTop = nullptr;
  engine::Node* CircleBottom = nullptr;

  void Awake() override;
  // A new palette colour and the resting state.
  void Reset();
  // The resting state, keeping the colour.
  void Replace();
  // Fixes the dot on the rim `CircleBorder` at world position `target`.
  void ActivateLine(engine::Vec3 target, engine::Node* CircleBorder);

  void SetShapeEnabled(bool on);
  void SetShapeTrigger(bool trigger);
  engine::CircleCollider* shape() const;

  void OnTriggerEnter(engine::Node& other) override { GameOverLogic(other); }
  void OnCollisionEnter(engine::Node& other) override { GameOverLogic(other); }

 private:
  void GameOverLogic(engine::Node& other);
  void RestingState();
  void FindCircles();
  GameManager* gameManager = nullptr;
};

}  // namespace Vessik::Duovex
