# suite_add_library(NAME <name> SOURCES <src...> [PUBLIC <lib...>] [PRIVATE <lib...>] [MOC])
#   A static library of the suite: its folder is its include folder, it
#   builds with the common settings (kept private), and only MOC libraries,
#   the Qt ones with Q_OBJECT classes, run moc.
function(suite_add_library)
  cmake_parse_arguments(L "MOC" "NAME" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${L_NAME} STATIC ${L_SOURCES})
  target_include_directories(${L_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${L_NAME} PUBLIC ${L_PUBLIC} PRIVATE suite_settings ${L_PRIVATE})
  if(L_MOC)
    set_target_properties(${L_NAME} PROPERTIES AUTOMOC ON)
  endif()
endfunction()
