#include "platform/sdl/mixer_library.hpp"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace platform {

#ifdef __EMSCRIPTEN__

std::optional<MixerLibrary> MixerLibrary::Open(std::string&) {
  return MixerLibrary{Mix_Init,       Mix_Quit,        Mix_OpenAudio,   Mix_CloseAudio, Mix_AllocateChannels,
                      Mix_LoadWAV_RW, Mix_LoadMUS,     Mix_FreeChunk,   Mix_FreeMusic,  Mix_PlayChannelTimed,
                      Mix_PlayMusic,  Mix_HaltChannel, Mix_HaltGroup,   Mix_HaltMusic,  Mix_Pause,
                      Mix_Resume,     Mix_PauseMusic,  Mix_ResumeMusic, Mix_Playing,    Mix_PlayingMusic,
                      Mix_Volume,     Mix_VolumeMusic, Mix_GroupChannel};
}

#else

namespace {

// The soname of SDL_mixer 2: every 2.x release has all the functions of the table.
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";

template <typename Function>
bool Find(void* handle, const char* name, Function& out, std::string& error) {
  out = reinterpret_cast<Function>(dlsym(handle, name));
  if (out == nullptr) error = std::string(kLibraryName) + " has no " + name;
  return out != nullptr;
}

}  // namespace

std::optional<MixerLibrary> MixerLibrary::Open(std::string& error) {
  void* h = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (h == nullptr) {
    const char* why = dlerror();
    error = std::string("cannot open ") + kLibraryName + (why != nullptr ? std::string(": ") + why : "");
    return std::nullopt;
  }
  MixerLibrary m{};
  std::string& e = error;
  const bool found =
      Find(h, "Mix_Init", m.Init, e) && Find(h, "Mix_Quit", m.Quit, e) &&
      Find(h, "Mix_OpenAudio", m.OpenAudio, e) && Find(h, "Mix_CloseAudio", m.CloseAudio, e) &&
      Find(h, "Mix_AllocateChannels", m.AllocateChannels, e) && Find(h, "Mix_LoadWAV_RW", m.LoadWAV_RW, e) &&
      Find(h, "Mix_LoadMUS", m.LoadMUS, e) && Find(h, "Mix_FreeChunk", m.FreeChunk, e) &&
      Find(h, "Mix_FreeMusic", m.FreeMusic, e) && Find(h, "Mix_PlayChannelTimed", m.PlayChannelTimed, e) &&
      Find(h, "Mix_PlayMusic", m.PlayMusic, e) && Find(h, "Mix_HaltChannel", m.HaltChannel, e) &&
      Find(h, "Mix_HaltGroup", m.HaltGroup, e) && Find(h, "Mix_HaltMusic", m.HaltMusic, e) &&
      Find(h, "Mix_Pause", m.Pause, e) && Find(h, "Mix_Resume", m.Resume, e) &&
      Find(h, "Mix_PauseMusic", m.PauseMusic, e) && Find(h, "Mix_ResumeMusic", m.ResumeMusic, e) &&
      Find(h, "Mix_Playing", m.Playing, e) && Find(h, "Mix_PlayingMusic", m.PlayingMusic, e) &&
      Find(h, "Mix_Volume", m.Volume, e) && Find(h, "Mix_VolumeMusic", m.VolumeMusic, e) &&
      Find(h, "Mix_GroupChannel", m.GroupChannel, e);
  if (!found) return std::nullopt;
  return m;
}

#endif

}  // namespace platform
