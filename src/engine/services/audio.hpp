#pragma once
// Audio model: clips and sources as headless data; a backend plays them. A source is one channel: its clip
// (looping music, say) plus any number of overlapping one-shots; muting a source silences all of it.

#include <string>

#include "engine/core/component.hpp"

namespace engine {

struct AudioClip {
  std::string name;  // asset name, e.g. "audio/shot.ogg"; empty: no clip
  bool empty() const { return name.empty(); }
};

class AudioSource;

// What plays sound. Calls come on the main loop; a backend without a device plays nothing.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip) = 0;
  virtual void Play(const AudioSource& source) = 0;  // the source's clip, looping if it says so
  virtual void Stop(const AudioSource& source) = 0;
  virtual void ApplySettings(const AudioSource& source) = 0;  // mute or volume changed
  virtual bool IsPlaying(const AudioSource& source) const = 0;
  virtual void Forget(const AudioSource& source) = 0;  // the source is going away
};

// Plays nothing: the backend of headless runs.
class SilentAudio : public AudioBackend {
 public:
  void PlayOneShot(const AudioSource&, const AudioClip&) override {}
  void Play(const AudioSource&) override {}
  void Stop(const AudioSource&) override {}
  void ApplySettings(const AudioSource&) override {}
  bool IsPlaying(const AudioSource&) const override { return false; }
  void Forget(const AudioSource&) override {}
};

class AudioSource : public Component {
 public:
  AudioClip clip;
  bool loop = false;
  float volume = 1.0f;  // 0..1

  bool mute() const { return mute_; }
  void SetMute(bool mute);
  void SetVolume(float v);
  void Play();
  void Stop();
  void PlayOneShot(const AudioClip& oneShot);
  bool isPlaying() const;
  void OnDestroy() override;

 private:
  bool mute_ = false;
};

}  // namespace engine
