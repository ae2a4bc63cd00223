/*
 * Carries level data between the level table and its text form in both directions. One half
 * registers the export subcommand and writes a range of levels as text; the other parses such a
 * text and applies it to a copy of a table, leaving the caller's table as it was. Failures go to
 * `err` as a line and come back as exit code 2 or a null table.
 */
#include "app/desktop/levels_export.hpp"

#include <CLI/CLI.hpp>
#include <fstream>
#include <iterator>
#include <ostream>

#include "app/desktop/cli_checks.hpp"
#include "engine/core/data_file.hpp"
#include "game/level_data_text.hpp"

namespace Vessik::Duovex {

// CLI11 keeps references to these variables and fills them during the parse, so they must outlive
// it.
CLI::App* AddExportDataCommand(CLI::App& levels, std::string& tableFile, int& from, int& to,
                               ExportDataOptions& options) {
  CLI::App* sub = levels.add_subcommand(
      "export-data",
      "Write the level numbers, dot counts and AngleSet as a level-data text (header plus rows)");
  sub->add_option("--table", tableFile, "Level table to read (default: the game's levels.tsv)");
  sub->add_option("--from", from, "First level (default 1)")->check(WholeNumberFrom(1));
  sub->add_option("--to", to, "Last level (default: the table's last)")->check(WholeNumberFrom(1));
  sub->add_option("--out", options.outFile, "File to write (default: standard output)");
  return sub;
}

int ExportData(const LevelTable& table, int from, int to, const ExportDataOptions& options, std::ostream& out,
               std::ostream& err) {
  const int last = static_cast<int>(table.size());
  if (to == 0) to = last;
  if (from > to || to > last) {
    err << "duovex: levels " << from << "-" << to << " are not in the table (1-" << last << ")\n";
    return 2;
  }
  // For levels 5-8 the note names levels 1-4, since four rows are written.
  if (from > 1) {
    // Rows apply by position, so a text that starts past level 1 lands on level 1 when read back.
    err << "duovex: note: rows apply from level 1 on, whatever their level numbers; read back, these rows "
           "overwrite levels 1-"
        << to - from + 1 << "\n";
  }
  const std::string text = FormatLevelDataText(table, from, to);
  if (options.outFile.empty()) {
    out << text;
    return 0;
  }
  std::ofstream file(options.outFile, std::ios::binary | std::ios::trunc);
  // Flushing here brings a failed write of buffered text to light while it can still be reported.
  if (!(file << text) || !file.flush()) {
    err << "duovex: cannot write " << options.outFile << "\n";
    return 2;
  }
  return 0;
}

std::shared_ptr<const LevelTable> ApplyLevelDataFile(const LevelTable& table, const std::string& file,
                                                     std::ostream& err) {
  std::string error;
  const auto read = engine::ReadDataFile(file, error);
  if (!read) {
    err << "duovex: cannot read the level-data text " << file << " (" << error << ")\n";
    return nullptr;
  }
  const std::string& text = *read;
  std::vector<EditLevelData> rows;
  if (const std::string error = ParseLevelDataText(text, rows); !error.empty()) {
    err << "duovex: " << file << ": " << error << "\n";
    return nullptr;
  }
  auto edited = std::make_shared<LevelTable>();
  edited->reserve(table.size());
  for (const std::shared_ptr<Level>& entry : table) {
    // The table holds shared pointers, so each level is copied; copying the pointers would let the
    // edit reach the caller's levels. A null entry becomes a default Level, which keeps later rows
    // at their positions.
    edited->push_back(std::make_shared<Level>(entry ? *entry : Level()));
  }
  if (const std::string error = ApplyLevelData(rows, *edited); !error.empty()) {
    err << "duovex: " << file << ": " << error << "\n";
    return nullptr;
  }
  return edited;
}

}  // namespace Vessik::Duovex
