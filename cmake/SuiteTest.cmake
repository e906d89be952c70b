# suite_add_test(NAME <name> SOURCES <src...> [LIBS <lib...>] [QT] [XVFB] [WM])
#   Core tests link GoogleTest's own main. QT tests link the Qt test main
#   (a QApplication on the offscreen platform). XVFB tests run the same main
#   on a private X server, for what needs a real one (Caps Lock, window flags);
#   WM tests as well, with openbox managing the windows (frames, maximise).
set(SUITE_LSAN_SUPP ${CMAKE_SOURCE_DIR}/scripts/lsan.supp)

function(suite_add_test)
  cmake_parse_arguments(T "QT;XVFB;WM" "NAME" "SOURCES;LIBS" ${ARGN})
  if(T_WM)
    set(T_XVFB ON)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE suite_settings ${T_LIBS})
  if(T_QT OR T_XVFB)
    target_link_libraries(${T_NAME} PRIVATE suite_qt_test_main)
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main GTest::gmock)
  endif()
  set(env "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1"
          "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
          "LSAN_OPTIONS=suppressions=${SUITE_LSAN_SUPP}:print_suppressions=0")
  if(T_XVFB)
    set(wm)
    if(T_WM)
      set(wm ${CMAKE_SOURCE_DIR}/scripts/with-openbox)
    endif()
    add_test(NAME ${T_NAME}
             COMMAND xvfb-run -a -s "-noreset -screen 0 1280x1024x24"
                     ${wm} $<TARGET_FILE:${T_NAME}>)
    list(APPEND env QT_QPA_PLATFORM=xcb)
    set_tests_properties(${T_NAME} PROPERTIES LABELS xvfb RUN_SERIAL TRUE)
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    if(T_QT)
      list(APPEND env QT_QPA_PLATFORM=offscreen)
    endif()
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()
