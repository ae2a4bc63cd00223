#pragma once
// Whether a window manager runs for the window's display. Full screen is a request to the window manager;
// without one (a bare X server, a kiosk) nothing answers it, and SDL would draw for a size the window never
// got. Only X11 can be asked; elsewhere a manager is assumed.

#include <SDL.h>

namespace platform {

bool HasWindowManager(SDL_Window* window);

}  // namespace platform
