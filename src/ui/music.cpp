/*
 * Claims the thread's player slot in Awake, then applies the stored mute before starting a random
 * track.
 */
#include "ui/music.hpp"

#include "engine/core/world.hpp"
#include "ui/player_setup.hpp"

namespace Vessik::Duovex {

thread_local Music* Music::instance = nullptr;

void Music::Awake() {
  if (instance != nullptr && instance != this) {
    RemoveSecondPlayer(*this);
    return;
  }
  instance = this;
  IsMuted = ApplyStoredMute(*this, audioSource, "Music");
  ReSetBGM();
}

void Music::OnDestroy() {
  // A turned-away second player is destroyed too, and must not clear the first one's registration.
  if (instance == this) instance = nullptr;
}

void Music::Mute() {
  if (audioSource != nullptr) audioSource->SetMute(true);
}

void Music::UnMute() {
  if (audioSource != nullptr) audioSource->SetMute(false);
}

void Music::ReSetBGM() {
  if (audioSource == nullptr) return;
  audioSource->Stop();
  // An empty list has no valid index: the source stays silent.
  if (BGM.empty()) return;
  // The draw must stay below the size because it indexes BGM: three tracks allow 0, 1 or 2.
  const int index = world().random().Range(0, static_cast<int>(BGM.size()));
  audioSource->clip = BGM[static_cast<std::size_t>(index)];
  audioSource->Play();
}

}  // namespace Vessik::Duovex
