/*
 * Opens an SDL window with its renderer and turns SDL's input and window events into WindowEvents.
 * Poll passes each queued event through Translate, which appends to the list and updates the state
 * flags, and then lets UpdateBackground report a change between background and foreground. Pointer
 * positions are given in pixels of the renderer's output, whether they come from the mouse, a
 * finger or a key, so the renderer has to exist before events are polled. Create makes window and
 * renderer together; Open and MakeRenderer do it in two steps, in that order.
 */
#include "platform/sdl/window.hpp"

#include <algorithm>

#include "platform/sdl/image_library.hpp"
#include "platform/sdl/window_manager.hpp"

namespace platform {

namespace {

// 9:16 portrait, 540 x 960 points, smaller when the desktop is shorter than that (a laptop).
SDL_Point DefaultWindowSize() {
  int w = 540;
  int h = 960;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
    // Leave room for the title bar.
    const int fit = static_cast<int>(usable.h * 0.9);
    // A usable height of 800 gives fit 720 and a window of 405 x 720; a height of 300 gives 270,
    // which is raised to 320, with a width of 180.
    if (fit < h) {
      h = std::max(fit, 320);
      w = h * 9 / 16;
    }
  }
  return {w, h};
}

bool IsTapKey(SDL_Keycode key) { return key == SDLK_SPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER; }

// Arrow keys and the D-pad as a direction in screen terms (y down); zero for anything else.
engine::Vec2 Direction(bool up, bool down, bool left, bool right) {
  // Opposite flags cancel out. The two callers below each compare a single key or button, so at
  // most one flag is set and the result is a unit step along one axis, or zero.
  return {(right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f), (down ? 1.0f : 0.0f) - (up ? 1.0f : 0.0f)};
}

engine::Vec2 KeyDirection(SDL_Keycode key) {
  return Direction(key == SDLK_UP, key == SDLK_DOWN, key == SDLK_LEFT, key == SDLK_RIGHT);
}

engine::Vec2 PadDirection(Uint8 button) {
  return Direction(button == SDL_CONTROLLER_BUTTON_DPAD_UP, button == SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                   button == SDL_CONTROLLER_BUTTON_DPAD_LEFT, button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, std::string& error) {
  std::unique_ptr<Window> w(new Window());
  const SDL_Point size = DefaultWindowSize();
  w->window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                    size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  return w;
}

bool Window::MakeRenderer(std::string& error) {
  // SDL batches draw calls only while no renderer is asked for by name; a player who picks one (with
  // SDL_RENDER_DRIVER) keeps the batching, unless SDL_RENDER_BATCHING says otherwise.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  renderer_.reset(
      SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  // The software renderer is the last resort; if it fails too, the error reported is that of this
  // second attempt.
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) {
    error = std::string("cannot make a renderer: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info{};
  // Taken from what the renderer reports, not from what was asked for, since the fallback is
  // requested without vsync.
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0)
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  return true;
}

std::unique_ptr<Window> Window::Create(const std::string& title, std::string& error) {
  std::unique_ptr<Window> w = Open(title, error);
  // Returning nullptr here also destroys a window that did open but got no renderer.
  if (!w || !w->MakeRenderer(error)) return nullptr;
  return w;
}

engine::Vec2 Window::pixelSize() const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSizeInPixels(window_.get(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::SetIcon(SDL_Surface& icon) { SDL_SetWindowIcon(window_.get(), &icon); }

void Window::ToggleFullscreen() {
  if (!HasWindowManager(window_.get())) {
    ToggleFillScreen();
    return;
  }
  // The state is read back from SDL's window flags, whereas ToggleFillScreen has to keep its own
  // in filling_.
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// With nobody to grant full screen, the window covers its display itself: no border, the display's bounds;
// and gets its old place and size back on the next toggle.
void Window::ToggleFillScreen() {
  SDL_Window* w = window_.get();
  if (filling_) {
    SDL_SetWindowBordered(w, SDL_TRUE);
    SDL_SetWindowSize(w, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(w, windowed_.x, windowed_.y);
    filling_ = false;
    return;
  }
  SDL_Rect bounds{};
  // Without the display's bounds nothing has been changed yet, so the window stays as it was and
  // the next toggle tries again.
  if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(w), 0), &bounds) != 0) return;
  // Place and size are saved before the window is altered; read any later, they would be those of
  // the filled display and the old ones would be lost.
  SDL_GetWindowPosition(w, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(w, &windowed_.w, &windowed_.h);
  SDL_SetWindowBordered(w, SDL_FALSE);
  SDL_SetWindowPosition(w, bounds.x, bounds.y);
  SDL_SetWindowSize(w, bounds.w, bounds.h);
  filling_ = true;
}

engine::Vec2 Window::FromWindowPoint(int x, int y) const {
  int ww = 0;
  int wh = 0;
  int pw = 0;
  int ph = 0;
  SDL_GetWindowSize(window_.get(), &ww, &wh);
  SDL_GetRendererOutputSize(renderer_.get(), &pw, &ph);
  // On a high-density display a window 540 points wide may have 1080 pixels of output: sx is then
  // 2, and x = 100 becomes 200. A zero window size falls back to a scale of 1 instead of dividing
  // by zero.
  const float sx = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
  return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

engine::Vec2 Window::Centre() const {
  int pw = 0;
  int ph = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &pw, &ph);
  return {static_cast<float>(pw) * 0.5f, static_cast<float>(ph) * 0.5f};
}

std::vector<WindowEvent> Window::Poll(int waitMs) {
  std::vector<WindowEvent> out;
  SDL_Event e;
  // Only the first event is waited for; the loop after it drains the rest of the queue without
  // blocking.
  if (waitMs > 0 && SDL_WaitEventTimeout(&e, waitMs) != 0) Translate(e, out);
  while (SDL_PollEvent(&e) != 0) Translate(e, out);
  // Runs once the queue is empty, so focus lost and regained within one poll produces no event.
  UpdateBackground(out);
  return out;
}

void Window::UpdateBackground(std::vector<WindowEvent>& out) {
  // Either condition is enough: a visible window without focus is in the background, and a
  // restored one comes to the foreground only when it also has focus.
  const bool background = minimised_ || !focused_;
  if (background == background_) return;
  background_ = background;
  out.push_back({background ? WindowEvent::Kind::Background : WindowEvent::Kind::Foreground});
}

void Window::Translate(const SDL_Event& e, std::vector<WindowEvent>& out) {
  using Kind = WindowEvent::Kind;
  switch (e.type) {
    case SDL_QUIT:
      out.push_back({Kind::Quit});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events; SDL's mouse copies of them would tap twice.
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
      out.push_back({e.type == SDL_MOUSEBUTTONDOWN ? Kind::Press : Kind::Release,
                     FromWindowPoint(e.button.x, e.button.y)});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      // The first finger down is the primary pointer until it lifts.
      const bool down = e.type == SDL_FINGERDOWN;
      // With one finger held, a second one's press is dropped here and its lift by the next check,
      // so the caller sees one Press and one Release, both from the first finger.
      if (down && fingerDown_) break;
      if (!down && (!fingerDown_ || e.tfinger.fingerId != primaryFinger_)) break;
      fingerDown_ = down;
      primaryFinger_ = e.tfinger.fingerId;
      // Finger coordinates run from 0 to 1 across the window, and twice the centre is the full
      // output size: at a width of 1080, c.x is 540 and a finger at 0.25 lands on 270.
      const engine::Vec2 c = Centre();
      out.push_back(
          {down ? Kind::Press : Kind::Release, {e.tfinger.x * c.x * 2.0f, e.tfinger.y * c.y * 2.0f}});
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keycode key = e.key.keysym.sym;
      // Repeats are ignored, or holding the key would keep switching full screen on and off.
      if (e.type == SDL_KEYDOWN && key == SDLK_F11 && e.key.repeat == 0) ToggleFullscreen();
      if (e.type == SDL_KEYDOWN && key == SDLK_F12 && e.key.repeat == 0) out.push_back({Kind::Screenshot});
      if (e.type == SDL_KEYDOWN && key == SDLK_F3 && e.key.repeat == 0) out.push_back({Kind::FrameStats});
      if (e.type == SDL_KEYDOWN && key == SDLK_ESCAPE && e.key.repeat == 0) out.push_back({Kind::Back});
      // Unlike the keys above, repeats count here, so a held arrow key keeps moving the focus.
      if (const engine::Vec2 d = KeyDirection(key); e.type == SDL_KEYDOWN && (d.x != 0.0f || d.y != 0.0f))
        out.push_back({Kind::Navigate, d});
      // Space and Enter tap at the middle of the screen, like a press and release there (or activate the
      // focused button: the caller decides).
      if (IsTapKey(key) && e.key.repeat == 0) {
        const bool down = e.type == SDL_KEYDOWN;
        // The tap keys and the pad's A button share keyDown_, which keeps Press and Release
        // alternating. With Space held, pressing A adds nothing; letting go of A then sends the
        // Release, and the later lift of Space is dropped.
        if (down == keyDown_) break;
        keyDown_ = down;
        out.push_back({down ? Kind::Press : Kind::Release, Centre(), true});
      }
      break;
    }
    case SDL_MOUSEMOTION:
      // Sent whether or not a button is held, unlike finger motion, which counts only while the
      // primary finger is down.
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        out.push_back({Kind::Move, FromWindowPoint(e.motion.x, e.motion.y)});
      break;
    case SDL_FINGERMOTION:
      // The primary finger dragging (a list scrolls under it).
      if (fingerDown_ && e.tfinger.fingerId == primaryFinger_) {
        const engine::Vec2 c = Centre();
        out.push_back({Kind::Move, {e.tfinger.x * c.x * 2.0f, e.tfinger.y * c.y * 2.0f}});
      }
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      // A flipped wheel reports the opposite sign, so 1.5 becomes -1.5 and both settings mean the
      // same direction. A purely horizontal scroll leaves 0 and sends no event.
      const float notches = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
      if (notches != 0.0f) out.push_back({Kind::Wheel, FromWindowPoint(x, y), false, notches});
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // SDL sends button events only for controllers that have been opened, so the handle is kept
      // in controllers_; one that fails to open is skipped.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) controllers_.emplace_back(pad);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      const Uint8 button = e.cbutton.button;
      if (button == SDL_CONTROLLER_BUTTON_A && down != keyDown_) {
        keyDown_ = down;
        out.push_back({down ? Kind::Press : Kind::Release, Centre(), true});
      } else if (button == SDL_CONTROLLER_BUTTON_B && down) {
        // Back is sent on the press alone; the release of B falls through to PadDirection, which
        // gives zero, and sends nothing.
        out.push_back({Kind::Back});
      } else if (const engine::Vec2 d = PadDirection(button); down && (d.x != 0.0f || d.y != 0.0f)) {
        out.push_back({Kind::Navigate, d});
      }
      break;
    }
    case SDL_RENDER_TARGETS_RESET:  // what was drawn into textures is gone (a Direct3D device reset)
    case SDL_RENDER_DEVICE_RESET:
      contentsLost_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          // A hidden window is treated like a minimised one, so minimised_ really means that the
          // window cannot be seen.
          minimised_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_EXPOSED:
          minimised_ = false;
          // Coming back into view also marks the contents as lost, even if the size is unchanged.
          contentsLost_ = true;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          contentsLost_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

}  // namespace platform
