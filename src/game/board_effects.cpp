/*
 * Turns the board's notices into timed effects. A notice fills a pool entry or sets an age to
 * zero; Update adds the frame's time to the ages, then derives from them the caption's scale, the
 * hint, the view and the list of shapes. A negative age means free or not running. The outcome's
 * clock runs from OnOutcomeFlash to OnBoardBuilt, which also drops the pointers to the old board's
 * nodes and so must come before those nodes are gone. In an unseen world the clocks still run, but
 * pops, ripples, trails and particles are neither started nor drawn.
 */
#include "game/board_effects.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/node.hpp"
#include "engine/core/shape_layer.hpp"
#include "engine/core/sprite.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/ui/ui.hpp"
#include "game/dot_manager.hpp"
#include "game/game_manager.hpp"

namespace Vessik::Duovex {

namespace {

// Keys the settings panel writes: 1 on, 0 off.
constexpr const char* kReduceMotionKey = "reduceMotion";  // default off
constexpr const char* kOutcomeCueKey = "outcomeCue";      // default on

// Timings, seconds. The board's own (flash 0.1 + 0.3 hold, restart at 0.7) stand; these fit inside them.
constexpr float kPop = 0.12f;
constexpr float kPopScale = 1.15f;
constexpr float kRipple = 0.4f;
constexpr float kTrailFade = 0.1f;
constexpr float kShake = 0.25f;
constexpr float kShakeAmplitude = 0.22f;  // world units, a few pixels on a phone
constexpr float kMarksFrom = 0.033f;      // with the red flash's own delay
constexpr float kMarksZoom = 0.22f;
constexpr float kLeaveFrom = 0.42f;
constexpr float kLeaveUntil = 0.7f;  // the restart
constexpr float kArrive = 0.22f;
constexpr float kCaptionZoom = 0.32f;
constexpr float kCelebrate = 0.4f;
constexpr float kHintPeriod = 1.2f;
constexpr int kParticlesPerDot = 6;
constexpr float kPi = 3.14159265f;

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
float EaseOutCubic(float t) { return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t); }
float EaseInQuad(float t) { return t * t; }
// Overshoots a little past 1 before settling (the standard back curve).
float EaseOutBack(float t) {
  // The curve is 0 at t = 0 and 1 at t = 1, with a peak of about 1.10 near t = 0.58. Callers that
  // scale by it must allow for that tenth above 1.
  constexpr float c1 = 1.70158f;
  constexpr float c3 = c1 + 1.0f;
  const float u = t - 1.0f;
  return 1.0f + c3 * u * u * u + c1 * u * u;
}

engine::Color WithAlpha(engine::Color c, float a) {
  c.a *= Clamp01(a);
  return c;
}

const engine::Color& DotColour(const engine::Node& dot) {
  // Static, because the function returns a reference that has to outlive the call.
  static const engine::Color kWhite{};
  const auto* sprite = dot.GetComponent<engine::SpriteRenderer>();
  return sprite != nullptr ? sprite->color : kWhite;
}

}  // namespace

void BoardEffects::Awake() {
  // This capacity (2 * 256 + 64 = 576) is the budget for a frame: Emit and EmitMarks stop adding
  // when it is full, so the vector never grows while drawing. Clearing it keeps the capacity.
  // Without this reserve they could find no room and draw nothing.
  if (layer != nullptr) layer->shapes.reserve(2 * kParticles + 64);
  ReadSettings();
}

void BoardEffects::ReadSettings() {
  // Read at Awake, at each outcome and at each new board, so a change made in the settings takes
  // effect at the next of these and not in the middle of an effect. A missing key gives the
  // default passed here.
  const engine::KeyValueStore& store = world().store();
  reduceMotion_ = store.GetInt(kReduceMotionKey, 0) != 0;
  outcomeCue_ = store.GetInt(kOutcomeCueKey, 1) != 0;
}

