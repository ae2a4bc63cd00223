#include "app/desktop/levels_script.hpp"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <system_error>

#include "engine/core/log.hpp"
#include "scene/game_session.hpp"

namespace Vessik::Duovex {

namespace {

// The menu's exit lasts under a second; a game that has not started play after this long never will.
constexpr int kMostFramesBeforePlay = 600;

}  // namespace

std::optional<int> FirstFrameOfPlay(const std::filesystem::path& assetsDir, std::string& error) {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "duovex-solve-XXXXXX").string();
  if (ec || mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a data folder to time the menu in";
    return std::nullopt;
  }
  const std::filesystem::path dataDir = pattern;
  std::optional<int> first;
  {
    engine::Log log;  // the timing game's own lines are of no use to the caller
    SessionOptions options;
    options.assetsDir = assetsDir;
    options.dataDir = dataDir;
    options.storeOnThread = false;
    std::unique_ptr<GameSession> session = GameSession::Create(options, log, error);
    if (session && session->PressPlay()) {
      engine::World& world = session->world();
      world.SetUnseen(true);
      const float step = world.time().fixedDeltaTime;
      // As the headless runner does: a frame's script lines, then its one physics step. Play starts within
      // the step of frame k, so the board's own frame 0 is frame k + 1.
      for (int frame = 0; frame < kMostFramesBeforePlay && !first; ++frame) {
        world.Frame(step);
        if (session->screen() == "playing") first = frame + 1;
      }
      if (!first) error = "the menu's play control did not start play";
      session->Quit();
    } else if (session) {
      error = "the menu's play control is not shown";
    }
  }
  std::filesystem::remove_all(dataDir, ec);
  return first;
}

std::string SolveScript(int level, const std::vector<int>& taps, int playStarts) {
  std::ostringstream script;
  script << "# level " << level << ": run with --scene-value tmp_level=" << level << "\n0 play\n";
  for (int tap : taps) script << playStarts + tap << " tap\n";
  return script.str();
}

std::string DailyScript(const std::string& date, const std::vector<int>& taps, int playStarts) {
  std::ostringstream script;
  script << "# daily challenge of " << date << ": run with --scene-value Daily.date=" << date
         << "\n0 daily\n";
  for (int tap : taps) script << playStarts + tap << " tap\n";
  return script.str();
}

}  // namespace Vessik::Duovex
