# The host as a saver: the desktop area, a window it is given, windowed and
# preview pictures, and one fire per monitor.

pyrelume_test(desktop_area_test SOURCES desktop_area_test.cpp DISPLAY
  LIBS pyrelume_frame_for_tests pyrelume_test_support)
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
