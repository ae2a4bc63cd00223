// duovex in a browser page: the same game as the desktop's window, its frames driven by the browser's
// animation frames (emscripten_set_main_loop) instead of a loop of our own. The page (web/index.html,
// web/loader.js, web/pre.js) gives it a canvas filling the viewport, the packed data under /assets and
// /fonts, and the saves folder kept in IndexedDB.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>
#include <vector>

#include "app/log_sinks.hpp"
#include "app/page_state.hpp"
#include "app/window_game.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/ui/ui.hpp"
#include "platform/sdl/device_language.hpp"
#include "platform/sdl/sdl_init.hpp"
#include "platform/sdl/window.hpp"
#include "platform/web/browser_page.hpp"
#include "platform/web/browser_tab_lock.hpp"
#include "scene/another_copy_notice.hpp"

namespace {

using Vessik::Duovex::WindowGame;

// Lives as long as the page: main() returns while the browser goes on calling the frame. The callbacks
// get it as their argument, and the page's script holds it (Module.duovexPage) for duovex_state().
struct Page {
  engine::Log log;
  Vessik::Duovex::LogSinks sinks{log, nullptr};
  std::unique_ptr<platform::SdlSubsystem> video;
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<WindowGame> game;
  std::string stateText;  // the last duovex_state() answer, kept until the next call
  std::string dailyText;  // the last duovex_daily_level() answer, likewise
};

void Frame(void* arg) {
  Page* page = static_cast<Page*>(arg);
  const bool first = page->game->presented() == 0;
  const bool going = page->game->Step();
  // In the page's performance timeline, for the start-up time beside a bare SDL page (tools/web/bare/);
  // the page's loading screen goes then.
  if (first && page->game->presented() == 1) {
    EM_ASM({
      performance.mark("first-frame");
      if (Module.duovexShown) Module.duovexShown();
    });
  }
  // A page can be closed at any moment, with no quit to flush the store: whatever this frame changed is
  // written (and copied to IndexedDB) before the next one.
  page->game->session().world().store().Flush();
  if (going) return;
  page->game->Stop();
  emscripten_cancel_main_loop();
}

// A hidden page gets no animation frames; what hiding it means (the game pauses, progress is saved) is
// taken from SDL's events at once, not when the page is shown again.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent*, void* arg) {
  Page* page = static_cast<Page*>(arg);
  if (page->game) page->game->Step();
  return EM_FALSE;
}

}  // namespace

// The game's state for the page's script (Module.duovexState() in web/pre.js); the text lives until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* duovex_state(void* handle) {
  Page* page = static_cast<Page*>(handle);
  page->stateText = page->game
                        ? Vessik::Duovex::DescribeForPage(page->game->session(), page->window->pixelSize(),
                                                          page->game->presented(), page->game->frameWorkMs())
                        : "null";
  return page->stateText.c_str();
}

// The daily challenge's level line of a date, as the native "duovex daily --date" prints it, for the page's
// test (Module.duovexDailyLevel(date) in web/pre.js); the text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* duovex_daily_level(void* handle, int year, int month, int day) {
  Page* page = static_cast<Page*>(handle);
  page->dailyText =
      page->game ? Vessik::Duovex::DailyLevelLineFor(page->game->session(), year, month, day) : "";
  return page->dailyText.c_str();
}

// Where the shown control at `path` is (Module.duovexControl(path) in web/pre.js); the text lives until
// the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* duovex_control(void* handle, const char* path) {
  Page* page = static_cast<Page*>(handle);
  page->stateText =
      page->game ? Vessik::Duovex::DescribeControl(page->game->session(), path, page->window->pixelSize())
                 : "null";
  return page->stateText.c_str();
}

// What the page calls as it may be about to go (hidden, or left): the store's changes are written at once,
// and with them the copy to IndexedDB begins.
extern "C" EMSCRIPTEN_KEEPALIVE void duovex_flush(void* handle) {
  Page* page = static_cast<Page*>(handle);
  if (page->game) page->game->session().world().store().Flush();
}

// The browser's safe-area insets (a notch, a home indicator) in screen pixels: the screens keep their
// controls inside them.
extern "C" EMSCRIPTEN_KEEPALIVE void duovex_safe_insets(void* handle, float top, float bottom) {
  Page* page = static_cast<Page*>(handle);
  if (!page->game) return;
  std::vector<engine::Canvas*> canvases;
  page->game->session().world().root().GetComponentsInChildren(canvases);
  for (engine::Canvas* canvas : canvases) {
    canvas->safeInsetTop = top;
    canvas->safeInsetBottom = bottom;
  }
}

// The files the page fetches after its first frame (the music, the fonts of other scripts) are in the
// file system now.
extern "C" EMSCRIPTEN_KEEPALIVE void duovex_files_arrived(void* handle) {
  Page* page = static_cast<Page*>(handle);
  if (page->game) page->game->FilesArrived();
}

// The browser's Back button, as Escape.
extern "C" EMSCRIPTEN_KEEPALIVE void duovex_back(void* handle) {
  Page* page = static_cast<Page*>(handle);
  if (page->game) page->game->Back();
}

int main() {
  Page* page = new Page();
  platform::LogToConsole(page->log);
  // A second tab leaves the saved progress to the first one, in one line and a notice on its page.
  if (platform::AnotherTabHoldsTheSaves()) {
    page->log.WriteError(
        "duovex: another tab of Duovex is using the saved progress; this tab leaves it there");
    platform::ShowPageNotice(Vessik::Duovex::AnotherCopyNotice("/assets", std::string(platform::kSavesDir),
                                                               platform::DeviceLanguageName()));
    return 0;
  }
  // Keys reach the game only while its canvas has the focus: the page's own keys (reload, zoom) still work.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  page->video = std::make_unique<platform::SdlSubsystem>(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  std::string error;
  if (page->video->ok()) page->window = platform::Window::Open("Duovex", error);
  if (!page->window) {
    page->log.WriteError("duovex: cannot open the canvas (" +
                         (page->video->ok() ? error : page->video->error()) + ")");
    return 1;
  }
  Vessik::Duovex::WindowOptions options;
  options.assetsDir = "/assets";
  options.dataDir = std::string(platform::kSavesDir);
  Vessik::Duovex::WindowPlace place;
  place.threads = false;
  place.desktop = false;
  place.afterSave = [] { platform::PersistSaves(); };
  place.filesMayArrive = true;
  page->game = WindowGame::Start(options, place, page->log, page->sinks, *page->window, error);
  if (!page->game) {
    page->log.WriteError("duovex: " + error);
    return 1;
  }
  emscripten_set_visibilitychange_callback(page, EM_FALSE, OnVisibilityChange);
  EM_ASM({ Module.duovexPage = $0; }, page);
  emscripten_set_main_loop_arg(Frame, page, 0, 0);
  return 0;
}
