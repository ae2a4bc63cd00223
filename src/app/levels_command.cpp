/*
 * Runs the `levels` command line: it parses a subcommand, loads the scene values and the level
 * table, then hands both to CheckLevels and prints what comes back. `verify` covers a range of
 * levels on several threads, while `solve` prints one level's taps and can save them as a script.
 * Nothing is loaded until parsing has succeeded. The exit code is 0 for success or help, 1 when a
 * checked level has a problem, and 2 when the arguments, the input or the script file cannot be
 * used.
 */
#include "app/levels_command.hpp"

#include <CLI/CLI.hpp>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <thread>

#include "app/levels_verify.hpp"
#include "engine/log.hpp"
#include "game/level_manager.hpp"

namespace Vessik::Duovex {

namespace {

// `table` stays null until Load has succeeded, so neither subcommand may run on a Setup that Load
// refused.
struct Setup {
  SceneValues values;
  std::shared_ptr<const LevelTable> table;
};

// Loads the scene values (with overrides) and the table; false with a message on `err` when unusable.
bool Load(const LevelsContext& context, const std::vector<std::string>& overrides,
          const std::string& tableFile, Setup& setup, std::ostream& err) {
  engine::Log log;
  bool tableErrors = false;
  // Only error lines reach `err`; lower levels are dropped. The sink also notes that an error
  // occurred, which is how the table's row errors are noticed further down.
  log.AddSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) {
      err << "duovex: " << line << "\n";
      tableErrors = true;
    }
  });
  setup.values = LoadSceneValues(context.assetsDir / "scene.json", log);
  // The context's assignments go in before the subcommand's own, and the first one that is refused
  // ends the load.
  for (const std::vector<std::string>* list : {&context.sceneValues, &overrides}) {
    for (const std::string& assignment : *list) {
      const std::string error = ApplySceneOverride(setup.values, assignment);
      if (!error.empty()) {
        err << "duovex: " << error << "\n";
        return false;
      }
    }
  }
  const std::filesystem::path file =
      tableFile.empty() ? context.assetsDir / "levels.tsv" : std::filesystem::path(tableFile);
  // Errors logged while reading scene.json have set the flag too; clearing it here makes the later
  // message speak of the table alone.
  tableErrors = false;
  auto table = std::make_shared<LevelTable>(LoadLevelTable(file, log));
  if (table->empty()) {
    err << "duovex: the level table " << file.string() << " holds no levels\n";
    return false;
  }
  // Row errors do not fail the load: the remaining checks still run, and only an empty table is
  // refused.
  if (tableErrors) err << "duovex: rows with errors were checked as the computed record of their level\n";
  setup.table = std::move(table);
  return true;
}

// hardware_concurrency may return 0 when the count is unknown, and the outer max turns that into
// 1. So 0 or 1 gives one thread, and 8 gives two.
int DefaultJobs() {
  return static_cast<int>(std::max(1u, std::min(2u, std::thread::hardware_concurrency())));
}

// A level counts once: fairness is looked at only when the level is winnable. The two counts alone
// decide the exit code; the problem text is just printed.
int Verify(const Setup& setup, int from, int to, int jobs, std::ostream& out) {
  const auto started = std::chrono::steady_clock::now();
  const std::vector<LevelCheck> checks = CheckLevels(setup.values, setup.table, from, to, jobs, true);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  int unwinnable = 0;
  int unfair = 0;
  for (const LevelCheck& c : checks) {
    if (!c.winnable()) {
      ++unwinnable;
    } else if (!c.fair()) {
      ++unfair;
    }
    const std::string problem = c.Problem();
    if (!problem.empty()) out << problem << "\n";
  }
  out << "levels " << from << "-" << to << ": " << checks.size() << " checked, " << unwinnable
      << " unwinnable, " << unfair << " unfair (" << std::fixed << std::setprecision(1) << seconds << " s, "
      << jobs << (jobs == 1 ? " thread" : " threads") << ")\n";
  return unwinnable + unfair == 0 ? 0 : 1;
}

