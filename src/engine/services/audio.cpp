/*
 * Forwards playback calls to the audio backend of the source's world, passing the source itself;
 * settings are stored before the backend is told.
 */
#include "engine/services/audio.hpp"

#include <algorithm>

#include "engine/core/world.hpp"

namespace engine {

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  world().audio().ApplySettings(*this);
}

void AudioSource::SetVolume(float v) {
  // Out-of-range input is pulled to the nearest bound: 1.5 is stored as 1.
  volume = std::clamp(v, 0.0f, 1.0f);
  world().audio().ApplySettings(*this);
}

void AudioSource::Play() {
  // With an empty clip the backend is not called, so whatever it plays goes on.
  if (!clip.empty()) world().audio().Play(*this);
}

void AudioSource::Stop() { world().audio().Stop(*this); }

void AudioSource::PlayOneShot(const AudioClip& oneShot) {
  if (!oneShot.empty()) world().audio().PlayOneShot(*this, oneShot);
}

bool AudioSource::isPlaying() const { return world().audio().IsPlaying(*this); }

void AudioSource::OnDestroy() { world().audio().Forget(*this); }

}  // namespace engine
