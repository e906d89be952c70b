# suite_dist_program(<target> <folder>): after each build, copy the program
# file into dist/<folder>/, the deliverable folder a student runs from.
function(suite_dist_program target folder)
  if(SUITE_DIST)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${SUITE_DIST_DIR}/${folder}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}>
              ${SUITE_DIST_DIR}/${folder}/
      VERBATIM)
  endif()
endfunction()

# suite_dist_module(<target> <folder>): the same for a library the program
# opens, read-only as libraries are installed (the loader needs no execute bit).
function(suite_dist_module target folder)
  if(SUITE_DIST)
    set(out ${SUITE_DIST_DIR}/${folder}/$<TARGET_FILE_NAME:${target}>)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${SUITE_DIST_DIR}/${folder}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${out}
      COMMAND chmod 0644 ${out}
      VERBATIM)
  endif()
endfunction()

# suite_dist_files(<name> <folder> <files...>): copy data files into
# dist/<folder>/ byte for byte, as part of every build.
function(suite_dist_files name folder)
  if(SUITE_DIST)
    set(outputs)
    foreach(f ${ARGN})
      get_filename_component(fname ${f} NAME)
      set(out ${SUITE_DIST_DIR}/${folder}/${fname})
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${SUITE_DIST_DIR}/${folder}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${out}
        DEPENDS ${f} VERBATIM)
      list(APPEND outputs ${out})
    endforeach()
    add_custom_target(${name} ALL DEPENDS ${outputs})
  endif()
endfunction()

# suite_modules_beside(<target>): the modules the programs open at first use
# (every suite_add_module) in the build folder of <target>'s file, as links
# to the built ones, so that a program or test of the build tree finds them
# beside itself, as a delivered program does in its folder. One set of links
# per build folder, made once every folder is read, since a module may be
# defined after a target that needs it.
function(suite_modules_beside target)
  get_property(link_target DIRECTORY PROPERTY SUITE_MODULE_LINKS)
  if(NOT link_target)
    file(RELATIVE_PATH rel ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    string(MAKE_C_IDENTIFIER "module_links_${rel}" link_target)
    add_custom_target(${link_target})
    set_property(DIRECTORY PROPERTY SUITE_MODULE_LINKS ${link_target})
    # A deferred call reads its arguments when it runs: spell them out now.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]]
      CALL suite_link_modules [[${link_target}]] [[${CMAKE_CURRENT_BINARY_DIR}]])")
  endif()
  add_dependencies(${target} ${link_target})
endfunction()

function(suite_link_modules link_target folder)
  get_property(modules GLOBAL PROPERTY SUITE_MODULES)
  set(links)
  foreach(module ${modules})
    get_target_property(file ${module} OUTPUT_NAME)
    set(link ${folder}/lib${file}.so)
    add_custom_command(OUTPUT ${link}
      COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${module}> ${link}
      DEPENDS ${module} VERBATIM)
    list(APPEND links ${link})
  endforeach()
  add_custom_target(${link_target}_files DEPENDS ${links})
  add_dependencies(${link_target} ${link_target}_files)
endfunction()
