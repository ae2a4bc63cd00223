/*
 * Checks the effects player and the music player by the calls that reach a recording audio
 * backend. A Fixture builds a world, hangs a player and its AudioSource on a node, and the tests
 * then compare the recorded calls, the mute flags and the stored values. Both players publish
 * themselves through a static `instance` that belongs to the thread, not to the world. Tests that
 * build several fixtures on one thread therefore let each one die before the next adds a player of
 * the same kind, or the newcomer would remove itself as a duplicate.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "support/recording_audio.hpp"
#include "ui/music.hpp"
#include "ui/sound.hpp"

namespace Vessik::Duovex {
namespace {

using support::AudioCall;
using support::RecordingAudio;
using ::testing::ElementsAre;

// Counts reads per key, to see which player read its stored value.
class CountingStore : public engine::MemoryStore {
 public:
  // Counts the read and then passes it on, so the players get the same answer as from a plain
  // MemoryStore.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override {
    if (key == "sound") ++soundReads;
    if (key == "Music") ++musicReads;
    return MemoryStore::GetInt(key, defaultValue);
  }
  // Mutable because GetInt is const.
  mutable int soundReads = 0;
  mutable int musicReads = 0;
};

// A world with the recording backend; the backend outlives the world, whose sources talk to it to the end.
struct Fixture {
  // The seed feeds the world's generator, from which Music draws its track; the default does for
  // tests where the choice does not matter.
  explicit Fixture(std::uint64_t seed = engine::Random::kDefaultSeed) : world(log, store, seed) {
    // Set before a source is added, so the calls made while a player is being created are recorded
    // too.
    world.SetAudioBackend(&audio);
  }
  Sound& AddSound() {
    engine::Node& n = world.CreateNode("Sound");
    auto& source = n.AddComponent<engine::AudioSource>();
    // The callback fills in the source and the clips as part of creation. The tests check the mute
    // state straight after this returns, without running a frame.
    return n.AddComponentWith<Sound>([&](Sound& s) {
      s.audioSource = &source;
      s.shot = {"audio/shot.ogg"};
      s.pass = {"audio/pass.ogg"};
      s.fail = {"audio/fail.ogg"};
    });
  }
  Music& AddMusic(std::vector<engine::AudioClip> tracks) {
    engine::Node& n = world.CreateNode("Music");
    auto& source = n.AddComponent<engine::AudioSource>();
    // Looping is set here on the source, and the recorded Play call shows it; the test's Music
    // callback sets no loop flag.
    source.loop = true;
    return n.AddComponentWith<Music>([&](Music& m) {
      m.audioSource = &source;
      m.BGM = std::move(tracks);
    });
  }

  RecordingAudio audio;
  engine::Log log;
  CountingStore store;
  // Has to stay the last member: members are destroyed in reverse order, so the world goes while
  // audio, log and store still exist.
  engine::World world;
};

struct StoredCase {
  std::optional<int> stored;
  bool muted;
};

// 2 and -1 show that the rule is "zero mutes", not "1 plays" or "positive plays"; an absent value
// counts as not muted.
constexpr std::array<StoredCase, 5> kStoredCases{
    {{std::nullopt, false}, {0, true}, {1, false}, {2, false}, {-1, false}}};

TEST(SoundTest, StartsMutedOnlyWhenTheStoredValueIsZero) {
  for (const StoredCase& c : kStoredCases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    // Built anew in each turn and destroyed at its end, which clears `instance`; otherwise the
    // next Sound would find an earlier player and remove itself.
    Fixture f;
    if (c.stored) f.store.SetInt("sound", *c.stored);
    Sound& s = f.AddSound();
    EXPECT_EQ(Sound::instance, &s);
    EXPECT_EQ(s.IsMuted, c.muted);
    EXPECT_EQ(s.audioSource->mute(), c.muted);
    s.PlayShootSound();
    // AudibleOneShots leaves out what a muted source plays. The call itself is still made, as the
    // mute test below checks with the unfiltered list.
    EXPECT_EQ(f.audio.AudibleOneShots().size(), c.muted ? 0u : 1u);
  }
  EXPECT_EQ(Sound::instance, nullptr) << "the destroyed player must not stay the live one";
}

TEST(MusicTest, StartsMutedOnlyWhenTheStoredValueIsZero) {
  for (const StoredCase& c : kStoredCases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    Fixture f;
    if (c.stored) f.store.SetInt("Music", *c.stored);
    Music& m = f.AddMusic({{"audio/bgm1.ogg"}});
    EXPECT_EQ(Music::instance, &m);
    EXPECT_EQ(m.IsMuted, c.muted);
    EXPECT_EQ(m.audioSource->mute(), c.muted);
    // The track starts either way; a muted source plays it silently.
    const auto plays = f.audio.Of(AudioCall::Kind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].muted, c.muted);
  }
}

TEST(SoundTest, EffectsAreOneShotsOfTheirClips) {
  Fixture f;
  Sound& s = f.AddSound();
  s.PlayShootSound();
  s.PlayShootSound();  // a second shot right after the first: both sound, neither cuts the other
  s.PlayPassSound();
  s.PlayFailSound();
  EXPECT_THAT(f.audio.AudibleOneShots(),
              ElementsAre("audio/shot.ogg", "audio/shot.ogg", "audio/pass.ogg", "audio/fail.ogg"));
  EXPECT_TRUE(f.audio.Of(AudioCall::Kind::Stop).empty());
  EXPECT_TRUE(f.audio.Of(AudioCall::Kind::Play).empty()) << "effects never become the source's own clip";
  EXPECT_TRUE(s.audioSource->clip.empty());
}

TEST(SoundTest, MuteSilencesTheFollowingEffectsAndUnMuteRestoresThem) {
  Fixture f;
  Sound& s = f.AddSound();
  s.Mute();
  s.PlayShootSound();
  s.PlayFailSound();
  EXPECT_TRUE(f.audio.AudibleOneShots().empty());
  EXPECT_EQ(f.audio.Of(AudioCall::Kind::OneShot).size(), 2u) << "the calls still happen";
  s.UnMute();
  s.PlayPassSound();
  EXPECT_THAT(f.audio.AudibleOneShots(), ElementsAre("audio/pass.ogg"));
  // Mute and UnMute change the source, not this flag, so the current state has to be read from
  // audioSource->mute().
  EXPECT_FALSE(s.IsMuted) << "IsMuted keeps the value of creation";
  EXPECT_FALSE(f.store.HasKey("sound")) << "mute operations never store anything";
}

TEST(MusicTest, MuteAndUnMuteReachTheSourceAndStoreNothing) {
  Fixture f;
  f.store.SetInt("Music", 0);
  Music& m = f.AddMusic({{"audio/bgm1.ogg"}});
  m.UnMute();
  EXPECT_FALSE(m.audioSource->mute());
  m.Mute();
  EXPECT_TRUE(m.audioSource->mute());
  EXPECT_TRUE(m.IsMuted);
  // The fallback 7 differs from the stored 0, so a key that had been removed would show.
  EXPECT_EQ(f.store.GetInt("Music", 7), 0);
}

TEST(AudioPlayersTest, ASecondPlayerRemovesItselfWithoutReadingTheStore) {
  Fixture f;
  Sound& first = f.AddSound();
  Music& firstMusic = f.AddMusic({{"audio/bgm1.ogg"}});
  // One read per player at creation. The counts staying at 1 further down prove that a duplicate
  // is recognised before the store is asked.
  EXPECT_EQ(f.store.soundReads, 1);
  EXPECT_EQ(f.store.musicReads, 1);
  Sound& second = f.AddSound();
  Music& secondMusic = f.AddMusic({{"audio/bgm2.ogg"}});
  EXPECT_EQ(Sound::instance, &first);
  EXPECT_EQ(Music::instance, &firstMusic);
  EXPECT_EQ(f.store.soundReads, 1);
  EXPECT_EQ(f.store.musicReads, 1);
  // The duplicate is switched off and marked at once, but its object lasts until the frame ends,
  // so these references are still good here. After the Frame call below they must not be used.
  EXPECT_FALSE(second.node().activeSelf());
  EXPECT_TRUE(second.node().isDestroyed());
  EXPECT_TRUE(secondMusic.node().isDestroyed());
  EXPECT_THAT(f.audio.Of(AudioCall::Kind::Play), testing::SizeIs(1)) << "the second music player never plays";
  f.world.Frame(1.0f / 60.0f);  // removal at the end of the frame
  EXPECT_EQ(Sound::instance, &first) << "removing the second must not clear the first";
  EXPECT_EQ(Music::instance, &firstMusic);
}

// `levels verify` runs one world per thread: a player of another thread's world is not "the first", and its
// effects must never reach this world's source.
TEST(AudioPlayersTest, EachThreadsWorldHasItsOwnPlayers) {
  Fixture here;
  Sound& hereSound = here.AddSound();
  Music& hereMusic = here.AddMusic({{"audio/bgm1.ogg"}});
  // Joined at once, so the two worlds take turns: this thread waits with its players alive while
  // the other builds, checks and destroys its own.
  std::thread([&] {
    Fixture there;
    // This thread already has a Sound at this moment; the new thread sees null because the pointer
    // is kept per thread.
    EXPECT_EQ(Sound::instance, nullptr);
    Sound& thereSound = there.AddSound();
    there.AddMusic({{"audio/bgm2.ogg"}});
    EXPECT_EQ(Sound::instance, &thereSound);
    EXPECT_FALSE(thereSound.node().isDestroyed());
    Sound::instance->PlayShootSound();
    EXPECT_THAT(there.audio.AudibleOneShots(), ElementsAre("audio/shot.ogg"));
    EXPECT_THAT(there.audio.Of(AudioCall::Kind::Play), testing::SizeIs(1));
  }).join();
  EXPECT_EQ(Sound::instance, &hereSound) << "the other thread's players leave this thread's alone";
  EXPECT_EQ(Music::instance, &hereMusic);
  EXPECT_TRUE(here.audio.AudibleOneShots().empty());
}

TEST(MusicTest, ChoosesOneLoopingTrackFromTheWorldsGenerator) {
  {
    Fixture f;
    Music& m = f.AddMusic({{"audio/bgm1.ogg"}});
    const auto plays = f.audio.Of(AudioCall::Kind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "audio/bgm1.ogg");
    EXPECT_TRUE(plays[0].loop);
    // Three calls from creation alone, with no frame run; the indices below depend on this order.
    EXPECT_EQ(f.audio.calls.size(), 3u) << "settings, stop, play";
    EXPECT_EQ(f.audio.calls[1].kind, AudioCall::Kind::Stop) << "the source is stopped before the new track";
    EXPECT_EQ(m.audioSource->clip.name, "audio/bgm1.ogg");
  }
  // With one track it is always that one; with three, each comes about a third of the launches.
  std::array<int, 3> chosen{};
  const std::vector<engine::AudioClip> three{{"a.ogg"}, {"b.ogg"}, {"c.ogg"}};
  constexpr int kLaunches = 300;
  // The loop counter is the seed, so the 300 launches use the same seeds in every run.
  for (int seed = 1; seed <= kLaunches; ++seed) {
    {
      // The inner braces matter: this fixture's Music has to be gone before the next fixture adds
      // one, or that one would count as the second player and play nothing.
      Fixture one(static_cast<std::uint64_t>(seed));
      one.AddMusic({{"only.ogg"}});
      EXPECT_EQ(one.audio.Of(AudioCall::Kind::Play).at(0).clip, "only.ogg");
    }
    Fixture f(static_cast<std::uint64_t>(seed));
    f.AddMusic(three);
    const std::string clip = f.audio.Of(AudioCall::Kind::Play).at(0).clip;
    // The first letter gives the slot: "a.ogg" is 0, "b.ogg" is 1, "c.ogg" is 2.
    ++chosen[static_cast<std::size_t>(clip[0] - 'a')];
  }
  for (int n : chosen) {
    // An even share is 300 / 3 = 100; counts from 71 to 129 pass.
    EXPECT_GT(n, 70);
    EXPECT_LT(n, 130);
  }
}

TEST(MusicTest, AnEmptyTrackListPlaysNothing) {
  Fixture f;
  Music& m = f.AddMusic({});
  EXPECT_TRUE(f.audio.Of(AudioCall::Kind::Play).empty());
  // Choosing again from the empty list has to be harmless as well, not just the choice at
  // creation.
  m.ReSetBGM();
  EXPECT_TRUE(f.audio.Of(AudioCall::Kind::Play).empty());
}

}  // namespace
}  // namespace Vessik::Duovex
