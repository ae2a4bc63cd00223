# One static library per layer folder. Sources are globbed so that adding a file needs no edit here;
# a folder with no sources yet makes no library.
function(duovex_layer target dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  # A layer's sub-folder named for the other build (scene/web/ in the desktop build) is that build's alone.
  list(FILTER sources EXCLUDE REGEX "/src/${dir}/${DUOVEX_OTHER_PLATFORM}/")
  if(NOT sources)
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_compile_options(${target} PRIVATE ${DUOVEX_WARNING_FLAGS})
  target_link_libraries(${target} ${ARGN})
endfunction()

# Adds a test executable from every .cpp under tests/<dir> (a list of folders: "platform/sqlite;platform/local"),
# registered per test with CTest.
function(duovex_tests target dirs)
  set(sources)
  foreach(dir IN LISTS dirs)
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
    list(APPEND sources ${dir_sources})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")
  target_compile_options(${target} PRIVATE ${DUOVEX_WARNING_FLAGS})
  target_compile_definitions(${target} PRIVATE DUOVEX_ASSETS_DIR="${DUOVEX_ASSETS_DIR}"
                                               DUOVEX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib} OR lib MATCHES "::")
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()

# Links each of the named layer libraries that exists (layers appear as their folders get sources).
function(duovex_link_existing target scope)
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib})
      target_link_libraries(${target} ${scope} ${lib})
    endif()
  endforeach()
endfunction()

set(DUOVEX_ALL_LAYERS duovex_app duovex_scene duovex_ui duovex_services duovex_game duovex_platform_sdl
    duovex_platform_web duovex_platform_desktop duovex_platform_local duovex_platform_sqlite duovex_engine)
