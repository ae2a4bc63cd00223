#!/usr/bin/env bash
# Builds the game's native libraries for WebAssembly with Debian's emscripten, from Debian's own source
# packages (emscripten's ports download their sources, which these machines cannot do).
#
#   tools/web/build-deps.sh            build into the cache (or reuse it) and print the prefix's path
#   tools/web/build-deps.sh --prepare  only add the source entries and install the toolchain
#
# The libraries land in $DUOVEX_WEB_DEPS (default ~/.cache/duovex/web-deps)/<key>/, where the key names the
# source versions, the emscripten version and this script's own checksum: a security update of any source
# package, a new toolchain or a change here builds afresh, anything else reuses the earlier build.
# JOBS (default: the core count, at most 4) limits the parallel compile jobs of each library.
# Needs root (or sudo) the first time: it adds Debian's source entries to apt and installs the toolchain.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache_root=${DUOVEX_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/duovex/web-deps}
jobs=${JOBS:-$(($(nproc) < 4 ? $(nproc) : 4))}
# The source packages, in apt's names. The versions are whatever the archive carries now (security
# updates move them); the cache key records them.
sources=(libsdl2 libsdl2-ttf libsdl2-mixer libsdl2-image box2d sqlite3 freetype harfbuzz fribidi nlohmann-json3 cli11)
tool_packages=(emscripten cmake make pkg-config tcl dpkg-dev)

export NODE_PATH=/usr/share/nodejs # emscripten's JS passes need Debian's acorn even under another node
size_flags="-Oz -flto"
export DEBIAN_FRONTEND=noninteractive

