#pragma once
// Reads back what a renderer has drawn and writes it as a PNG file.

#include <SDL2/SDL.h>

#include <filesystem>
#include <string>

#include "platform/sdl/text/sdl_text_handles.hpp"

namespace platform {

// The renderer's whole output as an RGBA32 surface; nullptr with SDL's error set on failure.
SurfacePtr ReadPixels(SDL_Renderer* renderer);

// Writes the renderer's output to `file`; returns an error text, empty on success.
std::string SavePng(SDL_Renderer* renderer, const std::filesystem::path& file);

}  // namespace platform
