/*
 * Plays a level by building a throwaway world around the board scene, starting play and feeding
 * taps in frame by frame until the game reports a clear or a failure, or the grace frames run out.
 * The remaining functions translate between the game and the solver: scene numbers, the geometry
 * of a live board and the level record. Replays share nothing but the stored values and the
 * constant table.
 */
#include "app/levels_replay.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "game/game_manager.hpp"
#include "scene/board_scene.hpp"

namespace Vessik::Duovex {

LevelReplayer::LevelReplayer(SceneValues values, std::shared_ptr<const LevelTable> table)
    : values_(std::move(values)), table_(std::move(table)) {}

ReplayResult LevelReplayer::Play(
    int levelNumber, const std::vector<int>& taps, int graceFrames,
    const std::function<void(int frame, const GameManager& game)>& afterFrame) const {
  // Log and store are declared before the world, so they outlive it when the locals are destroyed.
  engine::Log log;
  engine::MemoryStore store;
  auto world = std::make_unique<engine::World>(log, store);
  SceneValues values = values_;
  values.tmp_level = levelNumber;
  // The effects only draw: they never change how a level plays, and nobody sees a replay.
  values.effectsEnabled = false;
  world->BeginLoad();
  const BoardScene scene = BuildBoardScene(*world, values, *table_, nullptr);
  world->EndLoad();
  world->StartPending();
  GameManager& game = *scene.gameManager;
  if (scene.inGameOverlay != nullptr) scene.inGameOverlay->SetActive(true);
  game.isGaming = true;
  game.OnclickedPlay();

  ReplayResult result;
  const int topAtStart = game.topNums;
  const int bottomAtStart = game.btmNums;
  const float step = world->time().fixedDeltaTime;
  // The last tap sets the length of the run: taps 30 and 75 with 120 grace frames run up to frame
  // 195. Without taps, frames 0 to `graceFrames` are played.
  const int lastTap = taps.empty() ? 0 : taps.back();
  std::size_t next = 0;
  for (int frame = 0; frame <= lastTap + graceFrames; ++frame) {
    // Equal frames merge into one press: 40, 40, 41 presses at 40 and at 41. The list must ascend
    // from 0, because a frame already passed never matches and would hold back all taps after it.
    if (next < taps.size() && taps[next] == frame) {
      world->input().RecordPointerDown({0.5f * world->screenSize().x, 0.5f * world->screenSize().y});
      while (next < taps.size() && taps[next] == frame) ++next;
    }
    world->Frame(step);
    if (afterFrame) afterFrame(frame, game);
    // Failure is tested first, so a frame that shows both counts as failed. If neither comes,
    // `endFrame` stays -1.
    if (game.failCount > 0) {
      result.failed = true;
      result.endFrame = frame;
      break;
    }
    if (game.success && game.isGameOver) {
      result.cleared = true;
      result.endFrame = frame;
      break;
    }
  }
  // A tap may take a dot from both queues, so the larger drop is used and not the sum: 8 to 3 on
  // both sides is 5 shots.
  result.shots = std::max(topAtStart - game.topNums, bottomAtStart - game.btmNums);
  return result;
}

BoardSceneNumbers SceneNumbersOf(const SceneValues& v) { return BoardNumbersOf(v); }

BoardGeometry MeasureGeometry(const GameManager& game, float colliderRadius) {
  BoardGeometry g;
  g.centerTop = game.centerCircle;
  g.centerBottom = -game.centerCircle;
  g.attachTop = game.positionTouchBorderTOP;
  g.attachBottom = game.positionTouchBorderBOTTOM;
  g.slotTop = game.getDotPositionTop(0).y;
  g.slotBottom = game.getDotPositionBottom(0).y;
  g.speed = game.speed;
  g.colliderRadius = colliderRadius;
  g.directionTop = game.rotateVectorTOP.z;
  g.directionBottom = game.rotateVectorBOTTOM.z;
  return g;
}

// Level 1 is index 0. The subtraction is done in long long so that the smallest int cannot
// overflow, and an empty table entry is treated like a number outside the table.
Level LevelOf(const LevelTable& table, int levelNumber) {
  const long long index = static_cast<long long>(levelNumber) - 1;
  if (index >= 0 && index < static_cast<long long>(table.size()) && table[static_cast<std::size_t>(index)]) {
    return *table[static_cast<std::size_t>(index)];
  }
  return Level(levelNumber, nullptr);
}

}  // namespace Vessik::Duovex
