# A full frame (step, upload, draw) against a plain upload and draw of the
# same textures, per resolution preset. Needs a display; run it by hand:
#   xvfb-run -s "-screen 0 1024x768x24" build/bench/frame_bench
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
add_executable(frame_bench ${CMAKE_CURRENT_SOURCE_DIR}/frame_bench.cpp)
target_include_directories(frame_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(frame_bench PRIVATE pyrelume_module_static PkgConfig::GLFW benchmark::benchmark)
