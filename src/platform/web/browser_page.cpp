#include "platform/web/browser_page.hpp"

#include <emscripten.h>

#include <string>

#include "engine/core/log.hpp"

namespace {

// clang-format off
EM_JS(void, duovex_console_line, (int error, const char* line), {
  (error ? console.error : console.log)(UTF8ToString(line));
});

// Module.duovexSaves tells the page (and the browser test) whether a copy is under way.
EM_JS(void, duovex_persist_saves, (), {
  const saves = Module.duovexSaves || (Module.duovexSaves = { copying: false, again: false, copies: 0 });
  if (saves.copying) { saves.again = true; return; }
  saves.copying = true;
  const copy = () => FS.syncfs(false, (err) => {
    if (err) console.error("Saved progress: cannot copy it to the browser's storage: " + err);
    else saves.copies++;
    if (saves.again) { saves.again = false; copy(); } else { saves.copying = false; }
  });
  copy();
});
// clang-format on

}  // namespace

namespace platform {

int LogToConsole(engine::Log& log) {
  return log.AddSink([](engine::LogLevel level, std::string_view line) {
    const std::string text(line);
    duovex_console_line(level == engine::LogLevel::Error ? 1 : 0, text.c_str());
  });
}

void PersistSaves() { duovex_persist_saves(); }

}  // namespace platform
