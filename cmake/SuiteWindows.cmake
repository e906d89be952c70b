# The Windows build, cross-compiled with mingw-w64 (cmake/mingw-w64.cmake):
# everything without Qt (the code page, both cores, the checkers' shared part,
# the three authors' tools) and their tests, which run under wine with a
# prefix of this build's own (scripts/wine-run). The tools are laid out in
# dist-windows/tools/.
set(SUITE_DIST_DIR ${CMAKE_SOURCE_DIR}/dist-windows)
target_compile_definitions(suite_settings INTERFACE SUITE_VERSION="${PROJECT_VERSION}"
                           # The wide-character Win32 calls, and no min/max macros.
                           UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)

# GoogleTest from Debian's sources (package googletest), built with this
# compiler; it names its targets GTest::gtest_main and GTest::gmock itself,
# as find_package(GTest) does on Linux.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# Each test .exe runs under wine: the prefix is made once, in the build folder.
set(SUITE_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run ${SUITE_WINE_PREFIX})

# The two programs and their modules, on a Qt built for Windows (scripts/windows
# builds one into a cache and passes its toolchain file); their folders are
# laid out by that script, with the DLLs and plugins they load.
option(SUITE_WINDOWS_PROGRAMS "Keyloft and Chapterview in the Windows build (needs Qt for Windows)" OFF)
if(SUITE_WINDOWS_PROGRAMS)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Multimedia MultimediaWidgets Charts Test)
  # The programs' application id, as cmake/SuitePackaging.cmake names it.
  target_compile_definitions(suite_settings INTERFACE SUITE_APP_ID_PREFIX="org.trainingsuite")
endif()

include(CTest)
include(cmake/SuiteLibrary.cmake)
include(cmake/SuiteTest.cmake)
include(cmake/SuiteDist.cmake)

# The cores, their tests and the tools join once they call the OS only
# through platform/files; until then only the parts that need no OS service
# (the code page, the name order, test support) are built and run.
option(SUITE_WINDOWS_CORES "The cores, their tests and the tools in the Windows build" OFF)
add_subdirectory(codepage)
add_subdirectory(authoring)
add_subdirectory(testing)
add_subdirectory(platform)
if(EXISTS ${CMAKE_SOURCE_DIR}/platform/files/CMakeLists.txt)
  add_subdirectory(platform/files)
endif()
if(SUITE_WINDOWS_CORES)
  add_subdirectory(drill/core)
  add_subdirectory(player/core)
  add_subdirectory(drill/check)
  add_subdirectory(drill/make)
  add_subdirectory(player/check)
  if(BUILD_TESTING)
    add_subdirectory(drill/tests/core)
  endif()
else()
  add_subdirectory(drill/core EXCLUDE_FROM_ALL)
  add_subdirectory(player/core EXCLUDE_FROM_ALL)
endif()
if(BUILD_TESTING)
  add_subdirectory(player/tests/core)
endif()
if(SUITE_WINDOWS_PROGRAMS)
  add_subdirectory(drill/app)
  add_subdirectory(player/app)
endif()
