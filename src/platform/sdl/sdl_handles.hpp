/*
 * Each deleter hands its pointer to the SDL function that frees that kind of object; unique_ptr
 * skips the call for null.
 */
#pragma once
// Owning handles for the SDL objects of the window and the renderer.

#include <SDL2/SDL.h>

#include <memory>

#include "platform/sdl/text/sdl_text_handles.hpp"

namespace platform {

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

// SDL frees a renderer's textures along with it, so any TexturePtr made from it must be gone
// first.
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;

struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

struct ControllerDeleter {
  void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};
using ControllerPtr = std::unique_ptr<SDL_GameController, ControllerDeleter>;

}  // namespace platform