log() { echo "web-deps: $*" >&2; }
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# Source entries twin the binary ones; apt-get source needs them.
ensure_apt_sources() {
  local list=/etc/apt/sources.list.d/debian.sources twin=/etc/apt/sources.list.d/debian-src.sources
  if [ ! -f "$twin" ] && ! grep -qs '^Types:.*deb-src' "$list"; then
    [ -f "$list" ] || { log "no $list to take the source entries from"; exit 1; }
    sed 's/^Types: deb$/Types: deb-src/' "$list" | "${sudo[@]}" tee "$twin" >/dev/null
    "${sudo[@]}" apt-get update -qq
  fi
  local missing=()
  for p in "${tool_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    log "installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# "name=version" for each source package apt would fetch now, read from the .dsc it names.
source_versions() {
  local dsc
  for s in "${sources[@]}"; do
    dsc=$(apt-get source --print-uris "$s" 2>/dev/null | grep -o "'[^']*\.dsc'" | head -1 | tr -d "'")
    [ -n "$dsc" ] || { log "apt has no source package $s (is deb-src enabled?)"; exit 1; }
    basename "$dsc" .dsc | sed 's/_/=/'
  done
}

cache_key() {
  {
    source_versions
    dpkg-query -W -f='emscripten=${Version}\n' emscripten
    cat "$0" "$here"/checks/* 2>/dev/null | sha256sum | cut -d' ' -f1
  } | sha256sum | cut -c1-16
}

# Runs one step with its output in a log file; on failure shows the log's end and fails.
step() {
  local name=$1 logfile=$2
  shift 2
  if ! "$@" >"$logfile" 2>&1; then
    log "$name failed; the end of $logfile:"
    tail -n 30 "$logfile" >&2
    return 1
  fi
}

# A library's configure checks, each one an emcc run (SDL2 has hundreds: minutes on two cores), are read
# from tools/web/checks/<name>-<version>.cmake when one exists for exactly this source version: CMake skips
# a check whose result is already in its cache. Without one every check runs, and the results are written
# to $DUOVEX_WEB_CHECKS_OUT (when set) for a new file (tools/web/save-checks.sh).
src_version() { basename "$1" | sed -E 's/.*-([0-9][^-]*)$/\1/'; }

seed_for() {
  local dir=$1 name=$2
  local seed="$here/checks/$name-$(src_version "$dir").cmake"
  [ -f "$seed" ] && echo "$seed"
}

cmake_dep() {
  local name=$1 dir=$2 start=$SECONDS
  shift 2
  local b="$work/build/$name" seed
  mkdir -p "$b"
  seed=$(seed_for "$dir" "$name" || true)
  [ -n "$seed" ] && log "$name: configure checks from ${seed#"$here/"}"
  # Size over speed: the page's download is the library code. Link-time optimisation too: the game's link
  # then drops and inlines across every library.
  step "$name configure" "$b.configure.log" emcmake cmake ${seed:+-C "$seed"} -S "$dir" -B "$b" \
    -DCMAKE_BUILD_TYPE=MinSizeRel "-DCMAKE_C_FLAGS_MINSIZEREL=$size_flags -DNDEBUG" \
    "-DCMAKE_CXX_FLAGS_MINSIZEREL=$size_flags -DNDEBUG" -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$@"
  if [ -z "$seed" ] && [ -n "${DUOVEX_WEB_CHECKS_OUT:-}" ]; then
    mkdir -p "$DUOVEX_WEB_CHECKS_OUT"
    "$here/save-checks.sh" "$b/CMakeCache.txt" >"$DUOVEX_WEB_CHECKS_OUT/$name-$(src_version "$dir").cmake"
  fi
  step "$name build" "$b.build.log" cmake --build "$b" -j "$jobs"
  step "$name install" "$b.install.log" cmake --install "$b"
  log "$name: $((SECONDS - start)) s"
}

src_dir() { ls -d "$work/src/$1"-[0-9]*/ | head -1; }

# Only what the page uses: no joysticks, haptics, sensors or power (a page asks the browser itself), no dummy,
# offscreen or disk drivers, and none of the software drawing: the game draws through WebGL and composes its
# text itself, so the software renderer, YUV and RLE, and the optimised blitters (a conversion still works,
# through the generic one) are 150 KB of code it never runs.
build_sdl2() {
  cmake_dep sdl2 "$(src_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF \
    -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF -DSDL_DISKAUDIO=OFF \
    "-DCMAKE_C_FLAGS=-DSDL_VIDEO_RENDER_SW=0 -DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_1=0 -DSDL_HAVE_BLIT_A=0 -DSDL_HAVE_BLIT_N=0 -DSDL_HAVE_BLIT_N_RGB565=0 -DSDL_HAVE_BLIT_AUTO=0"
}

build_box2d() {
  cmake_dep box2d "$(src_dir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

# SQLite's source package has no amalgamation: the host's configure and tclsh generate sqlite3.c. The saves
# are one table of keys and values (src/platform/sqlite): everything SQL can do beyond that is left out, and
# the parser is generated without it too (configure hands the OMIT flags to its generators). What the saves
# use stays: CHECK constraints, upserts, WITHOUT ROWID, WAL, the pager and version pragmas, integrity_check, and
# what salvaging a damaged file takes (sqlite3_deserialize, the writable_schema flag pragma).
sqlite_omits=(ALTERTABLE ANALYZE AUTHORIZATION AUTOINCREMENT AUTOMATIC_INDEX BLOB_LITERAL CASE_SENSITIVE_LIKE_PRAGMA
  COMPLETE COMPOUND_SELECT CTE DATETIME_FUNCS DECLTYPE DEPRECATED EXPLAIN FOREIGN_KEY
  GENERATED_COLUMNS GET_TABLE INCRBLOB INTROSPECTION_PRAGMAS JSON LIKE_OPTIMIZATION LOAD_EXTENSION LOCALTIME
  OR_OPTIMIZATION PROGRESS_CALLBACK REINDEX SCHEMA_PRAGMAS SHARED_CACHE TCL_VARIABLE TRACE TRIGGER UTF16 VIEW
  VIRTUALTABLE WINDOWFUNC XFER_OPT)
build_sqlite() {
  local b="$work/build/sqlite" start=$SECONDS flags
  flags=$(printf -- '-DSQLITE_OMIT_%s ' "${sqlite_omits[@]}")
  mkdir -p "$b" "$prefix/lib" "$prefix/include"
  (cd "$b" && step "sqlite configure" "$b.configure.log" env CFLAGS="-O2 $flags" "$(src_dir sqlite3)configure" \
      --disable-math --disable-json &&
    step "sqlite amalgamation" "$b.amalgamation.log" make sqlite3.c &&
    # shellcheck disable=SC2086 # one flag a word
    step "sqlite build" "$b.build.log" emcc $size_flags -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 \
      -DSQLITE_UNTESTABLE $flags -c sqlite3.c -o sqlite3.o &&
    emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/")
  log "sqlite: $((SECONDS - start)) s"
}

# FriBidi's autotools want a host triplet they know; the fake one is harmless under emconfigure. Its checks
# come from tools/web/checks/fribidi-<version>.cache (an autoconf cache) when one matches the source, as the
# CMake libraries' do; without one they all run, and DUOVEX_WEB_CHECKS_OUT gets the cache for a new file.
build_fribidi() {
  local b="$work/build/fribidi" start=$SECONDS dir seed
  dir=$(src_dir fribidi)
  seed="$here/checks/fribidi-$(src_version "$dir").cache"
  mkdir -p "$b" "$prefix/lib/pkgconfig"
  if [ -f "$seed" ]; then
    log "fribidi: configure checks from ${seed#"$here/"}"
    cp "$seed" "$b/config.cache"
  fi
  (cd "$b" && step "fribidi configure" "$b.configure.log" env CFLAGS="$size_flags" emconfigure "${dir}configure" \
    --cache-file=config.cache \
    --host=i686-pc-linux-gnu --disable-shared --enable-static --disable-docs --prefix="$prefix" &&
    # The environment's entries stay out: the cache is for the checks, not for this run's variables.
    { [ -f "$seed" ] || [ -z "${DUOVEX_WEB_CHECKS_OUT:-}" ] || { mkdir -p "$DUOVEX_WEB_CHECKS_OUT" &&
      grep -v '^ac_cv_env_' config.cache >"$DUOVEX_WEB_CHECKS_OUT/${seed##*/}"; }; } &&
    step "fribidi build" "$b.build.log" emmake make -C lib -j "$jobs" &&
    step "fribidi install" "$b.install.log" make -C lib install && cp fribidi.pc "$prefix/lib/pkgconfig/")
  log "fribidi: $((SECONDS - start)) s"
}

# The page's fonts are a fixed set (tools/web/pack-fonts.sh): hinted TrueType and CFF OpenType faces with
# format 4 and 14 character maps, no bitmaps, colour layers, variations or compressed wrappers. FreeType keeps
# only the drivers and options those need; HarfBuzz its lean configuration (SDL_ttf gives it FreeType's glyph
# functions, so it needs none of its own font tables, and no Apple layout).
build_freetype_harfbuzz() {
  local ft
  ft=$(src_dir freetype)
  sed -i -E '/(t1|t1cid|pfr|t42|winfnt|pcf|bdf)_driver_class|(sdf|svg)_renderer_class/d' \
    "${ft}include/freetype/config/ftmodule.h"
  local off=(FT_CONFIG_OPTION_ENVIRONMENT_PROPERTIES FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB
    FT_CONFIG_OPTION_ADOBE_GLYPH_LIST FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK
    FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_COLOR_LAYERS
    TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF TT_CONFIG_CMAP_FORMAT_0 TT_CONFIG_CMAP_FORMAT_2
    TT_CONFIG_CMAP_FORMAT_6 TT_CONFIG_CMAP_FORMAT_8 TT_CONFIG_CMAP_FORMAT_10 TT_CONFIG_CMAP_FORMAT_13)
  for o in "${off[@]}"; do
    sed -i "s|^#define $o\$|#undef $o|" "${ft}include/freetype/config/ftoption.h"
  done
  cmake_dep freetype "$ft" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake_dep harfbuzz "$(src_dir harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF \
    -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_TESTS=OFF "-DCMAKE_CXX_FLAGS=-DHB_LEAN -DHB_MINI"
}

build_sdl2_image() {
  cmake_dep sdl2_image "$(src_dir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
    -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF  # the game's pictures are PNG only
  # Its installed config asks for the system's libjpeg and libpng even with the stb back end.
  sed -i 's/^if(SDL2IMAGE_\(JPG\|PNG\) AND NOT SDL2IMAGE_VENDORED/if(NOT SDL2IMAGE_BACKEND_STB AND SDL2IMAGE_\1 AND NOT SDL2IMAGE_VENDORED/' \
    "$prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
}

# The game's sounds are all Ogg Vorbis (a chunk that is no WAV goes through the music decoders): no WAV music
# decoder, which would also bring in the C library's character set tables (160 KB) for its tags.
build_sdl2_mixer() {
  cmake_dep sdl2_mixer "$(src_dir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=OFF
}

build_sdl2_ttf() {
  cmake_dep sdl2_ttf "$(src_dir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON
}

# Header-only: installed for their CMake packages, so that the web build finds them in the prefix and never
# the host's /usr/include.
build_nlohmann_json() {
  cmake_dep nlohmann_json "$(src_dir nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
}

build_cli11() {
  cmake_dep cli11 "$(src_dir cli11)" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF
}

# Runs the given build functions side by side (most of their time is serial configure checks) and fails
# when any of them fails.
in_parallel() {
  local pids=() failed=0
  for f in "$@"; do
    "$f" &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
  return $failed
}

ensure_apt_sources
[ "${1:-}" != --prepare ] || exit 0
key=$(cache_key)
prefix="$cache_root/$key"
if [ -f "$prefix/.complete" ]; then
  log "reusing $prefix"
  echo "$prefix"
  exit 0
fi

log "building into $prefix with $jobs jobs per library"
rm -rf "$prefix"
mkdir -p "$cache_root"
work=$(mktemp -d "$cache_root/work.XXXXXX")
# DUOVEX_WEB_KEEP_WORK=1 keeps the sources and build folders (their logs and CMake caches) for a look.
[ -n "${DUOVEX_WEB_KEEP_WORK:-}" ] && log "keeping $work" || trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src" "$work/build" "$prefix"
start=$SECONDS
(cd "$work/src" && step "apt-get source" "$work/source.log" apt-get source -qq "${sources[@]}")
in_parallel build_sdl2 build_box2d build_sqlite build_fribidi build_freetype_harfbuzz build_nlohmann_json build_cli11
in_parallel build_sdl2_image build_sdl2_mixer build_sdl2_ttf
source_versions >"$prefix/versions.txt"
touch "$prefix/.complete"
log "all libraries: $((SECONDS - start)) s"
echo "$prefix"
