#pragma once
// The game's window: portrait, resizable, high-DPI aware, with a vsynced renderer. Turns SDL's events into
// the few the game needs, in the renderer's output pixels (not window points, which differ on high-DPI
// screens). F11 toggles full screen here; the rest goes to the caller.

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "platform/sdl/sdl_handles.hpp"

namespace platform {

struct WindowEvent {
  // Move: the mouse or the held finger moved. Back: Escape or a gamepad's B. Navigate: an arrow key or the
  // D-pad. Wheel: the mouse wheel turned over `position`. FrameStats: F3, which shows or hides the figures
  // of the drawn frames.
  enum class Kind {
    Press,
    Release,
    Move,
    Background,
    Foreground,
    Quit,
    Screenshot,
    Back,
    Navigate,
    Wheel,
    FrameStats
  };
  Kind kind;
  engine::Vec2 position{};  // Press, Release, Move, Wheel: output pixels, y down; Navigate: the direction
  bool fromKey = false;     // Press and Release of Space, Enter or a gamepad's A (at the centre)
  float notches = 0.0f;     // Wheel: positive away from the player
};

class Window {
 public:
  // Needs SDL's video subsystem. Returns null with `error` set when no window or renderer can be made.
  static std::unique_ptr<Window> Create(const std::string& title, std::string& error);
  // The same in two steps, so that other start-up work can run while the renderer is made: Open makes the
  // window only (pixelSize is then known), MakeRenderer adds the renderer.
  static std::unique_ptr<Window> Open(const std::string& title, std::string& error);
  bool MakeRenderer(std::string& error);
  // The window's size in pixels (not points).
  engine::Vec2 pixelSize() const;

  SDL_Window* window() const { return window_.get(); }
  SDL_Renderer* renderer() const { return renderer_.get(); }
  bool vsync() const { return vsync_; }
  // Minimised or hidden: nothing to draw, so the caller waits for events instead of running frames.
  bool minimised() const { return minimised_; }
  // Whether the window may have lost what it showed (shown again, uncovered, resized, or the renderer lost
  // what was drawn into textures) since the last call:
  // then the next frame must be drawn in full even if it holds nothing new.
  bool TakeContentsLost() { return std::exchange(contentsLost_, false); }

  // Takes every pending event; when `waitMs` > 0 and none is pending, waits up to that long for one first.
  std::vector<WindowEvent> Poll(int waitMs = 0);
  void ToggleFullscreen();
  // The window's icon (copied: the caller keeps the picture).
  void SetIcon(SDL_Surface& icon);

 private:
  Window() = default;
  void Translate(const SDL_Event& e, std::vector<WindowEvent>& out);
  engine::Vec2 FromWindowPoint(int x, int y) const;
  engine::Vec2 Centre() const;
  void UpdateBackground(std::vector<WindowEvent>& out);
  void ToggleFillScreen();

  WindowPtr window_;
  RendererPtr renderer_;
  bool vsync_ = false;
  bool minimised_ = false;
  bool contentsLost_ = true;
  bool focused_ = true;
  bool background_ = false;
  SDL_FingerID primaryFinger_ = 0;
  bool fingerDown_ = false;
  bool keyDown_ = false;
  bool filling_ = false;  // covering the display by itself, for want of a window manager
  SDL_Rect windowed_{};   // place and size to return to

  std::vector<ControllerPtr> controllers_;  // every gamepad plugged in
};

}  // namespace platform
