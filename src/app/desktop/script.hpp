#pragma once
// Scripts of the headless runner, the screenshot tool and the window: one action per line,
// "FRAME ACTION [ARGS]", '#' starts a comment, frames counted from 0.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Vessik::Duovex {

// "show PATH" brings up a hidden node by its path from the root ("Canvas/UnlockUI/Backdrop"), its window at
// rest: for pictures of a window that presses alone do not reach (the contact sheets).
enum class ScriptAction { Tap, Play, Press, Daily, Show, Background, Foreground, Quit };

struct ScriptStep {
  long long frame = 0;
  ScriptAction action = ScriptAction::Tap;
  std::string argument;  // the node name of "press", the path of "show"
  // Where "tap X Y" presses, as fractions of the screen's width and height from its top-left corner; a
  // plain "tap" presses the middle.
  float x = 0.5f;
  float y = 0.5f;
  int line = 0;
};

struct ScriptParse {
  std::vector<ScriptStep> steps;  // ordered by frame, file order within a frame
  std::string error;              // "FILE:LINE: ..." for the first bad line; empty when the script is good
};

ScriptParse ParseScript(std::string_view content, std::string_view sourceName);
// An empty path is no script: no steps and no error.
ScriptParse LoadScript(const std::filesystem::path& file);

}  // namespace Vessik::Duovex
