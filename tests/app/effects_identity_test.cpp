// The board's visual effects only draw: the same headless run, with effects on, on with reduced motion and
// no outcome marks, and off, writes the same state file and the same trace log byte for byte. The runs
// cover landings, clears, failures (taps fired blindly into the turning rims) and restarts.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_cli.hpp"
#include "support/temp_dir.hpp"

namespace Vessik::Duovex {
namespace {

struct Outputs {
  std::string state;
  std::string log;
};

// `prefs` are stored first ("KEY VALUE" pairs for `duovex prefs set`); `extra` go to the run.
Outputs Play(const support::TempDir& dir, const std::string& name, const std::vector<std::string>& extra,
             const std::vector<std::pair<std::string, std::string>>& prefs = {}) {
  const std::string data = (dir.path() / (name + "-data")).string();
  const std::string state = (dir.path() / (name + "-state.json")).string();
  const std::string log = (dir.path() / (name + "-log.txt")).string();
  std::string out, err;
  for (const auto& [key, value] : prefs) {
    EXPECT_EQ(support::RunCli({"--data-dir", data, "prefs", "set", key, value}, out, err), 0) << err;
  }
  std::vector<std::string> args = {"--headless", "--data-dir", data, "--state-out",
                                   state,        "--log",      log,  "--trace"};
  args.insert(args.end(), extra.begin(), extra.end());
  EXPECT_EQ(support::RunCli(args, out, err), 0) << err;
  return {support::ReadFileBytes(state), support::ReadFileBytes(log)};
}

// The state file without the places of the UI's nodes.
nlohmann::json WithoutUiPlaces(const std::string& state) {
  nlohmann::json j = nlohmann::json::parse(state);
  for (auto& [path, entry] : j["ui"].items()) {
    entry.erase("rect");
    entry.erase("textRect");
  }
  return j;
}

TEST(EffectsIdentity, StateAndLogAreTheSameWithEffectsOnAndOff) {
  support::TempDir dir;
  // A script of taps every 23 frames hits dots now and then; the bot clears level after level.
  std::string script = "0 play\n";
  for (int frame = 40; frame < 2400; frame += 23) script += std::to_string(frame) + " tap\n";
  const std::string scriptFile = (dir.path() / "taps.txt").string();
  std::ofstream(scriptFile) << script;

  const struct {
    const char* name;
    std::vector<std::string> args;
  } kinds[] = {{"taps", {"--script", scriptFile, "--frames", "2400"}},
               {"bot", {"--autoplay", "--autoplay-levels", "8", "--frames", "20000"}}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    std::vector<std::string> off = kind.args;
    off.insert(off.end(), {"--scene-value", "Effects.enabled=false"});
    const Outputs on = Play(dir, std::string(kind.name) + "-on", kind.args);
    const Outputs calm =
        Play(dir, std::string(kind.name) + "-calm", kind.args, {{"reduceMotion", "1"}, {"outcomeCue", "0"}});
    const Outputs none = Play(dir, std::string(kind.name) + "-off", off);
    ASSERT_FALSE(on.state.empty());
    // The run must have seen outcomes, or it proves little.
    EXPECT_NE(on.log.find("关卡胜利"), std::string::npos);
    if (std::string(kind.name) == "taps") {
      EXPECT_NE(on.log.find("关卡失败"), std::string::npos);
    }
    EXPECT_EQ(on.state, none.state);
    EXPECT_EQ(on.log, none.log);
    // Reduced motion stills the missions control's marker: only where the UI's nodes stand may differ.
    EXPECT_EQ(WithoutUiPlaces(calm.state), WithoutUiPlaces(none.state));
    EXPECT_EQ(calm.log, none.log);
  }
}

}  // namespace
}  // namespace Vessik::Duovex
