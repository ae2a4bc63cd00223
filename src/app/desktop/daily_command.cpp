/*
 * Parses the run of days, makes their levels through CheckDailyLevels and prints a row per day on
 * `out`, with problems going to `err`. The date and the range are judged before a level is made,
 * and the scene values are loaded with their overrides first because the levels are built from
 * them. The first check then feeds the optional script, and the verdicts of the days together
 * decide the exit code.
 */
#include "app/desktop/daily_command.hpp"

#include <CLI/CLI.hpp>
#include <fstream>
#include <ostream>

#include "app/desktop/cli_checks.hpp"
#include "app/desktop/daily_check.hpp"
#include "app/desktop/levels_script.hpp"
#include "game/daily/daily_date.hpp"

namespace Vessik::Duovex {

int RunDailyCommand(const std::vector<std::string>& args, const LevelsContext& context, std::ostream& out,
                    std::ostream& err) {
  CLI::App app{"The daily challenge's level of a day and the days after it", "duovex daily"};
  std::string date;
  int days = 1;
  std::vector<std::string> overrides;
  app.add_option("--date", date, "The first day, YYYY-MM-DD (default: today in UTC)");
  app.add_option("--days", days, "Days from it (default 1)")->check(CLI::Range(1, 100000));
  app.add_option("--scene-value", overrides, "Override a scene value NAME=VALUE; repeatable");
  std::string scriptFile;
  app.add_option("--script", scriptFile,
                 "Also write a headless script that plays the first day's level with the solver's taps");
  // CLI11 takes words from the back of this vector, so they go in last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // A request for help also arrives as a ParseError; exit() returns zero for it, and a non-zero
    // result becomes 2.
    return app.exit(e, out, err) == 0 ? 0 : 2;
  }
  int first = TodayByClock();
  if (!date.empty()) {
    const std::optional<int> day = ParseDayText(date);
    if (!day) {
      err << "duovex: --date wants a date YYYY-MM-DD from 1970-01-01 to 9999-12-31, not '" << date << "'\n";
      return 2;
    }
    first = *day;
  }
  // The last day is first + days - 1, so a first day of kLastDailyDay passes only with --days 1.
  if (first > kLastDailyDay - (days - 1)) {
    err << "duovex: the days run past 9999-12-31\n";
    return 2;
  }
  SceneValues values;
  if (!LoadToolValues(context, overrides, values, err)) return 2;
  // Without a replay, Problem() judges the target band alone.
  const std::vector<DailyCheck> checks = CheckDailyLevels(values, first, days, 1, false);
  out << DailyLevelHeader() << "\n";
  bool allInBand = true;
  for (const DailyCheck& c : checks) {
    out << DailyLevelLine(c.daily) << "\n";
    if (const std::string problem = c.Problem(); !problem.empty()) {
      err << "duovex: " << problem << "\n";
      allInBand = false;
    }
  }
  if (checks.size() > 1) out << "# " << DailySummary(checks) << "\n";
  if (!scriptFile.empty()) {
    std::string error;
    const std::optional<int> playStarts = FirstFrameOfPlay(context.assetsDir, error);
    std::ofstream script(scriptFile, std::ios::trunc);
    if (!playStarts || !(script << DailyScript(DayText(first), checks.front().daily.assessment.solution.taps,
                                               *playStarts))) {
      err << "duovex: cannot write " << scriptFile << (error.empty() ? "" : ": " + error) << "\n";
      return 2;
    }
  }
  return allInBand ? 0 : 1;
}

}  // namespace Vessik::Duovex
