#pragma once
// Kept as the design spells it (docs/architecture.md): EditLevelData (a row of the level-data text).
// The level-data text: the level numbers, dot counts and AngleSet of the authored levels as tab-separated
// rows of six integers after one header line. Rows apply to the table by position (the first row to level
// 1), not by their level number; the rotation fields of an entry are never touched.
//
// Lines end at every carriage return and every line feed (so CR LF leaves an empty line, which is skipped).
// Each field is a 32-bit decimal integer with an optional sign and surrounding spaces; fields after the
// sixth are ignored. A dot count below 0 or above kMaxDotsPerList (40), or an AngleSet outside -360 to 360,
// makes the line no row, as in the level table.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/level.hpp"

namespace Vessik::Duovex {

// One parsed row, in the order of the text's fields.
struct EditLevelData {
  int levelNumber = 0;
  int DotsToTopList = 0;
  int DotsOnTop = 0;
  int DotsToBtmList = 0;
  int DotsOnBtm = 0;
  int AngleSet = 0;
  friend bool operator==(const EditLevelData&, const EditLevelData&) = default;
};

// One line of the text: a row, nothing (an empty line), or the reason it is not a row.
struct LevelDataLine {
  std::optional<EditLevelData> row;
  std::string error;
};
LevelDataLine ParseLevelDataLine(std::string_view line);

// Appends the rows of `text` (header skipped) to `rows`, stopping at the first bad line. Returns the error
// ("line N: reason"), empty when every line was read.
std::string ParseLevelDataText(std::string_view text, std::vector<EditLevelData>& rows);

// Copies row i into table entry i. A row past the table's end stops the copy: rows before it stay applied,
// the error names it. `changed` (optional) receives the level numbers (index + 1) whose values changed.
std::string ApplyLevelData(const std::vector<EditLevelData>& rows,
                           const std::vector<std::shared_ptr<Level>>& table,
                           std::vector<int>* changed = nullptr);

// The text of levels `from` to `to` (1-based, within the table): the header, then one row per level.
inline constexpr const char* kLevelDataHeader =
    "levelNumber\tDotsToTopList\tDotsOnTop\tDotsToBtmList\tDotsOnBtm\tAngleSet";
std::string FormatLevelDataText(const std::vector<std::shared_ptr<Level>>& table, int from, int to);

}  // namespace Vessik::Duovex
