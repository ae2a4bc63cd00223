/*
 * Makes the daily levels of a run of consecutive days on several threads, can play each solution
 * back in the game, and words the outcome. CheckDailyLevels fills one DailyCheck per day, which
 * Problem then judges alone and DailySummary condenses together with the others into one line.
 */
#include "app/desktop/daily_check.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/desktop/levels_verify.hpp"
#include "game/daily/daily_date.hpp"
#include "game/solver/parallel_for.hpp"

namespace Vessik::Duovex {

namespace {

struct Spread {
  double least = 0.0;
  double median = 0.0;
  double most = 0.0;
};

// Takes its own copy to sort, so the caller's order is kept. With an even count the median is the
// upper of the two middle values: 1, 2, 3, 4 gives index 2, which is 3. No values give all zeros.
Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  return {values.front(), values[values.size() / 2], values.back()};
}

}  // namespace

// Names only the first problem found, from the gravest down, and returns an empty text when there
// is none.
std::string DailyCheck::Problem() const {
  const std::string day = "daily " + DayText(daily.day) + ": ";
  const LevelAssessment& a = daily.assessment;
  if (!a.winnable) return day + "unwinnable: the solver finds no taps that clear it";
  // A day that was not replayed has no result to judge, hence the test of `replayed` first.
  if (replayed && !replay.cleared)
    return day + "unwinnable: the solver's taps do not clear it in the game (" +
           (replay.failed ? "a dot touched a dot at frame " + std::to_string(replay.endFrame)
                          : "not cleared after " + std::to_string(replay.shots) + " shots") +
           ")";
  if (!a.fair) return day + "unfair: narrowest window " + std::to_string(a.narrowest) + " frames";
  if (!daily.inBand) {
    char line[160];
    std::snprintf(line, sizeof line, "no candidate in the band: the closest clears %.3f of first tries",
                  daily.clearRate());
    return day + line;
  }
  return {};
}

std::vector<DailyCheck> CheckDailyLevels(const SceneValues& values, int firstDay, int days, int jobs,
                                         bool replay) {
  // Sized in full before the work starts, so each index writes to its own element and none moves.
  // Results stay in day order whichever finishes first; a negative count gives an empty list.
  std::vector<DailyCheck> checks(static_cast<std::size_t>(std::max(days, 0)));
  const BoardGeometry geometry = BoardGeometry::FromScene(BoardNumbersOf(values));
  // Has to come before the parallel part, whose workers each run the game's physics; without a
  // replay none of them does.
  if (replay) PreparePhysicsForThreads();
  ParallelFor(static_cast<int>(checks.size()), jobs, [&](int index, int) {
    DailyCheck& c = checks[static_cast<std::size_t>(index)];
    const auto started = std::chrono::steady_clock::now();
    c.daily = MakeDailyLevel(geometry, firstDay + index);
    // Taken before the replay, so the time covers making the level only.
    c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // An unwinnable level has no clearing taps to play back.
    if (replay && c.daily.assessment.winnable) {
      // A table of the one level: the board builds it as level 1.
      const auto table = std::make_shared<LevelTable>(LevelTable{std::make_shared<Level>(c.daily.level)});
      c.replayed = true;
      c.replay = LevelReplayer(values, table).Play(1, c.daily.assessment.solution.taps);
    }
  });
  return checks;
}

// With no checks at all, the line still comes out, with zeros throughout.
std::string DailySummary(const std::vector<DailyCheck>& checks) {
  std::vector<double> clear, tries, seconds;
  int inBand = 0;
  for (const DailyCheck& c : checks) {
    clear.push_back(c.daily.clearRate());
    tries.push_back(c.daily.expectedTries());
    seconds.push_back(c.seconds);
    inBand += c.daily.inBand ? 1 : 0;
  }
  const Spread p = SpreadOf(clear);
  const Spread t = SpreadOf(tries);
  const Spread s = SpreadOf(seconds);
  char line[400];
  std::snprintf(
      line, sizeof line,
      "%zu days, %d in the band: first-try clear rate %.3f to %.3f (median %.3f), expected tries %.2f "
      "to %.2f (median %.2f), %.3f s per day (median; worst %.3f s)",
      checks.size(), inBand, p.least, p.most, p.median, t.least, t.most, t.median, s.median, s.most);
  return line;
}

}  // namespace Vessik::Duovex
