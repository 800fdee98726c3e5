# The host with no display: off-screen runs only, on Mesa's surfaceless EGL,
# with the null module beside it. It is made of the shared host's sources,
# the POSIX room's files that need no X, and its own room (null/); it links
# the one null platform library that the module links too.
if(NOT TARGET pyrelume_platform_null OR NOT PYRELUME_HOST)
  return()
endif()
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)

get_target_property(shared_host_sources pyrelume_host_common SOURCES)
add_executable(pyrelume-host-null host_main.cpp ${shared_host_sources}
  posix/host_posix.cpp
  posix/module_path.cpp
  posix/png_libpng.cpp
  posix/video_ffmpeg.cpp
  posix/decoded_picture.cpp
  posix/run_handoff.cpp
  null/host_null.cpp
  null/stop_signals_null.cpp
  null/egl_window.cpp
  null/egl_display.cpp
  null/picture_screen.cpp)
target_include_directories(pyrelume-host-null PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(pyrelume-host-null PRIVATE pyrelume_platform_null PNG::PNG OpenGL::OpenGL
  OpenGL::EGL ${CMAKE_DL_LIBS})
target_compile_definitions(pyrelume-host-null PRIVATE PYRELUME_MODULE_FILE="$<TARGET_FILE_NAME:pyrelume_null>"
  PYRELUME_INSTALLED_MODULE_DIR="${module_dir_from_host}")
set_target_properties(pyrelume-host-null PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PYRELUME_NULL_DIR})
add_dependencies(pyrelume-host-null pyrelume_null)
