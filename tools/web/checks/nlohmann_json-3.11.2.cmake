# Configure checks of one library for emscripten, saved by tools/web/save-checks.sh; build-deps.sh seeds
# the library's CMake cache with them when its source version matches this file's name.
set(NLOHMANN_JSON_CONFIG_INSTALL_DIR "share/cmake/nlohmann_json" CACHE INTERNAL "")
