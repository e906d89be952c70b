# Packages of the deliverable folders. After a build, `cpack` in the build
# folder (or the `package` target) writes into build/packages/
#   Keyloft-VERSION.tar.gz      -> Keyloft/      (program, tt/, menu entry, icon)
#   Chapterview-VERSION.tar.gz  -> Chapterview/  (program, content, menu entry, icon)
#   AuthorTools-VERSION.tar.gz  -> tools/        (the content checkers)
#   keyloft_VERSION_ARCH.deb, chapterview_VERSION_ARCH.deb,
#   trainingsuite-author-tools_VERSION_ARCH.deb
# Each tarball holds one folder exactly as dist/ lays it out, so what is
# packed is what the tests ran. Unpacked side by side, tools/ finds
# Keyloft/tt and Chapterview/ the way it does in dist/. The Debian packages
# put the same folders side by side in /usr/lib/trainingsuite/, with a
# command in /usr/bin linked to each program, and the menu entries, icons,
# metadata and manual pages where the desktop and apt look for them.

set(suite_pkg_src ${CMAKE_SOURCE_DIR}/packaging)

# --help and --version answer without a display; a wrong option is refused.
if(BUILD_TESTING AND TARGET Keyloft AND TARGET Chapterview)
  if(SUITE_DIST)
    # The laid-out folders: tools/ may gain tools without a change here.
    set(options_programs ${SUITE_DIST_DIR}/Keyloft/Keyloft ${SUITE_DIST_DIR}/Chapterview/Chapterview
                         ${SUITE_DIST_DIR}/tools)
  else()
    set(options_programs $<TARGET_FILE:Keyloft> $<TARGET_FILE:Chapterview>
                         $<TARGET_FILE:keyloft-check> $<TARGET_FILE:chapterview-check>)
  endif()
  add_test(NAME packaging_options_test
           COMMAND ${suite_pkg_src}/check-options ${PROJECT_VERSION} ${options_programs})
  suite_test_properties(packaging_options_test)
endif()

if(NOT SUITE_DIST)
  return()
endif()

# Names the menu entries, metadata and packages share; the licence is an
# SPDX expression.
set(SUITE_LICENSE LicenseRef-proprietary)
set(SUITE_DEVELOPER "Training Suite maintainers")
set(SUITE_MAINTAINER "${SUITE_DEVELOPER} <maintainers@users.noreply.c-seed-ba0515c3.example>")

# packaging/changelog is the release history the packages carry: its top
# entry must be this version, and its date is the release date everywhere.
file(STRINGS ${suite_pkg_src}/changelog changelog_lines)
list(GET changelog_lines 0 changelog_top)
if(NOT changelog_top MATCHES "^trainingsuite \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: its top entry is not version ${PROJECT_VERSION}")
endif()
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^ -- .*>  (.+)$")
    set(changelog_date "${CMAKE_MATCH_1}")
    break()
  endif()
