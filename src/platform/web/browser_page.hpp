#pragma once
// What the page around the game does for it: the console as the log, and the copy of the saves folder
// kept in the browser's IndexedDB (mounted and read back by the page's start-up script, web/pre.js).

#include <string_view>

namespace engine {
class Log;
}

namespace platform {

// Where the page mounts the folder kept in IndexedDB.
inline constexpr std::string_view kSavesDir = "/data";

// The log's error lines to the browser's console as console errors, the other lines only on a page opened
// with ?verbose. Returns the sink's id.
int LogToConsole(engine::Log& log);

// Starts copying what changed in the saves folder to IndexedDB and returns at once: the copy's one
// transaction is opened before this returns, so a copy asked for as the page goes is already on its way.
void PersistSaves();

}  // namespace platform
