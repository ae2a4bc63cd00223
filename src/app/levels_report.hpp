#pragma once
// A hand-written SVG plot of a level table: difficulty (left axis) and the narrowest tap window with the
// fairness bound (right axis) against the level number; levels that fail their check are marked.

#include <string>
#include <vector>

#include "app/levels_verify.hpp"

namespace Vessik::Duovex {

std::string LevelsReportSvg(const std::vector<LevelCheck>& checks);

}  // namespace Vessik::Duovex
