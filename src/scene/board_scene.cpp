#include "scene/board_scene.hpp"

#include "engine/core/shape_layer.hpp"
#include "engine/core/sprite.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/services/audio.hpp"
#include "engine/ui/ui.hpp"
#include "game/board_effects.hpp"
#include "game/data_manager.hpp"
#include "game/dot_manager.hpp"
#include "game/game_manager.hpp"
#include "game/level_manager.hpp"
#include "ui/music.hpp"
#include "ui/sound.hpp"

namespace Vessik::Duovex {

namespace {

// Drawing order of the world's sprites.
enum Layer : int {
  kBackdrop = -10,
  kCircleBody = 0,
  kRim = 1,
  kLine = 2,
  kDot = 3,
  kCenterBall = 4,
  kEffects = 5
};

const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A flat shape: `shade` is its own colour, which `color` (the tint that flashes) multiplies.
engine::SpriteRenderer& AddShape(engine::Node& n, engine::SpriteShape shape, engine::Color shade,
                                 engine::Vec2 size, engine::Color color, int order,
                                 engine::Vec2 pivot = {0.5f, 0.5f}) {
  auto& s = n.AddComponent<engine::SpriteRenderer>();
  s.shape = shape;
  s.shapeColor = shade;
  s.size = size;
  s.color = color;
  s.sortingOrder = order;
  s.pivot = pivot;
  return s;
}

struct Circle {
  engine::Node* circle;
  engine::Node* rim;
  engine::SpriteRenderer* centerBall;
};

// "CircleTOP" with first child the body sprite whose height is the attach distance, the rim "BorderTOP"
// (which holds only dots), and the centre ball.
Circle BuildCircle(engine::World& world, const SceneValues& v, const std::string& side) {
  engine::Node& circle = world.CreateNode("Circle" + side);
  const float r = v.attachDistance;
  using engine::SpriteShape;
  engine::Node& body = circle.CreateChild("Body" + side);
  AddShape(body, SpriteShape::Disc, v.bodyShade, {r, r}, v.BackgroundColor, kCircleBody);
  engine::Node& rim = circle.CreateChild("Border" + side);
  AddShape(rim, SpriteShape::Ring, v.rimShade, {v.rimWidth, v.rimWidth}, v.BackgroundColor, kRim).lineWidth =
      v.rimLineWidth;
  engine::Node& center = circle.CreateChild("Center" + side);
  auto& ball = AddShape(center, SpriteShape::Disc, kWhite, {v.centerBallSize, v.centerBallSize},
                        v.BackgroundColor, kCenterBall);
  return {&circle, &rim, &ball};
}

engine::NodeTemplate DotTemplate(const SceneValues& v) {
  engine::NodeTemplate t;
  t.name = "Dot";
  // Out of view: the one dot that only measures the dot size stays where it is made until the next clean-up.
  t.position = {0.0f, -1000.0f, 0.0f};
  t.build = [v](engine::Node& dot) {
    AddShape(dot, engine::SpriteShape::Disc, kWhite, {v.dotSize, v.dotSize}, v.BackgroundColor, kDot);
    // Each line reaches from the dot to its circle's centre while the dot sits at that circle's attach
    // point: up for the TOP circle, down for the BOTTOM one.
    engine::Node& lineTop = dot.CreateChild("LineTOP");
    auto& top = AddShape(lineTop, engine::SpriteShape::Bar, kWhite, {v.lineWidth, v.attachDistance},
                         v.BackgroundColor, kLine, {0.5f, 0.0f});
    engine::Node& lineBottom = dot.CreateChild("LineBOTTOM");
    auto& bottom = AddShape(lineBottom, engine::SpriteShape::Bar, kWhite, {v.lineWidth, v.attachDistance},
                            v.BackgroundColor, kLine, {0.5f, 1.0f});
    dot.AddComponent<engine::CircleCollider>(v.dotColliderRadius, false, false);
    dot.AddComponent<engine::Rigidbody2D>();
    // Fields first: the dot's creation step reads them.
    dot.AddComponentWith<DotManager>([&](DotManager& m) {
      m.phareSpriteTOP = &top;
      m.phareSpriteBOTTOM = &bottom;
    });
  };
  return t;
}

engine::Label& AddLabel(engine::Node& parent, const std::string& name, engine::Vec2 anchor,
                        engine::Vec2 position, engine::Vec2 size, float fontSize, engine::Color color) {
  engine::Node& n = parent.CreateChild(name);
  auto& rt = n.AddComponent<engine::RectTransform>();
  rt.anchorMin = anchor;
  rt.anchorMax = anchor;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  auto& label = n.AddComponent<engine::Label>();
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

// The effects player and the music player, each on its own audio source.
void BuildAudioPlayers(engine::World& world) {
  engine::Node& soundNode = world.CreateNode("Sound");
  auto& effects = soundNode.AddComponent<engine::AudioSource>();
  soundNode.AddComponentWith<Sound>([&](Sound& s) {
    s.audioSource = &effects;
    s.shot = {"audio/shot.ogg"};
    s.pass = {"audio/pass.ogg"};
    s.fail = {"audio/fail.ogg"};
  });
  engine::Node& musicNode = world.CreateNode("Music");
  auto& track = musicNode.AddComponent<engine::AudioSource>();
  track.loop = true;
  track.volume = 0.6f;  // under the effects
  musicNode.AddComponentWith<Music>([&](Music& m) {
    m.audioSource = &track;
    m.BGM = {{"audio/bgm1.ogg"}, {"audio/bgm2.ogg"}};
  });
}

// The board's visual effects, drawn in their own layer above the board; connected to the board's visual
// notices.
// The hand of the first levels' hint: its fingertip (the picture's top) just below the lower circle's rim.
engine::Node& BuildHint(engine::Node& overlay, const SceneValues& v) {
  engine::Node& hint = overlay.CreateChild("Hint");
  auto& rt = hint.AddComponent<engine::RectTransform>();
  rt.pivot = {0.5f, 1.0f};
  rt.sizeDelta = {112.0f, 112.0f};
  auto& image = hint.AddComponent<engine::Image>();
  image.picture = v.handPicture;
  image.raycastTarget = false;
  const float centre = 2.0f * v.cameraHalfHeight / 4.5f;  // the board's circles sit this far from the middle
  hint.AddComponent<engine::WorldAnchor>().worldPoint = {0.0f, -(centre + v.attachDistance + v.dotSize),
                                                         0.0f};
  hint.SetActive(false);
  return hint;
}

void BuildEffects(engine::World& world, const SceneValues& v, GameManager& g, engine::Node& hint) {
  engine::Node& node = world.CreateNode("Effects");
  auto& layer = node.AddComponent<engine::ShapeLayer>();
  layer.sortingOrder = kEffects;
  auto& fx = node.AddComponentWith<BoardEffects>([&](BoardEffects& e) {
    e.game = &g;
    e.layer = &layer;
    e.hint = &hint;
    e.enabled = v.effectsEnabled;
    e.dotRadius = 0.5f * v.dotSize;
    e.rimRadius = 0.5f * v.rimWidth;
    e.rimLineWidth = v.rimLineWidth;
    e.rimColor = {v.rimShade.r * v.BackgroundColor.r, v.rimShade.g * v.BackgroundColor.g,
                  v.rimShade.b * v.BackgroundColor.b, 1.0f};
    e.markShadow = {v.backdropShade.r * v.BackgroundColor.r, v.backdropShade.g * v.BackgroundColor.g,
                    v.backdropShade.b * v.BackgroundColor.b, 0.6f};
  });
  g.hooks.dotsLaunched = [&fx](DotManager* b, DotManager* t) { fx.OnDotsLaunched(b, t); };
  g.hooks.dotsLanded = [&fx](DotManager* b, DotManager* t) { fx.OnDotsLanded(b, t); };
  g.hooks.dotsTouched = [&fx](engine::Node& a, engine::Node& b) { fx.OnDotsTouched(a, b); };
  g.hooks.outcomeFlash = [&fx](bool cleared) { fx.OnOutcomeFlash(cleared); };
  g.hooks.boardBuilt = [&fx] { fx.OnBoardBuilt(); };
}

}  // namespace

BoardScene BuildBoardScene(engine::World& world, const SceneValues& v,
                           std::vector<std::shared_ptr<Level>> levels, engine::Analytics* analytics) {
  BoardScene scene;
  engine::Node& cameraNode = world.CreateNode("Main Camera");
  auto& camera = cameraNode.AddComponent<engine::Camera>();
  camera.orthographicSize = v.cameraHalfHeight;
  camera.clearColor = v.ClearColor;
  cameraNode.SetPosition({0.0f, 0.0f, -10.0f});

  engine::Node& backdrop = world.CreateNode("Backdrop");
  AddShape(backdrop, engine::SpriteShape::Rect, v.backdropShade,
           {4.0f * v.cameraHalfHeight, 4.0f * v.cameraHalfHeight}, v.BackgroundColor, kBackdrop);

  const Circle top = BuildCircle(world, v, "TOP");
  const Circle bottom = BuildCircle(world, v, "BOTTOM");
  world.CreateNode("Dots_Parents_OutSide");

  engine::Node& canvasNode = world.CreateNode("Canvas");
  auto& canvas = canvasNode.AddComponent<engine::Canvas>();
  canvas.referenceResolution = v.referenceResolution;
  canvas.matchWidthOrHeight = v.matchWidthOrHeight;
  canvasNode.AddComponent<engine::RectTransform>().Stretch();
  engine::Node& overlay = canvasNode.CreateChild("InterGameUI");
  overlay.AddComponent<engine::RectTransform>().Stretch();
  overlay.AddComponent<engine::CanvasGroup>();
  overlay.SetActive(false);
  engine::Label& caption =
      AddLabel(overlay, "LevelText", {0.5f, 1.0f}, {0.0f, -66.0f}, {440.0f, 80.0f}, 56.0f, v.TextColor);
  // Each counter beside its own queue's front dot, on that row and on the side the row leaves free (the top
  // queue runs right from the middle line, the bottom one left), so no queued or flying dot is under it.
  const auto counter = [&](const char* name, float side) -> engine::Label& {
    engine::Label& label = AddLabel(overlay, name, {0.5f, 0.5f}, {}, {110.0f, 44.0f}, 38.0f, v.TextColor);
    label.alignment = side < 0.0f ? engine::TextAlign::Right : engine::TextAlign::Left;
    // The box's edge toward the other row is at the middle line, just clear of the other queue's dots.
    label.node().GetComponent<engine::RectTransform>()->pivot = {side < 0.0f ? 1.0f : 0.0f,
                                                                 side < 0.0f ? 0.0f : 1.0f};
    label.node().AddComponent<engine::WorldAnchor>().worldPoint = {side * 0.8f * v.dotSize,
                                                                   side * 0.08f * v.dotSize, 0.0f};
    return label;
  };
  engine::Label& topCount = counter("DotsTopNum", -1.0f);
  engine::Label& bottomCount = counter("DotsBtmNum", 1.0f);

  engine::Node& controller = world.CreateNode("GameManager");
  auto& levelManager = controller.AddComponent<LevelManager>();
  levelManager.levels = std::move(levels);
  auto& data = controller.AddComponent<DataManager>();
  data.analytics = analytics;

  GameManager& g = controller.AddComponent<GameManager>();
  g.levelText = &caption;
  g.DotsTopNumTxt = &topCount;
  g.DotsBtmNumTxt = &bottomCount;
  g.Level = v.Level;
  g.speed = v.speed;
  g.DotsColors = v.DotsColors;
  g.FailColor = v.FailColor;
  g.SuccessColor = v.SuccessColor;
  g.BackgroundColor = v.BackgroundColor;
  g.CircleTOP = top.circle;
  g.CircleBorderTOP = top.rim;
  g.CircleBOTTOM = bottom.circle;
  g.CircleBorderBOTTOM = bottom.rim;
  g.CircleCenterSprite = top.centerBall;
  g.CircleCenterSprite2 = bottom.centerBall;
  g.DotTemplate = DotTemplate(v);
  g.tmp_level = v.tmp_level;
  g.cameraFitHalfHeight = v.cameraFitHalfHeight;
  g.hooks.playShootSound = [] {
    if (Sound::instance != nullptr) Sound::instance->PlayShootSound();
  };
  g.hooks.playPassSound = [] {
    if (Sound::instance != nullptr) Sound::instance->PlayPassSound();
  };
  g.hooks.playFailSound = [] {
    if (Sound::instance != nullptr) Sound::instance->PlayFailSound();
  };
  BuildAudioPlayers(world);
  BuildEffects(world, v, g, BuildHint(overlay, v));

  scene.gameManager = &g;
  scene.levelManager = &levelManager;
  scene.dataManager = &data;
  scene.canvas = &canvasNode;
  scene.inGameOverlay = &overlay;
  return scene;
}

}  // namespace Vessik::Duovex
