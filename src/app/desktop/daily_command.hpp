#pragma once
// "duovex daily [--date YYYY-MM-DD] [--days N] [--script FILE] [--scene-value NAME=VALUE]": the daily
// challenge's level of a day (today by the clock, in UTC, by default) and of the days after it, as the game
// makes them: a header, then per day its date, its level's row as the level table holds it, its
// difficulty, its narrowest window in frames, and the default player's first-try clear rate and expected
// tries, tab-separated; for more than one day a last line "# ..." sums them up (clear rates, tries and the
// time per day). --script writes the headless script that plays the first day's level with the solver's
// taps. Exit codes: 0 every day in the target band, 1 a day missed it, 2 wrong usage.

#include <iosfwd>
#include <string>
#include <vector>

#include "app/desktop/levels_command.hpp"

namespace Vessik::Duovex {

int RunDailyCommand(const std::vector<std::string>& args, const LevelsContext& context, std::ostream& out,
                    std::ostream& err);

}  // namespace Vessik::Duovex
