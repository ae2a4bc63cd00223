#pragma once
// Runs duovex's command line in the test process, as `duovex ARGS...` would from a shell.

#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/command_line.hpp"

namespace support {

inline int RunCli(std::vector<std::string> args, std::string& out, std::string& err) {
  args.insert(args.begin(), "duovex");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::ostringstream o, e;
  const int code = Vessik::Duovex::RunCommandLine(static_cast<int>(argv.size()), argv.data(), o, e);
  out = o.str();
  err = e.str();
  return code;
}

}  // namespace support
