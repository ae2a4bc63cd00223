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

# The page's download is mostly this code: the smallest it can be (-Oz; link-time optimisation across the
# game's own code, which drops what nothing reaches and inlines what is called once).
add_compile_options(-Oz -flto)
add_link_options(-Oz -flto)

# Exceptions are off by default in emscripten; the game reports bad data through them. The browser's own
# exception handling: emscripten's JavaScript emulation routes every call that may throw through a JavaScript
# wrapper, which slowed the start (reading the texts alone took 30 ms) and made the module larger.
add_compile_options(-fwasm-exceptions)
# clang 14 finds coroutines only in std::experimental (see engine/core/coroutine_support.hpp) and warns that
# it will stop doing so; that is this toolchain's way, not a fault of ours.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

# The page: the game's module with its packed data (the assets under /assets, the bundled fonts under
# /fonts) and IndexedDB for the saves, linked into the build folder; then the page to publish made of it in
# build/web/page (tools/web/stage-page.py: the files named by their contents, web/index.html with its
# loader, the service worker, the manifest and icons, each compressed beside it).
function(duovex_web_page target)
  set(fonts_dir "${CMAKE_BINARY_DIR}/fonts")
  file(GLOB_RECURSE packed_assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  add_custom_command(
    OUTPUT "${fonts_dir}/.packed"
    COMMAND "${CMAKE_SOURCE_DIR}/tools/web/pack-fonts.sh" "${fonts_dir}" "${CMAKE_SOURCE_DIR}/assets"
    COMMAND ${CMAKE_COMMAND} -E touch "${fonts_dir}/.packed"
    DEPENDS "${CMAKE_SOURCE_DIR}/tools/web/pack-fonts.sh" ${packed_assets}
    COMMENT "Cutting the fonts down for the web")
  add_custom_target(duovex_web_fonts DEPENDS "${fonts_dir}/.packed")
  # The background music, made 32 kHz and Vorbis quality 0 for the page: it holds nothing above 5 kHz, and
  # each track comes to little more than half its size (the effects stay as they are).
  file(GLOB music CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/audio/bgm*.ogg")
  set(web_music "")
  set(music_options "")
  foreach(track ${music})
    get_filename_component(name "${track}" NAME)
    add_custom_command(
      OUTPUT "${CMAKE_BINARY_DIR}/music/${name}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/music"
      COMMAND sox "${track}" -r 32000 -C 0 "${CMAKE_BINARY_DIR}/music/${name}"
      DEPENDS "${track}"
      COMMENT "Packing ${name} for the web")
    list(APPEND web_music "${CMAKE_BINARY_DIR}/music/${name}")
    list(APPEND music_options "SHELL:--exclude-file ${track}")
  endforeach()
  add_custom_target(duovex_web_music DEPENDS ${web_music})
  add_dependencies(${target} duovex_web_fonts duovex_web_music)
  # What the first frame needs is packed with the module; the sound and the faces of the scripts other than
  # Latin and Cyrillic are files of their own that the page fetches after it (and a face with it when the
  # page starts in that face's language): the first frame comes after half the bytes. tools/web/pack-fonts.sh
  # writes these faces, src/platform/web/bundled_fonts.cpp lists them all.
  set(late_fonts NotoSansArabic-Regular.ttf NotoSansBengali-Regular.ttf NotoSansDevanagari-Regular.ttf
                 NotoSansTamil-Regular.ttf NotoSansThai-Regular.ttf NotoSansCJKsc-Game.otf NotoSansCJKtc-Game.otf
                 NotoSansCJKjp-Game.otf NotoSansCJKkr-Game.otf)
  set(late_exclusions "")  # left out of the packed data
  set(late_arguments "")   # for stage-page.py: each file and where the game reads it
  foreach(face ${late_fonts})
    list(APPEND late_exclusions "SHELL:--exclude-file ${fonts_dir}/${face}")
    list(APPEND late_arguments --late "${fonts_dir}/${face}@/fonts/${face}")
  endforeach()
  # All the sound too: nothing sounds before the first touch anyway.
  file(GLOB effects CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/audio/*.ogg")
  list(REMOVE_ITEM effects ${music})
  foreach(sound ${web_music} ${effects})
    get_filename_component(name "${sound}" NAME)
    list(APPEND late_arguments --late "${sound}@/assets/audio/${name}")
  endforeach()
  foreach(sound ${effects})
    list(APPEND late_exclusions "SHELL:--exclude-file ${sound}")
  endforeach()
  set(page_sources index.html loader.js sw.js manifest.webmanifest icons/icon-48.png icons/icon-192.png
                   icons/icon-512.png icons/icon-maskable-512.png)
  list(TRANSFORM page_sources PREPEND "${CMAKE_SOURCE_DIR}/web/")
  add_custom_command(
    OUTPUT "${CMAKE_BINARY_DIR}/page/index.html"
    COMMAND python3 "${CMAKE_SOURCE_DIR}/tools/web/stage-page.py" "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}"
            "${CMAKE_BINARY_DIR}/page" ${late_arguments} > "${CMAKE_BINARY_DIR}/page-files.txt"
    DEPENDS ${target} "$<TARGET_FILE:${target}>" "${CMAKE_SOURCE_DIR}/tools/web/stage-page.py" ${page_sources}
            "${CMAKE_SOURCE_DIR}/assets/texts.tsv" "${fonts_dir}/.packed" ${web_music}
    COMMENT "Making the page to publish (build/web/page)")
  add_custom_target(duovex_web_page ALL DEPENDS "${CMAKE_BINARY_DIR}/page/index.html")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}"
                        LINK_DEPENDS
                        "${CMAKE_SOURCE_DIR}/web/pre.js;${CMAKE_SOURCE_DIR}/web/tab_lock.js;${fonts_dir}/.packed;${packed_assets}")
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts_dir}@/fonts"
    "SHELL:--exclude-file ${fonts_dir}/.packed"
    ${music_options}
    ${late_exclusions}
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    # The lock that keeps the saved progress to one tab: a start-up piece of its own.
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/tab_lock.js"
    -lidbfs.js -sFORCE_FILESYSTEM=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    # A page's script only: none of the code for running under node or in a worker.
    -sENVIRONMENT=web
    # WebGL extensions are enabled when asked for, not all of them as the context is made (some 20 ms of the
    # start): the renderer asks for none.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    # SDL's audio resumes the browser's audio context on the first touch, click or key with these; CMake
    # would mangle the '$' of their names on the command line.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json")
endfunction()
