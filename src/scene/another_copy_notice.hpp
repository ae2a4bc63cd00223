#pragma once
// What a second copy of the game tells its player before it quits, the data folder being held by the first.

#include <filesystem>
#include <string>
#include <string_view>

namespace Vessik::Duovex {

// True for the start-up error of GameSession::Read that means another copy holds the data folder.
bool IsAnotherCopyError(std::string_view error);

// The notice in the player's language: the one last picked (read from the saved progress, which the first
// copy keeps writing), else the desktop's (an English language name, "French"), else English.
std::string AnotherCopyNotice(const std::filesystem::path& assetsDir, const std::filesystem::path& dataDir,
                              std::string_view deviceLanguage);

}  // namespace Vessik::Duovex
