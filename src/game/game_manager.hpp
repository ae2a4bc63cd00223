#pragma once
// Kept as the design spells it (docs/architecture.md): ResetSence, OnclickedPlay, Level (a scene value).
// The board controller: builds the board of the level being played, runs the shots, ends levels with a
// flash and starts the next board. One per scene.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/world.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/ui.hpp"
#include "game/board_hooks.hpp"
#include "game/level.hpp"

namespace engine {
class Camera;
class Label;
class Node;
class SpriteRenderer;
}  // namespace engine

namespace Vessik::Duovex {

class DotManager;

// A level played beside the numbered ones (the daily challenge). While one is set, the board builds its
// record and shows its caption, and its outcomes go to its own hooks: the level progress, the play events,
// the missions, the skip counter and button and the rate prompt are left alone. A failure builds it again
// and replays it, as for any level; a clear leaves the cleared board standing for `cleared` to go on from.
struct SideLevel {
  Level level;
  std::function<std::string()> caption;  // asked again at every change of language
  std::function<void()> started;         // play began on its board
  std::function<void()> failed;          // its board was lost; the replay follows
  std::function<void()> cleared;         // its board was cleared; nothing follows by itself
};

class GameManager : public engine::Component {
 public:
  static thread_local GameManager* self;  // per thread: each thread may run its own world

  // Scene values and board state, in the order the board's design lists them.
  engine::Label* levelText = nullptr;
  engine::Label* DotsTopNumTxt = nullptr;
  engine::Label* DotsBtmNumTxt = nullptr;
  std::vector<DotManager*> DotsBottom;
  std::vector<DotManager*> DotsTop;
  engine::Vec3 rotateVectorTOP{};
  engine::Vec3 rotateVectorBOTTOM{};
  int easeType = 1;
  int loopType = 1;
  float rotateCircleDelay = 6.0f;
  float centerCircle = 0.0f;
  int Level = 0;  // scene value: chooses the turning directions
  float ratioRotationSpeedTOP = 0.0f;
  float ratioRotationSpeedBOTTOM = 0.0f;
  float speed = 1.0f;  // world units per second of a shot dot
  int DotsToTopList = 0;
  int DotsOnTop = 0;
  int DotsToBtmList = 0;
  int DotsOnBtm = 0;
  int topNums = 0;
  int btmNums = 0;
  int UsingDataNum = 0;
  int failCount = 0;
  std::vector<engine::Color> DotsColors;
  engine::Color FailColor{};
  engine::Color SuccessColor{};
  engine::Color BackgroundColor{};
  bool success = false;
  bool isGameOver = false;
  bool isGaming = false;
  engine::Camera* cam = nullptr;
  float height = 0.0f;
  engine::Node* CircleTOP = nullptr;
  engine::Node* CircleBorderTOP = nullptr;
  float positionTouchBorderTOP = 0.0f;
  engine::Node* CircleBOTTOM = nullptr;
  engine::Node* CircleBorderBOTTOM = nullptr;
  float positionTouchBorderBOTTOM = 0.0f;
  engine::SpriteRenderer* CircleCenterSprite = nullptr;
  engine::SpriteRenderer* CircleCenterSprite2 = nullptr;
  engine::NodeTemplate DotTemplate;
  int tmp_level = 0;  // scene value: when not 0, every build uses this level number
  bool canShoot = false;
  DotManager* lastShootTop = nullptr;
  DotManager* lastShootBottom = nullptr;
  float sizeDot = 0.0f;
  // Scene value: the largest half-height to which the camera widens its view at a build so that the whole
  // board is on a narrow screen (0: the camera keeps its half-height).
  float cameraFitHalfHeight = 0.0f;
  // The part of the screen the board may take (pixels, y down from the top-left): the screen less the bands
  // that the screens' controls, the caption and the banner keep. When it gives a rect, the camera shows the
  // whole board as large as that rect holds it, centred in it; unset (or nullopt), the board keeps the
  // camera's half-height and only moves up by the banner's strip. Set by the scene.
  std::function<std::optional<engine::Rect>()> boardArea;

  BoardHooks hooks;

  bool ISGameOver() const { return isGameOver; }
  // Saved progress: the level being played and the highest level reached, read from the store each time.
  int levelPlayed() const;
  void SetLevelPlayed(int value);
  int level() const;
  void SetLevel(int value);
  // The level number the board was built for, after wrapping and override; 0 for a side level.
  int tableLevel() const { return tableLevel_; }

  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void FixedUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Board setup.
  void CreateGame();
  void CleanDots();
  void CleanMemory();
  void LaunchRotateCircle();
  void SetNum();
  void SetTextLevel();
  void SetCenterBallsColor();
  engine::Routine PositioningDots();
  engine::Vec3 getDotPositionTop(int i) const;
  engine::Vec3 getDotPositionBottom(int i) const;
  // `outside` is the holder of the dots off the rims, "Dots_Parents_OutSide": a board's dots are made in a
  // batch, and finding it walks the whole scene, so each batch finds it once.
  engine::Node* DotsOutside();
  DotManager* InstantiateDot(engine::Node* outside);
  DotManager* InstantiateDot(engine::Node* outside, engine::Vec3 position, float rotation,
                             engine::Node* parent);
  void CreateDotOnCircle();
  void CreateListDots();
  void PositioningCamera();
  void ResetSence();

  // Outcomes and play.
  void DOGameOver();
  void LevelUnlocked();
  void OnclickedPlay();
  void ShowAds();
  void PassLevel();
  void InterGameUIHide();

  // The side level's board, built and started at once; EndSideLevel stops whatever it was doing and builds
  // the numbered level's board again, waiting for play to start.
  void PlaySideLevel(SideLevel side);
  void EndSideLevel();
  bool playingSideLevel() const { return side_.has_value(); }

  // Play events.
  void UsingData_start();
  void UsingData_fail();
  void UsingData_pass();

 private:
  friend class DotManager;
  void GameOver();
  void LevelCleared();
  void DOColorFail(std::function<void()> callback);
  void DOColorSuccess(std::function<void()> callback);
  void DOColorFlash(engine::Color color, float delay, std::function<void()> callback);
  void RestartLevel(bool success);
  void Rate();
  engine::Routine ShootDot(DotManager* dBottom, DotManager* dTop);
  std::vector<engine::SpriteRenderer*> allSprites() const;
  std::string LevelCaption(int number) const;
  void WriteCaption(int number);
  void SnapQueues();

  void WriteSideCaption();

  std::optional<SideLevel> side_;
  int tableLevel_ = 0;
  int captionNumber_ = 0;  // the level number the caption shows, written again at a change of language
  std::optional<engine::Localization::ListenerId> captionListener_;
};

}  // namespace Vessik::Duovex
