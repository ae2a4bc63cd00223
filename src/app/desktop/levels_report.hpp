#pragma once
// A hand-written SVG plot of a level table: difficulty (left axis) and the narrowest tap window with the
// fairness bound (right axis) against the level number; levels that fail their check are marked. Under it, a
// person's chances: the first-try clear rate and the expected tries of the sharp, default and casual players
// of the timing model.

#include <string>
#include <vector>

#include "app/desktop/levels_verify.hpp"

namespace Vessik::Duovex {

std::string LevelsReportSvg(const std::vector<LevelCheck>& checks);

}  // namespace Vessik::Duovex
