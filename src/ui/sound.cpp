#include "ui/sound.hpp"

#include "ui/player_setup.hpp"

namespace Vessik::Duovex {

thread_local Sound* Sound::instance = nullptr;

void Sound::Awake() {
  if (instance != nullptr && instance != this) {
    RemoveSecondPlayer(*this);
    return;
  }
  instance = this;
  IsMuted = ApplyStoredMute(*this, audioSource, "sound");
}

void Sound::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Sound::Mute() {
  if (audioSource != nullptr) audioSource->SetMute(true);
}

void Sound::UnMute() {
  if (audioSource != nullptr) audioSource->SetMute(false);
}

// One-shots: each starts at once and runs to its end beside any effect still sounding; the source's own clip
// is left alone.
void Sound::PlayShootSound() {
  if (audioSource != nullptr) audioSource->PlayOneShot(shot);
}

void Sound::PlayPassSound() {
  if (audioSource != nullptr) audioSource->PlayOneShot(pass);
}

void Sound::PlayFailSound() {
  if (audioSource != nullptr) audioSource->PlayOneShot(fail);
}

}  // namespace Vessik::Duovex