float BoardEffects::NextRandom() {
  // xorshift32: the effects never draw from the world's generator, so the board's run stays as it is.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  // The top 24 bits divided by 2^24: a float holds each such value exactly, so the result cannot
  // round up to 1. The seed must not be zero, since the shifts would then give zero for ever.
  return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

int BoardEffects::liveParticles() const {
  return static_cast<int>(
      std::count_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= 0.0f; }));
}

bool BoardEffects::shaking() const {
  // Only a failure shakes, during its first 0.25 s, and not with reduced motion. PlaceView relies
  // on this test to keep its fading amplitude from going negative.
  return enabled && !reduceMotion_ && !cleared_ && outcomeAge_ >= 0.0f && outcomeAge_ < kShake;
}

void BoardEffects::OnDotsLaunched(DotManager* bottom, DotManager* top) {
  if (!enabled) return;
  // Done before the unseen test, because the hint's clock also runs in an unseen world.
  hintAge_ = -1.0f;  // the player has tapped
  if (world().unseen()) return;
  if (bottom != nullptr) StartTrail(trails_[0], bottom);
  if (top != nullptr) StartTrail(trails_[1], top);
}

void BoardEffects::StartTrail(Trail& trail, const DotManager* dot) {
  trail.dot = &dot->node();
  trail.color = DotColour(dot->node());
  // The launch point is the first sample, so the trail has an end to draw to from its first frame.
  // Starting again overwrites whatever trail the slot still held.
  trail.samples[0] = dot->node().position().xy();
  trail.count = 1;
  trail.fading = -1.0f;
}

void BoardEffects::OnDotsLanded(DotManager* bottom, DotManager* top) {
  if (!enabled || world().unseen()) return;  // trails, pops and ripples are only drawn
  // Only the trails of the dots that landed begin to fade; the other one, if it is still in
  // flight, goes on collecting samples.
  for (Trail& t : trails_) {
    if (t.dot != nullptr &&
        ((bottom != nullptr && t.dot == &bottom->node()) || (top != nullptr && t.dot == &top->node())))
      t.fading = 0.0f;
  }
  for (const DotManager* d : {bottom, top}) {
    if (d == nullptr) continue;
    StartPop(d);
    // The dot must already hang under its rim when this notice comes: the ripple's centre is the
    // position of the rim's parent, two levels above the dot.
    if (const engine::Node* rim = d->node().parent(); rim != nullptr && rim->parent() != nullptr)
      StartRipple(rim->parent()->position().xy());
  }
}

void BoardEffects::StartPop(const DotManager* dot) {
  if (reduceMotion_) return;
  // Takes the first free slot. When all eight are busy the new pop is dropped and the running ones
  // are left alone.
  for (Pop& p : pops_) {
    if (p.age >= 0.0f) continue;
    p = {&dot->node(), DotColour(dot->node()), 0.0f};
    return;
  }
}

void BoardEffects::StartRipple(engine::Vec2 centre) {
  if (reduceMotion_) return;
  for (Ripple& r : ripples_) {
    if (r.age >= 0.0f) continue;
    r = {centre, rimColor, 0.0f};
    return;
  }
}

void BoardEffects::OnDotsTouched(engine::Node& a, engine::Node& b) {
  if (!enabled) return;
  // The colours are copied now, so this notice has to come before the failure flash recolours the
  // dots; EmitMarks draws them in these colours later.
  touched_[0] = {&a, DotColour(a)};
  touched_[1] = {&b, DotColour(b)};
  touchPoint_ = (a.position().xy() + b.position().xy()) * 0.5f;
  touchedKnown_ = true;
}

