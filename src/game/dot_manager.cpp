/*
 * Keeps a dot in one of two states. At rest its collider is off and both lines are hidden, which
 * is how it waits in a queue; ActivateLine makes it solid, hangs it on a rim and shows that rim's
 * line. From then on the rim carries it, and a contact with another dot goes through GameOverLogic
 * to the board's GameOver. The board is looked up once, in Awake, so GameManager::self must be set
 * before a dot wakes.
 */
#include "game/dot_manager.hpp"

#include "engine/core/sprite.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "game/game_manager.hpp"

namespace Vessik::Duovex {

void DotManager::Awake() {
  gameManager = GameManager::self;
  Reset();
}

void DotManager::Reset() {
  const std::size_t colours = gameManager != nullptr ? gameManager->DotsColors.size() : 0;
  const int c = world().random().Range(0, static_cast<int>(colours) - 1);
  // Must come before the colouring, as it fills DotSprite on a new dot.
  FindCircles();
  if (colours > 0) {
    const engine::Color colour = gameManager->DotsColors[static_cast<std::size_t>(c)];
    for (engine::SpriteRenderer* s : {DotSprite, phareSpriteBOTTOM, phareSpriteTOP}) {
      if (s != nullptr) s->color = colour;
    }
  }
  RestingState();
}

void DotManager::Replace() {
  FindCircles();
  RestingState();
}

void DotManager::FindCircles() {
  // The board's own circles, when it has them: a search of the whole scene by name for each new dot costs
  // more than the rest of its making.
  if (CircleTop == nullptr)
    CircleTop = gameManager != nullptr && gameManager->CircleTOP != nullptr ? gameManager->CircleTOP
                                                                            : world().Find("CircleTOP");
  if (CircleBottom == nullptr)
    CircleBottom = gameManager != nullptr && gameManager->CircleBOTTOM != nullptr
                       ? gameManager->CircleBOTTOM
                       : world().Find("CircleBOTTOM");
  if (DotSprite == nullptr) DotSprite = node().GetComponent<engine::SpriteRenderer>();
}

void DotManager::RestingState() {
  if (phareSpriteTOP != nullptr) phareSpriteTOP->enabled = false;
  if (phareSpriteBOTTOM != nullptr) phareSpriteBOTTOM->enabled = false;
  // A resting dot reports no contacts, so queued dots can sit close together.
  SetShapeEnabled(false);
  StopAllRoutines();
  if (node().GetComponent<engine::Rigidbody2D>() == nullptr) node().AddComponent<engine::Rigidbody2D>();
  node().SetLocalScale({1.0f, 1.0f, 1.0f});
}

engine::CircleCollider* DotManager::shape() const { return node().GetComponent<engine::CircleCollider>(); }

void DotManager::SetShapeEnabled(bool on) {
  if (engine::CircleCollider* c = shape()) c->SetEnabled(on);
}

void DotManager::SetShapeTrigger(bool trigger) {
  if (engine::CircleCollider* c = shape()) c->SetTrigger(trigger);
}

// The world position and rotation are set before SetParent, whose true argument keeps them, so the
// dot stays at `target` however far the rim has turned. A rim whose name lacks "TOP", or a null
// one, gets the bottom line.
void DotManager::ActivateLine(engine::Vec3 target, engine::Node* CircleBorder) {
  SetShapeTrigger(false);
  SetShapeEnabled(true);
  node().SetPosition(target);
  node().SetRotation(0.0f);
  node().SetParent(CircleBorder, true);
  node().SetLocalScale({1.0f, 1.0f, 1.0f});
  const bool onTop = CircleBorder != nullptr && CircleBorder->name().find("TOP") != std::string::npos;
  if (onTop) {
    if (phareSpriteTOP != nullptr) phareSpriteTOP->enabled = true;
  } else if (phareSpriteBOTTOM != nullptr) {
    phareSpriteBOTTOM->enabled = true;
  }
}

void DotManager::GameOverLogic(engine::Node& other) {
  // Contacts while the board is being built are ignored, and of several in one crash only the
  // first ends the level.
  if (gameManager == nullptr || gameManager->isGameOver) return;
  if (other.name().find("Dot") == std::string::npos) return;
  Notify(gameManager->hooks.dotsTouched, node(), other);
  gameManager->GameOver();
}

}  // namespace Vessik::Duovex
