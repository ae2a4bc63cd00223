/*
 * Reads the arguments once into option structs, then hands over to a single runner and returns
 * that runner's exit code. Options that only one kind of run uses are bound straight to that run's
 * struct, and those shared by several go into `run` or into locals first. After parsing, the words
 * prefs, levels and daily are served first, then combinations that make no sense are refused with
 * 2, and last comes the choice between headless, screenshot and window. Every runner reports
 * errors on `err`; only the three subcommands, help and version are also given `out`.
 */
#include "app/desktop/command_line.hpp"

#include <CLI/CLI.hpp>
#include <iostream>
#include <sstream>

#include "app/desktop/cli_checks.hpp"
#include "app/desktop/daily_command.hpp"
#include "app/desktop/headless_runner.hpp"
#include "app/desktop/levels_command.hpp"
#include "app/desktop/prefs_command.hpp"
#include "app/desktop/screenshot_runner.hpp"
#include "app/desktop/window_runner.hpp"
#include "platform/local/assets_dir.hpp"
#include "platform/local/data_dir.hpp"
#include "scene/scene_values.hpp"

namespace Vessik::Duovex {

namespace {

// An explicit option wins over the platform's default folder. With neither, the reason goes to
// `err` and the path comes back empty, which the caller must test before using it.
std::filesystem::path ResolveDataDir(const std::string& option, std::ostream& err) {
  if (!option.empty()) return option;
  if (auto dir = platform::DefaultDataDir()) return *dir;
  err << "duovex: no data folder: set XDG_DATA_HOME or HOME, or pass --data-dir DIR\n";
  return {};
}

// "WIDTHxHEIGHT" of 1 to 8192 pixels each: a screen past 8192 pixels a side would ask the renderer for
// gigabytes. False with one line on `err` for anything else.
bool ParseScreenSize(const std::string& text, int& width, int& height, std::ostream& err) {
  constexpr int kMaxSide = 8192;
  char x = 0;
  int w = 0;
  int h = 0;
  std::istringstream size(text);
  // The peek refuses anything left after the height, so "540x960" gives 540 and 960 while
  // "540x960p" fails. The separator must be a small x, and a number too large for an int fails its
  // own read. Spaces around the parts are accepted, because `>>` skips them.
  if (!(size >> w >> x >> h) || x != 'x' || size.peek() != EOF || w <= 0 || h <= 0 || w > kMaxSide ||
      h > kMaxSide) {
    err << "duovex: --size wants WIDTHxHEIGHT of 1 to 8192 pixels each, such as 1080x1920\n";
    return false;
  }
  // Written only once the whole text has passed, so a refused size leaves the caller's defaults as
  // they were.
  width = w;
  height = h;
  return true;
}

}  // namespace

int RunCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err) {
  CLI::App app{
      "Duovex: two circles turn; every tap sends a dot onto each rim. A dot that touches another "
      "fails the level; empty queues clear it."};
  app.set_version_flag("--version", "duovex 0.1.0");

  // What every run takes alike, then what each kind of run takes of its own.
  RunOptions run;
  // Set before the option is declared: parsing overwrites it only when --assets is given, so this
  // value is the default.
  run.assetsDir =
      platform::FindAssetsDir(platform::ThisExecutable(), DUOVEX_DATA_FROM_BIN, DUOVEX_ASSETS_DIR);
  HeadlessOptions headless;
  ScreenshotOptions shot;
  WindowOptions window;
  // Held apart from the option structs because more than one run can take them, each with its own
  // defaults. They are copied over further down, once the run is known.
  bool runHeadless = false;
  long long frames = 0;
  bool autoplay = false;
  int autoplayLevels = 0;
  std::string screenSize;

  app.add_option("--data-dir", run.dataDir,
                 "Folder of the saved progress and events (default: XDG data folder)");
  app.add_option("--assets", run.assetsDir,
                 "Folder of the game's data files (default: the installed data beside the binary, else the "
                 "source tree's)")
      ->check(CLI::ExistingDirectory);
  app.add_flag("--headless", runHeadless, "Run without a window: one 1/60 s physics step per frame");
  app.add_option("--seed", run.seed, "Seed of the random generator (fixed by default)");
  // The returned handle is kept to ask later whether the option was given at all, which the value
  // of `frames` alone cannot tell.
  CLI::Option* framesOption =
      app.add_option("--frames", frames,
                     "Frames to run before quitting (headless: default 3600; screenshot: default 1; window: "
                     "until closed)")
          ->check(WholeNumberFrom(0));
  app.add_option("--screenshot", shot.file,
                 "Draw the game offscreen after --frames frames of the headless loop and write FILE.png");
  CLI::Option* sizeOption = app.add_option(
      "--size", screenSize,
      "Screen size WIDTHxHEIGHT in pixels: of the --screenshot picture (default 1080x1920), or of "
      "the --headless screen where taps land and the state file's places are (default 540x960)");
  app.add_option(
         "--script", run.script,
         "Inputs, one per line: FRAME ACTION [ARGS]; actions: tap [X Y] (a press at fractions of the "
         "screen from its top-left corner, the middle by default), play, press NAME, daily, show PATH (a "
         "hidden window at rest), background, foreground, quit; '#' starts a comment. Headless, for a "
         "screenshot "
         "or in the window (on the frames it shows)")
      ->check(CLI::ExistingFile);
  CLI::Option* stateOutOption =
      app.add_option("--state-out", headless.stateOut, "Write the board's state as JSON at exit");
  app.add_option("--log", run.logFile,
                 "Write the debug log to FILE (headless default: stderr; window default: the state folder's "
                 "duovex.log, errors also on stderr)");
  app.add_option("--scene-value", run.sceneValues,
                 "Override a scene value NAME=VALUE (" + SceneValueNames() + "); repeatable");
  CLI::Option* frameStatsOption = app.add_option(
      "--frame-stats", window.frameStats,
      "In the window: write every frame's draw calls, pixels covered and blended, work time and "
      "lateness to FILE, one tab-separated line each (F3 shows the same over the game)");
  app.add_flag("--verbose", window.verbose,
               "In the window: show every log line in the terminal, not only errors (all of them are kept in "
               "$XDG_STATE_HOME/duovex/duovex.log)");
  CLI::Option* traceOption =
      app.add_flag("--trace", headless.trace, "Prefix each log line with its frame number and a tab");
  app.add_flag("--autoplay", autoplay,
               "Let the bot play with the solver's taps, level after level (headless or in the window)");
  app.add_option("--autoplay-levels", autoplayLevels, "With --autoplay: quit after clearing N levels")
      ->check(WholeNumberFrom(0));
  CLI::Option* timingOption =
      app.add_option(
             "--autoplay-timing", headless.autoplayTiming,
             "With --autoplay (headless): tap like a person whose taps miss by a normal error of SD frames "
             "(seeded by --seed), retry until cleared, and log the tries against the model's chances")
          ->check(CLI::Range(0.0, 30.0));

  CLI::App* prefs = app.add_subcommand("prefs", "Read and change the saved progress");
  prefs->footer("Usage: duovex [--data-dir DIR] prefs list | get KEY | set [--text] KEY VALUE | unset KEY");
  prefs->prefix_command();  // everything after "prefs" belongs to it
  CLI::App* levels = app.add_subcommand("levels", "Check, plot, write or solve the level table");
  levels->prefix_command();
  levels->set_help_flag();  // "levels --help" goes to the levels command's own help
  CLI::App* daily = app.add_subcommand("daily", "The daily challenge's level of a day and the days after it");
  daily->prefix_command();
  // As for levels: otherwise CLI11 would answer "daily --help" itself, before the daily command
  // saw it.
  daily->set_help_flag();

  // CLI11 throws for help and version too, not only for mistakes, so both leave through this
  // handler and no run starts.
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version exit 0; every usage error exits 2, as the rest of the command line does.
    const int code = app.exit(e, out, err);
    return code == 0 ? 0 : 2;
  }

  if (prefs->parsed()) {
    std::vector<std::string> args = prefs->remaining();
    std::string dataDir = run.dataDir.string();
    // --data-dir may also come after the prefs words.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
      if (args[i] == "--data-dir") {
        // Copied before the erase, which removes the element it comes from. It replaces a folder
        // given ahead of the word prefs, and only the first such pair is taken.
        dataDir = args[i + 1];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        break;
      }
    }
    const std::filesystem::path dir = ResolveDataDir(dataDir, err);
    if (dir.empty()) return 2;
    return RunPrefsCommand(args, dir, out, err);
  }

  if (levels->parsed())
    return RunLevelsCommand(levels->remaining(), {run.assetsDir, run.sceneValues}, out, err);
  if (daily->parsed()) return RunDailyCommand(daily->remaining(), {run.assetsDir, run.sceneValues}, out, err);

  // Tells "--frames 0" from no --frames at all: zero is a valid count and has to replace a run's
  // default, while an absent option must leave that default alone.
  const bool framesGiven = framesOption->count() > 0;
  if ((runHeadless || !shot.file.empty()) && frameStatsOption->count() > 0) {
    err << "duovex: --frame-stats counts the frames of the window; it does nothing with --headless or "
           "--screenshot\n";
    return 2;
  }
  // An option the chosen run has no use for is an error, not silently dropped: a state file or a trace
  // asked of the window would otherwise just never appear.
  for (const CLI::Option* option : {stateOutOption, traceOption, timingOption}) {
    // These three options write into `headless`, which the other runs are never handed. A
    // screenshot without --headless is therefore refused here as well.
    if (!runHeadless && option->count() > 0) {
      err << "duovex: " << option->get_name() << " belongs to a --headless run\n";
      return 2;
    }
  }
  if (!runHeadless && shot.file.empty() && sizeOption->count() > 0) {
    err << "duovex: --size sets the screen of --headless or --screenshot; the window takes its size from the "
           "display\n";
    return 2;
  }
  // Tested ahead of the screenshot, so --headless decides when both are given.
  if (runHeadless) {
    // Assigns just the RunOptions part of the struct. The fields parsing has already filled in the
    // headless part, such as the state file, the trace flag and the timing error, survive;
    // assigning a whole new struct would lose them.
    static_cast<RunOptions&>(headless) = run;
    if (framesGiven) headless.frames = frames;
    headless.autoplay = autoplay;
    headless.autoplayLevels = autoplayLevels;
    // An empty text means --size was not given and the struct's own size stands; a malformed one
    // ends the run before anything starts.
    if (!screenSize.empty() && !ParseScreenSize(screenSize, headless.width, headless.height, err)) return 2;
    return RunHeadless(headless, err);
  }
  if (!shot.file.empty()) {
    // The same base-part copy, which keeps the picture's file name that parsing stored in `shot`.
    static_cast<RunOptions&>(shot) = run;
    if (framesGiven) shot.frames = frames;
    if (!screenSize.empty() && !ParseScreenSize(screenSize, shot.width, shot.height, err)) return 2;
    return RunScreenshot(shot, err);
  }
  // Reached when neither --headless nor --screenshot was given. The frame statistics file and the
  // verbose flag are already in `window`; the shared options join them here.
  static_cast<RunOptions&>(window) = run;
  if (framesGiven) window.frames = frames;
  window.autoplay = autoplay;
  window.autoplayLevels = autoplayLevels;
  return RunWindow(window, err);
}

}  // namespace Vessik::Duovex