void BoardEffects::OnOutcomeFlash(bool cleared) {
  if (!enabled) return;
  ReadSettings();
  cleared_ = cleared;
  outcomeAge_ = 0.0f;
  // A clear has no contact point. After a failure the contact noted by OnDotsTouched is kept,
  // since the cross is drawn there.
  if (cleared) touchedKnown_ = false;
  for (Trail& t : trails_) {
    // A trail still in flight would otherwise keep sampling during the outcome. One that is
    // already fading keeps its age.
    if (t.dot != nullptr && t.fading < 0.0f) t.fading = 0.0f;
  }
  if (cleared) {
    if (!reduceMotion_) {
      if (!world().unseen()) Burst();
      celebrateAge_ = 0.0f;
    }
  }
}

void BoardEffects::Burst() {
  if (game == nullptr) return;
  // Shared by all the spawn calls below, so the whole burst walks the pool once. When no slot is
  // left, the remaining sparks are dropped.
  int next = 0;
  const auto spawn = [&](engine::Vec2 at, engine::Vec2 outward, engine::Color colour, int count) {
    for (int i = 0; i < count; ++i) {
      while (next < kParticles && particles_[static_cast<std::size_t>(next)].age >= 0.0f) ++next;
      if (next >= kParticles) return;
      Particle& p = particles_[static_cast<std::size_t>(next)];
      // An angle of up to 0.95 radians to either side of the outward direction, about 54 degrees,
      // so a dot's sparks form a fan pointing away from the centre.
      const float spread = (NextRandom() - 0.5f) * 1.9f;
      const float c = std::cos(spread);
      const float s = std::sin(spread);
      const engine::Vec2 dir{outward.x * c - outward.y * s, outward.x * s + outward.y * c};
      const float speed = 7.0f + 10.0f * NextRandom();
      p.position = at;
      p.velocity = dir * speed;
      p.color = colour;
      p.radius = dotRadius * (0.22f + 0.25f * NextRandom());
      p.life = 0.45f + 0.3f * NextRandom();
      p.age = 0.0f;
      particleEnd_ = std::max(particleEnd_, next + 1);
    }
  };
  for (engine::Node* rim : {game->CircleBorderTOP, game->CircleBorderBOTTOM}) {
    if (rim == nullptr || rim->parent() == nullptr) continue;
    const engine::Vec2 centre = rim->parent()->position().xy();
    for (std::size_t i = 0; i < rim->childCount(); ++i) {
      const engine::Node& dot = *rim->GetChild(i);
      if (dot.isDestroyed()) continue;
      engine::Vec2 out = dot.position().xy() - centre;
      const float length = std::hypot(out.x, out.y);
      // A dot right at the centre has no outward direction, and dividing by its length would fail,
      // so its sparks go straight up.
      out = length > 1e-4f ? out * (1.0f / length) : engine::Vec2{0.0f, 1.0f};
      spawn(dot.position().xy(), out, DotColour(dot), kParticlesPerDot);
    }
    // And a ring of sparks from the centre ball, in its colour.
    const engine::SpriteRenderer* ball =
        rim == game->CircleBorderTOP ? game->CircleCenterSprite : game->CircleCenterSprite2;
    if (ball != nullptr) {
      for (int k = 0; k < 8; ++k) {
        // Eight directions 45 degrees apart, one spark each; spawn then turns each by its own
        // random angle.
        const float a = 2.0f * kPi * static_cast<float>(k) / 8.0f;
        spawn(centre, {std::cos(a), std::sin(a)}, ball->color, 1);
      }
    }
  }
}

void BoardEffects::ForgetBoardNodes() {
  for (Pop& p : pops_) p = {};
  for (Ripple& r : ripples_) r = {};
  // The age alone frees a particle, as Burst sets every other field when it takes the slot again.
  for (Particle& p : particles_) p.age = -1.0f;
  particleEnd_ = 0;
  for (Trail& t : trails_) t = {};
  touched_ = {};
  touchedKnown_ = false;
  // The shapes hold node pointers too, in their follow field, so last frame's list has to go with
  // the pools.
  if (layer != nullptr) layer->shapes.clear();
}

