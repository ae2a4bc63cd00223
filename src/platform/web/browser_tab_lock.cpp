/*
 * Reads the tab lock's state from the page's Module object and passes it notices to show.
 */
#include "platform/web/browser_tab_lock.hpp"

#include <emscripten.h>

#include <string>

namespace platform {

// Any value but "taken", unset included, gives false.
bool AnotherTabHoldsTheSaves() {
  return EM_ASM_INT({ return Module.duovexTabLock == "taken" ? 1 : 0; }) != 0;
}

void ShowPageNotice(std::string_view text) {
  const std::string line(text);
  EM_ASM(
      {
        const text = UTF8ToString($0);
        if (Module.duovexNotice)
          Module.duovexNotice(text);
        else
          console.warn(text);
      },
      line.c_str());
}

}  // namespace platform
