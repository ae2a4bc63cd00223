#!/usr/bin/env bash
# Prints the configure-check results of a CMake cache as a file for `cmake -C` (tools/web/checks/): every
# internal entry a check_* command left, found or not. build-deps.sh writes these on a run without them.
#
#   tools/web/save-checks.sh BUILD/CMakeCache.txt > tools/web/checks/NAME-VERSION.cmake
set -euo pipefail
echo "# Configure checks of one library for emscripten, saved by tools/web/save-checks.sh; build-deps.sh seeds"
echo "# the library's CMake cache with them when its source version matches this file's name."
# (A library without checks leaves none: an empty list, not a failure.)
{ grep -E '^[A-Za-z0-9_]+:INTERNAL=' "$1" || true; } |
  { grep -vE '^(CMAKE_|FIND_PACKAGE_MESSAGE_DETAILS_|_)' || true; } |
  sed -E 's/^([A-Za-z0-9_]+):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/' | LC_ALL=C sort
