# suite_add_library(NAME <name> SOURCES <src...> [PUBLIC <lib...>] [PRIVATE <lib...>] [MOC])
#   A static library of the suite: its folder is its include folder, it
#   builds with the common settings (kept private), and only MOC libraries,
#   the Qt ones with Q_OBJECT classes, run moc.
function(suite_add_library)
  cmake_parse_arguments(L "MOC" "NAME" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${L_NAME} STATIC ${L_SOURCES})
  suite_library_settings(${L_NAME} "${L_MOC}" "${L_PUBLIC}" "${L_PRIVATE}")
endfunction()

# suite_add_module(NAME <name> SOURCES <src...> [PUBLIC <lib...>] [PRIVATE <lib...>] [MOC]
#                  [DIST <folder...>])
#   A module a program opens at its first use, as suite_add_library makes a
#   library otherwise: lib<name with dashes>.so, built in a folder of its own
#   (<name without trainingsuite_>-module) and laid into each DIST folder of
#   dist/. Every folder with a program or window test gets a link to it
#   (suite_modules_beside), whichever folder defines it.
function(suite_add_module)
  cmake_parse_arguments(M "MOC" "NAME" "SOURCES;PUBLIC;PRIVATE;DIST" ${ARGN})
  add_library(${M_NAME} SHARED ${M_SOURCES})
  suite_library_settings(${M_NAME} "${M_MOC}" "${M_PUBLIC}" "${M_PRIVATE}")
  string(REPLACE "_" "-" file ${M_NAME})
  string(REGEX REPLACE "^trainingsuite_" "" short ${M_NAME})
  set_target_properties(${M_NAME} PROPERTIES OUTPUT_NAME ${file}
                        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${short}-module)
  foreach(folder ${M_DIST})
    suite_dist_module(${M_NAME} ${folder})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY SUITE_MODULES ${M_NAME})
endfunction()

function(suite_library_settings name moc public private)
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${public} PRIVATE suite_settings ${private})
  if(moc)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()
