# The host as a saver: the desktop area, a window it is given, windowed and
# preview pictures, and one fire per monitor.

pyrelume_test(desktop_area_test SOURCES desktop_area_test.cpp DISPLAY
  LIBS pyrelume_module_static pyrelume_test_support)
# The display checks once per kind of variable: kind, variable, area to expect.
foreach(case "good|320x200+96+64|320x200+96+64" "malformed|320x200+96|root" "outside|320x200+900+64|root")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 kind)
  list(GET fields 1 variable)
  list(GET fields 2 expected)
  add_test(NAME desktop_area_${kind}_test
    COMMAND ${WITH_DISPLAY} $<TARGET_FILE:desktop_area_test> --gtest_filter=DesktopAreaOnScreen.*)
  set_tests_properties(desktop_area_${kind}_test PROPERTIES FIXTURES_REQUIRED xvfb RESOURCE_LOCK root_window
    TIMEOUT 600 ENVIRONMENT
    "${DISPLAY_SANITIZER_ENV};PYRELUME_DESKTOP_AREA=${variable};PYRELUME_TEST_EXPECTED_AREA=${expected}")
endforeach()

if(TARGET pyrelume-host)
  # pyrelume_host_test(NAME LIBS...): a test that runs the host and the module.
  function(pyrelume_host_test name)
    pyrelume_test(${name} SOURCES ${name}.cpp DISPLAY LIBS pyrelume_test_support X11::X11 ${ARGN})
    target_compile_definitions(${name} PRIVATE PYRELUME_HOST_PATH="$<TARGET_FILE:pyrelume-host>")
    add_dependencies(${name} pyrelume pyrelume-host)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK root_window)
  endfunction()

  pyrelume_host_test(host_window_test OpenGL::GLX X11::Xtst)
  pyrelume_host_test(host_monitors_test X11::Xrandr)

  # Several real monitors: Xorg with the dummy driver, started and stopped
  # by ctest like the shared Xvfb.
  set(XORG_STATE ${CMAKE_CURRENT_BINARY_DIR}/xorg)
  add_test(NAME xorg_dummy_start
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/support/xorg_dummy_fixture.sh start ${XORG_STATE})
  add_test(NAME xorg_dummy_stop
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/support/xorg_dummy_fixture.sh stop ${XORG_STATE})
  set_tests_properties(xorg_dummy_start PROPERTIES FIXTURES_SETUP xorg_dummy)
  set_tests_properties(xorg_dummy_stop PROPERTIES FIXTURES_CLEANUP xorg_dummy)
  add_test(NAME host_monitors_xorg_test
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/support/with_display.sh ${XORG_STATE}/xorg.display
            $<TARGET_FILE:host_monitors_test>)
  # Skipped where Xorg cannot start without a console (not root).
  set_tests_properties(host_monitors_xorg_test PROPERTIES FIXTURES_REQUIRED xorg_dummy
    ENVIRONMENT "${DISPLAY_SANITIZER_ENV}" TIMEOUT 600 SKIP_RETURN_CODE 77)

  # Under the real daemons, xscreensaver and xsecurelock, on that Xorg.
  add_executable(saver_daemon_test saver_daemon_test.cpp)
  target_link_libraries(saver_daemon_test PRIVATE GTest::gtest_main pyrelume_test_support X11::X11 X11::Xrandr)
  target_include_directories(saver_daemon_test PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(saver_daemon_test PRIVATE PYRELUME_MODULE_PATH="$<TARGET_FILE:pyrelume>"
    PYRELUME_HOST_PATH="$<TARGET_FILE:pyrelume-host>"
    PYRELUME_RECORDER_PATH="${CMAKE_CURRENT_SOURCE_DIR}/support/record_exit_status.sh")
  add_dependencies(saver_daemon_test pyrelume pyrelume-host)
  add_test(NAME saver_daemon_xorg_test
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/support/with_display.sh ${XORG_STATE}/xorg.display
            $<TARGET_FILE:saver_daemon_test>)
  set_tests_properties(saver_daemon_xorg_test PROPERTIES FIXTURES_REQUIRED xorg_dummy
    RESOURCE_LOCK root_window ENVIRONMENT "${DISPLAY_SANITIZER_ENV}" TIMEOUT 900 SKIP_RETURN_CODE 77)
endif()
