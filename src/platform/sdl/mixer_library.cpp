/*
 * Fills a table with the addresses of SDL_mixer's functions, so that the audio code calls them the
 * same way on each platform. The browser's variant copies linked functions and cannot fail; the
 * other one opens the shared library and looks each symbol up by name, giving either a complete
 * table or none.
 */
#include "platform/sdl/mixer_library.hpp"

#include "platform/sdl/shared_library.hpp"

namespace platform {

#ifdef __EMSCRIPTEN__

std::optional<MixerLibrary> MixerLibrary::Open(std::string&) {
  // The order must follow the fields of the struct. Some neighbours, such as Mix_Pause and
  // Mix_Resume, have the same type, so swapping them would compile without complaint.
  return MixerLibrary{Mix_Init,       Mix_Quit,        Mix_OpenAudio,   Mix_CloseAudio, Mix_AllocateChannels,
                      Mix_LoadWAV_RW, Mix_LoadMUS,     Mix_FreeChunk,   Mix_FreeMusic,  Mix_PlayChannelTimed,
                      Mix_PlayMusic,  Mix_HaltChannel, Mix_HaltGroup,   Mix_HaltMusic,  Mix_Pause,
                      Mix_Resume,     Mix_PauseMusic,  Mix_ResumeMusic, Mix_Playing,    Mix_PlayingMusic,
                      Mix_Volume,     Mix_VolumeMusic, Mix_GroupChannel};
}

#else

std::optional<MixerLibrary> MixerLibrary::Open(std::string& error) {
  // The soname of SDL_mixer 2: every 2.x release has all the functions of the table.
  constexpr const char* kName = "libSDL2_mixer-2.0.so.0";
  void* h = OpenSharedLibrary(kName, error);
  if (h == nullptr) return std::nullopt;
  MixerLibrary m{};
  // Each call fills one field; the template parameter lets the same lambda take fields of
  // different function types.
  const auto find = [&](const char* symbol, auto& out) { return FindFunction(h, kName, symbol, out, error); };
  // The chain stops at the first symbol that is not found, so the later fields stay null.
  const bool found = find("Mix_Init", m.Init) && find("Mix_Quit", m.Quit) &&
                     find("Mix_OpenAudio", m.OpenAudio) && find("Mix_CloseAudio", m.CloseAudio) &&
                     find("Mix_AllocateChannels", m.AllocateChannels) &&
                     find("Mix_LoadWAV_RW", m.LoadWAV_RW) && find("Mix_LoadMUS", m.LoadMUS) &&
                     find("Mix_FreeChunk", m.FreeChunk) && find("Mix_FreeMusic", m.FreeMusic) &&
                     find("Mix_PlayChannelTimed", m.PlayChannelTimed) && find("Mix_PlayMusic", m.PlayMusic) &&
                     find("Mix_HaltChannel", m.HaltChannel) && find("Mix_HaltGroup", m.HaltGroup) &&
                     find("Mix_HaltMusic", m.HaltMusic) && find("Mix_Pause", m.Pause) &&
                     find("Mix_Resume", m.Resume) && find("Mix_PauseMusic", m.PauseMusic) &&
                     find("Mix_ResumeMusic", m.ResumeMusic) && find("Mix_Playing", m.Playing) &&
                     find("Mix_PlayingMusic", m.PlayingMusic) && find("Mix_Volume", m.Volume) &&
                     find("Mix_VolumeMusic", m.VolumeMusic) && find("Mix_GroupChannel", m.GroupChannel);
  // A partly filled table is thrown away, so callers need not check single functions for null.
  if (!found) return std::nullopt;
  return m;
}

#endif

}  // namespace platform
