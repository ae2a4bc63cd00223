#include "platform/web/browser_tab_lock.hpp"

#include <emscripten.h>

#include <string>

namespace platform {

bool AnotherTabHoldsTheSaves() {
  return EM_ASM_INT({ return Module.duovexTabLock == "taken" ? 1 : 0; }) != 0;
}

void ShowPageNotice(std::string_view text) {
  const std::string line(text);
  // The status line keeps the notice: the page's loader clears its status just after main() has run.
  EM_ASM(
      {
        const text = UTF8ToString($0);
        const show = Module.setStatus;
        if (!show) return console.warn(text);
        Module.setStatus = function() { show(text); };
        show(text);
      },
      line.c_str());
}

}  // namespace platform
