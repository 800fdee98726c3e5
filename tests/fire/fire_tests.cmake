# The fire simulation, headless: no OpenGL context needed.
pyrelume_test(fire_init_test SOURCES fire/fire_init_test.cpp LIBS pyrelume_fire_headless)
pyrelume_test(fire_step_test
  SOURCES fire/fire_heat_test.cpp fire/fire_composition_test.cpp fire/fire_step_test.cpp
  LIBS pyrelume_fire_headless)
pyrelume_test(burners_test
  SOURCES fire/burners_test.cpp fire/burner_fronts_test.cpp fire/burner_removal_test.cpp
  LIBS pyrelume_fire_headless)
pyrelume_test(sparks_test SOURCES fire/sparks_test.cpp LIBS pyrelume_fire_headless)
pyrelume_test(warp_mesh_test SOURCES fire/warp_mesh_test.cpp LIBS pyrelume_fire_headless)
pyrelume_test(fire_determinism_test SOURCES fire/fire_determinism_test.cpp LIBS pyrelume_fire_headless)

# The fire's GL edge on the shared Xvfb with a real Mesa context (the
# Windows programs above are the headless ones).
if(NOT WIN32)
  pyrelume_test(fire_gl_edge_test SOURCES fire/fire_gl_edge_test.cpp DISPLAY
    LIBS pyrelume_module_static pyrelume_test_support)
endif()
