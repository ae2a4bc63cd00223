# Configure checks of one library for emscripten, saved by tools/web/save-checks.sh; build-deps.sh seeds
# the library's CMake cache with them when its source version matches this file's name.
set(HAVE_FCNTL_H "1" CACHE INTERNAL "")
set(HAVE_UNISTD_H "1" CACHE INTERNAL "")
