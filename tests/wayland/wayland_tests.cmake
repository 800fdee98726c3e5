# The Wayland host on a headless sway of the tests' own (sway_fixture.sh),
# which the tests share: two outputs, one at scale 2.
if(NOT TARGET pyrelume-host-wayland)
  return()
endif()
set(SWAY_STATE ${CMAKE_CURRENT_BINARY_DIR}/sway-state)

add_executable(virtual_pointer wayland/virtual_pointer.cpp)
target_link_libraries(virtual_pointer PRIVATE pyrelume_wayland_protocols)

add_executable(wayland_host_test wayland/wayland_host_test.cpp support/png_picture.cpp)
target_link_libraries(wayland_host_test PRIVATE GTest::gtest_main pyrelume_fixtures PNG::PNG)
target_include_directories(wayland_host_test PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(wayland_host_test PRIVATE PYRELUME_HOST_PATH="$<TARGET_FILE:pyrelume-host>"
  PYRELUME_VIRTUAL_POINTER_PATH="$<TARGET_FILE:virtual_pointer>" PYRELUME_SWAY_STATE="${SWAY_STATE}"
  PYRELUME_RECORDER_PATH="${CMAKE_CURRENT_SOURCE_DIR}/support/record_exit_status.sh")
add_dependencies(wayland_host_test pyrelume-host pyrelume-host-wayland pyrelume_null virtual_pointer)

add_test(NAME wayland_sway_start COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wayland/sway_fixture.sh start ${SWAY_STATE})
add_test(NAME wayland_sway_stop COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wayland/sway_fixture.sh stop ${SWAY_STATE})
set_tests_properties(wayland_sway_start PROPERTIES FIXTURES_SETUP sway)
set_tests_properties(wayland_sway_stop PROPERTIES FIXTURES_CLEANUP sway)
add_test(NAME wayland_host_test COMMAND $<TARGET_FILE:wayland_host_test>)
# The GL driver leaks small blocks at its end; the host's leaks go unchecked.
set_tests_properties(wayland_host_test PROPERTIES FIXTURES_REQUIRED sway RESOURCE_LOCK sway
  ENVIRONMENT "${DISPLAY_SANITIZER_ENV}" TIMEOUT 900)
