// The headless runner's view of the screens: press by name or path, its errors, and the state file's
// "screen" and "ui".
#include <gtest/gtest.h>

#include <unistd.h>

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

  // Runs `script` for `frames` frames; returns the state file.
  nlohmann::json Run(const std::string& script, int frames, std::string& err) {
    std::ofstream(dir / "script.txt") << script;
    HeadlessOptions o;
    o.assetsDir = DUOVEX_ASSETS_DIR;
    o.dataDir = dir / "data";
    o.frames = frames;
    o.script = dir / "script.txt";
    o.stateOut = dir / "state.json";
    o.logFile = dir / "log.txt";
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
          "1 press BtnRate\n",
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

  state = Run("0 play\n60 press BtnSetting\n", 61, err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(state["screen"], "playing");
  EXPECT_EQ(state["isGaming"], false);
  EXPECT_EQ(state["ui"]["GameUI/InterGameUI/LevelText"]["text"], "Level 1");
  EXPECT_EQ(state["ui"]["SettingUI/Backdrop/Window/Title"]["text"], "Settings");
  EXPECT_FALSE(state["ui"].contains("MainUI"));

  state = Run("0 play\n60 press BtnSetting\n61 press SettingUI/BtnHome\n62 play\n", 63, err);
  EXPECT_EQ(state["isGaming"], true);
  EXPECT_FALSE(state["ui"].contains("SettingUI"));
  EXPECT_NE(err.find("script line 4: play: the menu's play control is not shown"), std::string::npos) << err;
}

}  // namespace
}  // namespace Vessik::Duovex
