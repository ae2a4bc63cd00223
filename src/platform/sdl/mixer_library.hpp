#pragma once
// SDL_mixer's functions, reached through a table. On a desktop the library is opened when sound is first
// opened rather than linked: with its decoders (synthesizers, trackers, JACK, readline, ...) it is a few
// dozen shared objects that would otherwise all be mapped and relocated before main(), ahead of the first
// frame that needs none of them. The browser's build links it, and the table points at its functions.

#include <SDL2/SDL_mixer.h>

#include <memory>
#include <optional>
#include <string>

namespace platform {

struct MixerLibrary {
  decltype(&Mix_Init) Init;
  decltype(&Mix_Quit) Quit;
  decltype(&Mix_OpenAudio) OpenAudio;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&Mix_LoadMUS) LoadMUS;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_FreeMusic) FreeMusic;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
  decltype(&Mix_PlayMusic) PlayMusic;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_HaltGroup) HaltGroup;
  decltype(&Mix_HaltMusic) HaltMusic;
  decltype(&Mix_Pause) Pause;
  decltype(&Mix_Resume) Resume;
  decltype(&Mix_PauseMusic) PauseMusic;
  decltype(&Mix_ResumeMusic) ResumeMusic;
  decltype(&Mix_Playing) Playing;
  decltype(&Mix_PlayingMusic) PlayingMusic;
  decltype(&Mix_Volume) Volume;
  decltype(&Mix_VolumeMusic) VolumeMusic;
  decltype(&Mix_GroupChannel) GroupChannel;

  // Opens the library (again: the loader counts) and looks its functions up; empty with `error` set when
  // it is not installed or lacks a function. It is never closed: the mixer's thread may run to the end
  // of the process.
  static std::optional<MixerLibrary> Open(std::string& error);
};

struct ChunkDeleter {
  decltype(&Mix_FreeChunk) free = nullptr;
  void operator()(Mix_Chunk* c) const { free(c); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

struct MusicDeleter {
  decltype(&Mix_FreeMusic) free = nullptr;
  void operator()(Mix_Music* m) const { free(m); }
};
using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;

}  // namespace platform
