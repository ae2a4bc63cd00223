#pragma once
// The page's lock on the saved progress across tabs (web/tab_lock.js), as main() sees it.

#include <string_view>

namespace platform {

// True when another tab of the game holds the saved progress: this one must write nothing.
bool AnotherTabHoldsTheSaves();

// Shows `text` on the page in place of the game (Module.duovexNotice of web/loader.js: on its loading
// screen).
void ShowPageNotice(std::string_view text);

}  // namespace platform
