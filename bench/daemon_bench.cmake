# How soon the desktop shows under a saver daemon, against one of the
# daemon's own hacks, and the full-screen start. Needs xscreensaver's hacks
# and a display of 3840x2160; run it by hand:
#   xvfb-run -a -s "-screen 0 3840x2160x24" build/bench/daemon_bench
# The root's picture is painted by the host's own painter.
add_executable(daemon_bench ${CMAKE_CURRENT_SOURCE_DIR}/daemon_bench.cpp)
target_include_directories(daemon_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(daemon_bench PRIVATE PYRELUME_HOST_PATH="$<TARGET_FILE:pyrelume-host>")
target_link_libraries(daemon_bench PRIVATE pyrelume_fixtures pyrelume_host_x11 benchmark::benchmark)
add_dependencies(daemon_bench pyrelume pyrelume-host)
