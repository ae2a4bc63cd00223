#pragma once
// The music player: one background track, chosen at random from `BGM` when the player is created and
// played on its audio source (looping as the scene sets the source). One live player per world (per thread);
// it starts muted when the stored "Music" value is 0.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/services/audio.hpp"

namespace Vessik::Duovex {

class Music : public engine::Component {
 public:
  static thread_local Music* instance;  // per thread: each thread may run its own world

  engine::AudioSource* audioSource = nullptr;  // scene value; not owned (a component of the scene)
  std::vector<engine::AudioClip> BGM;          // at least one; with none, no music plays
  bool IsMuted = false;

  void Mute();
  void UnMute();
  // Stops the source, draws a track with the world's random generator and plays it.
  void ReSetBGM();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Vessik::Duovex
