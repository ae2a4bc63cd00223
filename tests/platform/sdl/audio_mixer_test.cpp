// The SDL_mixer backend on SDL's dummy audio driver, which mixes in real time but plays nothing: what each
// channel plays, at which volume, and the music stream.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "platform/sdl/mixer_audio.hpp"

namespace platform {
namespace {

// Plays clips through engine audio sources on a real MixerAudio and reads the outcome back from
// the backend and from SDL_mixer itself. SetUp picks the dummy driver before opening the device,
// since SDL reads the variable at that point, then gives the world the backend and makes two
// sources: `effects` for one-shots on channels and a looping `music` for the stream. The log
// capture exists before the device is opened, so it also holds the line written on opening. Mixing
// runs in real time on SDL's audio thread, so counts of playing channels are read soon after the
// sounds start.
class MixerAudioTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio = platform::MixerAudio::Open(DUOVEX_ASSETS_DIR, log);
    ASSERT_NE(audio, nullptr);
    world = std::make_unique<engine::World>(log, store);
    world->SetAudioBackend(audio.get());
    effects = &world->CreateNode("Sound").AddComponent<engine::AudioSource>();
    music = &world->CreateNode("Music").AddComponent<engine::AudioSource>();
    music->loop = true;
  }
  void TearDown() override {
    world.reset();  // its sources go before the backend
    audio.reset();
  }

  engine::Log log;
  engine::LogCapture logged{log};
  engine::MemoryStore store;
  std::unique_ptr<platform::MixerAudio> audio;
  std::unique_ptr<engine::World> world;
  engine::AudioSource* effects = nullptr;
  engine::AudioSource* music = nullptr;
};

TEST_F(MixerAudioTest, TheDummyDriverIsNamedInOneLine) {
  EXPECT_EQ(logged.lines().size(), 1u);
  EXPECT_TRUE(logged.Contains("audio driver 'dummy': the game runs silently"));
}

TEST_F(MixerAudioTest, OneShotsOverlapAndMutingReachesEveryChannelAtOnce) {
  const engine::AudioClip shot{"audio/shot.ogg"};
  effects->PlayOneShot(shot);
  effects->PlayOneShot(shot);
  effects->PlayOneShot({"audio/pass.ogg"});
  EXPECT_EQ(audio->ChannelsPlaying(*effects), 3) << "no one-shot cuts another";
  EXPECT_EQ(audio->ChannelVolumes(*effects),
            (std::vector<int>{MIX_MAX_VOLUME, MIX_MAX_VOLUME, MIX_MAX_VOLUME}));

  effects->SetMute(true);
  EXPECT_EQ(audio->ChannelVolumes(*effects), (std::vector<int>{0, 0, 0}))
      << "sounding effects fall silent too";
  effects->PlayOneShot(shot);
  // Four entries, not three: a one-shot started while muted still takes a channel, at volume 0, so
  // it can be heard if the mute ends before it does.
  EXPECT_EQ(audio->ChannelVolumes(*effects), (std::vector<int>{0, 0, 0, 0}))
      << "a muted source plays silently";

  effects->SetMute(false);
  effects->SetVolume(0.5f);
  for (int v : audio->ChannelVolumes(*effects)) EXPECT_EQ(v, MIX_MAX_VOLUME / 2);
  EXPECT_FALSE(effects->isPlaying()) << "one-shots are not the source's own clip";
}

TEST_F(MixerAudioTest, InTheBackgroundMusicAndEffectsStandStillAndGoOnAfterwards) {
  music->clip = {"audio/bgm1.ogg"};
  music->Play();
  effects->PlayOneShot({"audio/pass.ogg"});
  audio->SetPaused(true);
  EXPECT_EQ(Mix_PausedMusic(), 1);
  // With -1, Mix_Paused returns how many channels are paused, not a yes or no: one now, two after
  // the next one-shot.
  EXPECT_EQ(Mix_Paused(-1), 1);
  effects->PlayOneShot({"audio/shot.ogg"});
  EXPECT_EQ(Mix_Paused(-1), 2) << "a sound started in the background waits too";
  audio->SetPaused(false);
  EXPECT_EQ(Mix_PausedMusic(), 0);
  EXPECT_EQ(Mix_Paused(-1), 0);
  EXPECT_TRUE(audio->OwnsMusic(*music));
  EXPECT_EQ(audio->ChannelsPlaying(*effects), 2) << "nothing was cut";
}

