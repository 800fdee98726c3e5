# The fire step against a plain copy of the bytes a step reads and writes.
add_executable(fire_step_bench ${CMAKE_CURRENT_SOURCE_DIR}/fire_step_bench.cpp)
target_include_directories(fire_step_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(fire_step_bench PRIVATE pyrelume_fire_headless benchmark::benchmark)
