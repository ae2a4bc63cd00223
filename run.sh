#!/usr/bin/env bash
# Installs what is missing, builds, and then starts the game (play) or runs every test (test).
#   ./run.sh play [game arguments...]   install, build, start the game
#   ./run.sh install                    install what every command here needs (CI's first step)
#   ./run.sh test                       install, build, run all tests and the level check
#   ./run.sh test-asan                  the same tests built by clang with AddressSanitizer + UBSan
#   ./run.sh test-tsan                  the threaded level tools built with ThreadSanitizer
#   ./run.sh test-release               the Release build with Clang, with all tests
#   ./run.sh package                    the Debian package (build/release/duovex_*.deb) from the Release
#                                       build once its tests pass, validated
#   ./run.sh bench                      install, build, print the performance table (tools/perf_table.sh)
#   ./run.sh fuzz [SECONDS]             build the libFuzzer targets (in build/asan), run each SECONDS (default 60)
#   ./run.sh web-deps                   the libraries built for WebAssembly (cached by source version)
#   ./run.sh web                        the game built for the web: build/web/, the page to publish in
#                                       build/web/page (tools/web/stage-page.py)
#   ./run.sh web-serve [PORT]           build it and serve the page on http://127.0.0.1:PORT (default 8000)
#                                       as a static host would (compressed, cached: tools/web/serve.py)
#   ./run.sh web-dist                   build it and write build/web-dist/: exactly the files to publish,
#                                       and build/web-dist.txt, the headers a host must send
#   ./run.sh web-test                   build it and play it in headless Chromium (tools/web/browser-test.mjs)
#   ./run.sh web-first-frame [OPTIONS]  build it and the bare SDL2 page (tools/web/bare/), and time both
#                                       pages' first frames in headless Chromium (tools/web/first-frame.mjs)
# DUOVEX_UNITY_BUILD=ON builds the presets as unity builds (source files compiled in batches: less than half
# the CPU time of a clean build, for CI; an edit then rebuilds its whole batch, so day-to-day builds, which
# also catch a file that forgets an include, go file by file).
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake ninja-build pkg-config git lld
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libbox2d-dev libsqlite3-dev libcli11-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfribidi-dev libharfbuzz-dev libfontconfig-dev fonts-noto-core fonts-noto-cjk
  libsystemd-dev libglib2.0-dev fonts-material-design-icons-iconfont)

# The tests also check the sources' layout, and run the desktop services on a session bus of their own
# under a virtual X display (GIO's, libglib2.0-dev above, for their stand-in services; busctl, systemd's,
# for what a reminder's timer runs).
test_packages=(clang-format dbus xvfb xauth xclip systemd)
# Release builds with both compilers, the package and its checks, the window on a bare X server.
release_packages=(clang help2man dpkg-dev file fakeroot desktop-file-utils appstream lintian xvfb xdotool
  x11-utils)
# The performance table (tools/perf_table.sh) runs the game under a virtual display and drives it.
bench_packages=(xvfb xauth xdotool time)
# The sanitizer build (its tests and the fuzz targets) needs clang and its sanitizer and libFuzzer runtimes.
fuzz_packages=(clang libclang-rt-dev)
# The WebAssembly build: Debian's emscripten, and what building the libraries from Debian's sources needs.
web_packages=(emscripten cmake make pkg-config tcl dpkg-dev brotli sox libsox-fmt-base
  fonttools fonts-noto-core fonts-noto-cjk fonts-material-design-icons-iconfont python3)
# The browser test: Debian's Chromium, driven from node over its DevTools pipe.
web_test_packages=(chromium nodejs)

install_missing() {
  local missing=()
  for p in "${packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
}

