#pragma once
// Scoped initialisation of SDL subsystems and SDL_ttf: each guard undoes exactly what it did.

#include <cstdint>
#include <string>

namespace platform {

// SDL_InitSubSystem(flags) for the guard's lifetime; SDL_Quit when the last guard goes.
class SdlSubsystem {
 public:
  explicit SdlSubsystem(std::uint32_t flags);
  ~SdlSubsystem();
  SdlSubsystem(const SdlSubsystem&) = delete;
  SdlSubsystem& operator=(const SdlSubsystem&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  std::uint32_t flags_;
  bool ok_ = false;
  std::string error_;
};

// TTF_Init for the guard's lifetime (SDL_ttf counts nested calls).
class TtfLibrary {
 public:
  TtfLibrary();
  ~TtfLibrary();
  TtfLibrary(const TtfLibrary&) = delete;
  TtfLibrary& operator=(const TtfLibrary&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

}  // namespace platform
