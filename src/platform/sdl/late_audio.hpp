#pragma once
// The window's sound, opened once the first frame is on the screen: the device and SDL_mixer are work
// that frame does not need. Until then the music asked for is remembered, and starts when the device
// opens; effects asked for before then are dropped (nothing is on the screen for them to go with).
// Where asset files may still be on their way (a page fetches its sounds after its first frame), music whose
// file is not there yet is remembered the same way, without a word, and starts when FilesArrived says so;
// an effect whose file is not there yet is dropped, as before the device opens.

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/services/audio.hpp"

namespace engine {
class Log;
}

namespace platform {

class MixerAudio;

class LateAudio : public engine::AudioBackend {
 public:
  LateAudio(std::filesystem::path assetsDir, engine::Log& log, bool filesMayArrive = false);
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
  // Asset files arrived: the music waiting for its file starts, if the device is open (else at Open).
  void FilesArrived();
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
  // Whether the clip `name` is still to arrive (see the class comment); once there it is not asked again.
  bool AwaitsFile(const std::string& name);

  engine::Log& log_;
  bool filesMayArrive_;
  bool openCalled_ = false;
  bool paused_ = false;
  const engine::AudioSource* pendingMusic_ = nullptr;  // compared and played, never kept past Forget
  std::set<std::string, std::less<>> arrived_;         // clips found there (filesMayArrive only)
  std::unique_ptr<MixerAudio> mixer_;
};

}  // namespace platform
