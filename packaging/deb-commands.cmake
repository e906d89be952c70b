# Install-time step of one Debian package, run by the package's install(CODE)
# in its staging tree. The folder is copied from dist/ as it is; this gives
# each program in it a command in bin/ (a relative link: the program still
# finds its folder through the link's target) and a manual page made from its
# --help, and strips the ELF files, which dist/ keeps with their symbols.
#   SUITE_FOLDER    the folder below the prefix, e.g. lib/trainingsuite/Keyloft
#   SUITE_PROGRAMS  program files in it that get a command; empty: every
#                   executable file on its top level that is not a library
#   SUITE_EPOCH     the release's time, for reproducible manual pages
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(folder "${root}/${SUITE_FOLDER}")

file(GLOB_RECURSE files LIST_DIRECTORIES false "${folder}/*")
foreach(f IN LISTS files)
  if(IS_SYMLINK "${f}")
    continue()
  endif()
  file(READ "${f}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND strip --strip-unneeded --remove-section=.comment
                            --remove-section=.note "${f}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

if(NOT SUITE_PROGRAMS)
  file(GLOB tops LIST_DIRECTORIES false RELATIVE "${folder}" "${folder}/*")
  foreach(name IN LISTS tops)
    execute_process(COMMAND test -x "${folder}/${name}" RESULT_VARIABLE not_executable)
    if(NOT not_executable AND NOT name MATCHES "\\.so(\\.|$)")
      list(APPEND SUITE_PROGRAMS "${name}")
    endif()
  endforeach()
endif()

file(MAKE_DIRECTORY "${root}/bin" "${root}/share/man/man1")
file(RELATIVE_PATH up "${root}/bin" "${folder}")
foreach(name IN LISTS SUITE_PROGRAMS)
  string(TOLOWER "${name}" command)
  set(link "${root}/bin/${command}")
  file(CREATE_LINK "${up}/${name}" "${link}" SYMBOLIC)
  # The second line of --help is the program's one-line summary.
  execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${link}" --help
                  OUTPUT_VARIABLE help COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "^[^\n]*\n([^\n]*)" _ "${help}")
  set(summary "${CMAKE_MATCH_1}")
  # As a manual page's NAME line has it: "keyloft - typing drill that ...".
  string(REGEX REPLACE "\\.$" "" summary "${summary}")
  string(SUBSTRING "${summary}" 0 1 first)
  string(SUBSTRING "${summary}" 1 -1 rest)
  string(TOLOWER "${first}" first)
  set(summary "${first}${rest}")
  if(summary STREQUAL "")
    message(FATAL_ERROR "${name} --help gives no summary on its second line")
  endif()
  set(page "${root}/share/man/man1/${command}.1")
  execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
                          SOURCE_DATE_EPOCH=${SUITE_EPOCH}
                          help2man --no-info --no-discard-stderr --section=1
                          "--name=${summary}" "--output=${page}" "${link}"
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
