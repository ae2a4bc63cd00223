// The rate prompt end to end, headless, from a fresh data folder at LEVEL_PLAYED 8: six levels cleared by
// the bot, and the sixth counted clear asks the desktop's review, which finds no store, so the game's own
// window opens with its never button.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/run_cli.hpp"
#include "support/temp_dir.hpp"

namespace Vessik::Duovex {
namespace {

namespace fs = std::filesystem;

TEST(RatePromptHeadless, TheSixthCountedClearOpensTheWindowWithTheNeverButton) {
  const support::TempDir temp;
  const fs::path& dir = temp.path();
  const std::string data = (dir / "data").string();
  std::string out, err;
  ASSERT_EQ(support::RunCli({"--data-dir", data, "prefs", "set", "LEVEL_PLAYED", "8"}, out, err), 0) << err;
  ASSERT_EQ(
      support::RunCli({"--headless", "--autoplay", "--autoplay-levels", "6", "--data-dir", data, "--log",
                       (dir / "log.txt").string(), "--state-out", (dir / "state.json").string()},
                      out, err),
      0)
      << err;

  EXPECT_NE(support::ReadFileBytes(dir / "log.txt").find("\nrequestFlowOperation:StoreNotFound\n"),
            std::string::npos);
  ASSERT_EQ(support::RunCli({"--data-dir", data, "prefs", "get", "ShowRate"}, out, err), 0) << err;
  EXPECT_EQ(out, "int 0\n");
  ASSERT_EQ(support::RunCli({"--data-dir", data, "prefs", "get", "LEVEL_PLAYED"}, out, err), 0) << err;
  EXPECT_EQ(out, "int 14\n");

  std::ifstream stateFile(dir / "state.json");
  const nlohmann::json state = nlohmann::json::parse(stateFile);
  EXPECT_FALSE(state["isGaming"]) << "board input is off while the window is open";
  const nlohmann::json& ui = state["ui"];
  EXPECT_TRUE(ui.contains("RateUI/Backdrop/Window"));
  EXPECT_TRUE(ui.contains("RateUI/Backdrop/Window/BtnNever"));
  EXPECT_EQ(ui["RateUI/Backdrop/Window/BtnNever"]["interactable"], true);
}

}  // namespace
}  // namespace Vessik::Duovex
