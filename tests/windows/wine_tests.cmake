# The Windows test programs, run by wine on the shared Xvfb: the headless
# fire tests (the same digests as on Linux), and the module and host driven
# through the real Win32 and WGL paths.

# GoogleTest from its sources, built by the same cross compiler; our
# warnings are not its business.
set(PYRELUME_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
if(NOT EXISTS ${PYRELUME_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources not found in ${PYRELUME_GTEST_SOURCE} (Debian: googletest)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Its Python serves only its own tests, which are not built here; looking for
# it would run whichever interpreter the machine happens to have.
set(CMAKE_DISABLE_FIND_PACKAGE_Python ON)
set(CMAKE_DISABLE_FIND_PACKAGE_PythonInterp ON)
add_subdirectory(${PYRELUME_GTEST_SOURCE} ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_target_properties(gtest gtest_main PROPERTIES COMPILE_OPTIONS "")

# The module, saver and installer the programs run: MODULE_UNDER_TEST,
# SAVER_UNDER_TEST and SETUP_UNDER_TEST (files_under_test.cmake).

# 32-bit programs need a 32-bit prefix, and run here only in an emulated
# machine (tools/run-win32-emulated.sh), several times slower: their time
# limits grow to match.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(WINE_ARCH win32)
  set(WINE_SLOWNESS 5)
else()
  set(WINE_ARCH win64)
  set(WINE_SLOWNESS 1)
endif()

# One wine prefix for the run, made afresh after the Xvfb is up.
set(PYRELUME_WINE_PREFIX ${CMAKE_CURRENT_BINARY_DIR}/wineprefix CACHE PATH
    "The Windows tests' wine prefix (the emulated 32-bit machine keeps it in memory: wine made none over its shared folder)")
set(WINE_PREFIX ${PYRELUME_WINE_PREFIX})
set(WINE_ENV ${CMAKE_COMMAND} -E env WINEARCH=${WINE_ARCH})
set(WINE_RUN ${WINE_ENV} ${CMAKE_CURRENT_SOURCE_DIR}/support/wine_run.sh ${XVFB_STATE} ${WINE_PREFIX})
add_test(NAME wine_start
  COMMAND ${WINE_ENV} ${CMAKE_CURRENT_SOURCE_DIR}/support/wine_fixture.sh start ${XVFB_STATE} ${WINE_PREFIX})
add_test(NAME wine_stop
  COMMAND ${WINE_ENV} ${CMAKE_CURRENT_SOURCE_DIR}/support/wine_fixture.sh stop ${XVFB_STATE} ${WINE_PREFIX})
math(EXPR limit "120 * ${WINE_SLOWNESS}")
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine FIXTURES_REQUIRED xvfb TIMEOUT ${limit})
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine FIXTURES_REQUIRED xvfb)

# pyrelume_test(NAME SOURCES... [DISPLAY] [LIBS ...]), as on Linux: every
# program runs under wine, so every one has the display. NO_TEST: a script
# of its own runs it.
function(pyrelume_test name)
  cmake_parse_arguments(T "DISPLAY;NO_TEST" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest_main ${T_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # Wine shows the Linux root as drive Z:.
  target_compile_definitions(${name} PRIVATE PYRELUME_MODULE_PATH="Z:${MODULE_UNDER_TEST}"
    PYRELUME_WINE_SLOWNESS=${WINE_SLOWNESS})
  if(T_NO_TEST)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${WINE_RUN} $<TARGET_FILE:${name}>)
  math(EXPR limit "300 * ${WINE_SLOWNESS}")
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "xvfb;wine" TIMEOUT ${limit})
endfunction()

include(${CMAKE_CURRENT_SOURCE_DIR}/fire/fire_tests.cmake)

# The module and the Windows host through the real Win32 and WGL paths.
# They show a picture over the whole screen and use the one settings key,
# so they take turns with anything else that does.
pyrelume_test(wine_module_test SOURCES windows/wine_module_test.cpp
  support/win32_known_desktop.cpp support/win32_screen_shot.cpp support/png_picture_stored.cpp
  LIBS pyrelume_host_win32 pyrelume_platform ${PYRELUME_GL_LIBS})
target_compile_definitions(wine_module_test PRIVATE PYRELUME_HOST_PATH="Z:$<TARGET_FILE:pyrelume-host>")
add_dependencies(wine_module_test pyrelume pyrelume-host)
set_tests_properties(wine_module_test PROPERTIES RESOURCE_LOCK wine_desktop)

# The Windows host on the screen, in a window and full screen, for a moment.
foreach(run window fullscreen)
  if(run STREQUAL window)
    set(placement --window 320x240)
  else()
    set(placement --fullscreen)
  endif()
  add_test(NAME wine_host_${run} COMMAND ${WINE_RUN} $<TARGET_FILE:pyrelume-host>
    --module Z:${MODULE_UNDER_TEST} ${placement} --seconds 2)
  math(EXPR limit "120 * ${WINE_SLOWNESS}")
  set_tests_properties(wine_host_${run} PROPERTIES FIXTURES_REQUIRED "xvfb;wine" TIMEOUT ${limit}
    RESOURCE_LOCK wine_desktop)
endforeach()

# The settings dialog from the module's own resources, driven through its
# controls, from the test and in the Windows host; it writes a picture of
# itself into the build folder.
pyrelume_test(wine_dialog_test SOURCES windows/wine_dialog_test.cpp
  support/win32_dialog_driver.cpp support/png_picture_stored.cpp
  ${PROJECT_SOURCE_DIR}/settings/dialog_template.cpp
  LIBS pyrelume_host_win32 pyrelume_platform pyrelume_host_resources)
target_compile_definitions(wine_dialog_test PRIVATE PYRELUME_PICTURE_DIR="Z:${CMAKE_CURRENT_BINARY_DIR}"
  PYRELUME_HOST_PATH="Z:$<TARGET_FILE:pyrelume-host>")
add_dependencies(wine_dialog_test pyrelume pyrelume-host)
set_tests_properties(wine_dialog_test PROPERTIES RESOURCE_LOCK wine_desktop)

# pyrelume.scr as Windows starts it: every switch, full screen over the known
# desktop, the preview in a window of the test's, and the dialog. A Windows
# program built here registers the tests of its later sources first, so
# the switches' source comes last and they still run first.
pyrelume_test(wine_saver_test SOURCES windows/wine_full_screen_test.cpp windows/wine_saver_test.cpp
  support/win32_known_desktop.cpp support/win32_dialog_driver.cpp support/win32_screen_shot.cpp
  ${PROJECT_SOURCE_DIR}/settings/dialog_template.cpp
  LIBS pyrelume_png_stored pyrelume_platform)
target_compile_definitions(wine_saver_test PRIVATE PYRELUME_SAVER_PATH="Z:${SAVER_UNDER_TEST}")
add_dependencies(wine_saver_test pyrelume pyrelume_scr)
set_tests_properties(wine_saver_test PROPERTIES RESOURCE_LOCK wine_desktop)

# Where the secure saver draws the wallpaper, worked out by hand.
pyrelume_test(wallpaper_layout_test SOURCES windows/wallpaper_layout_test.cpp
  ${PROJECT_SOURCE_DIR}/host/win32/wallpaper_layout.cpp)

# The saver over three monitors of different sizes, on Xorg with the dummy
# driver (started and stopped by ctest like the Xvfb; skipped where it needs
# a console it cannot have), in a prefix of its own.
set(XORG_STATE ${CMAKE_CURRENT_BINARY_DIR}/xorg)
add_test(NAME wine_xorg_start COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/support/xorg_dummy_fixture.sh start ${XORG_STATE})
add_test(NAME wine_xorg_stop COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/support/xorg_dummy_fixture.sh stop ${XORG_STATE})
set_tests_properties(wine_xorg_start PROPERTIES FIXTURES_SETUP wine_xorg)
set_tests_properties(wine_xorg_stop PROPERTIES FIXTURES_CLEANUP wine_xorg)
pyrelume_test(wine_monitors_test NO_TEST SOURCES windows/wine_monitors_test.cpp
  support/win32_known_desktop.cpp support/win32_screen_shot.cpp LIBS pyrelume_platform)
target_compile_definitions(wine_monitors_test PRIVATE PYRELUME_SAVER_PATH="Z:${SAVER_UNDER_TEST}")
add_dependencies(wine_monitors_test pyrelume pyrelume_scr)
add_test(NAME wine_monitors_test
  COMMAND ${WINE_ENV} ${CMAKE_CURRENT_LIST_DIR}/monitors_test.sh ${XORG_STATE}
          ${CMAKE_CURRENT_BINARY_DIR}/monitors-wineprefix $<TARGET_FILE:wine_monitors_test>)
math(EXPR limit "600 * ${WINE_SLOWNESS}")
set_tests_properties(wine_monitors_test PROPERTIES FIXTURES_REQUIRED wine_xorg TIMEOUT ${limit}
  SKIP_RETURN_CODE 77)

# The saver on the secure saver's desktop, a wine desktop named
# "Screen-saver", with a known wallpaper for the user.
pyrelume_test(wine_secure_saver_test NO_TEST SOURCES windows/wine_secure_saver_test.cpp
  support/win32_known_desktop.cpp support/win32_screen_shot.cpp LIBS pyrelume_png_stored pyrelume_platform)
target_compile_definitions(wine_secure_saver_test PRIVATE PYRELUME_SAVER_PATH="Z:${SAVER_UNDER_TEST}")
add_dependencies(wine_secure_saver_test pyrelume pyrelume_scr)
add_test(NAME wine_secure_saver_test
  COMMAND ${WINE_ENV} ${CMAKE_CURRENT_LIST_DIR}/secure_saver_test.sh ${XVFB_STATE} ${WINE_PREFIX}
          $<TARGET_FILE:wine_secure_saver_test>)
math(EXPR limit "300 * ${WINE_SLOWNESS}")
set_tests_properties(wine_secure_saver_test PROPERTIES FIXTURES_REQUIRED "xvfb;wine" TIMEOUT ${limit}
  RESOURCE_LOCK wine_desktop)

# The installer in a fresh wine prefix of its own: install, run, uninstall.
add_test(NAME wine_installer_test
  COMMAND ${WINE_ENV} ${CMAKE_CURRENT_LIST_DIR}/installer_test.sh ${XVFB_STATE}
          ${WINE_PREFIX}-installer ${SETUP_UNDER_TEST}
          ${PYRELUME_INSTALLER_DEFINES} ${PROJECT_SOURCE_DIR}/resources/help/readme.html
          $<TARGET_FILE:wine_saver_test>)
math(EXPR limit "600 * ${WINE_SLOWNESS}")
set_tests_properties(wine_installer_test PROPERTIES FIXTURES_REQUIRED xvfb TIMEOUT ${limit}
  RESOURCE_LOCK wine_desktop)
