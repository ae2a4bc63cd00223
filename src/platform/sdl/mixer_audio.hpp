#pragma once
// The audio backend on SDL_mixer. Each audio source gets a channel group of its own: its one-shots take
// free channels of the mixer (so they overlap, none cutting another), and muting or changing its volume
// reaches all of its channels at once. A looping source streams its clip as the mixer's music (one such
// source at a time: the latest Play takes the music over); a source's own clip that does not loop plays on
// one of its channels. Clips are decoded on first use and kept.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/audio.hpp"
#include "platform/sdl/mixer_library.hpp"
#include "platform/sdl/sdl_handles.hpp"
#include "platform/sdl/sdl_init.hpp"

namespace engine {
class Log;
}

namespace platform {

class MixerAudio : public engine::AudioBackend {
 public:
  // Opens the default audio device. Returns null when there is none (the game then runs silently); either
  // way at most one line is logged, also for SDL's "dummy" driver, which opens but plays nothing.
  static std::unique_ptr<MixerAudio> Open(const std::filesystem::path& assetsDir, engine::Log& log);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void PlayOneShot(const engine::AudioSource& source, const engine::AudioClip& clip) override;
  void Play(const engine::AudioSource& source) override;
  void Stop(const engine::AudioSource& source) override;
  // Halts the music, whichever source plays it.
  void StopMusic();
  void ApplySettings(const engine::AudioSource& source) override;
  bool IsPlaying(const engine::AudioSource& source) const override;
  void Forget(const engine::AudioSource& source) override;

  // While the game is in the background: music and effects stand still where they are (nothing is decoded
  // or mixed for them) and go on from there when it comes back. SDL's audio thread would still wake for
  // every buffer (some 43 times a second) to play silence, so it is held as well: it waits on the device's
  // lock, which this thread keeps until the game comes back.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  // For a process that is about to end: halts every sound and then leaves the device open. Closing it
  // would wait for SDL's audio thread to drain two buffers (some 50 ms after the last frame); the end of the
  // process stops that thread and frees everything at once.
  static void LeaveForExit(std::unique_ptr<MixerAudio> audio);

  // What is sounding, for tests and diagnostics.
  int ChannelsPlaying(const engine::AudioSource& source) const;
  // The mixer volume (0..MIX_MAX_VOLUME) of every channel of `source` that is playing.
  std::vector<int> ChannelVolumes(const engine::AudioSource& source) const;
  bool OwnsMusic(const engine::AudioSource& source) const;
  int MusicVolume() const;

 private:
  MixerAudio(const std::filesystem::path& assetsDir, engine::Log& log);
  Mix_Chunk* Chunk(const std::string& name);
  int Tag(const engine::AudioSource& source);
  int FreeChannel();
  int StartOnChannel(const engine::AudioSource& source, Mix_Chunk* chunk, int loops);
  static int VolumeOf(const engine::AudioSource& source);

  std::filesystem::path assetsDir_;
  engine::Log& log_;
  SdlSubsystem audio_;
  MixerLibrary mix_{};  // set once the library is open
  bool opened_ = false;
  bool mixInit_ = false;
  bool paused_ = false;
  SDL_AudioDeviceID device_ = 0;  // the mixer's device, 0 when unknown
  bool deviceHeld_ = false;       // this thread holds the device's lock: its audio thread waits
  std::map<std::string, ChunkPtr, std::less<>> chunks_;  // null entries: clips that failed to load
  // Per mixer channel: the source it last played for. Compared, never followed.
  std::vector<const engine::AudioSource*> channelOwner_;
  std::map<const engine::AudioSource*, int> tags_;
  std::map<const engine::AudioSource*, int> clipChannel_;  // the channel of a source's own, non-looping clip
  int nextTag_ = 1;
  MusicPtr music_;
  const engine::AudioSource* musicOwner_ = nullptr;
};

}  // namespace platform
