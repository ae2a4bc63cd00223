/*
 * Plays audio sources through SDL_mixer: a looping source is streamed as the single music track,
 * other sounds are loaded as chunks and played on channels. The constructor opens the audio
 * subsystem, the library and the device in turn, and opened_ is set only if all three succeed.
 * Sources are known by address in musicOwner_, channelOwner_, clipChannel_ and tags_, so Forget
 * must run before a source is destroyed. channelOwner_ has one slot per mixer channel and keeps
 * the owner after its sound ends, which is why the queries also ask the mixer whether the channel
 * is playing.
 */
#include "platform/sdl/mixer_audio.hpp"

#include "engine/core/asset_path.hpp"

#include <cmath>
#include <optional>

#include "engine/core/log.hpp"

namespace platform {

namespace {

constexpr int kInitialChannels = 8;
constexpr int kMaxChannels = 64;

// SDL_mixer keeps the id of the device it opened to itself; it is the one audio device the game opens,
// and SDL numbers open devices from 1 up to a handful.
SDL_AudioDeviceID OpenDevice() {
  // An id that is not open reports SDL_AUDIO_STOPPED, so the first other status marks the mixer's
  // device. 0 means none was found, and SetPaused then takes no lock.
  for (SDL_AudioDeviceID id = 1; id <= 16; ++id) {
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
  }
  return 0;
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open(const std::filesystem::path& assetsDir, engine::Log& log) {
  std::unique_ptr<MixerAudio> audio(new MixerAudio(assetsDir, log));
  if (!audio->opened_) return nullptr;
  return audio;
}

MixerAudio::MixerAudio(const std::filesystem::path& assetsDir, engine::Log& log)
    : assetsDir_(assetsDir), log_(log), audio_(SDL_INIT_AUDIO) {
  if (!audio_.ok()) {
    log_.Write("no audio device (" + audio_.error() + "): the game runs silently");
    return;
  }
  std::string missing;
  std::optional<MixerLibrary> mix = MixerLibrary::Open(missing);
  if (!mix) {
    log_.Write("no sound (" + missing + "): the game runs silently");
    return;
  }
  mix_ = *mix;
  // The deleter calls through the function table, so it can be set only once the library is open.
  music_ = MusicPtr(nullptr, MusicDeleter{mix_.FreeMusic});
  mixInit_ = (mix_.Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
  // 1024 frames: about 23 ms of latency, safe against underruns on a busy machine.
  if (mix_.OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log_.Write(std::string("no audio device (") + SDL_GetError() + "): the game runs silently");
    return;
  }
  opened_ = true;
  device_ = OpenDevice();
  channelOwner_.assign(static_cast<std::size_t>(mix_.AllocateChannels(kInitialChannels)), nullptr);
  if (const char* driver = SDL_GetCurrentAudioDriver(); driver != nullptr && std::string(driver) == "dummy") {
    log_.Write("audio driver 'dummy': the game runs silently");
  }
}

MixerAudio::~MixerAudio() {
  // Closing waits for the audio thread, which must not be left waiting on the lock.
  if (deviceHeld_) SDL_UnlockAudioDevice(device_);
  if (opened_) {
    mix_.HaltChannel(-1);
    mix_.HaltMusic();
  }
  // Sounds go before the device that plays them.
  music_.reset();
  chunks_.clear();
  if (opened_) mix_.CloseAudio();
  if (mixInit_) mix_.Quit();
}

void MixerAudio::LeaveForExit(std::unique_ptr<MixerAudio> audio) {
  if (!audio || !audio->opened_) return;  // closing a device never opened costs nothing
  audio->mix_.HaltChannel(-1);
  audio->mix_.HaltMusic();
  // Deliberately never closed or freed: see the header.
  [[maybe_unused]] MixerAudio* left = audio.release();
}

void MixerAudio::SetPaused(bool paused) {
  // Ignoring a repeated state keeps the device lock balanced: it is taken at most once per pause
  // and released once.
  if (!opened_ || paused == paused_) return;
  paused_ = paused;
  if (paused) {
    mix_.PauseMusic();
    mix_.Pause(-1);
    // The lock is SDL's recursive mutex: this thread's own mixer calls still take it while it is held.
    if (device_ != 0) {
      // While the lock is held, SDL's audio thread cannot enter the mixer's callback, so nothing
      // is mixed during the pause.
      SDL_LockAudioDevice(device_);
      deviceHeld_ = true;
    }
  } else {
    if (deviceHeld_) SDL_UnlockAudioDevice(device_);
    deviceHeld_ = false;
    mix_.ResumeMusic();
    mix_.Resume(-1);
  }
}

int MixerAudio::VolumeOf(const engine::AudioSource& source) {
  if (source.mute()) return 0;
  // Scales to SDL_mixer's range: a volume of 0.5 gives 64 of 128.
  return static_cast<int>(std::lround(source.volume * MIX_MAX_VOLUME));
}

// Loads a sound at its first use and keeps it until the mixer goes, so no chunk is freed under a
// playing channel. A failed load is kept as null: it is logged once and the name stays silent even
// if the file appears later, which is why LateAudio holds back names it still awaits.
Mix_Chunk* MixerAudio::Chunk(const std::string& name) {
  auto it = chunks_.find(name);
  if (it == chunks_.end()) {
    std::string refused;
    ChunkPtr chunk(nullptr, ChunkDeleter{mix_.FreeChunk});
    if (const auto path = engine::ResolveAssetPath(assetsDir_, name, refused)) {
      chunk.reset(mix_.LoadWAV_RW(SDL_RWFromFile(path->c_str(), "rb"), 1));
      if (!chunk) log_.WriteError("cannot load the sound " + path->string() + ": " + SDL_GetError());
    } else {
      log_.WriteError(refused);
    }
    it = chunks_.emplace(name, std::move(chunk)).first;
  }
  return it->second.get();
}

// Gives a source its own group number at its first sound, by which Stop halts all its channels at
// once.
int MixerAudio::Tag(const engine::AudioSource& source) {
  auto [it, added] = tags_.try_emplace(&source, nextTag_);
  if (added) ++nextTag_;
  return it->second;
}

// Takes the first idle channel, or else doubles their number up to kMaxChannels. With 8 channels
// all busy it asks for 16 and returns 8, the first new one; with 64 busy, or if the mixer adds
// none, it returns -1.
int MixerAudio::FreeChannel() {
  for (std::size_t ch = 0; ch < channelOwner_.size(); ++ch) {
    if (mix_.Playing(static_cast<int>(ch)) == 0) return static_cast<int>(ch);
  }
  const int have = static_cast<int>(channelOwner_.size());
  if (have >= kMaxChannels) return -1;
  const int now = mix_.AllocateChannels(std::min(kMaxChannels, have * 2));
  channelOwner_.resize(static_cast<std::size_t>(now), nullptr);
  return now > have ? have : -1;
}

int MixerAudio::StartOnChannel(const engine::AudioSource& source, Mix_Chunk* chunk, int loops) {
  const int ch = FreeChannel();
  if (ch < 0) return -1;  // every channel busy: this sound is dropped rather than cutting another
  // Volume and group before the start, so the first samples already follow the source's settings.
  mix_.Volume(ch, VolumeOf(source));
  mix_.GroupChannel(ch, Tag(source));
  channelOwner_[static_cast<std::size_t>(ch)] = &source;
  const int started = mix_.PlayChannelTimed(ch, chunk, loops, -1);
  if (paused_ && started >= 0) mix_.Pause(started);  // it sounds when the game comes back
  return started;
}

// Leaves clipChannel_ alone, so one-shots of one source may overlap; Stop still reaches them
// through the group number.
void MixerAudio::PlayOneShot(const engine::AudioSource& source, const engine::AudioClip& clip) {
  if (Mix_Chunk* chunk = Chunk(clip.name)) StartOnChannel(source, chunk, 0);
}

void MixerAudio::Play(const engine::AudioSource& source) {
  if (source.loop) {
    // Streamed: a whole track would take megabytes decoded.
    if (musicOwner_ != nullptr) mix_.HaltMusic();
    // Cleared before loading, so that every failure below leaves the music without an owner; it is
    // set again only once playback has started.
    musicOwner_ = nullptr;
    std::string refused;
    const auto resolved = engine::ResolveAssetPath(assetsDir_, source.clip.name, refused);
    if (!resolved) {
      music_.reset();
      log_.WriteError(refused);
      return;
    }
    const std::string path = resolved->string();
    music_.reset(mix_.LoadMUS(path.c_str()));
    if (!music_) {
      log_.WriteError("cannot load the music " + path + ": " + SDL_GetError());
      return;
    }
    mix_.VolumeMusic(VolumeOf(source));
    if (mix_.PlayMusic(music_.get(), -1) != 0) {
      log_.WriteError(std::string("cannot play the music ") + path + ": " + SDL_GetError());
      return;
    }
    musicOwner_ = &source;
    if (paused_) mix_.PauseMusic();
    return;
  }
  // A source's own sound starts over instead of overlapping. The old channel is halted only if it
  // still belongs to this source, since another may have taken it after the sound ended.
  if (auto it = clipChannel_.find(&source); it != clipChannel_.end()) {
    if (channelOwner_[static_cast<std::size_t>(it->second)] == &source) mix_.HaltChannel(it->second);
    clipChannel_.erase(it);
  }
  if (Mix_Chunk* chunk = Chunk(source.clip.name)) {
    if (const int ch = StartOnChannel(source, chunk, 0); ch >= 0) clipChannel_[&source] = ch;
  }
}

// Stops the music whoever owns it; LateAudio needs this when the next track's file is still to
// come.
void MixerAudio::StopMusic() {
  if (musicOwner_ == nullptr) return;
  mix_.HaltMusic();
  music_.reset();
  musicOwner_ = nullptr;
}

void MixerAudio::Stop(const engine::AudioSource& source) {
  if (musicOwner_ == &source) {
    mix_.HaltMusic();
    music_.reset();
    musicOwner_ = nullptr;
  }
  if (auto it = tags_.find(&source); it != tags_.end()) mix_.HaltGroup(it->second);
  clipChannel_.erase(&source);
}

void MixerAudio::ApplySettings(const engine::AudioSource& source) {
  const int volume = VolumeOf(source);
  for (std::size_t ch = 0; ch < channelOwner_.size(); ++ch) {
    if (channelOwner_[ch] == &source) mix_.Volume(static_cast<int>(ch), volume);
  }
  if (musicOwner_ == &source) mix_.VolumeMusic(volume);
}

bool MixerAudio::IsPlaying(const engine::AudioSource& source) const {
  if (musicOwner_ == &source && mix_.PlayingMusic() != 0) return true;
  auto it = clipChannel_.find(&source);
  return it != clipChannel_.end() && channelOwner_[static_cast<std::size_t>(it->second)] == &source &&
         mix_.Playing(it->second) != 0;
}

// Stop needs the tag to halt the channels, so the tag is erased last. Clearing the slots keeps a
// new source at the same address from being taken for the owner of old channels.
void MixerAudio::Forget(const engine::AudioSource& source) {
  Stop(source);
  for (std::size_t ch = 0; ch < channelOwner_.size(); ++ch) {
    if (channelOwner_[ch] != &source) continue;
    channelOwner_[ch] = nullptr;
    mix_.GroupChannel(static_cast<int>(ch), -1);
  }
  tags_.erase(&source);
}

int MixerAudio::ChannelsPlaying(const engine::AudioSource& source) const {
  int n = 0;
  for (std::size_t ch = 0; ch < channelOwner_.size(); ++ch) {
    if (channelOwner_[ch] == &source && mix_.Playing(static_cast<int>(ch)) != 0) ++n;
  }
  return n;
}

std::vector<int> MixerAudio::ChannelVolumes(const engine::AudioSource& source) const {
  std::vector<int> volumes;
  for (std::size_t ch = 0; ch < channelOwner_.size(); ++ch) {
    if (channelOwner_[ch] == &source && mix_.Playing(static_cast<int>(ch)) != 0) {
      // A volume of -1 asks for the current value without changing it.
      volumes.push_back(mix_.Volume(static_cast<int>(ch), -1));
    }
  }
  return volumes;
}

bool MixerAudio::OwnsMusic(const engine::AudioSource& source) const {
  return musicOwner_ == &source && mix_.PlayingMusic() != 0;
}

int MixerAudio::MusicVolume() const { return mix_.VolumeMusic(-1); }

}  // namespace platform
