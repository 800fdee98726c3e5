# The module as a host meets it: its file's exports, its life through the
# exports, and its frames (pacing and the two-layer draw) on the shared Xvfb
# with a real Mesa context.
pyrelume_test(module_lifecycle_test SOURCES module/module_lifecycle_test.cpp DISPLAY LIBS pyrelume_test_support)
add_dependencies(module_lifecycle_test pyrelume)

add_test(NAME module_exports_test
  COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:pyrelume>
          -P ${CMAKE_CURRENT_LIST_DIR}/module_exports_test.cmake)

# These link the module's own objects, its module-wide variables in reach,
# so a test can set up one scenario after another in one process.
pyrelume_test(frame_pacing_test SOURCES module/frame_pacing_test.cpp DISPLAY
  LIBS pyrelume_module_static pyrelume_test_support)
pyrelume_test(layer_draw_test SOURCES module/layer_draw_test.cpp DISPLAY
  LIBS pyrelume_module_static pyrelume_test_support)
