#pragma once
// `duovex prefs`: looks at and edits the saved progress from the command line.
//
//   list                   every key, sorted, one line each: KEY<TAB>int<TAB>VALUE or KEY<TAB>text<TAB>VALUE
//   get KEY                "int VALUE" or "text VALUE"; exit code 1 when the key is absent
//   set KEY VALUE          stores an integer when VALUE is a whole number in the 32-bit range (e.g. -5, 12),
//                          else a text (e.g. 1.5, 3000000000, French)
//   set --text KEY VALUE   always stores a text, even for VALUE 12
//   unset KEY              removes the key (succeeds when it is already absent)
//
// set and unset are flushed before the command returns. In printed keys and texts a backslash, tab, newline
// and carriage return appear as \\, \t, \n and \r, so that every entry stays on one line. Exit codes: 0 done,
// 1 failed (absent key, store unusable, write failed), 2 wrong usage.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace Vessik::Duovex {

// `args` are the words after "prefs"; `dataDir` is the folder holding the store (created when missing).
// Results go to `out`; usage errors and the store's log lines go to `err`.
int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err);

}  // namespace Vessik::Duovex
