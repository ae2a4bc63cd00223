#pragma once
// The board's visual effects: a landing pop and rim ripple, the flight's trail, the failure's pulse, marks
// and shake, the clear's burst and check mark, the caption's zoom, the board leaving and arriving around a
// restart, and the tapping-hand hint of the first levels. It listens to the board's visual notices, keeps
// every effect in fixed pools, and each frame writes what to draw into a shape layer. It reads the board
// and never writes it: no tweens, no routines, no draws from the world's random generator, no log lines;
// the only thing of the scene it moves is the level caption's scale.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {
class Label;
class Node;
class ShapeLayer;
}  // namespace engine

namespace Vessik::Duovex {

class DotManager;
class GameManager;

class BoardEffects : public engine::Component {
 public:
  // Scene values.
  GameManager* game = nullptr;
  engine::ShapeLayer* layer = nullptr;
  bool enabled = true;  // "Effects.enabled"
  float dotRadius = 0.6f;
  float rimRadius = 5.0f;
  float rimLineWidth = 0.14f;
  engine::Color rimColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color markColor{1.0f, 1.0f, 1.0f, 1.0f};  // the check, the cross, the rings round touched dots
  engine::Color markShadow{0.0f, 0.0f, 0.0f, 0.55f};
  // The tapping hand of the first levels: a UI node below the lower circle, shown until the first tap.
  engine::Node* hint = nullptr;

  // The board's visual notices (the scene connects the board's hooks to these).
  void OnDotsLaunched(DotManager* bottom, DotManager* top);
  void OnDotsLanded(DotManager* bottom, DotManager* top);
  void OnDotsTouched(engine::Node& a, engine::Node& b);
  void OnOutcomeFlash(bool cleared);
  void OnBoardBuilt();

  void Awake() override;
  void Update() override;

  // What the player asked for, read from the store at every board: less motion, the outcome marks.
  bool reduceMotion() const { return reduceMotion_; }
  bool outcomeCue() const { return outcomeCue_; }
  // Effects running now (for tests and the benchmark).
  int liveParticles() const;
  bool shaking() const;

  static constexpr int kParticles = 256;

 private:
  struct Pop {
    const engine::Node* dot = nullptr;
    engine::Color color;
    float age = -1.0f;  // negative: free
  };
  struct Ripple {
    engine::Vec2 centre;
    engine::Color color;
    float age = -1.0f;
  };
  struct Particle {
    engine::Vec2 position;
    engine::Vec2 velocity;
    engine::Color color;
    float radius = 0.0f;
    float life = 0.0f;
    float age = -1.0f;
  };
  struct Trail {
    const engine::Node* dot = nullptr;
    engine::Color color;
    std::array<engine::Vec2, 6> samples{};  // newest last
    int count = 0;
    float fading = -1.0f;  // seconds since the dot landed; negative while it flies
  };
  struct Touched {
    const engine::Node* dot = nullptr;
    engine::Color color;
  };

  void ReadSettings();
  void ForgetBoardNodes();
  void StartPop(const DotManager* dot);
  void StartRipple(engine::Vec2 centre);
  void Burst();
  void StartTrail(Trail& trail, const DotManager* dot);
  // The pools of shapes, which only the drawing shows (an unseen world keeps them empty), and the clocks of
  // the outcome, the arrival, the caption and the hint, which also place the caption and the view.
  void AdvanceShapes(float dt);
  void AdvanceClocks(float dt);
  void Emit();
  void EmitMarks();
  void ShowHint();
  void AnimateCaption();
  void PlaceView();
  float NextRandom();  // [0, 1), the effects' own generator

  std::array<Pop, 8> pops_{};
  std::array<Ripple, 8> ripples_{};
  std::array<Particle, kParticles> particles_{};
  // Every particle from here on is free: most frames have none to look at.
  int particleEnd_ = 0;
  std::array<Trail, 2> trails_{};  // bottom, top
  std::array<Touched, 2> touched_{};
  engine::Vec2 touchPoint_{};
  bool touchedKnown_ = false;
  float outcomeAge_ = -1.0f;  // seconds since the last flash began; negative: none
  bool cleared_ = false;
  float arrivalAge_ = -1.0f;  // seconds since a board built after an outcome
  float captionAge_ = -1.0f;
  float celebrateAge_ = -1.0f;
  float hintAge_ = -1.0f;  // negative: no hint
  bool reduceMotion_ = false;
  bool outcomeCue_ = true;
  std::uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace Vessik::Duovex
