#pragma once
// An audio backend for tests: records every call with the source's state at that moment, and counts as
// "audible" only what a source plays while it is not muted.

#include <string>
#include <vector>

#include "engine/services/audio.hpp"

namespace support {

struct AudioCall {
  enum class Kind { OneShot, Play, Stop, Settings, Forget };
  Kind kind;
  const engine::AudioSource* source;
  std::string clip;  // the one-shot's clip, or the source's clip for Play
  bool muted;
  bool loop;
};

class RecordingAudio : public engine::AudioBackend {
 public:
  void PlayOneShot(const engine::AudioSource& s, const engine::AudioClip& clip) override {
    calls.push_back({AudioCall::Kind::OneShot, &s, clip.name, s.mute(), s.loop});
  }
  void Play(const engine::AudioSource& s) override {
    calls.push_back({AudioCall::Kind::Play, &s, s.clip.name, s.mute(), s.loop});
  }
  void Stop(const engine::AudioSource& s) override {
    calls.push_back({AudioCall::Kind::Stop, &s, {}, s.mute(), s.loop});
  }
  void ApplySettings(const engine::AudioSource& s) override {
    calls.push_back({AudioCall::Kind::Settings, &s, {}, s.mute(), s.loop});
  }
  bool IsPlaying(const engine::AudioSource&) const override { return false; }
  void Forget(const engine::AudioSource& s) override {
    calls.push_back({AudioCall::Kind::Forget, &s, {}, s.mute(), s.loop});
  }

  // Clips of the one-shots that could be heard, in order.
  std::vector<std::string> AudibleOneShots() const {
    std::vector<std::string> out;
    for (const AudioCall& c : calls) {
      if (c.kind == AudioCall::Kind::OneShot && !c.muted) out.push_back(c.clip);
    }
    return out;
  }
  std::vector<AudioCall> Of(AudioCall::Kind kind) const {
    std::vector<AudioCall> out;
    for (const AudioCall& c : calls) {
      if (c.kind == kind) out.push_back(c);
    }
    return out;
  }

  std::vector<AudioCall> calls;
};

}  // namespace support
