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
#include "support/temp_dir.hpp"

namespace platform {
namespace {

// Drives LateAudio through a real World and its AudioSources, then asks mixer() what each request
// made before Open has become. The fixture supplies a looping music source and one for one-shot
// effects; the two tests outside it build their own world, because they need another asset
// directory or another driver. In each test the backend is attached before a source plays, and the
// world is destroyed before the audio it points to.
class LateAudioTest : public testing::Test {
 protected:
  void SetUp() override {
    // Set before Open, since SDL reads the variable when its audio starts; the 1 overwrites a
    // value left by the environment or by another test in this process.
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

  // Members are built in this order and destroyed in reverse: audio and world are both handed log,
  // and world also store, so those two must stay above them.
  engine::Log log;
  engine::MemoryStore store;
  platform::LateAudio audio{DUOVEX_ASSETS_DIR, log};
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>(log, store);
  // Borrowed from the world's nodes, so neither pointer may be used after TearDown resets the
  // world.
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
  // The volume set before Open carries over: 0.6 of SDL_mixer's full 128 is 76.8, rounded to 77,
  // where cutting off the fraction would give 76.
  EXPECT_EQ(audio.mixer()->MusicVolume(), 77);
  EXPECT_EQ(audio.mixer()->ChannelsPlaying(*effects), 0);
  effects->PlayOneShot({"audio/shot.ogg"});
  EXPECT_EQ(audio.mixer()->ChannelsPlaying(*effects), 1) << "once open, everything goes through";
  audio.Open();
  EXPECT_TRUE(audio.mixer()->OwnsMusic(*music)) << "a second Open changes nothing";
}

TEST_F(LateAudioTest, MusicStoppedOrGoneBeforeTheDeviceNeverStarts) {
  // Both ways of withdrawing a request are tried before the single Open below. The fixture's own
  // music is never played here, so the mixer could only be playing one of these two sources.
  for (const bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "destroyed" : "stopped");
    engine::AudioSource& source = world->CreateNode("Other").AddComponent<engine::AudioSource>();
    source.loop = true;
    source.clip = {"audio/bgm1.ogg"};
    source.Play();
    if (destroyed) {
      // Called directly, without removing the node, so the source can still be asked isPlaying
      // afterwards.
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
  // There is no mixer to pause yet, so the state has to be remembered until Open applies it to the
  // music it starts.
  audio.SetPaused(true);
  audio.Open();
  ASSERT_NE(audio.mixer(), nullptr);
  EXPECT_TRUE(audio.mixer()->paused());
  EXPECT_EQ(Mix_PausedMusic(), 1);
  audio.SetPaused(false);
  // Not being paused does not prove that the music is there, hence the ownership check after it.
  EXPECT_EQ(Mix_PausedMusic(), 0);
  EXPECT_TRUE(audio.mixer()->OwnsMusic(*music));
}

// A page fetches its sounds after the first frame: until its file is there the music waits without a word
// (and what played gives way to it) and an effect is dropped; when the files arrive both sound. Where files
// do not arrive later, a missing file is an error.
TEST(LateAudioFilesTest, SoundsWhoseFilesAreOnTheirWaySoundWhenTheyArrive) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (const bool mayArrive : {true, false}) {
    SCOPED_TRACE(mayArrive ? "files may arrive" : "files are all there");
    support::TempDir assets;
    std::filesystem::create_directory(assets.path() / "audio");
    // Only bgm2 is in place at first: one source can play at once, while bgm1 and shot are still
    // missing.
    std::filesystem::copy_file(std::filesystem::path(DUOVEX_ASSETS_DIR) / "audio/bgm2.ogg",
                               assets.path() / "audio/bgm2.ogg");
    engine::Log log;
    engine::LogCapture captured(log);
    engine::MemoryStore store;
    platform::LateAudio audio(assets.path(), log, mayArrive);
    auto world = std::make_unique<engine::World>(log, store);
    world->SetAudioBackend(&audio);
    auto& first = world->CreateNode("First").AddComponent<engine::AudioSource>();
    first.loop = true;
    first.clip = {"audio/bgm2.ogg"};
    auto& music = world->CreateNode("Music").AddComponent<engine::AudioSource>();
    music.loop = true;
    music.clip = {"audio/bgm1.ogg"};
    audio.Open();
    ASSERT_NE(audio.mixer(), nullptr);
    first.Play();
    ASSERT_TRUE(audio.mixer()->OwnsMusic(first));
    music.Play();
    first.PlayOneShot({"audio/shot.ogg"});
    // Holds in both passes: even a Play whose file is missing takes the mixer away from the first
    // source.
    EXPECT_FALSE(audio.mixer()->OwnsMusic(first)) << "the latest music takes over";
    EXPECT_EQ(music.isPlaying(), mayArrive);
    EXPECT_EQ(audio.mixer()->ChannelsPlaying(first), 0);
    EXPECT_EQ(captured.errors().empty(), mayArrive);

    for (const char* name : {"audio/bgm1.ogg", "audio/shot.ogg"})
      std::filesystem::copy_file(std::filesystem::path(DUOVEX_ASSETS_DIR) / name, assets.path() / name);
    // Runs in both passes with the files now on disk, but only the pass that allows late files may
    // pick up the waiting music.
    audio.FilesArrived();
    EXPECT_EQ(audio.mixer()->OwnsMusic(music), mayArrive);
    // The effect has to be asked for again. A count of 1 also shows that the dropped one was not
    // replayed, which would have made it 2.
    first.PlayOneShot({"audio/shot.ogg"});
    EXPECT_EQ(audio.mixer()->ChannelsPlaying(first), mayArrive ? 1 : 0)
        << "a sound that failed to load stays silent where files do not arrive later";
    // An implication: errors matter only when files may arrive, since the other pass has already
    // logged some.
    EXPECT_TRUE(!mayArrive || captured.errors().empty());
    world.reset();
  }
}

TEST(LateAudioOpenTest, WithoutADeviceItStaysSilent) {
  // SDL has no driver of this name, so opening the device fails on every machine.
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
  // A request made before Open counts as playing, so the failed Open has to take that back.
  EXPECT_FALSE(music.isPlaying());
  // Nothing is asserted after these two calls: they only have to return normally with no mixer
  // behind them.
  music.PlayOneShot({"audio/shot.ogg"});
  music.OnDestroy();
}

}  // namespace
}  // namespace platform