int SolveOne(const Setup& setup, int level, const std::string& scriptFile, std::ostream& out,
             std::ostream& err) {
  const std::vector<LevelCheck> checks = CheckLevels(setup.values, setup.table, level, level, 1, true);
  const LevelCheck& c = checks.front();
  const Assessment& a = c.assessment;
  out << "level " << level << ": " << a.solution.taps.size() << " taps, narrowest window " << a.narrowest
      << " (bound " << a.bound << "), difficulty " << std::fixed << std::setprecision(1) << a.difficulty.score
      << ", cleared in the game: " << (c.replay.cleared ? "yes" : "no") << "\n";
  for (std::size_t i = 0; i < a.solution.taps.size(); ++i) {
    out << "  tap " << i + 1 << " at frame " << a.solution.taps[i];
    if (i < a.windows.size()) out << ", window " << a.windows[i].earliest << "-" << a.windows[i].latest;
    out << "\n";
  }
  if (!scriptFile.empty()) {
    // An existing script is replaced. A file that cannot be opened gives 2, although the level's
    // summary has already been printed.
    std::ofstream script(scriptFile, std::ios::trunc);
    if (!script) {
      err << "duovex: cannot write " << scriptFile << "\n";
      return 2;
    }
    // Play starts at frame 0, so the solver's tap frames are written unchanged: taps 30 and 75
    // become "0 play", "30 tap", "75 tap".
    script << "# level " << level << ": run with --scene-value tmp_level=" << level << "\n0 play\n";
    for (int tap : a.solution.taps) script << tap << " tap\n";
  }
  const std::string problem = c.Problem();
  if (!problem.empty()) out << problem << "\n";
  return problem.empty() ? 0 : 1;
}

}  // namespace

int RunLevelsCommand(const std::vector<std::string>& args, const LevelsContext& context, std::ostream& out,
                     std::ostream& err) {
  CLI::App app{"Checks, plots, writes and solves the level table", "duovex levels"};
  app.require_subcommand(1);
  std::string tableFile;
  std::vector<std::string> overrides;
  int from = 1;
  // 0 stands for "the table's last level". The option accepts only positive numbers, so a user
  // cannot type it by accident.
  int to = 0;
  int jobs = DefaultJobs();
  const auto common = [&](CLI::App* sub, bool range) {
    sub->add_option("--table", tableFile, "Level table to read (default: the game's levels.tsv)");
    sub->add_option("--scene-value", overrides, "Override a scene value NAME=VALUE; repeatable");
    if (range) {
      sub->add_option("--from", from, "First level (default 1)")->check(CLI::PositiveNumber);
      sub->add_option("--to", to, "Last level (default: the table's last)")->check(CLI::PositiveNumber);
      sub->add_option("--jobs", jobs, "Worker threads (default 2)")->check(CLI::Range(1, 64));
    }
  };
  CLI::App* verify = app.add_subcommand("verify", "Check that every level is winnable in the game and fair");
  common(verify, true);
  int level = 0;
  std::string scriptFile;
  CLI::App* solve = app.add_subcommand("solve", "Print the solver's taps and windows for one level");
  common(solve, false);
  solve->add_option("level", level, "Level number")->required()->check(CLI::PositiveNumber);
  solve->add_option("--script", scriptFile, "Also write the taps as a headless script");

  // CLI11 takes a vector of arguments from its back, so they must be handed over in reverse order.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // app.exit prints the help or the error and returns 0 for help; every other CLI11 code is
    // folded into 2, which keeps 1 free for levels that fail.
    return app.exit(e, out, err) == 0 ? 0 : 2;
  }

  Setup setup;
  if (!Load(context, overrides, tableFile, setup, err)) return 2;
  const int last = static_cast<int>(setup.table->size());
  // The default can only be filled in once the table is loaded. With 50 levels, "--from 60" alone
  // becomes 60-50 and is refused by the range check below.
  if (to == 0) to = last;
  if (verify->parsed()) {
    if (from > to || to > last) {
      err << "duovex: levels " << from << "-" << to << " are not in the table (1-" << last << ")\n";
      return 2;
    }
    return Verify(setup, from, to, jobs, out);
  }
  if (solve->parsed()) return SolveOne(setup, level, scriptFile, out, err);
  return 2;
}

}  // namespace Vessik::Duovex
