#include "scene/board_scene.hpp"

#include "engine/audio.hpp"
#include "engine/collider.hpp"
#include "engine/sprite.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "game/data_manager.hpp"
#include "game/dot_manager.hpp"
#include "game/game_manager.hpp"
#include "game/level_manager.hpp"
#include "ui/music.hpp"
#include "ui/sound.hpp"

namespace Vessik::Duovex {

namespace {

// Drawing order of the world's sprites.
enum Layer : int { kBackdrop = -10, kCircleBody = 0, kRim = 1, kLine = 2, kDot = 3, kCenterBall = 4 };

engine::SpriteRenderer& AddSprite(engine::Node& n, const std::string& picture, engine::Vec2 size,
                                  engine::Color color, int order, engine::Vec2 pivot = {0.5f, 0.5f}) {
  auto& s = n.AddComponent<engine::SpriteRenderer>();
  s.picture = picture;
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
  engine::Node& body = circle.CreateChild("Body" + side);
  AddSprite(body, v.circlePicture, {r, r}, v.BackgroundColor, kCircleBody);
  engine::Node& rim = circle.CreateChild("Border" + side);
  AddSprite(rim, v.rimPicture, {v.rimWidth, v.rimWidth}, v.BackgroundColor, kRim);
  engine::Node& center = circle.CreateChild("Center" + side);
  auto& ball = AddSprite(center, v.centerBallPicture, {v.centerBallSize, v.centerBallSize}, v.BackgroundColor,
                         kCenterBall);
  return {&circle, &rim, &ball};
}

engine::NodeTemplate DotTemplate(const SceneValues& v) {
  engine::NodeTemplate t;
  t.name = "Dot";
  // Out of view: the one dot that only measures the dot size stays where it is made until the next clean-up.
  t.position = {0.0f, -1000.0f, 0.0f};
  t.build = [v](engine::Node& dot) {
    AddSprite(dot, v.dotPicture, {v.dotSize, v.dotSize}, v.BackgroundColor, kDot);
    // Each line reaches from the dot to its circle's centre while the dot sits at that circle's attach
    // point: up for the TOP circle, down for the BOTTOM one.
    engine::Node& lineTop = dot.CreateChild("LineTOP");
    auto& top = AddSprite(lineTop, v.linePicture, {v.lineWidth, v.attachDistance}, v.BackgroundColor, kLine,
                          {0.5f, 0.0f});
    engine::Node& lineBottom = dot.CreateChild("LineBOTTOM");
    auto& bottom = AddSprite(lineBottom, v.linePicture, {v.lineWidth, v.attachDistance}, v.BackgroundColor,
                             kLine, {0.5f, 1.0f});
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
  AddSprite(backdrop, v.backdropPicture, {4.0f * v.cameraHalfHeight, 4.0f * v.cameraHalfHeight},
            v.BackgroundColor, kBackdrop);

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
      AddLabel(overlay, "LevelText", {0.5f, 1.0f}, {0.0f, -66.0f}, {600.0f, 80.0f}, 56.0f, v.TextColor);
  engine::Label& topCount =
      AddLabel(overlay, "DotsTopNum", {0.5f, 0.5f}, {-220.0f, 47.0f}, {146.0f, 60.0f}, 43.0f, v.TextColor);
  engine::Label& bottomCount =
      AddLabel(overlay, "DotsBtmNum", {0.5f, 0.5f}, {220.0f, -47.0f}, {146.0f, 60.0f}, 43.0f, v.TextColor);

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

  scene.gameManager = &g;
  scene.levelManager = &levelManager;
  scene.dataManager = &data;
  scene.canvas = &canvasNode;
  scene.inGameOverlay = &overlay;
  return scene;
}

}  // namespace Vessik::Duovex
