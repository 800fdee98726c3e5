# The settings store; the settings dialog on the GTK stand-in, on the shared
# Xvfb; and the same binary with no display, where the dialog cannot be made.
pyrelume_test(settings_store_test SOURCES settings/settings_store_test.cpp LIBS pyrelume_module_static)

pyrelume_test(settings_dialog_test DISPLAY
  SOURCES settings/settings_dialog_test.cpp settings/settings_dialog_input_test.cpp
          settings/settings_dialog_picture_test.cpp support/gtk_dialog_driver.cpp
  LIBS pyrelume_module_static)
target_compile_definitions(settings_dialog_test PRIVATE
  PYRELUME_FAKE_XDG_OPEN="${CMAKE_CURRENT_SOURCE_DIR}/support/fake_xdg_open.sh"
  PYRELUME_PICTURE_DIR="${CMAKE_CURRENT_BINARY_DIR}"
  PYRELUME_RESOURCE_DIR="${PROJECT_BINARY_DIR}/resources")
# GTK and GLib keep blocks for the life of the process by design, and a
# failed start leaves some too: no leak check for either run.
add_test(NAME settings_dialog_no_display_test
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY $<TARGET_FILE:settings_dialog_test>
          --gtest_filter=NoDisplay*)
set_tests_properties(settings_dialog_no_display_test PROPERTIES
  ENVIRONMENT "${SANITIZER_ENV};ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:detect_odr_violation=0")
set_tests_properties(settings_dialog_test PROPERTIES RESOURCE_LOCK root_window)
# Any GTK or GLib warning of the critical kind stops the dialog at once.
set_property(TEST settings_dialog_test APPEND PROPERTY ENVIRONMENT G_DEBUG=fatal-criticals)