void BoardEffects::OnBoardBuilt() {
  // The old board's dots go at the end of this frame: nothing may point at them from now on.
  ForgetBoardNodes();
  if (!enabled) return;
  ReadSettings();
  // Must be tested before outcomeAge_ is reset: the arrival plays only for a board that replaces
  // one with an outcome, so the first board simply stands there.
  if (outcomeAge_ >= 0.0f) arrivalAge_ = 0.0f;
  outcomeAge_ = -1.0f;
  celebrateAge_ = -1.0f;
  captionAge_ = reduceMotion_ ? -1.0f : 0.0f;
  const int level = game != nullptr ? game->tableLevel() : 0;
  // Levels 1 to 3 start the hint's clock. Without a game the level counts as 0 and there is no
  // hint.
  hintAge_ = level >= 1 && level <= 3 ? 0.0f : -1.0f;
  AnimateCaption();
  PlaceView();  // this frame already draws the new board, arriving
}

void BoardEffects::Update() {
  if (layer == nullptr) return;
  // The list and the view are put back to neutral before the enabled test, so switching the
  // effects off leaves no shapes, shift or fade behind.
  layer->shapes.clear();
  layer->viewOffset = {};
  layer->viewScale = 1.0f;
  layer->viewFade = 0.0f;
  if (!enabled || game == nullptr) return;
  // Unscaled time keeps the effects going when the game's time is slowed or stopped. The cap makes
  // a long frame count as 0.1 s at most: after a stall of half a second the effects resume almost
  // where they were.
  const float dt = std::min(world().time().unscaledDeltaTime, 0.1f);
  if (!world().unseen()) AdvanceShapes(dt);  // what only the drawing shows
  AdvanceClocks(dt);
  AnimateCaption();
  ShowHint();
  PlaceView();
  if (!world().unseen()) Emit();  // the shapes are only drawn
}

void BoardEffects::AdvanceShapes(float dt) {
  for (Pop& p : pops_) {
    // The age advances inside the condition, and only for an entry in use; a free one stays at -1.
    if (p.age >= 0.0f && (p.age += dt) > kPop) p = {};
  }
  for (Ripple& r : ripples_) {
    if (r.age >= 0.0f && (r.age += dt) > kRipple) r = {};
  }
  for (int i = 0; i < particleEnd_; ++i) {
    Particle& p = particles_[static_cast<std::size_t>(i)];
    if (p.age < 0.0f) continue;
    p.age += dt;
    if (p.age > p.life) {
      p.age = -1.0f;
      continue;
    }
    p.position = p.position + p.velocity * dt;
    // With dt capped at 0.1 the factor is at least 0.78, so drag slows a particle but can never
    // turn it round.
    p.velocity = p.velocity * (1.0f - 2.2f * dt);  // air drag
    p.velocity.y -= 9.0f * dt;
  }
  // Keeps the rule that everything from particleEnd_ on is free. A particle that dies in the
  // middle stays inside the range until those after it have died as well.
  while (particleEnd_ > 0 && particles_[static_cast<std::size_t>(particleEnd_ - 1)].age < 0.0f)
    --particleEnd_;
  for (Trail& t : trails_) {
    if (t.dot == nullptr) continue;
    if (t.fading >= 0.0f) {
      // The reset also clears the dot pointer, which is what marks the trail as unused.
      if ((t.fading += dt) > kTrailFade) t = {};
      continue;
    }
    const engine::Vec2 at = t.dot->position().xy();
    if (t.count < static_cast<int>(t.samples.size())) {
      t.samples[static_cast<std::size_t>(t.count++)] = at;
    } else {
      // With six samples held, the oldest is moved to the back and overwritten, so index 0 is
      // always the oldest position kept. The trail's length is thus counted in frames, not in
      // seconds.
      std::rotate(t.samples.begin(), t.samples.begin() + 1, t.samples.end());
      t.samples.back() = at;
    }
  }
}

