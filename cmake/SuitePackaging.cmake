# Packages of the deliverable folders. After a build, `cpack` in the build
# folder (or the `package` target) writes
#   Keyloft-VERSION.tar.gz      -> Keyloft/      (program, tt/, menu entry, icon)
#   Chapterview-VERSION.tar.gz  -> Chapterview/  (program, content, menu entry, icon)
#   AuthorTools-VERSION.tar.gz  -> tools/        (the content checkers)
# Each tarball holds one folder exactly as dist/ lays it out, so what is
# packed is what the tests ran. Unpacked side by side, tools/ finds
# Keyloft/tt and Chapterview/ the way it does in dist/.
if(NOT SUITE_DIST)
  return()
endif()

set(suite_pkg_src ${CMAKE_SOURCE_DIR}/packaging)
suite_dist_files(dist_keyloft_menu Keyloft
  ${suite_pkg_src}/keyloft.desktop ${suite_pkg_src}/keyloft.svg)
suite_dist_files(dist_chapterview_menu Chapterview
  ${suite_pkg_src}/chapterview.desktop ${suite_pkg_src}/chapterview.svg)

# Whole folders, keeping the programs' execute bits.
foreach(folder Keyloft Chapterview tools)
  install(DIRECTORY ${SUITE_DIST_DIR}/${folder} DESTINATION . COMPONENT ${folder}
          USE_SOURCE_PERMISSIONS)
endforeach()

set(CPACK_PACKAGE_NAME TrainingSuite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Training Suite")
set(CPACK_GENERATOR TGZ)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_COMPONENTS_ALL Keyloft Chapterview tools)
# The folder itself is the top of each tarball: no extra wrapping folder.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_ARCHIVE_KEYLOFT_FILE_NAME Keyloft-${PROJECT_VERSION})
set(CPACK_ARCHIVE_CHAPTERVIEW_FILE_NAME Chapterview-${PROJECT_VERSION})
set(CPACK_ARCHIVE_TOOLS_FILE_NAME AuthorTools-${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
include(CPack)

# The tarballs unpack into folders whose programs start (needs a finished
# build: the folders come from dist/). Runs on a private X server.
if(BUILD_TESTING AND TARGET Keyloft AND TARGET Chapterview)
  add_test(NAME packages_run_test
           COMMAND xvfb-run -a -s "-screen 0 1280x1024x24"
                   ${suite_pkg_src}/check-packages ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                   ${PROJECT_VERSION})
  set_tests_properties(packages_run_test PROPERTIES LABELS xvfb RUN_SERIAL TRUE TIMEOUT 600
                       ENVIRONMENT "QT_QPA_PLATFORM=xcb;ASAN_OPTIONS=detect_leaks=0")
endif()
