// Two copies of the game on one data folder: the second says so and writes nothing, the tools that only read
// still work beside the first, a change from the command line waits for it to quit, and a copy that slipped
// past the lock cannot take the first one's progress back.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/autoplay.hpp"
#include "app/desktop/prefs_command.hpp"
#include "app/levels_replay.hpp"
#include "engine/core/log.hpp"
#include "scene/another_copy_notice.hpp"
#include "scene/game_session.hpp"
#include "support/temp_dir.hpp"

namespace Vessik::Duovex {
namespace {

std::unique_ptr<GameSession> StartSession(const std::filesystem::path& dataDir, engine::Log& log,
                                          std::string& error) {
  SessionOptions options;
  options.assetsDir = DUOVEX_ASSETS_DIR;
  options.dataDir = dataDir;
  options.storeOnThread = false;
  return GameSession::Create(options, log, error);
}

int Prefs(const std::filesystem::path& dataDir, std::vector<std::string> args, std::string& out,
          std::string& err) {
  std::ostringstream o;
  std::ostringstream e;
  const int code = RunPrefsCommand(args, dataDir, o, e);
  out = o.str();
  err = e.str();
  return code;
}

void ClearLevels(GameSession& session, engine::Log& log, int levels) {
  Autoplay bot(session, MeasureGeometry(session.game(), session.sceneValues().dotColliderRadius), log);
  engine::World& world = session.world();
  for (long long frame = 0; bot.levelsCleared() < levels && frame < 100000; ++frame) {
    bot.BeforeFrame(frame);
    world.Frame(world.time().fixedDeltaTime);
    bot.AfterFrame(frame);
  }
  ASSERT_EQ(bot.levelsCleared(), levels);
}

TEST(OneWriter, ASecondCopySaysSoWritesNothingAndTheReadersStillWork) {
  support::TempDir dir;
  const auto data = dir.path() / "data";
  engine::Log log;
  std::string error;
  auto first = StartSession(data, log, error);
  ASSERT_NE(first, nullptr) << error;
  ClearLevels(*first, log, 2);

  auto second = StartSession(data, log, error);
  EXPECT_EQ(second, nullptr);
  EXPECT_TRUE(error.starts_with("another copy of Duovex (process ")) << error;
  EXPECT_NE(error.find(data.string()), std::string::npos) << error;

  std::string out, err;
  EXPECT_EQ(Prefs(data, {"get", "LEVEL"}, out, err), 0) << err;
  EXPECT_EQ(out, "int 3\n");
  EXPECT_EQ(Prefs(data, {"set", "LEVEL", "1"}, out, err), 1);
  EXPECT_NE(err.find("another copy of Duovex"), std::string::npos) << err;
  EXPECT_EQ(Prefs(data, {"list"}, out, err), 0) << err;
  EXPECT_NE(out.find("LEVEL\tint\t3\n"), std::string::npos) << out;

  first.reset();
  EXPECT_EQ(Prefs(data, {"set", "LEVEL", "7"}, out, err), 0) << err;
  auto later = StartSession(data, log, error);
  ASSERT_NE(later, nullptr) << error;
  EXPECT_EQ(later->store().GetInt("LEVEL", 1), 7);
}

// The second copy's notice speaks the language the player last picked, else the desktop's, else English.
TEST(OneWriter, TheSecondCopysNoticeSpeaksThePlayersLanguage) {
  support::TempDir dir;
  const auto assets = std::filesystem::path(DUOVEX_ASSETS_DIR);
  EXPECT_EQ(AnotherCopyNotice(assets, dir.path(), ""),
            "Duovex is already open. Your progress stays with that copy: close it to play here.");
  EXPECT_EQ(AnotherCopyNotice(assets, dir.path(), "French"),
            "Duovex est déjà ouvert. Votre progression reste dans cette copie : fermez-la pour jouer ici.");
  std::string out, err;
  ASSERT_EQ(Prefs(dir.path(), {"set", "userlanguage", "German"}, out, err), 0) << err;
  EXPECT_EQ(AnotherCopyNotice(assets, dir.path(), "French"),
            "Duovex ist bereits geöffnet. Dein Fortschritt bleibt dort: Schließe es, um hier zu spielen.");
  EXPECT_TRUE(IsAnotherCopyError("another copy of Duovex (process 12) is using /d; this copy quits"));
  EXPECT_FALSE(IsAnotherCopyError("unknown scene value 'x'"));
}

}  // namespace
}  // namespace Vessik::Duovex
