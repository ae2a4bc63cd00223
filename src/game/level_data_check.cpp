/*
 * Runs the solver on the given levels and turns each failed verdict into one warning, in the order
 * of the numbers given; an unwinnable level is not reported as unfair as well.
 */
#include "game/level_data_check.hpp"

#include "game/solver/assessment.hpp"

namespace Vessik::Duovex {

std::vector<std::string> CheckEditedLevels(const BoardGeometry& geometry,
                                           const std::vector<std::shared_ptr<Level>>& table,
                                           const std::vector<int>& levels) {
  std::vector<std::string> warnings;
  for (int number : levels) {
    const std::size_t index = static_cast<std::size_t>(number - 1);
    // Numbers with no table entry are skipped. Zero wraps to a huge index above, but the test on
    // the number itself catches it.
    if (number < 1 || index >= table.size() || !table[index]) continue;
    const LevelAssessment a = AssessLevel(geometry, *table[index], number);
    const std::string head = "LevelEdit: level " + std::to_string(number) + " after the edit is ";
    if (!a.winnable) {
      warnings.push_back(head + "unwinnable: the solver finds no taps that clear it (no tap window at all)");
    } else if (!a.fair) {
      warnings.push_back(head + "unfair: narrowest window " + std::to_string(a.narrowest) +
                         " frames, needs " + std::to_string(a.bound));
    }
  }
  return warnings;
}

}  // namespace Vessik::Duovex
