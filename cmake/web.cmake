# The WebAssembly build (the `web` preset): the libraries come from the prefix tools/web/build-deps.sh
# fills, never from the host. There is no fontconfig and no GIO on the web; the web platform backend
# stands in for what they do on the desktop.
if(NOT DUOVEX_WEB_PREFIX)
  message(FATAL_ERROR "DUOVEX_WEB_PREFIX is not set: run ./run.sh web, or pass the path tools/web/build-deps.sh prints")
endif()
list(PREPEND CMAKE_PREFIX_PATH "${DUOVEX_WEB_PREFIX}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${DUOVEX_WEB_PREFIX}")
# pkg-config (FriBidi, HarfBuzz) reads only the prefix's files.
set(ENV{PKG_CONFIG_LIBDIR} "${DUOVEX_WEB_PREFIX}/lib/pkgconfig:${DUOVEX_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# HarfBuzz's package config asks for Threads without finding it.
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
foreach(lib SDL2_ttf SDL2_mixer SDL2_image)
  find_package(${lib} REQUIRED)
  # The static builds export only the -static target.
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()

# Exceptions are off by default in emscripten; the game reports bad data through them.
add_compile_options(-fexceptions)
# clang 14 finds coroutines only in std::experimental (see engine/coroutine_support.hpp) and warns that
# it will stop doing so; that is this toolchain's way, not a fault of ours.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
