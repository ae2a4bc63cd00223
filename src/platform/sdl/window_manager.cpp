/*
 * Looks on the X11 root window for the property that a running window manager sets, and answers
 * true wherever that cannot be asked.
 */
#include "platform/sdl/window_manager.hpp"

#include <SDL_syswm.h>

namespace platform {

bool HasWindowManager(SDL_Window* window) {
#if defined(DUOVEX_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL checks this version before filling the structure, so it must be set first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // An EWMH window manager names its check window on the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  // The atom is looked up without creating it; None means that no client has ever named it.
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        AnyPropertyType, &type, &format, &count, &after, &data);
  const bool found = status == Success && type != None && count > 0;
  // Xlib allocated the buffer, so it is freed whatever the answer.
  if (data != nullptr) XFree(data);
  return found;
#else
  (void)window;
  return true;
#endif
}

}  // namespace platform
