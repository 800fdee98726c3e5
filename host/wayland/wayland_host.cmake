# The host on a Wayland compositor: one run per output, each covering its
# output with a layer-shell surface over the picture screencopy took of it.
# Made of the shared host's sources, the POSIX room's files that need no X,
# the null room's stop signals, and its own room (wayland/); it links the
# null platform library, whose desktop is always the handed picture.
if(NOT TARGET pyrelume_platform_null OR NOT PYRELUME_HOST)
  return()
endif()
pkg_check_modules(WAYLAND REQUIRED IMPORTED_TARGET wayland-client wayland-egl)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)

# Client code for each protocol: a header and the interfaces' code.
set(wayland_protocol_dir ${PROJECT_BINARY_DIR}/wayland-protocols)
file(MAKE_DIRECTORY ${wayland_protocol_dir})
set(wayland_protocol_sources)
foreach(xml ${CMAKE_CURRENT_LIST_DIR}/protocols/wlr-layer-shell-unstable-v1.xml
            ${CMAKE_CURRENT_LIST_DIR}/protocols/wlr-screencopy-unstable-v1.xml
            ${CMAKE_CURRENT_LIST_DIR}/protocols/wlr-virtual-pointer-unstable-v1.xml
            ${WAYLAND_PROTOCOLS_DIR}/stable/xdg-shell/xdg-shell.xml)
  get_filename_component(name ${xml} NAME_WE)
  add_custom_command(OUTPUT ${wayland_protocol_dir}/${name}-client.h ${wayland_protocol_dir}/${name}.c
    COMMAND ${WAYLAND_SCANNER} --strict client-header ${xml} ${wayland_protocol_dir}/${name}-client.h
    # layer-shell names an argument "namespace", a keyword in C++.
    COMMAND sed -i -e "s/\\bnamespace\\b/layer_namespace/g" ${wayland_protocol_dir}/${name}-client.h
    COMMAND ${WAYLAND_SCANNER} --strict private-code ${xml} ${wayland_protocol_dir}/${name}.c
    DEPENDS ${xml} VERBATIM)
  list(APPEND wayland_protocol_sources ${wayland_protocol_dir}/${name}-client.h ${wayland_protocol_dir}/${name}.c)
endforeach()
add_library(pyrelume_wayland_protocols STATIC ${wayland_protocol_sources})
target_include_directories(pyrelume_wayland_protocols PUBLIC ${wayland_protocol_dir})
target_link_libraries(pyrelume_wayland_protocols PUBLIC PkgConfig::WAYLAND)

get_target_property(shared_host_sources pyrelume_host_common SOURCES)
add_executable(pyrelume-host-wayland host_main.cpp ${shared_host_sources}
  posix/host_posix.cpp
  posix/module_path.cpp
  posix/monitor_runs.cpp
  posix/png_libpng.cpp
  posix/video_ffmpeg.cpp
  posix/decoded_picture.cpp
  posix/run_handoff.cpp
  null/stop_signals_null.cpp
  null/picture_screen.cpp
  null/egl_display.cpp
  wayland/wayland_connection.cpp
  wayland/output_capture.cpp
  wayland/wayland_input.cpp
  wayland/layer_window.cpp
  wayland/host_wayland.cpp)
target_include_directories(pyrelume-host-wayland PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(pyrelume-host-wayland PRIVATE pyrelume_platform_null pyrelume_wayland_protocols PNG::PNG
  OpenGL::OpenGL OpenGL::EGL ${CMAKE_DL_LIBS})
# Installed, its module and platform library lie in null/ below the X11
# module's folder: the same file names, built without X.
target_compile_definitions(pyrelume-host-wayland PRIVATE PYRELUME_MODULE_FILE="$<TARGET_FILE_NAME:pyrelume_null>"
  PYRELUME_INSTALLED_MODULE_DIR="${module_dir_from_host}/null")
set_target_properties(pyrelume-host-wayland PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PYRELUME_NULL_DIR}
  INSTALL_RPATH "$ORIGIN/${module_dir_from_host}/null")
set_target_properties(pyrelume_null PROPERTIES INSTALL_RPATH "$ORIGIN")
add_dependencies(pyrelume-host-wayland pyrelume_null)
