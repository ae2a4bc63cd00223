/*
 * Runs the level tools: one parse fills variables that the subcommands share, the scene values are
 * loaded, and the chosen subcommand does the work. Apart from generate, they read a level table
 * first. CheckLevels measures the levels for verify, report and solve, which turn its checks into
 * text or files. Generate writes a new table and then sends it through the same loading and Verify
 * as an existing one. The subcommand functions return the process exit code, so what they return
 * goes straight back to the caller of RunLevelsCommand.
 */
#include "app/desktop/levels_command.hpp"

#include <CLI/CLI.hpp>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/desktop/cli_checks.hpp"
#include "app/desktop/daily_check.hpp"
#include "app/desktop/levels_export.hpp"
#include "app/desktop/levels_report.hpp"
#include "app/desktop/levels_script.hpp"
#include "app/desktop/levels_targets.hpp"
#include "app/desktop/levels_verify.hpp"
#include "engine/core/log.hpp"
#include "game/daily/daily_date.hpp"
#include "game/level_manager.hpp"
#include "game/solver/level_generator.hpp"
#include "game/solver/level_table_writer.hpp"

namespace Vessik::Duovex {

namespace {

// What the subcommands work on. The table is shared and const, so a copied Setup points at the
// same levels until it is given another table, as Generate does.
struct Setup {
  SceneValues values;
  std::shared_ptr<const LevelTable> table;
};

// The level table; null with a message when it holds no levels. Rows with errors are reported.
std::shared_ptr<const LevelTable> LoadTable(const std::filesystem::path& file, std::ostream& err) {
  engine::Log log;
  bool rowErrors = false;
  // The loader reports bad rows through its log. This sink passes on errors only, and rowErrors
  // remembers that one came, so that the closing note is printed once, after the row messages.
  log.AddSink([&](engine::LogLevel level, std::string_view line) {
    if (level != engine::LogLevel::Error) return;
    err << "duovex: " << line << "\n";
    rowErrors = true;
  });
  auto table = std::make_shared<LevelTable>(LoadLevelTable(file, log));
  if (table->empty()) {
    err << "duovex: the level table " << file.string() << " holds no levels\n";
    return nullptr;
  }
  if (rowErrors) err << "duovex: rows with errors are checked as the computed record of their level\n";
  return table;
}

// One or two threads. hardware_concurrency() may return 0 when the count is unknown, which the
// outer max turns into 1; with 8 hardware threads the inner min gives 2.
int DefaultJobs() {
  return static_cast<int>(std::max(1u, std::min(2u, std::thread::hardware_concurrency())));
}

// The daily challenge's days that verify proves beside the table.
struct DailyDays {
  // A day number as ParseDayText and TodayByClock return it.
  int first = 0;
  // Zero or less proves no days.
  int count = 0;
};

// The days' levels, replayed in the game; the number of days with a problem.
int VerifyDaily(const Setup& setup, DailyDays days, int jobs, std::ostream& out) {
  // Generate passes an empty DailyDays, so its verification ends with the table and prints no
  // daily line.
  if (days.count <= 0) return 0;
  const std::vector<DailyCheck> checks = CheckDailyLevels(setup.values, days.first, days.count, jobs, true);
  int problems = 0;
  for (const DailyCheck& c : checks) {
    if (const std::string problem = c.Problem(); !problem.empty()) {
      out << problem << "\n";
      ++problems;
    }
  }
  out << "daily challenge from " << DayText(days.first) << ": " << DailySummary(checks) << "; " << problems
      << (problems == 1 ? " problem" : " problems") << "\n";
  return problems;
}

// Checks the table's levels, then the daily ones, and prints problems as it meets them, with the
// totals after them. The result is 0 only when no level is unwinnable or unfair, no design target
// is missed and no day has a problem.
int Verify(const Setup& setup, int from, int to, int jobs, DailyDays daily, std::ostream& out) {
  const auto started = std::chrono::steady_clock::now();
  // The design targets judge by the default player alone.
  const std::vector<LevelCheck> checks =
      CheckLevels(setup.values, setup.table, from, to, jobs, true, OddsFor::DefaultPlayer);
  // Read before the daily levels are made, so the printed time covers the table's levels alone.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  int unwinnable = 0;
  int unfair = 0;
  for (const LevelCheck& c : checks) {
    // Winnable is asked first, so a level adds to one of the two counts at most and their sum is
    // the number of failed levels.
    if (!c.winnable()) {
      ++unwinnable;
    } else if (!c.fair()) {
      ++unfair;
    }
    const std::string problem = c.Problem();
    if (!problem.empty()) out << problem << "\n";
  }
  // The targets are judged over the whole list of checks, not level by level, so this has to wait
  // until the loop's checks are complete; a miss fails the run even when each level is winnable
  // and fair.
  const std::vector<std::string> missed = MissedTargets(checks, setup.values);
  for (const std::string& line : missed) out << line << "\n";
  out << "levels " << from << "-" << to << ": " << checks.size() << " checked, " << unwinnable
      << " unwinnable, " << unfair << " unfair (" << std::fixed << std::setprecision(1) << seconds << " s, "
      << jobs << (jobs == 1 ? " thread" : " threads") << ")\n";
  out << "design targets: " << missed.size() << (missed.size() == 1 ? " miss" : " misses") << "\n";
  const int dailyProblems = VerifyDaily(setup, daily, jobs, out);
  // The counts cannot be negative, so a sum of zero means that each of them is zero.
  return unwinnable + unfair + dailyProblems == 0 && missed.empty() ? 0 : 1;
}

// One row per level with the measures behind the plot, for a closer look in a spreadsheet.
std::string MeasuresTsv(const std::vector<LevelCheck>& checks, int tableSize) {
  std::ostringstream tsv;
  // The names must stay in the order of the values written below. The last six belong to three
  // players, which holds as long as odds.clear has three entries.
  tsv << "level\ttarget\tdifficulty\tload\tcrowding\tspeed\ttiming\tpeakDegreesPerSecond\tnarrowest\tbound\t"
         "taps\tclearSeconds\tclear_p1\tclear_p2\tclear_p3\ttries_p1\ttries_p2\ttries_p3\n";
  tsv << std::fixed << std::setprecision(3);
  for (const LevelCheck& c : checks) {
    const LevelAssessment& a = c.assessment;
    const LevelDifficulty& d = a.difficulty;
    // Frames become seconds at 60 per second: a clear at frame 1800 is written as 30.000.
    tsv << c.level << '\t' << TargetDifficulty(c.level, tableSize) << '\t' << d.score << '\t' << d.load
        << '\t' << d.crowding << '\t' << d.speed << '\t' << d.timing << '\t' << d.peakDegreesPerSecond << '\t'
        << a.narrowest << '\t' << a.bound << '\t' << a.solution.taps.size() << '\t' << a.clearFrame / 60.0;
    // Precision stays set on a stream until it is changed. Rates get four decimals and tries
    // three, and the end of the row restores three for the next row's measures.
    for (double p : a.odds.clear) tsv << '\t' << std::setprecision(4) << p;
    for (int player = 0; player < static_cast<int>(a.odds.clear.size()); ++player)
      tsv << '\t' << std::setprecision(3) << a.odds.Tries(player);
    tsv << '\n' << std::setprecision(3);
  }
  return tsv.str();
}

// Writes the plot, and the measures when a file is named for them, then prints a one-line summary.
// Unfair levels do not change the result: it is 0 once the files are written and 2 when one of
// them cannot be.
int Report(const Setup& setup, int from, int to, int jobs, const std::string& svgFile,
           const std::string& tsvFile, std::ostream& out, std::ostream& err) {
  const std::vector<LevelCheck> checks = CheckLevels(setup.values, setup.table, from, to, jobs, false);
  std::ofstream svg(svgFile, std::ios::binary | std::ios::trunc);
  if (!(svg << LevelsReportSvg(checks))) {
    err << "duovex: cannot write " << svgFile << "\n";
    return 2;
  }
  if (!tsvFile.empty()) {
    std::ofstream tsv(tsvFile, std::ios::binary | std::ios::trunc);
    if (!(tsv << MeasuresTsv(checks, static_cast<int>(setup.table->size())))) {
      err << "duovex: cannot write " << tsvFile << "\n";
      return 2;
    }
  }
  double sum = 0.0;
  int narrowest = 0;
  int exact = 0;
  for (const LevelCheck& c : checks) {
    exact += c.assessment.odds.exact ? 1 : 0;
    sum += c.assessment.difficulty.score;
    // Zero means that no level has been seen yet. The first value is taken as it is, because a
    // minimum taken against the starting zero would stay zero: windows of 9, 6 and 7 give 9, then
    // 6, then 6.
    narrowest = narrowest == 0 ? c.assessment.narrowest : std::min(narrowest, c.assessment.narrowest);
  }
  // The divisor is at least 1, so an empty list would give a mean of 0 instead of a division by
  // zero.
  out << "wrote " << svgFile << ": levels " << from << "-" << to << ", mean difficulty " << std::fixed
      << std::setprecision(1) << sum / std::max<std::size_t>(checks.size(), 1) << ", narrowest window "
      << narrowest << " frames, a person's chances summed exactly for " << exact << " of " << checks.size()
      << " levels\n";
  return 0;
}

// Prints the taps and windows of one level and can write them as a script. The script is written
// before the verdict, so a level with a problem still gets one, and the problem then makes the
// result 1.
int SolveOne(const Setup& setup, int level, const std::string& scriptFile,
             const std::filesystem::path& assetsDir, std::ostream& out, std::ostream& err) {
  // A range of one level, so one thread is enough and the front check is the level asked for.
  const std::vector<LevelCheck> checks = CheckLevels(setup.values, setup.table, level, level, 1, true);
  const LevelCheck& c = checks.front();
  const LevelAssessment& a = c.assessment;
  out << "level " << level << ": " << a.solution.taps.size() << " taps, narrowest window " << a.narrowest
      << " (bound " << a.bound << "), difficulty " << std::fixed << std::setprecision(1) << a.difficulty.score
      << ", cleared in the game: " << (c.replay.cleared ? "yes" : "no") << "\n";
  for (std::size_t i = 0; i < a.solution.taps.size(); ++i) {
    out << "  tap " << i + 1 << " at frame " << a.solution.taps[i];
    // Taps and windows are separate lists; a tap without a window at its index is printed without
    // one.
    if (i < a.windows.size()) out << ", window " << a.windows[i].earliest << "-" << a.windows[i].latest;
    out << "\n";
  }
  if (!scriptFile.empty()) {
    std::string error;
    // Asked before the script file is opened, because opening truncates it: when the first frame
    // of play cannot be found, an existing script keeps its content.
    const std::optional<int> playStarts = FirstFrameOfPlay(assetsDir, error);
    if (!playStarts) {
      err << "duovex: cannot write " << scriptFile << ": " << error << "\n";
      return 2;
    }
    std::ofstream script(scriptFile, std::ios::trunc);
    if (!(script << SolveScript(level, a.solution.taps, *playStarts))) {
      err << "duovex: cannot write " << scriptFile << "\n";
      return 2;
    }
  }
  const std::string problem = c.Problem();
  if (!problem.empty()) out << problem << "\n";
  return problem.empty() ? 0 : 1;
}

// Writes generated levels to `file`, reads that file back and verifies what was read, so the
// verdict is about the table as written and not about the levels in memory. Verification runs on
// the same scene values, overrides included, that gave the board geometry.
int Generate(const Setup& setup, const GeneratorOptions& options, const std::filesystem::path& file,
             std::ostream& out, std::ostream& err) {
  const auto started = std::chrono::steady_clock::now();
  const BoardGeometry geometry = LiveGeometry(setup.values);
  const std::vector<GeneratedLevel> generated = GenerateLevels(geometry, options);
  std::vector<Level> levels;
  for (const GeneratedLevel& g : generated) levels.push_back(g.level);
  {
    // The block ends the stream's life, which flushes and closes the file before LoadTable opens
    // it below.
    std::ofstream table(file, std::ios::binary | std::ios::trunc);
    if (!(table << FormatLevelTable(levels))) {
      err << "duovex: cannot write the level table " << file.string() << "\n";
      return 2;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  out << "wrote " << levels.size() << " levels to " << file.string() << " (seed " << options.seed << ", "
      << std::fixed << std::setprecision(1) << seconds << " s); verifying\n";
  // The given Setup is const, so a copy takes the new table and keeps the scene values.
  Setup written = setup;
  written.table = LoadTable(file, err);
  if (!written.table) return 2;
  // The empty DailyDays leaves the daily challenge out.
  return Verify(written, 1, static_cast<int>(levels.size()), options.jobs, {}, out);
}

}  // namespace

// The scene values with the overrides given before and after "levels"; false with a message when one is bad.
bool LoadToolValues(const LevelsContext& context, const std::vector<std::string>& overrides,
                    SceneValues& values, std::ostream& err) {
  engine::Log log;
  // Errors in scene.json are printed here but do not make the function return false; only a
  // refused override does.
  log.AddSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) err << "duovex: " << line << "\n";
  });
  values = LoadSceneValues(context.assetsDir / "scene.json", log);
  // Overrides from before the subcommand are applied first and those from after it second, in the
  // order given.
  std::vector<std::string> all = context.sceneValues;
  all.insert(all.end(), overrides.begin(), overrides.end());
  for (const std::string& assignment : all) {
    const std::string error = ApplySceneOverride(values, assignment);
    if (!error.empty()) {
      err << "duovex: " << error << "\n";
      // Assignments before the bad one are already in `values`, so a caller must not go on with
      // them after false; the commands return 2.
      return false;
    }
  }
  return true;
}

