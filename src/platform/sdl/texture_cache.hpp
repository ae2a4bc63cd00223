#pragma once
// Pictures of the assets folder as renderer textures, loaded on first use and kept until released. A
// picture that cannot be loaded is reported once and drawn as nothing.

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/sdl/image_library.hpp"
#include "platform/sdl/sdl_handles.hpp"

namespace engine {
class Log;
}

namespace platform {

class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, std::filesystem::path assetsDir, engine::Log& log);

  struct Picture {
    SDL_Texture* texture = nullptr;  // owned by the cache; null when the picture could not be loaded
    int width = 0;
    int height = 0;
    bool opaque = false;  // every pixel fully opaque: it may be copied without blending
  };
  // `name` is relative to the assets folder ("images/dot.png").
  const Picture& Get(const std::string& name);

  // Pictures decoded ahead (on another thread); each becomes a texture when it is first drawn.
  void AdoptDecoded(std::map<std::string, SurfacePtr, std::less<>> pictures);

  // Marks the start of a frame: pictures fetched from now on count as in use.
  void BeginFrame() { ++frame_; }
  // Drops every texture not fetched since the last BeginFrame; returns how many were dropped.
  std::size_t ReleaseUnused();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    TexturePtr owned;
    Picture picture;
    std::uint64_t lastUsed = 0;
  };
  SDL_Renderer* renderer_;
  std::filesystem::path assetsDir_;
  engine::Log& log_;
  std::optional<ImageLibrary> images_;  // opened with the first picture not decoded ahead
  std::string imagesError_;             // why it could not be
  std::map<std::string, Entry, std::less<>> entries_;
  std::map<std::string, SurfacePtr, std::less<>> decoded_;
  std::uint64_t frame_ = 1;
};

}  // namespace platform