void BoardEffects::AdvanceClocks(float dt) {
  // This clock has no end of its own: after the leaving time the view stays faded out until
  // OnBoardBuilt stops it. The hint's clock likewise runs until the first launch.
  if (outcomeAge_ >= 0.0f) outcomeAge_ += dt;
  if (arrivalAge_ >= 0.0f && (arrivalAge_ += dt) > kArrive) arrivalAge_ = -1.0f;
  if (captionAge_ >= 0.0f && (captionAge_ += dt) > kCaptionZoom) captionAge_ = -1.0f;
  if (celebrateAge_ >= 0.0f && (celebrateAge_ += dt) > kCelebrate) celebrateAge_ = -1.0f;
  if (hintAge_ >= 0.0f) hintAge_ += dt;
}

void BoardEffects::AnimateCaption() {
  if (game == nullptr || game->levelText == nullptr) return;
  float scale = 1.0f;
  // Starts at 0.7 and overshoots to about 0.7 + 0.3 * 1.1 = 1.03, which the rounding below turns
  // into 1.05, before it settles at 1.
  if (captionAge_ >= 0.0f) scale = 0.7f + 0.3f * EaseOutBack(Clamp01(captionAge_ / kCaptionZoom));
  if (celebrateAge_ >= 0.0f) scale *= 1.0f + 0.22f * std::sin(kPi * Clamp01(celebrateAge_ / kCelebrate));
  // In steps of a twentieth: each size is a text rendered once and kept, not a new one every frame.
  scale = std::round(scale * 20.0f) / 20.0f;
  engine::Node& caption = game->levelText->node();
  // Written only on a change, so a caption at rest costs nothing. With no clock running the scale
  // is 1, which also brings the caption back after an effect.
  if (caption.localScale().x != scale) caption.SetLocalScale({scale, scale, 1.0f});
}

void BoardEffects::PlaceView() {
  if (layer == nullptr) return;
  engine::Vec2 offset{};
  float scale = 1.0f;
  float fade = 0.0f;
  if (shaking()) {
    // The amplitude falls in a straight line to zero at the end of the shake, so the view does not
    // jump back. The two axes use different frequencies, 22 and 31 a second, to keep the motion
    // from following one line.
    const float k = kShakeAmplitude * (1.0f - outcomeAge_ / kShake);
    offset = {k * std::sin(outcomeAge_ * 2.0f * kPi * 22.0f),
              0.4f * k * std::sin(outcomeAge_ * 2.0f * kPi * 31.0f)};
  }
  if (outcomeAge_ >= kLeaveFrom) {
    // Halfway, at 0.56 s, t is 0.5 and its square 0.25: the fade is 0.25, the scale 0.965 and the
    // lift 0.375. With reduced motion only the fade remains.
    const float t = Clamp01((outcomeAge_ - kLeaveFrom) / (kLeaveUntil - kLeaveFrom));
    fade = EaseInQuad(t);
    if (!reduceMotion_) {
      scale = 1.0f - 0.14f * EaseInQuad(t);
      offset.y += 1.5f * EaseInQuad(t);
    }
  }
  if (arrivalAge_ >= 0.0f) {
    const float t = EaseOutCubic(Clamp01(arrivalAge_ / kArrive));
    // Begins fully faded, where the leaving ended, so the old board gives way to the new one
    // unseen.
    fade = 1.0f - t;
    if (!reduceMotion_) {
      scale = 1.08f - 0.08f * t;
      offset.y -= 1.2f * (1.0f - t);
    }
  }
  layer->viewOffset = offset;
  layer->viewScale = scale;
  layer->viewFade = fade;
}

