# The host users run, end to end on the shared Xvfb: off screen, its command
# line, --configure, in windows given and its own, one fire per monitor, and
# under the real saver daemons on an Xorg of several monitors.

if(TARGET pyrelume-host)
  # pyrelume_host_test(NAME LIBS...): a test that runs the host and the module.
  function(pyrelume_host_test name)
    pyrelume_test(${name} SOURCES host/${name}.cpp DISPLAY LIBS pyrelume_test_support X11::X11 ${ARGN})
    target_compile_definitions(${name} PRIVATE PYRELUME_HOST_PATH="$<TARGET_FILE:pyrelume-host>")
    add_dependencies(${name} pyrelume pyrelume-host)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK root_window)
  endfunction()

  # The host off screen, and its command line: bad input, odd folder names,
  # video, a lost display. Some runs are full screen, which another test's
  # grab must not see.
  pyrelume_host_test(host_headless_test)
  pyrelume_host_test(host_cli_test)
  # Careless parents: signals ignored, descriptors closed, a full disk.
  pyrelume_host_test(host_parents_test)
  # The real host's --configure, driven through the X server; a dialog on
  # the screen would show in another test's desktop grab. Any GTK or GLib
  # warning of the critical kind stops the dialog at once.
  pyrelume_host_test(host_configure_test pyrelume_platform X11::Xtst)
  set_property(TEST host_configure_test APPEND PROPERTY ENVIRONMENT G_DEBUG=fatal-criticals)

  pyrelume_host_test(host_window_test OpenGL::GLX X11::Xtst)
  # The daemon's picture from hostile image tools, screenshots and settings.
  pyrelume_host_test(daemon_picture_test OpenGL::GLX)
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
  # Skipped where Xorg cannot start without a console (not root). Every test
  # on that Xorg paints its root and fills its monitors, so they take turns.
  set_tests_properties(host_monitors_xorg_test PROPERTIES FIXTURES_REQUIRED xorg_dummy
    RESOURCE_LOCK xorg_root ENVIRONMENT "${DISPLAY_SANITIZER_ENV}" TIMEOUT 600 SKIP_RETURN_CODE 77)

  # pyrelume_daemon_test(NAME DEFINITIONS...): a test under real saver
  # daemons on that Xorg, run as a user of its own with copies of the host
  # and the module; NAME_xorg_test runs NAME.cpp.
  function(pyrelume_daemon_test name)
    add_executable(${name} host/${name}.cpp)
    target_link_libraries(${name} PRIVATE GTest::gtest_main pyrelume_test_support X11::X11 X11::Xrandr)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_definitions(${name} PRIVATE PYRELUME_MODULE_PATH="$<TARGET_FILE:pyrelume>"
      PYRELUME_HOST_PATH="$<TARGET_FILE:pyrelume-host>"
      PYRELUME_RECORDER_PATH="${CMAKE_CURRENT_SOURCE_DIR}/support/record_exit_status.sh" ${ARGN})
    add_dependencies(${name} pyrelume pyrelume-host)
    string(REGEX REPLACE "_test$" "_xorg_test" test_name ${name})
    add_test(NAME ${test_name}
      COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/support/with_display.sh ${XORG_STATE}/xorg.display $<TARGET_FILE:${name}>)
    set_tests_properties(${test_name} PROPERTIES FIXTURES_REQUIRED xorg_dummy
      RESOURCE_LOCK "root_window;xorg_root" ENVIRONMENT "${DISPLAY_SANITIZER_ENV}" TIMEOUT 900
      SKIP_RETURN_CODE 77)
  endfunction()

  # Under xscreensaver, which saves a picture, and xsecurelock's start.
  pyrelume_daemon_test(saver_daemon_test)
  # Under those that save none, mate-screensaver (through the package's
  # savers' entry) and xsecurelock: the desktop's wallpaper, else white.
  pyrelume_daemon_test(wallpaper_daemon_test
    PYRELUME_SAVER_ENTRY_PATH="${PROJECT_SOURCE_DIR}/host/screensavers/pyrelume.desktop")
  # --add-to-xscreensaver as a new user runs it, then the real daemon
  # selecting Pyrelume.
  pyrelume_daemon_test(xscreensaver_entry_daemon_test)
endif()

# --add-to-xscreensaver on settings files of every kind, good and bad.
if(NOT WIN32)
  pyrelume_test(xscreensaver_entry_test SOURCES host/xscreensaver_entry_test.cpp LIBS pyrelume_host_x11)
endif()

# The Windows host's own PNG writer, checked here against libpng.
pyrelume_test(png_stored_test SOURCES host/png_stored_test.cpp LIBS pyrelume_png_stored pyrelume_test_support)
