# What a desktop picture costs to decode: the costliest file taken beside a
# plain one of the same size, and a refused one. Writes its files to /tmp
# once (about a minute); run it by hand: build/bench/picture_bench
add_executable(picture_bench ${CMAKE_CURRENT_SOURCE_DIR}/picture_bench.cpp)
target_include_directories(picture_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(picture_bench PRIVATE pyrelume_platform pyrelume_fixtures benchmark::benchmark)
