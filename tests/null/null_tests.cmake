# The null port: its platform library's calls, its host end to end with no
# display in the environment, and what its files need.
if(NOT TARGET pyrelume-host-null)
  return()
endif()
set(no_display ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=XSCREENSAVER_WINDOW)

add_executable(null_platform_test null/null_platform_test.cpp)
target_link_libraries(null_platform_test PRIVATE GTest::gtest_main pyrelume_platform_null pyrelume_fixtures)
target_include_directories(null_platform_test PRIVATE ${PROJECT_SOURCE_DIR})
add_test(NAME null_platform_test COMMAND ${no_display} $<TARGET_FILE:null_platform_test>)
set_tests_properties(null_platform_test PROPERTIES ENVIRONMENT "${SANITIZER_ENV}")

add_executable(null_host_test null/null_host_test.cpp support/png_picture.cpp)
target_link_libraries(null_host_test PRIVATE GTest::gtest_main pyrelume_platform_null pyrelume_fixtures PNG::PNG)
target_include_directories(null_host_test PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(null_host_test PRIVATE PYRELUME_NULL_HOST_PATH="$<TARGET_FILE:pyrelume-host-null>")
add_dependencies(null_host_test pyrelume-host-null pyrelume_null)
add_test(NAME null_host_test COMMAND ${no_display} $<TARGET_FILE:null_host_test>)
# The GL driver leaks small blocks at its end; the host's leaks go unchecked.
set_tests_properties(null_host_test PROPERTIES ENVIRONMENT "${DISPLAY_SANITIZER_ENV}" TIMEOUT 600)

add_test(NAME null_needs_test
  COMMAND ${CMAKE_COMMAND} -DREADELF=${CMAKE_READELF} -DNM=${CMAKE_NM}
          -DPLATFORM=$<TARGET_FILE:pyrelume_platform_null>
          "-DFILES=$<TARGET_FILE:pyrelume_null>;$<TARGET_FILE:pyrelume-host-null>"
          -P ${CMAKE_CURRENT_LIST_DIR}/null_needs_test.cmake)
# The check catches a file with a window system and a platform of its own:
# the X11 platform library is both.
add_test(NAME null_needs_check_test
  COMMAND ${CMAKE_COMMAND} -DREADELF=${CMAKE_READELF} -DNM=${CMAKE_NM}
          -DPLATFORM=$<TARGET_FILE:pyrelume_platform_null> -DFILES=$<TARGET_FILE:pyrelume_platform>
          -P ${CMAKE_CURRENT_LIST_DIR}/null_needs_test.cmake)
set_tests_properties(null_needs_check_test PROPERTIES
  PASS_REGULAR_EXPRESSION "libpyrelume_platform.so needs libX11.*libpyrelume_platform.so defines GetDesktopWindow\\(\\), a second copy")
