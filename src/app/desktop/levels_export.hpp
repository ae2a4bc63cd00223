#pragma once
// The level-data text on the command line: "levels export-data" writes the table's level numbers, dot counts
// and AngleSet as the designer's tool reads them, and "levels verify --data FILE" checks a table with such a
// text applied, as a run with the tool's overwrite would play it.

#include <iosfwd>
#include <memory>
#include <string>

#include "app/levels_replay.hpp"

namespace CLI {
class App;
}

namespace Vessik::Duovex {

struct ExportDataOptions {
  std::string outFile;  // empty: standard output
};

// Adds "export-data" to the levels command; the table and the range come from the command's shared options.
CLI::App* AddExportDataCommand(CLI::App& levels, std::string& tableFile, int& from, int& to,
                               ExportDataOptions& options);
// Writes the header and the rows of levels `from` to `to` (0: the last). Returns the exit code.
int ExportData(const LevelTable& table, int from, int to, const ExportDataOptions& options, std::ostream& out,
               std::ostream& err);

// A copy of `table` with the level-data text of `file` applied, or null (with one line on `err`) when the
// file cannot be read, a line of it is not a row, or it holds more rows than the table has levels.
std::shared_ptr<const LevelTable> ApplyLevelDataFile(const LevelTable& table, const std::string& file,
                                                     std::ostream& err);

}  // namespace Vessik::Duovex
