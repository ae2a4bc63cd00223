/*
 * Carries six level fields between tab-separated text and the level table. Reading takes two
 * steps: ParseLevelDataText splits the text and collects rows through ParseLevelDataLine, then
 * ApplyLevelData writes them into the table by position. FormatLevelDataText goes the other way,
 * under a header line. Errors come back as text, and an empty string means success. Nothing is
 * rolled back: rows collected or applied before an error stay.
 */
#include "game/level_data_text.hpp"

#include <charconv>
#include <sstream>

namespace Vessik::Duovex {

namespace {

// A decimal 32-bit integer with an optional sign, spaces allowed around it.
bool ParseField(std::string_view text, int& out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // std::from_chars takes a minus sign but no plus, so the plus is removed by hand.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;  // "+-5" is no number
  }
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // Both tests are needed: "12a" parses as 12 but stops short of the end, and a value too large
  // for an int sets the error code.
  return ec == std::errc() && ptr == end;
}

constexpr const char* kFieldNames[] = {"levelNumber",   "DotsToTopList", "DotsOnTop",
                                       "DotsToBtmList", "DotsOnBtm",     "AngleSet"};

}  // namespace

LevelDataLine ParseLevelDataLine(std::string_view line) {
  LevelDataLine result;
  // An empty line gives neither a row nor an error, so blank lines pass unnoticed. A line of
  // spaces counts as one field and fails below.
  if (line.empty()) return result;
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(
        line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  // Fields past the sixth are ignored, so a row may carry extra columns.
  if (fields.size() < 6) {
    result.error = "expected 6 tab-separated fields, found " + std::to_string(fields.size());
    return result;
  }
  EditLevelData row;
  int* const targets[] = {&row.levelNumber,   &row.DotsToTopList, &row.DotsOnTop,
                          &row.DotsToBtmList, &row.DotsOnBtm,     &row.AngleSet};
  for (std::size_t i = 0; i < 6; ++i) {
    if (!ParseField(fields[i], *targets[i])) {
      result.error = std::string(kFieldNames[i]) + " '" + std::string(fields[i]) + "' is not a whole number";
      return result;
    }
  }
  // As in the level table: a board cannot hold a negative number of dots.
  for (std::size_t i = 1; i < 5; ++i) {
    // Covers the four dot counts only; AngleSet, at index 5, may be negative.
    if (*targets[i] < 0) {
      result.error =
          std::string(kFieldNames[i]) + " " + std::to_string(*targets[i]) + " is a negative dot count";
      return result;
    }
  }
  result.row = row;
  return result;
}

std::string ParseLevelDataText(std::string_view text, std::vector<EditLevelData>& rows) {
  std::size_t pos = 0;
  int line = 1;  // as an editor counts them: CR LF is one line break
  bool header = true;
  while (pos <= text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    const std::string_view piece = text.substr(pos, end - pos);
    // The first line is dropped unread, so text without a header loses its first row.
    if (!header) {
      const LevelDataLine parsed = ParseLevelDataLine(piece);
      if (!parsed.error.empty()) return "line " + std::to_string(line) + ": " + parsed.error;
      if (parsed.row) rows.push_back(*parsed.row);
    }
    header = false;
    if (end == text.size()) break;
    if (text[end] == '\n' || end + 1 >= text.size() || text[end + 1] != '\n') ++line;
    pos = end + 1;
  }
  return {};
}

// The row's position picks the entry, not its levelNumber: the third row overwrites table[2] even
// if it says 7. Rows that differ from their entry are added to `changed` by 1-based position, the
// numbering CheckEditedLevels takes.
std::string ApplyLevelData(const std::vector<EditLevelData>& rows,
                           const std::vector<std::shared_ptr<Level>>& table, std::vector<int>* changed) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i >= table.size() || !table[i]) {
      return "row " + std::to_string(i + 1) + " has no level in the table (it holds " +
             std::to_string(table.size()) + "); it and the rows after it are not applied";
    }
    Level& entry = *table[i];
    const EditLevelData& row = rows[i];
    const EditLevelData before{entry.levelNumber,   entry.DotsToTopList, entry.DotsOnTop,
                               entry.DotsToBtmList, entry.DotsOnBtm,     entry.AngleSet};
    entry.levelNumber = row.levelNumber;
    entry.DotsToTopList = row.DotsToTopList;
    entry.DotsOnTop = row.DotsOnTop;
    entry.DotsToBtmList = row.DotsToBtmList;
    entry.DotsOnBtm = row.DotsOnBtm;
    entry.AngleSet = row.AngleSet;
    if (changed != nullptr && !(before == row)) changed->push_back(static_cast<int>(i) + 1);
  }
  return {};
}

// The range is cut to the table, so from = -3 starts at level 1. Read back, rows land from the
// first entry on, so only text that starts at level 1 returns to the same entries.
std::string FormatLevelDataText(const std::vector<std::shared_ptr<Level>>& table, int from, int to) {
  std::ostringstream out;
  out << kLevelDataHeader << '\n';
  for (int n = std::max(from, 1); n <= to && n <= static_cast<int>(table.size()); ++n) {
    const std::shared_ptr<Level>& entry = table[static_cast<std::size_t>(n - 1)];
    // A gap in the table is written as the fixed rule's record, so later rows keep their
    // positions. The null store keeps the constructor from changing saved progress.
    const Level l = entry ? *entry : Level(n, nullptr);
    out << l.levelNumber << '\t' << l.DotsToTopList << '\t' << l.DotsOnTop << '\t' << l.DotsToBtmList << '\t'
        << l.DotsOnBtm << '\t' << l.AngleSet << '\n';
  }
  return out.str();
}

}  // namespace Vessik::Duovex
