#pragma once
// The command line of duovex: the window (no flags), --headless, and the prefs tool.

#include <iosfwd>

namespace Vessik::Duovex {

int RunCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace Vessik::Duovex
