// Building and tearing down the board.
#include <cstdio>

#include "engine/core/sprite.hpp"
#include "engine/physics/collider.hpp"
#include "engine/text/localization.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui.hpp"
#include "game/board_view.hpp"
#include "game/dot_manager.hpp"
#include "game/game_manager.hpp"
#include "game/level_manager.hpp"
#include "game/progress.hpp"

namespace Vessik::Duovex {

thread_local GameManager* GameManager::self = nullptr;

namespace {
constexpr float kCameraHalfHeight = 20.0f;
constexpr float kCameraDepth = -10.0f;
constexpr float kBannerStripPixels = 50.0f;  // kept free at the bottom of the screen for the banner
constexpr float kFixedStep = 0.016666668f;
constexpr int kSkipButtonFailures = 5;
}  // namespace

int GameManager::levelPlayed() const { return progress::ReadLevelPlayed(world().store()); }
void GameManager::SetLevelPlayed(int value) { progress::WriteLevelPlayed(world().store(), value); }
int GameManager::level() const { return progress::ReadLevel(world().store()); }
void GameManager::SetLevel(int value) { progress::WriteLevel(world().store(), value); }

void GameManager::Awake() {
  self = this;
  isGameOver = true;
  ResetSence();
  // The caption is formatted when it is written. A language applied later (the saved one, which the
  // language panel applies when it starts, after the first board is built; or one picked on the panel)
  // would leave it in the language before: it is written again in the new one.
  if (engine::Localization* l10n = world().localization())
    captionListener_ =
        l10n->AddListener([this] { side_ ? WriteSideCaption() : WriteCaption(captionNumber_); });
}

void GameManager::OnDestroy() {
  // A world that goes takes its board with it: no later world may reach this component.
  if (self == this) self = nullptr;
  if (engine::Localization* l10n = world().localization(); l10n != nullptr && captionListener_)
    l10n->RemoveListener(*captionListener_);
  captionListener_.reset();
}

void GameManager::Start() {
  CreateGame();
  // The tweening layer lives in the world and needs no start-up settings.
}

void GameManager::ResetSence() {
  cam = world().mainCamera();
  if (cam != nullptr) height = 2.0f * cam->orthographicSize;
  if (CircleTOP != nullptr) CircleTOP->SetPosition({0.0f, height / 3.0f, 0.0f});
  if (CircleBOTTOM != nullptr) CircleBOTTOM->SetPosition({0.0f, height / -3.0f, 0.0f});
  if (cam != nullptr) cam->node().SetPosition({0.0f, 0.0f, kCameraDepth});
}

std::string GameManager::LevelCaption(int number) const {
  const engine::Localization* l10n = world().localization();
  if (l10n == nullptr) return {};
  return l10n->GetFormattedText("TxtLevelNum", {number}).value_or(std::string{});
}

void GameManager::WriteCaption(int number) {
  captionNumber_ = number;
  if (levelText != nullptr) levelText->text = LevelCaption(number);
}

void GameManager::WriteSideCaption() {
  if (levelText != nullptr && side_ && side_->caption) levelText->text = side_->caption();
}

void GameManager::SetTextLevel() { WriteCaption(level()); }

void GameManager::SetNum() {
  if (DotsTopNumTxt != nullptr) DotsTopNumTxt->text = std::to_string(topNums);
  if (DotsBtmNumTxt != nullptr) DotsBtmNumTxt->text = std::to_string(btmNums);
}

void GameManager::SetCenterBallsColor() {
  const int k = world().random().Range(0, static_cast<int>(DotsColors.size()) - 1);
  if (CircleCenterSprite == nullptr || DotsColors.empty()) return;
  CircleCenterSprite->color = DotsColors[static_cast<std::size_t>(k)];
  if (CircleCenterSprite2 != nullptr) CircleCenterSprite2->color = CircleCenterSprite->color;
}

void GameManager::CreateGame() {
  world().log().Write("***** CreateGame *****");
  SetTextLevel();
  canShoot = false;
  if (cam != nullptr) {
    cam->orthographicSize = kCameraHalfHeight;
    cam->node().SetLocalPosition({0.0f, 0.0f, kCameraDepth});
  }
  StopAllRoutines();
  isGameOver = true;
  SetCenterBallsColor();

  std::shared_ptr<const ::Vessik::Duovex::Level> L;
  if (side_) {
    tableLevel_ = 0;  // no level of the table
    L = std::make_shared<const ::Vessik::Duovex::Level>(side_->level);
  } else {
    int n = tmp_level;
    if (n == 0) {
      const int p = levelPlayed();
      n = p <= Level::maxLevel ? p : (p - Level::maxLevel) % 1000 + 100;
    }
    tableLevel_ = n;
    L = LevelManager::GetLevel(n, world().store());
    world().log().Write("取值levelPlayed" + std::to_string(levelPlayed()));
  }
  rotateCircleDelay = L->rotateDelay;
  easeType = L->rotateEaseType;
  loopType = L->rotateLoopType;
  ratioRotationSpeedTOP = L->ratioRotationSpeedTOP;
  ratioRotationSpeedBOTTOM = L->ratioRotationSpeedBOTTOM;
  DotsToTopList = L->DotsToTopList;
  DotsOnTop = L->DotsOnTop;
  DotsToBtmList = L->DotsToBtmList;
  DotsOnBtm = L->DotsOnBtm;

  centerCircle = height / 4.5f;
  CircleTOP->SetPosition({0.0f, centerCircle, 0.0f});
  CircleBOTTOM->SetPosition({0.0f, -centerCircle, 0.0f});

  // The circles are unturned before the attach distance is measured: a board that ended before play started
  // leaves CircleTOP turned by its last rim dot, and the bounding box of a turned sprite is taller than the
  // sprite, which would move the attach points inward.
  CircleTOP->SetRotation(0.0f);
  CircleBOTTOM->SetRotation(0.0f);
  CircleBorderTOP->SetRotation(0.0f);
  CircleBorderBOTTOM->SetRotation(0.0f);
  CircleBorderTOP->SetLocalScale({1.0f, 1.0f, 1.0f});
  CircleBorderBOTTOM->SetLocalScale({1.0f, 1.0f, 1.0f});

  // The attach distance is the height of the sprite on the circle's first child.
  float r = 0.0f;
  if (CircleTOP->childCount() > 0) {
    if (const auto* sprite = CircleTOP->GetChild(0)->GetComponent<engine::SpriteRenderer>()) {
      r = sprite->bounds().size.y;
    }
  }
  positionTouchBorderTOP = centerCircle - r;
  positionTouchBorderBOTTOM = -(centerCircle - r);

  rotateVectorTOP = (Level & 1) != 0 ? engine::Vec3{0.0f, 0.0f, 1.0f} : engine::Vec3{0.0f, 0.0f, -1.0f};
  rotateVectorBOTTOM = (Level % 3 == 0) ? -rotateVectorTOP : rotateVectorTOP;

  if (side_) {
    WriteSideCaption();
  } else {
    WriteCaption(levelPlayed());
  }
  CreateDotOnCircle();
  CreateListDots();
  StartRoutine(PositioningDots());
  PositioningCamera();
  UsingDataNum = levelPlayed();
  if (failCount >= kSkipButtonFailures && !side_) {
    Notify(hooks.showLockBtn);
  } else {
    Notify(hooks.hideLockBtn);
  }
  Notify(hooks.boardBuilt);
}

void GameManager::CreateDotOnCircle() {
  world().time().timeScale = 1.0f;
  const float q = DotTemplate.rotation;
  engine::Node* outside = DotsOutside();
  const auto fill = [&](engine::Node* circle, int count, float attachY, engine::Node* rim) {
    for (int i = 0; i < count; ++i) {
      const float a = static_cast<float>(i) * 360.0f / static_cast<float>(count);
      circle->SetRotation(a);
      DotManager* d = InstantiateDot(outside, {0.0f, attachY, 0.0f}, q, rim);
      d->ActivateLine(d->node().position(), d->node().parent());
    }
  };
  fill(CircleTOP, DotsOnTop, positionTouchBorderTOP, CircleBorderTOP);
  fill(CircleBOTTOM, DotsOnBtm, positionTouchBorderBOTTOM, CircleBorderBOTTOM);
}

engine::Vec3 GameManager::getDotPositionTop(int i) const {
  return {sizeDot * static_cast<float>(i) * 1.2f, sizeDot * 0.6f, 0.0f};
}

engine::Vec3 GameManager::getDotPositionBottom(int i) const {
  return {sizeDot * static_cast<float>(i) * -1.2f, sizeDot * -0.6f, -0.0f};
}

void GameManager::CreateListDots() {
  canShoot = false;
  DotsBottom.clear();
  DotsTop.clear();
  engine::Node* outside = DotsOutside();
  if (sizeDot == 0.0f) {
    // Measures one dot; it is not queued and goes with the next clean-up.
    DotManager* probe = InstantiateDot(outside);
    if (probe->DotSprite != nullptr) sizeDot = probe->DotSprite->bounds().size.x;
  }
  btmNums = DotsToBtmList;
  for (int i = 0; i < DotsToBtmList; ++i) {
    DotManager* d = InstantiateDot(outside);
    d->SetShapeEnabled(false);
    d->node().SetPosition(getDotPositionBottom(i));
    DotsBottom.push_back(d);
  }
  topNums = DotsToTopList;
  for (int i = 0; i < DotsToTopList; ++i) {
    DotManager* d = InstantiateDot(outside);
    d->SetShapeEnabled(false);
    d->node().SetPosition(getDotPositionTop(i));
    DotsTop.push_back(d);
  }
  SetNum();
}

engine::Routine GameManager::PositioningDots() {
  const float duration = speed / 500.0f;
  auto slide = [&](DotManager* d, engine::Vec3 slot) {
    engine::Node* n = &d->node();
    n->SetLocalScale({1.0f, 1.0f, 1.0f});
    world()
        .tweens()
        .To(
            n, [n] { return n->position(); }, [n](engine::Vec3 p) { n->SetPosition(p); }, slot, duration)
        .SetEase(1);
    d->SetShapeEnabled(false);
  };
  // Indexed over the live queues: a shot may take the front dot while the slide waits, and every dot then
  // belongs to the slot of its new index.
  for (std::size_t i = 0; i < DotsTop.size(); ++i) slide(DotsTop[i], getDotPositionTop(static_cast<int>(i)));
  for (std::size_t i = 0; i < DotsBottom.size(); ++i) {
    slide(DotsBottom[i], getDotPositionBottom(static_cast<int>(i)));
    co_await engine::NextFrame{};
  }
}

engine::Node* GameManager::DotsOutside() { return world().Find("Dots_Parents_OutSide"); }

DotManager* GameManager::InstantiateDot(engine::Node* outside) {
  engine::Node& dot = world().Instantiate(DotTemplate);
  dot.SetParent(outside, true);
  return dot.GetComponent<DotManager>();
}

DotManager* GameManager::InstantiateDot(engine::Node* outside, engine::Vec3 position, float rotation,
                                        engine::Node* parent) {
  DotManager* d = InstantiateDot(outside);
  d->node().SetParent(parent, true);
  d->node().SetPosition(position);
  d->node().SetRotation(rotation);
  return d;
}

void GameManager::PositioningCamera() {
  if (cam == nullptr) return;
  const float s = world().screenSize().y;
  const float a = kBannerStripPixels;
  const engine::Vec3 p = cam->node().position();
  const float attachDistance =
      positionTouchBorderTOP < centerCircle ? centerCircle - positionTouchBorderTOP : 0.0f;
  const int longestQueue = std::max(DotsToTopList, DotsToBtmList);
  if (const std::optional<engine::Rect> area = boardArea ? boardArea() : std::nullopt;
      area && area->w > 0.0f && area->h > 0.0f && s > 0.0f) {
    // The rims with their dots, and the longer queue, with half a dot to spare all round.
    const float halfWidth = BoardHalfWidth(longestQueue, sizeDot, attachDistance);
    const float halfHeight = centerCircle + attachDistance + sizeDot;
    const float pixelsPerUnit = std::min(area->w / (2.0f * halfWidth), area->h / (2.0f * halfHeight));
    if (pixelsPerUnit > 0.0f) {
      cam->orthographicSize = s / (2.0f * pixelsPerUnit);
      // The world's middle goes to the middle of the area.
      const engine::Vec2 screen = world().screenSize();
      cam->node().SetPosition({(screen.x * 0.5f - (area->x + area->w * 0.5f)) / pixelsPerUnit,
                               (area->y + area->h * 0.5f - s * 0.5f) / pixelsPerUnit, p.z});
      return;
    }
  }
  // Fitted to the board, the view is taller by the same factor, and so is the banner's strip in world units.
  const float fitted =
      FitHalfHeight(BoardHalfWidth(longestQueue, sizeDot, attachDistance),
                    s > 0.0f ? world().screenSize().x / s : 0.0f, cam->orthographicSize, cameraFitHalfHeight);
  const float view = fitted == cam->orthographicSize ? height : height * (fitted / cam->orthographicSize);
  cam->orthographicSize = fitted;
  cam->node().SetPosition({0.0f, -(view * (1.0f - (s - a) / s)), p.z});
}

void GameManager::LaunchRotateCircle() {
  CircleTOP->SetRotation(0.0f);
  CircleBOTTOM->SetRotation(0.0f);
  const auto turn = [&](engine::Node* rim, engine::Vec3 direction, float ratio) {
    world()
        .tweens()
        .ToAngle(
            rim, [rim] { return rim->rotation(); }, [rim](float z) { rim->SetRotation(z); },
            direction.z * 360.0f, rotateCircleDelay * ratio, engine::RotateMode::FastBeyond360)
        .SetEase(easeType)
        .SetLoops(-1, static_cast<engine::LoopType>(loopType));
  };
  turn(CircleBorderTOP, rotateVectorTOP, ratioRotationSpeedTOP);
  turn(CircleBorderBOTTOM, rotateVectorBOTTOM, ratioRotationSpeedBOTTOM);
}

void GameManager::CleanDots() {
  for (const char* path : {"CircleTOP/BorderTOP", "CircleBOTTOM/BorderBOTTOM", "Dots_Parents_OutSide"}) {
    engine::Node* holder = world().Find(path);
    if (holder == nullptr) continue;
    for (std::size_t i = 0; i < holder->childCount(); ++i) holder->GetChild(i)->Destroy();
  }
  // The dots of the last shot go with the board.
  lastShootTop = nullptr;
  lastShootBottom = nullptr;
}

void GameManager::CleanMemory() {
  world().ReleaseUnusedAssets();
  engine::Time& t = world().time();
  t.targetFrameRate = 60;
  t.fixedDeltaTime = kFixedStep;
  t.maximumDeltaTime = 3.0f * kFixedStep;
  world().ReleaseUnusedAssets();
}

}  // namespace Vessik::Duovex
