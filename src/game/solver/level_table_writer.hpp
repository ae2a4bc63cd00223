#pragma once
// The text of a level table as the table loader reads it: the header line, then one tab-separated row per
// level with the twelve fields of Level in order. Floats are written in their shortest form that reads back
// to the same value.

#include <string>
#include <vector>

#include "game/level.hpp"

namespace Vessik::Duovex {

inline constexpr const char* kLevelTableHeader =
    "levelNumber\tsizeRayonRation\trotateDelay\trotateEaseType\trotateLoopType\tratioRotationSpeedTOP\t"
    "ratioRotationSpeedBOTTOM\tDotsToTopList\tDotsOnTop\tDotsToBtmList\tDotsOnBtm\tAngleSet";

std::string FormatLevelTable(const std::vector<Level>& levels);
// One level's row, without the line's end.
std::string FormatLevelRow(const Level& level);

}  // namespace Vessik::Duovex
