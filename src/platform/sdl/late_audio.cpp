#include "platform/sdl/late_audio.hpp"

#include <system_error>
#include <utility>

#include "engine/core/asset_path.hpp"
#include "platform/sdl/mixer_audio.hpp"

namespace platform {

LateAudio::LateAudio(std::filesystem::path assetsDir, engine::Log& log, bool filesMayArrive)
    : assetsDir_(std::move(assetsDir)), log_(log), filesMayArrive_(filesMayArrive) {}

bool LateAudio::AwaitsFile(const std::string& name) {
  // A name the assets refuse is no file on its way: the mixer reports it.
  if (!filesMayArrive_ || arrived_.contains(name) || !engine::IsPlainAssetName(name)) return false;
  std::error_code ec;
  if (!std::filesystem::exists(assetsDir_ / name, ec) && !ec) return true;
  arrived_.insert(name);
  return false;
}

LateAudio::~LateAudio() = default;

void LateAudio::Open() {
  if (openCalled_) return;
  openCalled_ = true;
  mixer_ = MixerAudio::Open(assetsDir_, log_);
  const engine::AudioSource* music = pendingMusic_;
  pendingMusic_ = nullptr;
  if (!mixer_) return;
  if (paused_) mixer_->SetPaused(true);
  if (music != nullptr) Play(*music);
}

void LateAudio::FilesArrived() {
  if (!mixer_ || pendingMusic_ == nullptr || AwaitsFile(pendingMusic_->clip.name)) return;
  mixer_->Play(*std::exchange(pendingMusic_, nullptr));
}

void LateAudio::SetPaused(bool paused) {
  paused_ = paused;
  if (mixer_) mixer_->SetPaused(paused);
}

std::unique_ptr<MixerAudio> LateAudio::TakeMixer() { return std::move(mixer_); }

void LateAudio::PlayOneShot(const engine::AudioSource& source, const engine::AudioClip& clip) {
  if (mixer_ && !AwaitsFile(clip.name)) mixer_->PlayOneShot(source, clip);
}

void LateAudio::Play(const engine::AudioSource& source) {
  // The latest looping source takes the music over, as in the mixer.
  if (source.loop) pendingMusic_ = nullptr;
  const bool awaited = AwaitsFile(source.clip.name);
  if (mixer_ && !awaited) {
    mixer_->Play(source);
  } else if (source.loop && (!openCalled_ || mixer_)) {
    // What plays now gives way, as it would to music that starts at once.
    if (mixer_) mixer_->StopMusic();
    pendingMusic_ = &source;
  }
}

void LateAudio::Stop(const engine::AudioSource& source) {
  if (pendingMusic_ == &source) pendingMusic_ = nullptr;
  if (mixer_) mixer_->Stop(source);
}

void LateAudio::ApplySettings(const engine::AudioSource& source) {
  // Before the device opens there is nothing to change: the music takes the source's settings as it starts.
  if (mixer_) mixer_->ApplySettings(source);
}

bool LateAudio::IsPlaying(const engine::AudioSource& source) const {
  if (pendingMusic_ == &source) return true;  // it will as soon as it can
  return mixer_ && mixer_->IsPlaying(source);
}

void LateAudio::Forget(const engine::AudioSource& source) {
  if (pendingMusic_ == &source) pendingMusic_ = nullptr;
  if (mixer_) mixer_->Forget(source);
}

}  // namespace platform
