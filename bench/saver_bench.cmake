# What a saver costs: CPU seconds per animated second with the host's frame
# cap and without it, at 320x240, 1920x1080 and 3840x2160, and the desktop
# grab of the whole screen. Needs a display of 3840x2160; run it by hand:
#   xvfb-run -a -s "-screen 0 3840x2160x24" build/bench/saver_bench
add_executable(saver_bench ${CMAKE_CURRENT_SOURCE_DIR}/saver_bench.cpp ${PROJECT_SOURCE_DIR}/host/frame_pacer.cpp)
target_include_directories(saver_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(saver_bench PRIVATE pyrelume_module_static PkgConfig::GLFW benchmark::benchmark)
