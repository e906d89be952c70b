# suite_add_test(NAME <name> SOURCES <src...> [LIBS <lib...>] [QT] [XVFB] [WM] [LINUX] [LINUX_CASES])
#   Every test links the suite's test support (testing/). Core tests link
#   GoogleTest's own main. QT tests link the Qt test main
#   (a QApplication on the offscreen platform). XVFB tests run the same main
#   on a private X server, for what needs a real one (Caps Lock, window flags);
#   WM tests as well, with openbox managing the windows (frames, maximise).
#   LINUX tests pin what only Linux has (FIFOs, /proc, fork, the C library's
#   locales): labelled `linux`, and not built for Windows. With LINUX_CASES
#   the test's cases named Linux_* (links, a path through a file, names that
#   are not text) run as <name>_linux, labelled `linux` and left out of the
#   Windows run, and the rest as <name>.
#
# Every test, whoever registers it, takes its settings from
# suite_test_properties(): the same sanitizer options, and a private TMPDIR
# that must be empty again when the suite ends (scripts/test-tmp).
set(SUITE_TEST_TMP ${CMAKE_BINARY_DIR}/test-tmp)
# The media framework is opened at run time (the media module), so its
# thread-local storage is dynamic; this libsanitizer's record of dynamic TLS
# goes wrong on Debian 12's glibc, and the leak checker's final scan of it
# then crashes ("Tracer caught signal 11" on a bogus DTLS range). Not
# intercepting __tls_get_addr leaves those blocks unrecorded and unscanned;
# leaks are still looked for everywhere else.
set(SUITE_TEST_ENV
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:intercept_tls_get_addr=0"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
    # System libraries are built without frame pointers: the fast unwinder
    # stops inside them, and then the suppressions, which name only those
    # libraries, never match. The slow unwinder sees the whole stack.
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0"
    "TMPDIR=${SUITE_TEST_TMP}" "XDG_RUNTIME_DIR=${SUITE_TEST_TMP}-runtime"
    # What the player keeps goes here, never to the home folder of whoever runs the tests.
    "XDG_STATE_HOME=${SUITE_TEST_TMP}-state"
    # A session bus that is not there. Unset, it makes libdbus start one
    # through the X display, forking from a thread of the program; under the
    # sanitizer on a busy machine the child hung before its exec, and the
    # program that waited on it with it. A test that needs a bus starts its own.
    "DBUS_SESSION_BUS_ADDRESS=unix:path=${SUITE_TEST_TMP}-runtime/no-session-bus")

# suite_test_properties(<test> [ENV <var=value...>] [LABELS <label...>] [SERIAL])
function(suite_test_properties name)
  cmake_parse_arguments(P "SERIAL" "" "ENV;LABELS" ${ARGN})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${SUITE_TEST_ENV};${P_ENV}"
                       FIXTURES_REQUIRED suite_tmp TIMEOUT 600)
  if(P_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${P_LABELS}")
  endif()
  if(P_SERIAL)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()

function(suite_add_test)
  cmake_parse_arguments(T "QT;XVFB;WM;LINUX;LINUX_CASES" "NAME" "SOURCES;LIBS" ${ARGN})
  if(T_LINUX AND WIN32)
    return()
  endif()
  if(T_WM)
    set(T_XVFB ON)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE suite_settings testing ${T_LIBS})
  if(T_QT OR T_XVFB)
    target_link_libraries(${T_NAME} PRIVATE suite_qt_test_main)
    # A window test may play or chart: the modules lie beside it, as beside a program.
    if(NOT SUITE_FUZZ)
      suite_modules_beside(${T_NAME})
    endif()
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main GTest::gmock)
  endif()
  if(T_XVFB)
    set(wm)
    if(T_WM)
      set(wm ${CMAKE_SOURCE_DIR}/scripts/with-openbox)
    endif()
    add_test(NAME ${T_NAME}
             COMMAND xvfb-run -a -s "-noreset -screen 0 1280x1024x24"
                     ${wm} $<TARGET_FILE:${T_NAME}>)
    suite_test_properties(${T_NAME} ENV QT_QPA_PLATFORM=xcb LABELS xvfb SERIAL)
  elseif(T_LINUX_CASES)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_filter=-*.Linux_*)
    suite_test_properties(${T_NAME})
    if(NOT WIN32)
      add_test(NAME ${T_NAME}_linux COMMAND ${T_NAME} --gtest_filter=*.Linux_*)
      suite_test_properties(${T_NAME}_linux LABELS linux)
    endif()
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    if(T_QT)
      suite_test_properties(${T_NAME} ENV QT_QPA_PLATFORM=offscreen)
    elseif(T_LINUX)
      suite_test_properties(${T_NAME} LABELS linux)
    else()
      suite_test_properties(${T_NAME})
    endif()
  endif()
endfunction()

if(BUILD_TESTING)
  set(test_tmp ${CMAKE_SOURCE_DIR}/scripts/test-tmp)
  add_test(NAME suite_tmp_setup COMMAND ${test_tmp} setup ${SUITE_TEST_TMP})
  add_test(NAME suite_tmp_check COMMAND ${test_tmp} check ${SUITE_TEST_TMP})
  set_tests_properties(suite_tmp_setup PROPERTIES FIXTURES_SETUP suite_tmp)
  set_tests_properties(suite_tmp_check PROPERTIES FIXTURES_CLEANUP suite_tmp)
  if(NOT SUITE_SANITIZE AND NOT SUITE_FUZZ AND NOT WIN32)
    add_test(NAME format_check COMMAND ${CMAKE_SOURCE_DIR}/scripts/format --check)
    # The cores, the code page and the tools call the system through platform/files alone.
    add_test(NAME os_headers_check COMMAND ${CMAKE_SOURCE_DIR}/scripts/os-headers)
    # clang-tidy's checks over the programs' own sources (.clang-tidy), in
    # four processes of their own.
    add_test(NAME tidy_check COMMAND ${CMAKE_SOURCE_DIR}/scripts/tidy ${CMAKE_BINARY_DIR} 4)
    set_tests_properties(tidy_check PROPERTIES PROCESSORS 4 TIMEOUT 900)
  endif()
endif()
