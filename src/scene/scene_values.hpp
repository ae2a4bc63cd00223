#pragma once
// The board's scene values, read from a data file and open to overrides from the command line.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "game/solver/board_geometry.hpp"

namespace engine {
class Log;
}

namespace Vessik::Duovex {

struct SceneValues {
  float cameraHalfHeight = 20.0f;
  float cameraFitHalfHeight = 0.0f;  // largest half-height the camera widens to so the board fits (0: none)
  float speed = 40.0f;
  int Level = 0;
  int tmp_level = 0;
  float attachDistance = 5.0f;  // height of the circle body sprite: where the dots sit from the centre
  float dotSize = 1.2f;
  float dotColliderRadius = 0.54f;
  float lineWidth = 0.1f;      // the lines from the rim dots to the centres
  float rimWidth = 10.0f;      // diameter of the rim's ring
  float rimLineWidth = 0.14f;  // thickness of the ring
  float centerBallSize = 1.4f;
  std::vector<engine::Color> DotsColors{
      {0.96f, 0.65f, 0.14f, 1.0f}, {0.34f, 0.71f, 0.91f, 1.0f}, {0.11f, 0.72f, 0.56f, 1.0f}};
  engine::Color FailColor{0.9f, 0.28f, 0.3f, 1.0f};
  engine::Color SuccessColor{0.19f, 0.79f, 0.48f, 1.0f};
  engine::Color BackgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color ClearColor{0.13f, 0.14f, 0.17f, 1.0f};
  engine::Color TextColor{0.95f, 0.96f, 0.98f, 1.0f};
  // The board's own shades, which BackgroundColor (and a flash) multiplies: the backdrop, the inner disc,
  // the rim. Dots, lines and centre balls are white and take their palette colour.
  engine::Color backdropShade{0.098f, 0.117f, 0.167f, 1.0f};
  engine::Color bodyShade{0.204f, 0.243f, 0.368f, 1.0f};
  engine::Color rimShade{1.0f, 1.0f, 1.0f, 1.0f};
  bool effectsEnabled = true;  // "Effects.enabled": the board's visual effects (motion, marks, hints)
  std::string handPicture = "images/hand.png";  // the tapping hand of the first levels' hint
  engine::Vec2 referenceResolution{720.0f, 1280.0f};
  float matchWidthOrHeight = 0.0f;  // chosen again by the canvas fit when the screen is known
  // The level designer's tool ("LevelEdit" in the data file); both flags are off in normal play.
  bool levelEditDoPrint = false;
  bool levelEditDoReset = false;
  std::string levelEditDataText;  // file of the level-data text; empty: none
  float adFillRate = 1.0f;        // chance that a house ad loads; 0: no ads at all
  std::optional<int> dailyDay;    // "Daily.date": the day the daily challenge plays; none: the clock's
};

// The numbers of the values that shape the board, as the solver's model takes them.
BoardSceneNumbers BoardNumbersOf(const SceneValues& values);

// Reads the values; a missing or malformed file (or entry) is reported in one line and the defaults stay.
// Every number must be finite and inside its range, else it is reported and keeps its default:
//   orthographicSize (cameraHalfHeight) and fitToBoardUpTo 1..1000, rimLineWidth 0..10, speed 0.1..10000
//   units/s, Level 0..1000000 and tmp_level any 32-bit number (whole numbers), attachDistance 0.1..100,
//   dotSize and dotColliderRadius 0.01..100, lineWidth 0..10, rimWidth and centerBallSize 0..100,
//   referenceWidth and referenceHeight 16..16384 pixels, matchWidthOrHeight 0..1, ads fillRate (adFillRate)
//   0..1.
// The file holds at most 1 MiB, DotsColors at most 64 colours; a picture and the LevelEdit DataText must be
// relative names inside the assets folder (no absolute path, no "..").
SceneValues LoadSceneValues(const std::filesystem::path& file, engine::Log& log);
SceneValues ParseSceneValues(std::string_view content, std::string_view sourceName, engine::Log& log);

// Applies "NAME=VALUE" for a name of SceneValueNames(): numbers in the ranges of LoadSceneValues, switches
// (Effects.enabled, LevelEdit.DoPrint, LevelEdit.DoReset) true, false, 1 or 0, LevelEdit.DataText a file
// name, Daily.date a day YYYY-MM-DD. Returns an error text, empty on success.
std::string ApplySceneOverride(SceneValues& values, std::string_view assignment);

// The names ApplySceneOverride knows, comma-separated, in the order of their table (for --help).
const std::string& SceneValueNames();

}  // namespace Vessik::Duovex
