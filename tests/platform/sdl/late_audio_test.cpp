// The window's sound before and after its device opens (SDL's dummy driver): what was asked for before
// is what sounds after.

#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "platform/sdl/late_audio.hpp"
#include "platform/sdl/mixer_audio.hpp"

namespace platform {
namespace {

class LateAudioTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    world->SetAudioBackend(&audio);
    music = &world->CreateNode("Music").AddComponent<engine::AudioSource>();
    music->loop = true;
    music->clip = {"audio/bgm1.ogg"};
    effects = &world->CreateNode("Sound").AddComponent<engine::AudioSource>();
  }
  void TearDown() override {
    world.reset();  // its sources go before the backend
  }

  engine::Log log;
  engine::MemoryStore store;
  platform::LateAudio audio{DUOVEX_ASSETS_DIR, log};
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>(log, store);
  engine::AudioSource* music = nullptr;
  engine::AudioSource* effects = nullptr;
};

TEST_F(LateAudioTest, MusicAskedForBeforeTheDeviceStartsWithItEffectsAreDropped) {
  music->SetVolume(0.6f);
  music->Play();
  effects->PlayOneShot({"audio/shot.ogg"});
  EXPECT_EQ(audio.mixer(), nullptr) << "nothing is opened before it is asked";
  EXPECT_TRUE(music->isPlaying()) << "the music counts as playing: nobody starts it twice";

  audio.Open();
  ASSERT_NE(audio.mixer(), nullptr);
  EXPECT_TRUE(audio.mixer()->OwnsMusic(*music));
  EXPECT_EQ(audio.mixer()->MusicVolume(), 77);
  EXPECT_EQ(audio.mixer()->ChannelsPlaying(*effects), 0);
  effects->PlayOneShot({"audio/shot.ogg"});
  EXPECT_EQ(audio.mixer()->ChannelsPlaying(*effects), 1) << "once open, everything goes through";
  audio.Open();
  EXPECT_TRUE(audio.mixer()->OwnsMusic(*music)) << "a second Open changes nothing";
}

TEST_F(LateAudioTest, MusicStoppedOrGoneBeforeTheDeviceNeverStarts) {
  for (const bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "destroyed" : "stopped");
    engine::AudioSource& source = world->CreateNode("Other").AddComponent<engine::AudioSource>();
    source.loop = true;
    source.clip = {"audio/bgm1.ogg"};
    source.Play();
    if (destroyed) {
      source.OnDestroy();
    } else {
      source.Stop();
    }
    EXPECT_FALSE(source.isPlaying());
  }
  audio.Open();
  ASSERT_NE(audio.mixer(), nullptr);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(LateAudioTest, InTheBackgroundBeforeTheDeviceItOpensPaused) {
  music->Play();
  audio.SetPaused(true);
  audio.Open();
  ASSERT_NE(audio.mixer(), nullptr);
  EXPECT_TRUE(audio.mixer()->paused());
  EXPECT_EQ(Mix_PausedMusic(), 1);
  audio.SetPaused(false);
  EXPECT_EQ(Mix_PausedMusic(), 0);
  EXPECT_TRUE(audio.mixer()->OwnsMusic(*music));
}

TEST(LateAudioOpenTest, WithoutADeviceItStaysSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::Log log;
  engine::MemoryStore store;
  platform::LateAudio audio(DUOVEX_ASSETS_DIR, log);
  engine::World world(log, store);
  world.SetAudioBackend(&audio);
  auto& music = world.CreateNode("Music").AddComponent<engine::AudioSource>();
  music.loop = true;
  music.clip = {"audio/bgm1.ogg"};
  music.Play();
  audio.Open();
  EXPECT_EQ(audio.mixer(), nullptr);
  EXPECT_FALSE(music.isPlaying());
  music.PlayOneShot({"audio/shot.ogg"});
  music.OnDestroy();
}

}  // namespace
}  // namespace platform