endforeach()
execute_process(COMMAND date -u -d "${changelog_date}" +%s OUTPUT_VARIABLE SUITE_EPOCH
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date -u -d "@${SUITE_EPOCH}" +%Y-%m-%d OUTPUT_VARIABLE SUITE_RELEASE_DATE
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(suite_pkg_gen ${CMAKE_BINARY_DIR}/packaging)
set(suite_icon_sizes 48 128 256)

# Per program: the menu entry in two forms (the package's names the command;
# the tarball's names the program file, which install-menu-entry turns into
# the folder's path), the AppStream metadata, and the icon drawn at each size.
foreach(program Keyloft Chapterview)
  string(TOLOWER ${program} name)
  set(id ${SUITE_APP_ID_PREFIX}.${program})
  set(EXEC ${name})
  configure_file(${suite_pkg_src}/${name}.desktop.in ${suite_pkg_gen}/deb/${id}.desktop @ONLY)
  set(EXEC ${program})
  configure_file(${suite_pkg_src}/${name}.desktop.in ${suite_pkg_gen}/tar/${id}.desktop @ONLY)
  configure_file(${suite_pkg_src}/${name}.metainfo.xml.in ${suite_pkg_gen}/${id}.metainfo.xml @ONLY)
  set(pngs)
  foreach(size ${suite_icon_sizes})
    set(png ${suite_pkg_gen}/icons/${size}/${name}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${suite_pkg_gen}/icons/${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${suite_pkg_src}/${name}.svg
      DEPENDS ${suite_pkg_src}/${name}.svg VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  add_custom_target(${name}_icons ALL DEPENDS ${pngs})
  # xdg-icon-resource takes PNG only; one size serves the tarball's menu.
  suite_dist_files(dist_${name}_menu ${program} ${suite_pkg_gen}/tar/${id}.desktop
                   ${suite_pkg_gen}/icons/128/${name}.png ${suite_pkg_src}/install-menu-entry)
  add_dependencies(dist_${name}_menu ${name}_icons)
endforeach()

set(changelog_gz ${suite_pkg_gen}/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND sh -c "gzip -9nc '${suite_pkg_src}/changelog' > '${changelog_gz}'"
  DEPENDS ${suite_pkg_src}/changelog VERBATIM)
add_custom_target(packaging_changelog ALL DEPENDS ${changelog_gz})

# Tarballs: whole folders, keeping the programs' execute bits.
foreach(folder Keyloft Chapterview tools)
  install(DIRECTORY ${SUITE_DIST_DIR}/${folder} DESTINATION . COMPONENT ${folder}
          USE_SOURCE_PERMISSIONS)
endforeach()

# Debian packages: the same folders under lib/trainingsuite/ of the prefix
# /usr, without what only a tarball's own menu install needs.
set(suite_libdir lib/trainingsuite)
function(suite_deb_component component package folder)
  cmake_parse_arguments(D "" "" "PROGRAMS" ${ARGN})
  string(TOLOWER ${folder} icon)
  install(DIRECTORY ${SUITE_DIST_DIR}/${folder} DESTINATION ${suite_libdir} COMPONENT ${component}
          USE_SOURCE_PERMISSIONS
          REGEX "/${folder}/(install-menu-entry|[^/]*\\.desktop|${icon}\\.png)$" EXCLUDE)
  install(FILES ${suite_pkg_src}/copyright ${changelog_gz} DESTINATION share/doc/${package}
          COMPONENT ${component})
  install(CODE "set(SUITE_FOLDER \"${suite_libdir}/${folder}\")
                set(SUITE_PROGRAMS \"${D_PROGRAMS}\")
                set(SUITE_EPOCH ${SUITE_EPOCH})
                include(\"${suite_pkg_src}/deb-commands.cmake\")"
          COMPONENT ${component})
endfunction()

foreach(program Keyloft Chapterview)
  string(TOLOWER ${program} name)
  set(id ${SUITE_APP_ID_PREFIX}.${program})
  suite_deb_component(deb_${name} ${name} ${program} PROGRAMS ${program})
  install(FILES ${suite_pkg_gen}/deb/${id}.desktop DESTINATION share/applications
          COMPONENT deb_${name})
  install(FILES ${suite_pkg_gen}/${id}.metainfo.xml DESTINATION share/metainfo
          COMPONENT deb_${name})
  install(FILES ${suite_pkg_src}/${name}.svg DESTINATION share/icons/hicolor/scalable/apps
          COMPONENT deb_${name})
  foreach(size ${suite_icon_sizes})
    install(FILES ${suite_pkg_gen}/icons/${size}/${name}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps COMPONENT deb_${name})
  endforeach()
endforeach()
# Every tool laid into dist/tools gets its command and manual page.
suite_deb_component(deb_tools trainingsuite-author-tools tools)

set(CPACK_PACKAGE_NAME TrainingSuite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Training Suite")
set(CPACK_PACKAGE_CONTACT "${SUITE_MAINTAINER}")
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)
# Each generator packs its own components (packaging/cpack-generators.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${suite_pkg_src}/cpack-generators.cmake)
set(CPACK_COMPONENTS_ALL Keyloft Chapterview tools deb_keyloft deb_chapterview deb_tools)
# The folder itself is the top of each tarball: no extra wrapping folder.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_ARCHIVE_KEYLOFT_FILE_NAME Keyloft-${PROJECT_VERSION})
set(CPACK_ARCHIVE_CHAPTERVIEW_FILE_NAME Chapterview-${PROJECT_VERSION})
set(CPACK_ARCHIVE_TOOLS_FILE_NAME AuthorTools-${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)

# Debian: libraries worked out from the binaries; what they load at run time
# by name (the media framework's plugins for every listed extension, the
# fonts the windows ask for) named here.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SUITE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SOURCE trainingsuite)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(suite_media_plugins gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    gstreamer1.0-plugins-bad gstreamer1.0-plugins-ugly gstreamer1.0-libav)
string(JOIN ", " suite_runtime ${suite_media_plugins} fonts-liberation)

set(CPACK_DEBIAN_DEB_KEYLOFT_PACKAGE_NAME keyloft)
# Its tones go through the sound server's simple API, opened by name (libpulse0).
set(CPACK_DEBIAN_DEB_KEYLOFT_PACKAGE_DEPENDS "${suite_runtime}, libpulse0")
set(CPACK_DEBIAN_DEB_KEYLOFT_DESCRIPTION "typing drill that judges every key right or wrong
Keyloft shows a typing lesson one row at a time. Every key pressed is judged
against the character expected and shown on green when right and on pink when
wrong, with a guide to the next key and a running score. A stopwatch, a
progress strip and optional background music go with it.
The lesson is a folder of plain-text files; a sample lesson is included.")

set(CPACK_DEBIAN_DEB_CHAPTERVIEW_PACKAGE_NAME chapterview)
set(CPACK_DEBIAN_DEB_CHAPTERVIEW_PACKAGE_DEPENDS "${suite_runtime}")
# Its two documents open in the desktop's PDF viewer through xdg-open.
set(CPACK_DEBIAN_DEB_CHAPTERVIEW_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_DEB_CHAPTERVIEW_PACKAGE_SUGGESTS "pdf-viewer")
set(CPACK_DEBIAN_DEB_CHAPTERVIEW_DESCRIPTION "video player for a course of chapters
Chapterview turns a folder of lesson videos into a course: every subfolder is
a chapter and the media files in it are its items. The student picks a
chapter, then an item; its description is shown and it plays in the window.
A sample course with a read-me and two documents is included.")

set(CPACK_DEBIAN_DEB_TOOLS_PACKAGE_NAME trainingsuite-author-tools)
# The tools open no window and play nothing: their libraries are all they
# need. Only --probe opens media, with the player's own backend, which then
# wants the plugins the programs have.
string(JOIN ", " suite_tools_suggests ${suite_media_plugins} keyloft chapterview)
set(CPACK_DEBIAN_DEB_TOOLS_PACKAGE_SUGGESTS "${suite_tools_suggests}")
set(CPACK_DEBIAN_DEB_TOOLS_DESCRIPTION "content checkers for Keyloft lessons and Chapterview courses
keyloft-check and chapterview-check report every problem of a lesson folder
or a course folder at once, one per line with its file and line, and say by
their exit status whether the program would take the content. Without a
folder they check the installed lesson and course.")

include(CPack)

# The tarballs unpack into folders whose programs start (needs a finished
# build: the folders come from dist/). Runs on a private X server.
if(BUILD_TESTING AND TARGET Keyloft AND TARGET Chapterview)
  add_test(NAME packages_run_test
           COMMAND xvfb-run -a -s "-screen 0 1280x1024x24"
                   ${suite_pkg_src}/check-packages ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
  suite_test_properties(packages_run_test ENV QT_QPA_PLATFORM=xcb LABELS xvfb SERIAL)
  # The Debian packages pass lintian and the desktop's validators, and their
  # unpacked trees run through the /usr/bin links.
  add_test(NAME packages_deb_test
           COMMAND xvfb-run -a -s "-screen 0 1280x1024x24"
                   ${suite_pkg_src}/check-debs ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                   ${PROJECT_VERSION})
  suite_test_properties(packages_deb_test ENV QT_QPA_PLATFORM=xcb LABELS xvfb SERIAL)
endif()
