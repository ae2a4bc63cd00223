# The installed layout (GNUInstallDirs) and the Debian package.
#   bin/duovex                                   the game (games/duovex in the package, as Debian has its
#                                                games); it finds its data relative to itself
#   share/duovex/                                the data files (assets/)
#   share/applications/, share/metainfo/         desktop entry and AppStream metadata
#   share/icons/hicolor/<size>/apps/             the icon, five PNG sizes and the SVG
#   share/man/man6/duovex.6.gz                   the manual page, made from --help (needs help2man)
#   share/doc/duovex/                            copyright and changelog
set(DUOVEX_APP_ID com.brelt.duovex)

if(TARGET duovex)
  install(TARGETS duovex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY assets/ DESTINATION ${DUOVEX_INSTALL_DATA_DIR})
install(FILES packaging/${DUOVEX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${DUOVEX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 64 128 256 512)
  install(FILES packaging/icons/${size}x${size}/${DUOVEX_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES packaging/${DUOVEX_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Debian's packages keep their documents compressed, without a time stamp inside (gzip -n).
set(doc_dir "${CMAKE_BINARY_DIR}/doc")
file(MAKE_DIRECTORY "${doc_dir}")
add_custom_command(OUTPUT "${doc_dir}/changelog.gz"
                   COMMAND gzip -9nc "${CMAKE_SOURCE_DIR}/packaging/changelog" > "${doc_dir}/changelog.gz"
                   DEPENDS "${CMAKE_SOURCE_DIR}/packaging/changelog" VERBATIM)
set(doc_outputs "${doc_dir}/changelog.gz")
install(FILES packaging/copyright "${doc_dir}/changelog.gz" DESTINATION ${CMAKE_INSTALL_DOCDIR})

find_program(HELP2MAN help2man)
if(HELP2MAN AND TARGET duovex)
  add_custom_command(
    OUTPUT "${doc_dir}/duovex.6.gz"
    COMMAND "${HELP2MAN}" --no-info --section=6 "--name=one-touch puzzle game of two turning circles" --output=${doc_dir}/duovex.6
            $<TARGET_FILE:duovex>
    COMMAND gzip -9nf "${doc_dir}/duovex.6"
    DEPENDS duovex VERBATIM)
  list(APPEND doc_outputs "${doc_dir}/duovex.6.gz")
  install(FILES "${doc_dir}/duovex.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(STATUS "help2man not found: no manual page")
endif()
add_custom_target(duovex_docs ALL DEPENDS ${doc_outputs})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME duovex)
set(CPACK_PACKAGE_VENDOR Brelt)
set(CPACK_PACKAGE_CONTACT "Brelt <games@brelt.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-touch puzzle game of two turning circles")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Two circles turn in the middle of the screen. Every tap sends the front dot\n"
       "of each of two queues onto its circle's rim; a dot that touches another dot\n"
       "fails the level, and emptying both queues clears it. 1200 levels, six\n"
       "missions, texts in 34 languages, music and sound.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.brelt.com/duovex/")
# The libraries come from what the binary links; SDL_mixer, SDL_image, SDL_ttf, fontconfig, FriBidi,
# HarfBuzz and libsystemd are opened as they are needed, and the fonts are found through fontconfig, all at
# run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-noto-core, libsdl2-mixer-2.0-0, libsdl2-image-2.0-0, libsdl2-ttf-2.0-0, libfontconfig1, libfribidi0, libharfbuzz0b, libsystemd0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, fonts-material-design-icons-iconfont")
set(CPACK_STRIP_FILES ON)
include(CPack)
