#pragma once
// The effects player: the shot, the cleared level and the failed level, played as overlapping one-shots on
// one audio source. One live player per world (per thread); it starts muted when the stored "sound" value is
// 0.

#include "engine/core/component.hpp"
#include "engine/services/audio.hpp"

namespace Vessik::Duovex {

class Sound : public engine::Component {
 public:
  static thread_local Sound* instance;  // per thread: each thread may run its own world

  engine::AudioSource* audioSource = nullptr;  // scene value; not owned (a component of the scene)
  bool IsMuted = false;
  engine::AudioClip shot;
  engine::AudioClip pass;
  engine::AudioClip fail;

  void Mute();
  void UnMute();
  void PlayShootSound();
  void PlayPassSound();
  void PlayFailSound();

  // A second player removes its own object and never reads the store; the first stays in charge.
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Vessik::Duovex
