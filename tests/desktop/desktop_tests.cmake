# Frame pacing, the two-layer draw, the desktop capture and the host, all on
# the shared Xvfb with a real Mesa context.

# These link the module's own objects, its module-wide variables in reach,
# so a test can set up one scenario after another in one process.
pyrelume_test(frame_pacing_test SOURCES frame_pacing_test.cpp DISPLAY
  LIBS pyrelume_module_static pyrelume_test_support)
pyrelume_test(layer_draw_test SOURCES layer_draw_test.cpp DISPLAY
  LIBS pyrelume_module_static pyrelume_test_support)
pyrelume_test(desktop_capture_test SOURCES desktop_capture_test.cpp DISPLAY
  LIBS pyrelume_module_static pyrelume_test_support)
# The same binary with no X server to talk to: captures fail cleanly.
add_test(NAME desktop_capture_no_display_test
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY $<TARGET_FILE:desktop_capture_test>
          --gtest_filter=NoDisplay*)
set_tests_properties(desktop_capture_no_display_test PROPERTIES ENVIRONMENT "${SANITIZER_ENV}")

# Picture files for the desktop, read without a display.
pyrelume_test(picture_file_test SOURCES picture_file_test.cpp
  LIBS pyrelume_platform pyrelume_picture_support)

if(TARGET pyrelume-host)
  pyrelume_test(host_headless_test SOURCES host_headless_test.cpp DISPLAY
    LIBS pyrelume_test_support X11::X11)
  # Any picture as the desktop: the host given good and bad files, and the
  # capture reading the picture in place of the screen.
  pyrelume_test(desktop_image_test SOURCES desktop_image_test.cpp DISPLAY
    LIBS pyrelume_module_static pyrelume_test_support pyrelume_picture_support)
  set_tests_properties(host_headless_test desktop_image_test PROPERTIES RESOURCE_LOCK root_window)
  # The host's command line: bad input, odd folder names, video, a lost display.
  pyrelume_test(host_cli_test SOURCES host_cli_test.cpp DISPLAY LIBS pyrelume_test_support)
  # Some runs are full screen, which another test's grab must not see.
  set_tests_properties(host_cli_test PROPERTIES RESOURCE_LOCK root_window)
  # The fresh-machine check, on this build and an installer that forgets
  # two packages the host's window header needs (once: nothing here is
  # for the sanitizers).
  if(NOT PYRELUME_SANITIZE)
    add_test(NAME fresh_machine_check_test
      COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/fresh_machine_check_test.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  endif()
  foreach(test host_headless_test host_cli_test desktop_image_test)
    target_compile_definitions(${test} PRIVATE PYRELUME_HOST_PATH="$<TARGET_FILE:pyrelume-host>")
    add_dependencies(${test} pyrelume pyrelume-host)
  endforeach()
endif()

# Tests that paint the root window or read it take turns.
set_tests_properties(desktop_capture_test PROPERTIES RESOURCE_LOCK root_window)
