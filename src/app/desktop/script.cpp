/*
 * Turns script text into steps ordered by frame. LoadScript reads the file and hands its text to
 * ParseScript, which cuts off comments, splits the rest of a line into words and checks them
 * against the action table. The first bad line ends the parse and drops the steps gathered before
 * it, so a caller gets either a whole script or an error.
 */
#include "app/desktop/script.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/core/data_file.hpp"

namespace Vessik::Duovex {

namespace {

// The words are views into the caller's text, not copies, so they must not outlive it. A run of
// spaces and tabs counts as one separator.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Blanks at the end of a line leave `start` at its end; without this test they would add an
    // empty word.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

struct ActionName {
  std::string_view name;
  ScriptAction action;
};
// Names match exactly, case included. A new action needs a row here, its argument rule in
// ParseScript and a place in the message that lists the known ones.
constexpr ActionName kActions[] = {
    {"tap", ScriptAction::Tap},
    {"play", ScriptAction::Play},
    {"press", ScriptAction::Press},
    {"daily", ScriptAction::Daily},
    {"show", ScriptAction::Show},
    {"background", ScriptAction::Background},
    {"foreground", ScriptAction::Foreground},
    {"quit", ScriptAction::Quit},
};

// A fraction of the screen, 0 to 1 ("0.92"); false for anything else.
bool ParseFraction(std::string_view text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The whole word must be used up, so "0.5x" fails, and a parsed "nan" fails both comparisons.
  return ec == std::errc() && ptr == end && out >= 0.0f && out <= 1.0f;
}

}  // namespace

ScriptParse ParseScript(std::string_view content, std::string_view sourceName) {
  ScriptParse result;
  std::size_t pos = 0;
  int lineNumber = 0;
  // `<=` lets empty text, or the rest after a final newline, run once as an empty line: "5 tap\n"
  // has size 6, and the second pass starts at 6, finds no words and breaks.
  while (pos <= content.size()) {
    std::size_t end = content.find('\n', pos);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    // Without this a file with Windows line ends would give "quit\r", an unknown action.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto words = Words(line);
    if (words.empty()) {
      if (end == content.size()) break;
      continue;
    }
    const auto fail = [&](const std::string& why) {
      result.steps.clear();
      result.error = std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + why;
      return result;
    };
    ScriptStep step;
    step.line = lineNumber;
    const std::string_view frameText = words[0];
    auto [ptr, ec] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), step.frame);
    // Also refuses a number with a tail, such as "12a", and one too large for the frame's type.
    if (ec != std::errc() || ptr != frameText.data() + frameText.size() || step.frame < 0) {
      return fail("'" + std::string(frameText) + "' is not a frame number (0 or more)");
    }
    if (words.size() < 2) return fail("a frame number needs an action");
    const auto* found = std::find_if(std::begin(kActions), std::end(kActions),
                                     [&](const ActionName& a) { return a.name == words[1]; });
    if (found == std::end(kActions)) {
      return fail("unknown action '" + std::string(words[1]) +
                  "' (known: tap [X Y], play, press NAME, daily, show PATH, background, foreground, quit)");
    }
    step.action = found->action;
    if (step.action == ScriptAction::Press || step.action == ScriptAction::Show) {
      if (words.size() != 3) return fail("'" + std::string(found->name) + "' takes one node name");
      step.argument = std::string(words[2]);
    } else if (step.action == ScriptAction::Tap) {
      // The count takes in the frame and the action: four words are "FRAME tap X Y", two a plain
      // tap that keeps the step's default middle.
      if (words.size() == 4) {
        if (!ParseFraction(words[2], step.x) || !ParseFraction(words[3], step.y))
          return fail("'tap X Y' takes two fractions of the screen from 0 to 1, such as 'tap 0.92 0.04'");
      } else if (words.size() != 2) {
        return fail("'tap' takes no argument, or X and Y as fractions of the screen (0 to 1)");
      }
    } else if (words.size() != 2) {
      return fail("'" + std::string(found->name) + "' takes no argument");
    }
    result.steps.push_back(std::move(step));
    if (end == content.size()) break;
  }
  // The player walks the steps once, forwards, so they must be in frame order. Stable keeps file
  // order within a frame: 5 play, 2 tap, 5 quit becomes 2 tap, 5 play, 5 quit.
  std::stable_sort(result.steps.begin(), result.steps.end(),
                   [](const ScriptStep& a, const ScriptStep& b) { return a.frame < b.frame; });
  return result;
}

ScriptParse LoadScript(const std::filesystem::path& file) {
  if (file.empty()) return {};  // no script: nothing to do
  std::string error;
  const auto text = engine::ReadDataFile(file, error);
  if (!text) {
    ScriptParse result;
    result.error = "cannot read the script " + file.string() + " (" + error + ")";
    return result;
  }
  return ParseScript(*text, file.string());
}

}  // namespace Vessik::Duovex
