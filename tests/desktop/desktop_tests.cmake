# The desktop under the fire: the capture of the screen, the part of the root
# a process takes as its desktop, and any picture file in place of either.

pyrelume_test(desktop_capture_test SOURCES desktop/desktop_capture_test.cpp DISPLAY
  LIBS pyrelume_module_static pyrelume_test_support)
# The same binary with no X server to talk to: captures fail cleanly.
add_test(NAME desktop_capture_no_display_test
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY $<TARGET_FILE:desktop_capture_test>
          --gtest_filter=NoDisplay*)
set_tests_properties(desktop_capture_no_display_test PROPERTIES ENVIRONMENT "${SANITIZER_ENV}")

pyrelume_test(desktop_area_test SOURCES desktop/desktop_area_test.cpp DISPLAY
  LIBS pyrelume_module_static pyrelume_test_support)
# The display checks once for each kind of area handed over, each a test
# that runs alone.
foreach(kind good outside none)
  add_test(NAME desktop_area_${kind}_test
    COMMAND ${WITH_DISPLAY} $<TARGET_FILE:desktop_area_test> --gtest_filter=Handed/DesktopAreaOnScreen.*/${kind})
  set_tests_properties(desktop_area_${kind}_test PROPERTIES FIXTURES_REQUIRED xvfb RESOURCE_LOCK root_window
    TIMEOUT 600 ENVIRONMENT "${DISPLAY_SANITIZER_ENV}")
endforeach()

# Picture files for the desktop, read without a display.
pyrelume_test(picture_file_test SOURCES desktop/picture_file_test.cpp
  LIBS pyrelume_platform pyrelume_fixtures)

if(TARGET pyrelume-host)
  # Any picture as the desktop: the host given good and bad files, and the
  # capture reading the picture in place of the screen.
  pyrelume_test(desktop_image_test SOURCES desktop/desktop_image_test.cpp DISPLAY
    LIBS pyrelume_module_static pyrelume_test_support)
  target_compile_definitions(desktop_image_test PRIVATE PYRELUME_HOST_PATH="$<TARGET_FILE:pyrelume-host>")
  add_dependencies(desktop_image_test pyrelume pyrelume-host)
  set_tests_properties(desktop_image_test PROPERTIES RESOURCE_LOCK root_window)
endif()

# Tests that paint the root window or read it take turns.
set_tests_properties(desktop_capture_test desktop_area_test PROPERTIES RESOURCE_LOCK root_window)
