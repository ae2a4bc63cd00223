// The scene's audio: the music starts with the session, and the board's shot, clear and failure reach the
// effects player.

#include <gtest/gtest.h>

#include "game/game_manager.hpp"
#include "support/recording_audio.hpp"
#include "support/render_fixture.hpp"
#include "ui/music.hpp"
#include "ui/sound.hpp"

namespace platform {
namespace {

using support::AudioCall;
using support::RecordingAudio;

TEST(AudioHooksTest, TheBoardPlaysItsEffectsAndTheMusicLoops) {
  RecordingAudio audio;
  engine::Log log;
  support::TempDir dir;
  auto session = support::MakeSession(log, dir.path(), {1080.0f, 1920.0f}, &audio);
  ASSERT_NE(Vessik::Duovex::Sound::instance, nullptr);
  ASSERT_NE(Vessik::Duovex::Music::instance, nullptr);
  const auto plays = audio.Of(AudioCall::Kind::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_TRUE(plays[0].clip == "audio/bgm1.ogg" || plays[0].clip == "audio/bgm2.ogg") << plays[0].clip;
  EXPECT_TRUE(plays[0].loop);

  engine::World& world = session->world();
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
  };
  session->StartPlay();
  // A shot sounds when its dots leave the queues, whatever the level's table says happens next; a skip
  // (LevelUnlocked) plays the clear effect at once.
  frames(60);
  world.input().RecordPointerDown({540.0f, 960.0f});
  frames(2);
  EXPECT_EQ(audio.AudibleOneShots(), (std::vector<std::string>{"audio/shot.ogg"}));
  session->game().LevelUnlocked();
  EXPECT_EQ(audio.AudibleOneShots(), (std::vector<std::string>{"audio/shot.ogg", "audio/pass.ogg"}));
  frames(60);
  session->game().DOGameOver();  // the settings panel's replay
  EXPECT_EQ(audio.AudibleOneShots().back(), "audio/fail.ogg");
}

}  // namespace
}  // namespace platform
