/*
 * Holds a mixer that does not exist until Open runs, and forwards each sound request to it once it
 * does. Before that, a looping source is kept as a bare pointer in pendingMusic_, so Stop and
 * Forget clear it and IsPlaying answers from it. After Open has run, nothing is remembered any
 * more, whether or not a device was found.
 */
#include "platform/sdl/late_audio.hpp"

#include "platform/sdl/mixer_audio.hpp"

namespace platform {

LateAudio::LateAudio(std::filesystem::path assetsDir, engine::Log& log)
    : assetsDir_(std::move(assetsDir)), log_(log) {}

LateAudio::~LateAudio() = default;

void LateAudio::Open() {
  if (openCalled_) return;
  openCalled_ = true;
  mixer_ = MixerAudio::Open(assetsDir_, log_);
  // Cleared before the mixer is checked, so that without a device IsPlaying stops reporting the
  // music as playing.
  const engine::AudioSource* music = pendingMusic_;
  pendingMusic_ = nullptr;
  if (!mixer_) return;
  // Pausing comes before Play, which then starts the music already paused.
  if (paused_) mixer_->SetPaused(true);
  if (music != nullptr) mixer_->Play(*music);
}

void LateAudio::SetPaused(bool paused) {
  paused_ = paused;
  if (mixer_) mixer_->SetPaused(paused);
}

std::unique_ptr<MixerAudio> LateAudio::TakeMixer() { return std::move(mixer_); }

void LateAudio::PlayOneShot(const engine::AudioSource& source, const engine::AudioClip& clip) {
  if (mixer_) mixer_->PlayOneShot(source, clip);
}

void LateAudio::Play(const engine::AudioSource& source) {
  if (mixer_) {
    mixer_->Play(source);
  } else if (!openCalled_ && source.loop) {
    pendingMusic_ = &source;  // the latest looping source takes the music over, as in the mixer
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
  if (mixer_) return mixer_->IsPlaying(source);
  return pendingMusic_ == &source;
}

void LateAudio::Forget(const engine::AudioSource& source) {
  if (pendingMusic_ == &source) pendingMusic_ = nullptr;
  if (mixer_) mixer_->Forget(source);
}

}  // namespace platform