// The order after parsing matters: scene values, then generate, which needs no existing table,
// then the table and the edits to it, then the subcommands that read it.
int RunLevelsCommand(const std::vector<std::string>& args, const LevelsContext& context, std::ostream& out,
                     std::ostream& err) {
  CLI::App app{"Checks, plots, writes and solves the level table", "duovex levels"};
  // Exactly one subcommand may be given, which lets several of them bind the same variables below
  // without one overwriting another's.
  app.require_subcommand(1);
  std::string tableFile;
  std::vector<std::string> overrides;
  int from = 1;
  // Zero stands for the table's last level, which is not known before the table is loaded.
  int to = 0;
  int jobs = DefaultJobs();
  // Adds the options that subcommands share. With `range` false the subcommand takes no level
  // range or thread count from here; generate adds its own --jobs further down.
  const auto common = [&](CLI::App* sub, bool range) {
    sub->add_option("--table", tableFile, "Level table to read (default: the game's levels.tsv)");
    sub->add_option("--scene-value", overrides, "Override a scene value NAME=VALUE; repeatable");
    if (range) {
      sub->add_option("--from", from, "First level (default 1)")->check(WholeNumberFrom(1));
      sub->add_option("--to", to, "Last level (default: the table's last)")->check(WholeNumberFrom(1));
      sub->add_option("--jobs", jobs, "Worker threads (default 2)")->check(CLI::Range(1, 64));
    }
  };
  CLI::App* verify = app.add_subcommand(
      "verify", "Check that every level is winnable in the game, fair, and on its targets");
  common(verify, true);
  std::string dataFile;
  verify->add_option("--data", dataFile, "Apply this level-data text to the table first, as LevelEdit would");
  std::string dailyFrom;
  int dailyDays = 30;
  verify->add_option("--daily-from", dailyFrom,
                     "First day of the daily challenge to prove, YYYY-MM-DD (default: today in UTC)");
  verify->add_option("--daily-days", dailyDays, "Days of the daily challenge to prove (default 30; 0: none)")
      ->check(CLI::Range(0, 100000));
  std::string svgFile;
  std::string tsvFile;
  CLI::App* report =
      app.add_subcommand("report", "Plot difficulty, narrowest window and a person's chances by level");
  common(report, true);
  report->add_option("--svg", svgFile, "SVG file to write")->required();
  report->add_option("--tsv", tsvFile, "Also write the measures of each level as tab-separated text");
  int level = 0;
  std::string scriptFile;
  CLI::App* solve = app.add_subcommand("solve", "Print the solver's taps and windows for one level");
  common(solve, false);
  solve->add_option("level", level, "Level number")->required()->check(WholeNumberFrom(1));
  solve->add_option("--script", scriptFile, "Also write the taps as a headless script");

  GeneratorOptions generator;
  std::string outFile;
  CLI::App* generate = app.add_subcommand("generate", "Write a new level table, then verify it");
  common(generate, false);
  generate->add_option("--out", outFile, "Table to write (default: the game's levels.tsv)");
  generate->add_option("--seed", generator.seed, "Seed of the candidates");
  generate->add_option("--count", generator.count, "Levels to write (default 1200)")
      ->check(CLI::Range(1, 100000));
  generate->add_option("--candidates", generator.candidates, "Candidates drawn per level and round")
      ->check(CLI::Range(1, 1000));
  generate->add_option("--jobs", jobs, "Worker threads (default 2)")->check(CLI::Range(1, 64));

  ExportDataOptions exportOptions;
  CLI::App* exportData = AddExportDataCommand(app, tableFile, from, to, exportOptions);

  // CLI11 reads this vector from its end, so the words are reversed to be parsed in the order
  // typed.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // Help ends the parse with an exception too; exit() returns 0 for it, and its other codes are
    // folded into 2.
    return app.exit(e, out, err) == 0 ? 0 : 2;
  }

  Setup setup;
  if (!LoadToolValues(context, overrides, setup.values, err)) return 2;
  // Handled before LoadTable, so a first table can be written where none exists yet.
  if (generate->parsed()) {
    generator.jobs = jobs;
    const std::filesystem::path file =
        outFile.empty() ? context.assetsDir / "levels.tsv" : std::filesystem::path(outFile);
    return Generate(setup, generator, file, out, err);
  }
  setup.table =
      LoadTable(tableFile.empty() ? context.assetsDir / "levels.tsv" : std::filesystem::path(tableFile), err);
  if (!setup.table) return 2;
  // Only verify sets dataFile. The edited copy replaces the table, so the range check and the
  // checks after it see the edited levels; null means the error is already on `err`.
  if (!dataFile.empty() && !(setup.table = ApplyLevelDataFile(*setup.table, dataFile, err))) return 2;
  // Leaves before `to` is resolved below, because ExportData treats zero and checks the range
  // itself.
  if (exportData->parsed()) return ExportData(*setup.table, from, to, exportOptions, out, err);
  const int last = static_cast<int>(setup.table->size());
  if (to == 0) to = last;
  if (verify->parsed() || report->parsed()) {
    // With 1200 levels and --from 1300 alone, `to` becomes 1200 and from > to refuses the range.
    if (from > to || to > last) {
      err << "duovex: levels " << from << "-" << to << " are not in the table (1-" << last << ")\n";
      return 2;
    }
    if (report->parsed()) return Report(setup, from, to, jobs, svgFile, tsvFile, out, err);
    DailyDays daily{TodayByClock(), dailyDays};
    if (!dailyFrom.empty()) {
      const std::optional<int> day = ParseDayText(dailyFrom);
      if (!day) {
        err << "duovex: --daily-from wants a date YYYY-MM-DD, not '" << dailyFrom << "'\n";
        return 2;
      }
      daily.first = *day;
    }
    // Shortens the run at the end of the calendar where the daily command would refuse it:
    // starting four days before kLastDailyDay, 30 days become 5.
    daily.count = std::min(daily.count, kLastDailyDay - daily.first + 1);
    return Verify(setup, from, to, jobs, daily, out);
  }
  if (solve->parsed()) return SolveOne(setup, level, scriptFile, context.assetsDir, out, err);
  return 2;
}

}  // namespace Vessik::Duovex