// Atomic because SDL's audio thread counts up while the test thread reads.
std::atomic<int> mixes{0};
void CountMix(void*, Uint8*, int) { ++mixes; }

TEST_F(MixerAudioTest, InTheBackgroundTheAudioThreadMixesNothing) {
  Mix_SetPostMix(CountMix, nullptr);
  const auto mixesOver = [](int ms) {
    const int before = mixes;
    SDL_Delay(static_cast<Uint32>(ms));
    return mixes - before;
  };
  // At 23 ms a buffer, 80 ms leave room for about three, so one late mix does not fail the check.
  EXPECT_GT(mixesOver(80), 0) << "the dummy driver mixes a buffer every 23 ms";
  audio->SetPaused(true);
  // The result is dropped on purpose: 30 ms outlast one buffer, so a mix already under way is not
  // counted in the check that follows.
  mixesOver(30);  // a buffer that was being mixed as the pause came
  EXPECT_EQ(mixesOver(80), 0);
  audio->SetPaused(false);
  EXPECT_GT(mixesOver(80), 0);
  // Passing null removes the callback, so it does not go on counting after this test.
  Mix_SetPostMix(nullptr, nullptr);
}

TEST_F(MixerAudioTest, ManyOneShotsGetMoreChannels) {
  // SDL_mixer starts with 8 channels by default, so twenty sounds at once need the backend to
  // allocate more.
  for (int i = 0; i < 20; ++i) effects->PlayOneShot({"audio/shot.ogg"});
  EXPECT_EQ(audio->ChannelsPlaying(*effects), 20);
}

TEST_F(MixerAudioTest, ALoopingSourceStreamsItsClipAsMusic) {
  music->SetVolume(0.6f);
  music->clip = {"audio/bgm1.ogg"};
  music->Play();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(audio->OwnsMusic(*music));
  // 0.6 of MIX_MAX_VOLUME (128) is 76.8, rounded to 77; cutting off the fraction would give 76.
  EXPECT_EQ(audio->MusicVolume(), 77);
  music->SetMute(true);
  EXPECT_EQ(audio->MusicVolume(), 0);
  EXPECT_TRUE(music->isPlaying()) << "muted, not stopped";
  effects->PlayOneShot({"audio/fail.ogg"});
  EXPECT_TRUE(audio->OwnsMusic(*music)) << "effects leave the music alone";
  music->Stop();
  EXPECT_FALSE(music->isPlaying());
  // Stopping the music source ends only the stream: the one-shot started above still sounds on its
  // channel.
  EXPECT_EQ(audio->ChannelsPlaying(*effects), 1);
}

TEST_F(MixerAudioTest, AClipThatCannotLoadIsReportedOnceAndPlaysNothing) {
  effects->PlayOneShot({"audio/missing.ogg"});
  effects->PlayOneShot({"audio/missing.ogg"});
  EXPECT_EQ(audio->ChannelsPlaying(*effects), 0);
  // Two failed starts leave one error line, so the failure has to be remembered between calls.
  EXPECT_EQ(logged.errors().size(), 1u);
  music->clip = {"audio/missing.ogg"};
  music->Play();
  EXPECT_FALSE(music->isPlaying());
}

TEST(MixerAudioOpenTest, NoDeviceMeansNoBackendAndOneLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::Log log;
  engine::LogCapture logged(log);
  EXPECT_EQ(platform::MixerAudio::Open(DUOVEX_ASSETS_DIR, log), nullptr);
  ASSERT_EQ(logged.lines().size(), 1u);
  EXPECT_EQ(logged.lines()[0].rfind("no audio device (", 0), 0u) << logged.lines()[0];
  // The environment belongs to the whole process, so the dummy driver is put back for whatever
  // opens audio next.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace platform
