#pragma once
// The window's sound, opened once the first frame is on the screen: the device and SDL_mixer are work
// that frame does not need. Until then the music asked for is remembered, and starts when the device
// opens; effects asked for before then are dropped (nothing is on the screen for them to go with).

#include <filesystem>
#include <memory>

#include "engine/services/audio.hpp"

namespace engine {
class Log;
}

namespace platform {

class MixerAudio;

class LateAudio : public engine::AudioBackend {
 public:
  LateAudio(std::filesystem::path assetsDir, engine::Log& log);
  ~LateAudio() override;
  LateAudio(const LateAudio&) = delete;
  LateAudio& operator=(const LateAudio&) = delete;

  // Opens the device, once (later calls do nothing); the remembered music starts. Without a device the
  // game stays silent, as MixerAudio::Open logs.
  void Open();
  bool opened() const { return openCalled_; }
  // The open mixer; null before Open and without a device.
  MixerAudio* mixer() const { return mixer_.get(); }
  // Background and foreground, also before the device opens: it then opens paused.
  void SetPaused(bool paused);
  // Hands the mixer over (see MixerAudio::LeaveForExit); the backend is silent from then on.
  std::unique_ptr<MixerAudio> TakeMixer();

  void PlayOneShot(const engine::AudioSource& source, const engine::AudioClip& clip) override;
  void Play(const engine::AudioSource& source) override;
  void Stop(const engine::AudioSource& source) override;
  void ApplySettings(const engine::AudioSource& source) override;
  bool IsPlaying(const engine::AudioSource& source) const override;
  void Forget(const engine::AudioSource& source) override;

 private:
  std::filesystem::path assetsDir_;
  engine::Log& log_;
  bool openCalled_ = false;
  bool paused_ = false;
  const engine::AudioSource* pendingMusic_ = nullptr;  // compared and played, never kept past Forget
  std::unique_ptr<MixerAudio> mixer_;
};

}  // namespace platform