void BoardEffects::Emit() {
  std::vector<engine::DrawnShape>& out = layer->shapes;
  // The pools and marks need at most 8 + 4 + 8 + 256 + 8 = 284 shapes, well within the capacity
  // reserved in Awake. A new kind of shape has to fit that budget or it will be dropped.
  const auto room = [&out] { return out.size() < out.capacity(); };
  using Kind = engine::DrawnShape::Kind;

  for (const Ripple& r : ripples_) {
    if (r.age < 0.0f || !room()) continue;
    const float t = r.age / kRipple;
    engine::DrawnShape s;
    s.kind = Kind::Ring;
    s.a = r.centre;
    s.radius = rimRadius + 1.1f * EaseOutCubic(t);
    s.width = rimLineWidth * (1.6f - 1.2f * t);
    s.color = WithAlpha(r.color, 0.6f * (1.0f - t));
    out.push_back(s);
  }
  for (const Trail& t : trails_) {
    if (t.dot == nullptr || t.count == 0 || !room()) continue;
    const float fadeOut = t.fading >= 0.0f ? 1.0f - t.fading / kTrailFade : 1.0f;
    engine::DrawnShape s;
    s.kind = Kind::Bar;
    s.follow = t.dot;
    s.bFollows = false;
    // Two bars make the tail: a wide faint one back to the oldest sample and a narrower, stronger
    // one to the middle sample. With six samples the second ends at index 3; with a single one
    // both end at the launch point.
    s.b = t.samples[0];
    s.radius = dotRadius * 0.78f;
    s.color = WithAlpha(t.color, 0.3f * fadeOut);
    out.push_back(s);
    if (!room()) continue;
    s.b = t.samples[static_cast<std::size_t>(t.count / 2)];
    s.radius = dotRadius * 0.5f;
    s.color = WithAlpha(t.color, 0.6f * fadeOut);
    out.push_back(s);
  }
  for (const Pop& p : pops_) {
    if (p.age < 0.0f || !room()) continue;
    const float t = p.age / kPop;
    // Up to the peak with the back curve's overshoot in the first 40%, then back down.
    const float up = t < 0.4f ? EaseOutBack(t / 0.4f) : 1.0f - EaseInQuad((t - 0.4f) / 0.6f);
    engine::DrawnShape s;
    s.kind = Kind::Disc;
    s.follow = p.dot;
    // At the peak a radius of 0.6 grows to 0.6 * (1 + 0.15 * 1.1), about 0.70. It ends at the
    // dot's own size, so the disc can vanish without a jump.
    s.radius = dotRadius * (1.0f + (kPopScale - 1.0f) * up);
    s.color = p.color;
    out.push_back(s);
  }
  for (int i = 0; i < particleEnd_; ++i) {
    const Particle& p = particles_[static_cast<std::size_t>(i)];
    if (p.age < 0.0f || !room()) continue;
    const float t = p.age / p.life;
    // Made in place: a burst fills the layer with hundreds of these a frame.
    engine::DrawnShape& s = out.emplace_back();
    s.kind = Kind::Disc;
    s.a = p.position;
    s.radius = p.radius * (1.0f - 0.5f * t);
    // The square keeps a spark bright for long: at half its life 0.75 of the alpha is left.
    s.color = WithAlpha(p.color, 1.0f - t * t);
  }
  EmitMarks();
}

