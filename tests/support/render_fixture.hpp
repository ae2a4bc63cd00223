#pragma once
// Shared by the SDL tests: a game session on a fresh data folder, drawn into memory, with helpers that map
// world points to pixels and compare colours.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/sprite.hpp"
#include "platform/sdl/offscreen_target.hpp"
#include "platform/sdl/scene_renderer.hpp"
#include "platform/sdl/world_view.hpp"
#include "scene/fonts.hpp"
#include "scene/game_session.hpp"
#include "support/temp_dir.hpp"

namespace support {

inline std::unique_ptr<Vessik::Duovex::GameSession> MakeSession(engine::Log& log,
                                                                const std::filesystem::path& dir,
                                                                engine::Vec2 screen,
                                                                engine::AudioBackend* audio = nullptr) {
  Vessik::Duovex::SessionOptions so;
  so.assetsDir = DUOVEX_ASSETS_DIR;
  so.dataDir = dir;
  so.screenSize = screen;
  so.audio = audio;
  std::string error;
  auto session = Vessik::Duovex::GameSession::Create(so, log, error);
  if (!session) throw std::runtime_error(error);
  return session;
}

inline bool Near(SDL_Color a, SDL_Color b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline std::string Describe(SDL_Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

inline SDL_Color ToPixel(const engine::Color& c) {
  return {static_cast<Uint8>(std::lround(c.r * 255)), static_cast<Uint8>(std::lround(c.g * 255)),
          static_cast<Uint8>(std::lround(c.b * 255)), 255};
}

// A session drawn by the real renderer into a memory surface of `size` pixels.
struct DrawnSession {
  explicit DrawnSession(engine::Vec2 size)
      : session(MakeSession(log, dir.path(), size)),
        target(MakeTarget(size)),
        renderer(target->renderer(), DUOVEX_ASSETS_DIR, log, &Vessik::Duovex::MakeFontLibrary) {
    session->world().SetDrawCallback([this] {
      if (drawThisFrame) renderer.Draw(session->world());
    });
  }
  ~DrawnSession() { session->world().SetDrawCallback(nullptr); }

  static std::unique_ptr<platform::OffscreenTarget> MakeTarget(engine::Vec2 size) {
    std::string error;
    auto t = platform::OffscreenTarget::Create(static_cast<int>(size.x), static_cast<int>(size.y), error);
    if (!t) throw std::runtime_error(error);
    return t;
  }
  // Runs `n` frames and draws the last one (software drawing is slow; the others are not looked at).
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      drawThisFrame = i + 1 == n;
      session->world().Frame(1.0f / 60.0f);
    }
    drawThisFrame = false;
  }
  platform::WorldView View() const {
    return platform::WorldView::Of(*session->world().mainCamera(), session->world().screenSize());
  }
  SDL_Color PixelAtWorld(engine::Vec3 p) const {
    const engine::Vec2 s = View().ToScreen(p);
    return target->PixelAt(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  engine::Log log;
  TempDir dir;
  std::unique_ptr<Vessik::Duovex::GameSession> session;
  std::unique_ptr<platform::OffscreenTarget> target;
  platform::SceneRenderer renderer;
  bool drawThisFrame = false;
};

}  // namespace support
