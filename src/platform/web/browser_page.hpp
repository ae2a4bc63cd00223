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

// Every log line to the browser's console, the error lines as console errors. Returns the sink's id.
int LogToConsole(engine::Log& log);

// Starts copying the saves folder to IndexedDB and returns at once; a copy asked for while one runs is made
// after it, so the last write always reaches IndexedDB.
void PersistSaves();

}  // namespace platform
