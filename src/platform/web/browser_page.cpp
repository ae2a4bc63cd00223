#include "platform/web/browser_page.hpp"

#include <emscripten.h>

#include <string>

#include "engine/core/log.hpp"

namespace {

// clang-format off
// Error lines always reach the console; the rest only on a page opened with ?verbose (web/loader.js).
EM_JS(void, duovex_console_line, (int error, const char* line), {
  if (error) console.error(UTF8ToString(line));
  else if (Module.verbose) console.log(UTF8ToString(line));
});

// The copy itself is the page's (Module.duovexSaves in web/pre.js).
EM_JS(void, duovex_persist_saves, (), {
  if (Module.duovexSaves) Module.duovexSaves.copy();
});
// clang-format on

}  // namespace

namespace platform {

int LogToConsole(engine::Log& log) {
  return log.AddSink([](engine::LogLevel level, std::string_view line) {
    // A string_view need not end in a zero byte, and UTF8ToString reads up to one, hence the copy.
    const std::string text(line);
    duovex_console_line(level == engine::LogLevel::Error ? 1 : 0, text.c_str());
  });
}

void PersistSaves() { duovex_persist_saves(); }

}  // namespace platform
