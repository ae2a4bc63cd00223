#pragma once
// After a designer's overwrite of the level table: which of the changed levels the solver can no longer
// clear, or can clear only with a tap window narrower than the level's fairness bound.

#include <memory>
#include <string>
#include <vector>

#include "game/level.hpp"
#include "game/solver/board_geometry.hpp"

namespace Vessik::Duovex {

// One line per level of `levels` (1-based numbers into `table`) that is unwinnable or unfair on a board of
// `geometry`, naming the level, the reason and the narrowest window; none for levels that pass.
std::vector<std::string> CheckEditedLevels(const BoardGeometry& geometry,
                                           const std::vector<std::shared_ptr<Level>>& table,
                                           const std::vector<int>& levels);

}  // namespace Vessik::Duovex