cmd=${1:-play}
shift || true
case "$cmd" in
  install)
    # Everything every command below needs, and the source entries the web's libraries are built from: CI
    # installs once, before its steps run side by side (they must not race each other for apt).
    install_missing "${test_packages[@]}" "${release_packages[@]}" "${bench_packages[@]}" "${fuzz_packages[@]}" \
      "${web_packages[@]}" "${web_test_packages[@]}"
    tools/web/build-deps.sh --prepare
    ;;
  play)
    install_missing
    build default
    exec ./build/default/src/app/duovex "$@"
    ;;
  test)
    install_missing "${test_packages[@]}"
    build default
    ctest --preset default -j "$(nproc)"
    ;;
  bench)
    install_missing "${bench_packages[@]}"
    build default
    exec tools/perf_table.sh build/default
    ;;
  test-asan)
    install_missing "${test_packages[@]}" "${fuzz_packages[@]}"
    build asan
    ctest --preset asan -j "$(nproc)"
    ;;
  test-release)
    # The Release build with Clang, with every test (GCC's optimised build is the test command's; its
    # Release build is the package's).
    install_missing "${test_packages[@]}" "${release_packages[@]}"
    build release-clang
    ctest --preset release-clang -j "$(nproc)"
    ;;
  package)
    # The Debian package from the Release build once its tests pass, checked by the desktop's and Debian's
    # validators.
    install_missing "${test_packages[@]}" "${release_packages[@]}"
    build release
    ctest --preset release -j "$(nproc)"
    (cd build/release && cpack -G DEB >/dev/null)
    deb=$(ls build/release/duovex_*.deb)
    desktop-file-validate packaging/com.brelt.duovex.desktop
    appstreamcli validate --no-net --pedantic packaging/com.brelt.duovex.metainfo.xml
    lintian --fail-on error "$deb"
    echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"
    ;;
  test-tsan)
    # The level tools run one world per thread: check them for data races on a sample that finishes in a
    # minute on two cores (TSan exits 66 on a report).
    install_missing
    build tsan
    tsan=$(mktemp -d)
    trap 'rm -rf "$tsan"' EXIT
    export TSAN_OPTIONS="halt_on_error=1"
    ./build/tsan/src/app/duovex levels verify --jobs 4 --to 500
    ./build/tsan/src/app/duovex levels report --jobs 4 --to 300 --svg "$tsan/report.svg"
    ./build/tsan/src/app/duovex levels generate --count 12 --candidates 4 --jobs 4 --out "$tsan/levels.tsv"
    ;;
  fuzz)
    install_missing "${fuzz_packages[@]}"
    cmake --preset asan >/dev/null  # the fuzz targets live in the sanitizer build's tree
    cmake --build --preset fuzz -j "$(nproc)"
    tools/run_fuzzers.sh "${1:-60}" "$(nproc)"
    ;;
  web-deps)
    install_missing "${web_packages[@]}"
    tools/web/build-deps.sh
    ;;
  web | web-serve | web-test | web-dist | web-first-frame)
    extra=()
    [ "$cmd" != web-test ] && [ "$cmd" != web-first-frame ] || extra=("${web_test_packages[@]}")
    install_missing "${web_packages[@]}" "${extra[@]}"
    DUOVEX_WEB_PREFIX=$(tools/web/build-deps.sh)
    export DUOVEX_WEB_PREFIX NODE_PATH=/usr/share/nodejs
    # Libraries rebuilt into a new prefix: nothing the cache found in the old one may stay.
    if [ -f build/web/CMakeCache.txt ] && ! grep -qx "DUOVEX_WEB_PREFIX:UNINITIALIZED=$DUOVEX_WEB_PREFIX" \
      build/web/CMakeCache.txt; then
      rm build/web/CMakeCache.txt
    fi
    build web
    case "$cmd" in
      web-serve)
        echo "serving build/web/page on http://127.0.0.1:${1:-8000}/"
        exec python3 tools/web/serve.py build/web/page "${1:-8000}"
        ;;
      web-dist)
        rm -rf build/web-dist
        cp -r build/web/page build/web-dist
        cp tools/web/hosting.txt build/web-dist.txt
        echo "build/web-dist: $(find build/web-dist -type f | wc -l) files to publish; a host must send the headers in build/web-dist.txt:"
        cat build/web-dist.txt
        ;;
      web-test) exec tools/web/web-test.sh build/web ;;
      web-first-frame)
        tools/web/bare/build.sh "$DUOVEX_WEB_PREFIX" build/web/bare-page
        exec tools/web/first-frame.sh build/web/page build/web/bare-page "$@"
        ;;
    esac
    ;;
  *)
    echo "usage: $0 play [args...] | install | test | test-asan | test-tsan | test-release | package | bench | fuzz [seconds] | web-deps | web | web-serve [port] | web-test | web-dist | web-first-frame [options]" >&2
    exit 2
    ;;
esac
