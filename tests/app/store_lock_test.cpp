// Another process holds the progress file's write lock for five seconds while the bot plays: the frames go on
// (levels keep being cleared, each with its flush), nothing reaches the file while the lock is held, and
// everything lands when it is released.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>

#include "app/autoplay.hpp"
#include "app/levels_replay.hpp"
#include "engine/core/log.hpp"
#include "game/progress_keys.hpp"
#include "platform/sqlite/background_store.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "scene/game_session.hpp"
#include "support/temp_dir.hpp"

namespace Vessik::Duovex {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kLockHeld{5};

// What another process would find in the file (a reader is never blocked by the writer's lock).
std::vector<engine::StoredEntry> EntriesOnDisk(const std::filesystem::path& dataDir) {
  engine::Log quiet;
  auto store = platform::SqliteStore::Open(dataDir, quiet);
  return store ? store->Entries() : std::vector<engine::StoredEntry>{};
}

std::int32_t LevelPlayedOnDisk(const std::filesystem::path& dataDir) {
  for (const auto& entry : EntriesOnDisk(dataDir))
    if (entry.key == keys::kLevelPlayed) return std::get<std::int32_t>(entry.value);
  return 0;
}

TEST(StoreLock, TheBoardPlaysOnWhileAnotherProcessHoldsTheLock) {
  support::TempDir dir;
  const std::filesystem::path data = dir.path() / "data";
  engine::Log log;
  engine::LogCapture capture(log);
  SessionOptions options;
  options.assetsDir = DUOVEX_ASSETS_DIR;
  options.dataDir = data;
  std::string error;
  auto session = GameSession::Create(options, log, error);
  ASSERT_NE(session, nullptr) << error;
  auto* store = dynamic_cast<platform::BackgroundStore*>(&session->store());
  ASSERT_NE(store, nullptr);
  Autoplay bot(*session, MeasureGeometry(session->game(), session->sceneValues().dotColliderRadius), log);
  engine::World& world = session->world();
  long long frame = 0;
  const auto playFrame = [&] {
    bot.BeforeFrame(frame);
    world.Frame(world.time().fixedDeltaTime);
    bot.AfterFrame(frame);
    ++frame;
  };
  while (bot.levelsCleared() < 2) playFrame();
  ASSERT_TRUE(store->WaitUntilWritten());
  const std::int32_t before = LevelPlayedOnDisk(data);
  ASSERT_EQ(before, 3);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((data / platform::SqliteStore::kFileName).c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const int clearedBefore = bot.levelsCleared();
  const auto lockedAt = Clock::now();
  Clock::duration slowest{};
  long long framesWhileLocked = 0;
  while (Clock::now() - lockedAt < kLockHeld) {
    const auto start = Clock::now();
    playFrame();
    slowest = std::max(slowest, Clock::now() - start);
    ++framesWhileLocked;
  }
  const int clearedWhileLocked = bot.levelsCleared() - clearedBefore;
  EXPECT_EQ(LevelPlayedOnDisk(data), before) << "a write got past the other process's lock";
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  // A frame that waited for the lock would wait seconds: five seconds could not hold more than a few levels.
  EXPECT_GE(clearedWhileLocked, 20) << "frames waited on the lock";
  std::cout << "lock held " << kLockHeld.count() << " s: " << framesWhileLocked << " frames, "
            << clearedWhileLocked << " levels cleared, slowest frame "
            << std::chrono::duration<double, std::milli>(slowest).count() << " ms\n";

  ASSERT_TRUE(store->WaitUntilWritten());
  EXPECT_EQ(LevelPlayedOnDisk(data), 3 + clearedWhileLocked);
  session->Quit();
  const auto inMemory = session->store().Entries();
  session.reset();  // the close waits for the last flush
  EXPECT_EQ(EntriesOnDisk(data), inMemory) << "something was lost";
  EXPECT_TRUE(capture.errors().empty()) << capture.errors().front();
}

}  // namespace
}  // namespace Vessik::Duovex
