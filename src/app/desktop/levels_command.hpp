#pragma once
// "duovex levels ...": checks, plots, writes and solves the level table.
//   verify [--from A] [--to B] [--jobs N]   every level winnable in the real game, fair, and on its design
//          [--daily-from DATE] [--daily-days N]  targets for people (levels_targets.hpp), and the daily
//                                            challenge's next N days (30) proven and in its band; exit 1 if
//                                            not
//   report --svg FILE [--from A] [--to B]    difficulty and narrowest window against level number, and a
//                                            person's chances (first-try clear rate, expected tries)
//   generate [--out FILE] [--seed S]          writes a new table
//   solve LEVEL [--script FILE]               the solver's taps for one level, as a headless script

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "scene/scene_values.hpp"

namespace Vessik::Duovex {

struct LevelsContext {
  std::filesystem::path assetsDir;
  std::vector<std::string> sceneValues;  // "NAME=VALUE" overrides given before the subcommand
};

// The scene values with the overrides given before the subcommand and `overrides` after it; false with a
// message on `err` when one is bad.
bool LoadToolValues(const LevelsContext& context, const std::vector<std::string>& overrides,
                    SceneValues& values, std::ostream& err);

// `args` are the words after "levels". Returns the exit code: 0 all good, 1 a level failed its check, 2 a
// usage or file error.
int RunLevelsCommand(const std::vector<std::string>& args, const LevelsContext& context, std::ostream& out,
                     std::ostream& err);

}  // namespace Vessik::Duovex
