// Scene values from the file and the command line: out-of-range numbers and unsafe picture names keep their
// defaults with one line each.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/log.hpp"
#include "scene/scene_values.hpp"

namespace Vessik::Duovex {
namespace {

TEST(SceneValuesFile, NumbersOutsideTheirRangesKeepTheDefaults) {
  engine::Log log;
  engine::LogCapture capture(log);
  const SceneValues defaults;
  // Eleven values are given and two of them, speed and referenceHeight, are acceptable. The other
  // nine are too large, too small, not whole, not a number or a path that leads outside, and each
  // must cost one error line without affecting its neighbours.
  const SceneValues values = ParseSceneValues(
      R"({"camera": {"orthographicSize": 1e300},
          "board": {"speed": 55, "dotSize": -1, "Level": 2.5, "tmp_level": 99999999999, "rimWidth": "wide"},
          "canvas": {"referenceWidth": 1e308, "referenceHeight": 1280, "matchWidthOrHeight": 2},
          "pictures": {"hand": "/etc/passwd"}, "LevelEdit": {"DataText": "../../outside.txt"}})",
      "scene.json", log);
  EXPECT_FLOAT_EQ(values.speed, 55.0f);
  EXPECT_FLOAT_EQ(values.referenceResolution.y, 1280.0f);
  EXPECT_FLOAT_EQ(values.cameraHalfHeight, defaults.cameraHalfHeight);
  EXPECT_FLOAT_EQ(values.dotSize, defaults.dotSize);
  EXPECT_EQ(values.Level, defaults.Level);
  EXPECT_EQ(values.tmp_level, defaults.tmp_level);
  EXPECT_FLOAT_EQ(values.rimWidth, defaults.rimWidth);
  EXPECT_FLOAT_EQ(values.referenceResolution.x, defaults.referenceResolution.x);
  EXPECT_FLOAT_EQ(values.matchWidthOrHeight, defaults.matchWidthOrHeight);
  EXPECT_EQ(values.handPicture, defaults.handPicture);
  EXPECT_EQ(values.levelEditDataText, "");
  // The count is asserted first because the next checks index into the list.
  ASSERT_EQ(capture.errors().size(), 9u);
  EXPECT_EQ(capture.errors()[0],
            "scene values: orthographicSize must be a number from 1 to 1000; keeping the default");
  // Level comes second although speed, dotSize and others stand around it in the text: the errors
  // follow the order in which the parser reads its values, not the order of the file.
  EXPECT_EQ(capture.errors()[1],
            "scene values: Level must be a whole number from 0 to 1e+06; keeping the default");
}

TEST(SceneValuesFile, TheGamesOwnFileIsInRange) {
  engine::Log log;
  engine::LogCapture capture(log);
  LoadSceneValues(std::filesystem::path(DUOVEX_ASSETS_DIR) / "scene.json", log);
  // The streamed text is evaluated only when the check fails, and then the list has a first entry.
  EXPECT_TRUE(capture.errors().empty()) << capture.errors().front();
}

TEST(SceneValuesOverride, OnlyFiniteNumbersInRangeAreTaken) {
  struct Case {
    const char* assignment;
    bool taken;
  };
  // The limits themselves are accepted, as 1000 is for cameraHalfHeight, and the next step is not.
  // tmp_level takes the full 32-bit range, so 2147483648 is one too many. NaN needs its own case
  // because it compares false with both ends of a range.
  for (const Case c :
       {Case{"speed=12.5", true}, Case{"speed=nan", false}, Case{"speed=inf", false}, Case{"speed=0", false},
        Case{"speed=1e30", false}, Case{"dotSize=-1", false}, Case{"cameraHalfHeight=1000", true},
        Case{"cameraHalfHeight=1001", false}, Case{"Level=7", true}, Case{"Level=-1", false},
        Case{"tmp_level=2147483647", true}, Case{"tmp_level=-2147483648", true}, Case{"tmp_level=-1", true},
        Case{"tmp_level=0", true}, Case{"tmp_level=2147483648", false}, Case{"tmp_level=1.5", false},
        Case{"tmp_level=12", true}, Case{"Effects.enabled=0", true}, Case{"LevelEdit.DoPrint=yes", false}}) {
    SCOPED_TRACE(c.assignment);
    SceneValues values;
    // An empty result means that the value was taken.
    const std::string error = ApplySceneOverride(values, c.assignment);
    EXPECT_EQ(error.empty(), c.taken) << error;
  }
  SceneValues values;
  EXPECT_EQ(ApplySceneOverride(values, "speed=nan"), "scene value speed needs a number from 0.1 to 10000");
  // A refused assignment leaves the earlier value in place.
  EXPECT_FLOAT_EQ(values.speed, SceneValues{}.speed);
  // The names the error text gives are the names the parser takes.
  const std::string unknown = ApplySceneOverride(values, "nope=1");
  EXPECT_EQ(unknown, "unknown scene value 'nope' (known: " + SceneValueNames() + ")");
  for (const std::string_view name : {"speed", "tmp_level", "Effects.enabled", "LevelEdit.DataText"})
    EXPECT_NE(SceneValueNames().find(name), std::string::npos) << name;
  // The message quotes the unknown name, so a name of 100000 letters must be shortened to keep it
  // under 1000 characters.
  const std::string longName(100000, 'n');
  EXPECT_LT(ApplySceneOverride(values, longName + "=1").size(), 1000u) << "the line stays one short line";
}

}  // namespace
}  // namespace Vessik::Duovex
