// duovex: the game, its headless runner and its tools.
#include <iostream>

#include "app/desktop/command_line.hpp"

int main(int argc, char** argv) { return Vessik::Duovex::RunCommandLine(argc, argv, std::cout, std::cerr); }