void BoardEffects::EmitMarks() {
  if (outcomeAge_ < 0.0f) return;
  std::vector<engine::DrawnShape>& out = layer->shapes;
  using Kind = engine::DrawnShape::Kind;
  const auto push = [&out](const engine::DrawnShape& s) {
    if (out.size() < out.capacity()) out.push_back(s);
  };
  // The touched dots keep their own colours through the red flash, and pulse.
  if (!cleared_ && touchedKnown_) {
    for (const Touched& d : touched_) {
      if (d.dot == nullptr) continue;
      engine::DrawnShape s;
      s.kind = Kind::Disc;
      s.follow = d.dot;
      const float pulse = reduceMotion_ ? 0.0f : 0.2f * std::sin(outcomeAge_ * 2.0f * kPi * 4.0f);
      // The absolute value turns a wave of four cycles a second into eight swellings, between 1.08
      // and 1.28 of the dot's radius. The disc is never smaller than the dot it covers.
      s.radius = dotRadius * (1.08f + std::fabs(pulse));
      s.color = d.color;
      push(s);
      if (outcomeCue_) {
        s.kind = Kind::Ring;
        s.radius = dotRadius * 1.75f;
        s.width = 0.16f;
        s.color = markColor;
        push(s);
      }
    }
  }
  // The dots' own colours above are shown even with the marks switched off; only the rings and the
  // check or cross depend on that setting.
  if (!outcomeCue_ || outcomeAge_ < kMarksFrom) return;
  const float t = outcomeAge_ - kMarksFrom;
  const float zoom = reduceMotion_ ? 1.0f : 0.5f + 0.5f * EaseOutBack(Clamp01(t / kMarksZoom));
  // Fully opaque until 0.55 s and gone at 0.70 s, when the leaving ends as well.
  const float alpha = 1.0f - Clamp01((outcomeAge_ - 0.55f) / 0.15f);
  // The check, and a cross with no known contact, stand at the origin; otherwise the cross stands
  // midway between the two dots.
  const engine::Vec2 at = cleared_ || !touchedKnown_ ? engine::Vec2{0.0f, 0.0f} : touchPoint_;
  const float size = cleared_ ? 1.5f : 1.0f;
  // A check: a short stroke down to the right, a long one up to the right; a cross: two diagonals.
  const engine::Vec2 strokes[2][2] = {{cleared_ ? engine::Vec2{-0.55f, 0.05f} : engine::Vec2{-0.6f, -0.6f},
                                       cleared_ ? engine::Vec2{-0.15f, -0.4f} : engine::Vec2{0.6f, 0.6f}},
                                      {cleared_ ? engine::Vec2{-0.15f, -0.4f} : engine::Vec2{-0.6f, 0.6f},
                                       cleared_ ? engine::Vec2{0.6f, 0.45f} : engine::Vec2{0.6f, -0.6f}}};
  const float k = size * zoom;
  // Both shadow strokes, 0.09 wider, are listed before either coloured one, so the second stroke's
  // shadow does not come after the first stroke's colour where the two meet.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& stroke : strokes) {
      engine::DrawnShape s;
      s.kind = Kind::Bar;
      s.a = at + stroke[0] * k;
      s.b = at + stroke[1] * k;
      s.radius = (cleared_ ? 0.2f : 0.14f) * zoom + (pass == 0 ? 0.09f : 0.0f);
      s.color = WithAlpha(pass == 0 ? markShadow : markColor, alpha);
      push(s);
    }
  }
}

void BoardEffects::ShowHint() {
  if (hint == nullptr) return;
  const bool shown = hintAge_ >= 0.0f && game != nullptr && game->isGaming && !game->isGameOver;
  // The node is switched only when the state changes, as this runs every frame.
  if (hint->activeSelf() != shown) {
    hint->SetActive(shown);
    // Its anchor kept still while it was hidden, and the board's camera may have moved since.
    if (auto* anchor = hint->GetComponent<engine::WorldAnchor>(); anchor != nullptr && shown) anchor->Place();
  }
  if (!shown) return;
  const float phase = std::fmod(hintAge_, kHintPeriod) / kHintPeriod;
  // The hand comes down in the first fifth of the period, rests, and lifts; it fades in at first.
  const float press = reduceMotion_ ? 0.0f : std::sin(kPi * Clamp01(phase / 0.3f));
  // The press peaks at phase 0.15, which is 0.18 s into the period, with the hand at 0.92 of its
  // size. From phase 0.3 on it is zero and the hand keeps its full size.
  const float size = 1.0f - 0.08f * press;
  hint->SetLocalScale({size, size, 1.0f});
  if (auto* image = hint->GetComponent<engine::Image>())
    image->color = WithAlpha(markColor, 0.92f * Clamp01(hintAge_ / 0.3f));
}

}  // namespace Vessik::Duovex
