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
