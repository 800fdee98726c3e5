# The fire simulation, headless: no OpenGL context needed.
pyrelume_test(fire_init_test SOURCES fire_init_test.cpp LIBS pyrelume_fire_headless)
pyrelume_test(fire_step_test SOURCES fire_step_test.cpp LIBS pyrelume_fire_headless)
pyrelume_test(burners_test SOURCES burners_test.cpp LIBS pyrelume_fire_headless)
pyrelume_test(sparks_test SOURCES sparks_test.cpp LIBS pyrelume_fire_headless)
pyrelume_test(warp_mesh_test SOURCES warp_mesh_test.cpp LIBS pyrelume_fire_headless)
pyrelume_test(fire_determinism_test SOURCES fire_determinism_test.cpp LIBS pyrelume_fire_headless)
