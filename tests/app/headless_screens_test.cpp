// The headless runner's view of the screens: press by name or path, its errors, and the state file's
// "screen" and "ui".
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/desktop/headless_runner.hpp"
#include "support/scoped_environment.hpp"
#include "support/temp_dir.hpp"

namespace Vessik::Duovex {
namespace {

namespace fs = std::filesystem;

class HeadlessScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    // The device language is the environment's: English here, whatever the machine's own.
    env.Set("LANGUAGE", "en_US");
    env.Set("LC_ALL", "en_US.UTF-8");
    env.Set("LANG", "en_US.UTF-8");
  }

  // Runs `script` for `frames` frames on a screen of `width` x `height`; returns the state file.
  nlohmann::json Run(const std::string& script, int frames, std::string& err, int width = 540,
                     int height = 960) {
    std::ofstream(dir / "script.txt") << script;
    HeadlessOptions o;
    o.assetsDir = DUOVEX_ASSETS_DIR;
    o.dataDir = dir / "data";
    o.frames = frames;
    o.script = dir / "script.txt";
    o.stateOut = dir / "state.json";
    o.logFile = dir / "log.txt";
    o.width = width;
    o.height = height;
    std::ostringstream errors;
    EXPECT_EQ(RunHeadless(o, errors), 0);
    err = errors.str();
    std::ifstream in(dir / "state.json");
    return nlohmann::json::parse(in);
  }

  support::ScopedEnvironment env;
  support::TempDir temp;
  const fs::path& dir = temp.path();
};

TEST_F(HeadlessScreens, PressSaysWhyANameReachesNoButton) {
  std::string err;
  const nlohmann::json state =
      Run("0 press SettingUI/BtnRate\n"
          "0 press Nope\n"
          "0 press Icon\n"
          "0 press MainUI/Top\n"
          "90 press BtnRate\n",
          10, err);
  EXPECT_NE(err.find("script line 1: press: 'SettingUI/BtnRate' is not shown "
                     "(SettingUI/Backdrop/Window/Actions/BtnRate is inactive)"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("script line 2: press: no node is named 'Nope'"), std::string::npos) << err;
  EXPECT_NE(err.find("script line 3: press: 'Icon' is ambiguous: MainUI/Top/SlotLanguage/BtnLanguage/Icon, "),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("script line 4: press: 'MainUI/Top' is not a button"), std::string::npos) << err;
  EXPECT_EQ(err.find("script line 5"), std::string::npos) << "the menu's BtnRate is the one shown";
  EXPECT_EQ(state["screen"], "menu");
  const nlohmann::json& ui = state["ui"];
  EXPECT_EQ(ui["MainUI/Bottom/SlotStart/BtnStart"]["interactable"], true);
  EXPECT_EQ(ui["MainUI/Bottom/SlotStart/BtnStart/Text"]["text"], "Start");
  EXPECT_EQ(ui["MainUI/Top/Title"]["text"], "Duovex");
  EXPECT_FALSE(ui.contains("SettingUI")) << "hidden nodes are not listed";
  EXPECT_FALSE(ui.contains("GameUI"));
}

TEST_F(HeadlessScreens, PlayLeavesTheMenuAndTheSettingsControlOpensThePanel) {
  std::string err;
  nlohmann::json state = Run("0 play\n", 20, err);
  EXPECT_EQ(state["screen"], "leaving");
  EXPECT_EQ(state["ui"]["MainUI/Bottom/SlotStart/BtnStart"]["interactable"], false);

  // A press is a click: down in its frame, up in the next, and the control acts after that frame.
  state = Run("0 play\n60 press BtnSetting\n", 62, err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(state["screen"], "playing");
  EXPECT_EQ(state["isGaming"], false);
  EXPECT_EQ(state["ui"]["GameUI/InterGameUI/LevelText"]["text"], "Level 1");
  EXPECT_EQ(state["ui"]["SettingUI/Backdrop/Window/Title"]["text"], "Settings");
  EXPECT_FALSE(state["ui"].contains("MainUI"));

  state = Run("0 play\n60 press BtnSetting\n90 press SettingUI/BtnHome\n92 play\n", 93, err);
  EXPECT_EQ(state["isGaming"], true);
  EXPECT_FALSE(state["ui"].contains("SettingUI"));
  EXPECT_NE(err.find("script line 4: play: the menu's play control is not shown"), std::string::npos) << err;
}

// A press or a tap on a control is that control's alone: the settings control opens its panel and no pair
// flies. A tap on the board shoots.
TEST_F(HeadlessScreens, APressOrATapOnAControlOpensItAndShootsNothing) {
  const struct {
    const char* action;
    bool shoots;
  } cases[] = {{"press BtnSetting", false}, {"tap 0.92 0.04", false}, {"tap 0.5 0.5", true}, {"tap", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    std::string err;
    const nlohmann::json state = Run(std::string("0 play\n60 ") + c.action + "\n", 90, err);
    EXPECT_EQ(err, "");
    EXPECT_EQ(state["topNums"], c.shoots ? 0 : 1) << "level 1 queues one dot a side";
    EXPECT_EQ(state["ui"].contains("SettingUI/Backdrop/Window/Title"), !c.shoots);
    EXPECT_EQ(state["isGaming"], c.shoots);
  }
}

// The state file places every node, the laid-out texts and the board in the pixels of the screen asked for.
TEST_F(HeadlessScreens, TheStateFilePlacesTheUiTheTextsAndTheBoardOnTheScreen) {
  std::string err;
  const nlohmann::json state = Run("0 play\n", 60, err, 390, 844);
  const auto rect = [](const nlohmann::json& r) {
    return std::array<double, 4>{r[0].get<double>(), r[1].get<double>(), r[2].get<double>(),
                                 r[3].get<double>()};
  };
  const auto gear = rect(state["ui"]["GameUI/BtnSetting"]["rect"]);
  EXPECT_GT(gear[0], 195.0) << "top right";
  EXPECT_LE(gear[0] + gear[2], 390.0);
  EXPECT_GE(gear[1], 0.0);
  EXPECT_LT(gear[1] + gear[3], 100.0);
  const nlohmann::json& caption = state["ui"]["GameUI/InterGameUI/LevelText"];
  const auto box = rect(caption["rect"]);
  const auto text = rect(caption["textRect"]);
  EXPECT_GT(text[2], 0.0);
  EXPECT_LT(text[2], box[2]) << "\"Level 1\" is narrower than its box";
  EXPECT_NEAR(text[0] + text[2] / 2, box[0] + box[2] / 2, 1.0) << "and centred in it";

  const nlohmann::json& geometry = state["screenGeometry"];
  ASSERT_EQ(geometry["rims"].size(), 2u);
  EXPECT_EQ(geometry["rims"][0]["x"], 195.0);
  EXPECT_LT(geometry["rims"][0]["y"], geometry["rims"][1]["y"]) << "TOP first";
  EXPECT_GT(geometry["rims"][0]["r"], 50.0);
  // Level 1: a dot on the upper rim, two on the lower one and one in each queue.
  ASSERT_EQ(geometry["dots"].size(), 5u);
  const nlohmann::json& onTop = geometry["dots"][0];
  const double dx = onTop["x"].get<double>() - 195.0;
  const double dy = onTop["y"].get<double>() - geometry["rims"][0]["y"].get<double>();
  EXPECT_NEAR(std::hypot(dx, dy), geometry["rims"][0]["r"].get<double>(), 1.0) << "a rim's dot on its rim";
}

}  // namespace
}  // namespace Vessik::Duovex
