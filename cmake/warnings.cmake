# Compiler warnings for the project's own targets. Warnings become errors only where we ask for it (our
# presets and CI), never in someone else's build of the sources.
option(DUOVEX_WERROR "Treat compiler warnings as errors" OFF)

set(DUOVEX_WARNING_FLAGS -Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 14)
  # GCC 12 and 13 warn falsely about overlapping copies inside std::string concatenation at -O2 and above
  # (GCC bug 105651); the warning says nothing about our code.
  list(APPEND DUOVEX_WARNING_FLAGS -Wno-restrict)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A routine's frame comes from its promise's operator new, which takes the routine's arguments to find the
  # frame pool, and goes back through the usual sized operator delete, as the coroutine rules prescribe; GCC
  # (up to 13 at least) takes that pair for a mismatch in unoptimised builds.
  list(APPEND DUOVEX_WARNING_FLAGS -Wno-mismatched-new-delete)
endif()
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A unity build includes each source file into a batch file, so GCC takes a file's own classes that hold
  # types from its anonymous namespace (the usual Impl of a pimpl) for a header's, and warns.
  list(APPEND DUOVEX_WARNING_FLAGS -Wno-subobject-linkage)
endif()
if(DUOVEX_WERROR)
  list(APPEND DUOVEX_WARNING_FLAGS -Werror)
endif()
